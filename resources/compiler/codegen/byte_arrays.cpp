// [section 48] byte arrays and file byte arrays: not written yet
