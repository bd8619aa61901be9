// [section 29] further string functions: not written yet
