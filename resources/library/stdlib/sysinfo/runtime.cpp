// Runtime of the sysinfo support library (系统信息增强); its functions are written with the module's commands.
