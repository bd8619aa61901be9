// [section 30] system information: not written yet
