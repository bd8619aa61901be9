// Runtime of the pugixml support library (XML支持库); its functions are written with the module's commands.
