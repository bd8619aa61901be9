// Runtime of the qrcode support library (二维码生成库); its functions are written with the module's commands.
