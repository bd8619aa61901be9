// Runtime of the serial support library (串口支持库); its functions are written with the module's commands.
