// [section 11] message boxes and input boxes: not written yet
