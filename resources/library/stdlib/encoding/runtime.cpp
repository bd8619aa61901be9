// Runtime of the encoding support library (进制编码转换支持库); its functions are written with the module's commands.
