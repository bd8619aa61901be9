// Runtime of the hotkey support library (热键支持); its functions are written with the module's commands.
