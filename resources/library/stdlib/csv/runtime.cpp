// Runtime of the csv support library (CSV高速库); its functions are written with the module's commands.
