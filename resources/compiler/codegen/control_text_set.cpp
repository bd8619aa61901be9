// [section 19] setting and appending control text; path normalisation: not written yet
