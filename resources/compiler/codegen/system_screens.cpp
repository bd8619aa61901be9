// [section 30] screens and screenshots: not written yet
