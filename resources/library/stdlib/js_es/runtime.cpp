// Runtime of the js_es support library (JS_ES支持库); its functions are written with the module's commands.
