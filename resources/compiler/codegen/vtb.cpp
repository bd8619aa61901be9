// [section 8] virtual text box, full version: not written yet
