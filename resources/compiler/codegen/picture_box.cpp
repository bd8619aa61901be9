// [section 34] picture box window class: not written yet
