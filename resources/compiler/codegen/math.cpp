// [section 25] mathematics and bit operations: not written yet
