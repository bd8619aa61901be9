// Runtime of the winapi support library (WinAPI 支持库); its functions are written with the module's commands.
