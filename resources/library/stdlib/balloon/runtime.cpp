// Runtime of the balloon support library (气球提示支持库); its functions are written with the module's commands.
