// Runtime of the dragdrop support library (拖放支持库); its functions are written with the module's commands.
