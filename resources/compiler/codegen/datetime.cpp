// [section 26] date and time: not written yet
