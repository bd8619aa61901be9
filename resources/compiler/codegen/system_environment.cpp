// [section 30] environment: not written yet
