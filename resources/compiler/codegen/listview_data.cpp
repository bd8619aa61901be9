// [section 14] list view virtual mode, imports, rows and columns: not written yet
