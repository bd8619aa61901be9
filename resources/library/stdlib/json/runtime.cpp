// Runtime of the json support library (JSON解析); its functions are written with the module's commands.
