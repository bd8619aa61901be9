// [section 16] progress bar and slider values, button subclass, tab panel class: not written yet
