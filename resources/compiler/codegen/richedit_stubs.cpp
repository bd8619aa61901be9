// RichEdit 桩函数
// [section 20] rich edit stubs: not written yet
