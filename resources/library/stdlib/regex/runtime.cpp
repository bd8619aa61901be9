// Runtime of the regex support library (正则表达式库); its functions are written with the module's commands.
