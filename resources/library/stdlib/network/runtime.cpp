// Runtime of the network support library (网络支持库); its functions are written with the module's commands.
