// ========== VTB 桩函数（未使用超级文本框时的占位实现） ==========
// [section 9] virtual text box stubs: not written yet
