// [section 35] window management, second part: not written yet
