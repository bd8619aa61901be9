// Runtime of the layout support library (布局库); its functions are written with the module's commands.
