// Runtime of the file support library (文件操作库); its functions are written with the module's commands.
