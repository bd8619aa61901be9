// [section 23] find and highlight in edits: not written yet
