// [section 36] appearance: colours, fonts, tooltips, alignment, password mode: not written yet
