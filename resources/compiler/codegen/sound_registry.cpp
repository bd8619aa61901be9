// [section 49] sound and registry: not written yet
