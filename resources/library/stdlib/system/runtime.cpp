// Runtime of the system support library (系统库); its functions are written with the module's commands.
