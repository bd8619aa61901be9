// [section 22] loading files into edits, RTF, rich edit highlight and find: not written yet
