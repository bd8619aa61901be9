// Runtime of the http support library (HTTP支持库); its functions are written with the module's commands.
