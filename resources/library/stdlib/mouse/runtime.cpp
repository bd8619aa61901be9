// Runtime of the mouse support library (鼠标操作库); its functions are written with the module's commands.
