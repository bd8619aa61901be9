// [section 32] common dialogs: not written yet
