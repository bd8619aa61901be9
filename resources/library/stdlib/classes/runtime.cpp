// Runtime of the classes support library (扩展类库); its functions are written with the module's commands.
