// Runtime of the thread support library (多线程操作); its functions are written with the module's commands.
