// [section 24] strings: not written yet
