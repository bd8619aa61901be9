// [section 38] draw canvas: not written yet
