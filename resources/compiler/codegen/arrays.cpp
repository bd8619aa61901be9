// [section 28] variable addresses, two- and three-dimensional arrays, arrays: not written yet
