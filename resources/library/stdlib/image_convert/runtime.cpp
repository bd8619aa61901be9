// Runtime of the image_convert support library (图片转换库); its functions are written with the module's commands.
