// [section 37] progress bar colours and states: not written yet
