// Runtime of the subclass support library (子类化美化库); its functions are written with the module's commands.
