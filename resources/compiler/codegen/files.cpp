// [section 27] files, folders and JSON files: not written yet
