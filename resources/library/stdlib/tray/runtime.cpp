// Runtime of the tray support library (托盘与气泡通知); its functions are written with the module's commands.
