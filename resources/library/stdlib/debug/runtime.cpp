// Runtime of the debug support library (调试辅助库); its functions are written with the module's commands.
