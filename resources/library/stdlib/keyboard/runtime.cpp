// Runtime of the keyboard support library (键盘操作库); its functions are written with the module's commands.
