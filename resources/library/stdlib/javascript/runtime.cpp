// Runtime of the javascript support library (JS引擎库); its functions are written with the module's commands.
