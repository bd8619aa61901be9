// [section 13] list view image lists and icons: not written yet
