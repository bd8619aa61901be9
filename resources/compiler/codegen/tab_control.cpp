// [section 18] tab control functions: not written yet
