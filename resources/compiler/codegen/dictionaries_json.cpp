// [section 2] dictionaries, JSON text from values, ZQ_ByteArray: not written yet
