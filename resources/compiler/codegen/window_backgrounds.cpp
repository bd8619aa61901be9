// [section 33] window backgrounds: not written yet
