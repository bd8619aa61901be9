// Runtime of the crypto support library (加密与签名); its functions are written with the module's commands.
