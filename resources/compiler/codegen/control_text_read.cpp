// [section 12] reading control text: not written yet
