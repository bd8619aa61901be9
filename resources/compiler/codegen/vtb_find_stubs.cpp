// VTB 查找桩函数
// [section 21] virtual text box find stubs: not written yet
