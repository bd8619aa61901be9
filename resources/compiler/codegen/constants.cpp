// Built-in constants
// [section 6] built-in constants and array types: not written yet
typedef std::vector<ZQ_Any> ZQ_Array;
typedef std::vector<std::vector<ZQ_Any>> ZQ_Array2D;
typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;
