// [section 10] output console and printing: not written yet
