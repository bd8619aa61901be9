// [section 33] window management, first part: not written yet
