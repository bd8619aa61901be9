// Runtime of the contextmenu support library (右键菜单支持库); its functions are written with the module's commands.
