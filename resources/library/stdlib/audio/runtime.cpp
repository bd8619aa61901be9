// Runtime of the audio support library (音频播放库); its functions are written with the module's commands.
