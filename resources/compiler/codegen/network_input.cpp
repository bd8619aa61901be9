// [section 43] network status and input simulation: not written yet
