// [section 17] owner-draw label, group box and edit subclasses: not written yet
