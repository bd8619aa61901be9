// [section 39] edit control extras: not written yet
