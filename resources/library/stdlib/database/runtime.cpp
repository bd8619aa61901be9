// Runtime of the database support library (数据库支持库); its functions are written with the module's commands.
