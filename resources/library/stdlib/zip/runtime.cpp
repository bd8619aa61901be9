// Runtime of the zip support library (ZIP压缩库); its functions are written with the module's commands.
