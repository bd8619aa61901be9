// [section 46] clipboard text and files: not written yet
