// [section 23] value conversions: not written yet
