// [section 40] tree view check boxes: not written yet
