// [section 15] tree view basics: not written yet
