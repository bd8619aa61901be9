// ============================================================
// Two- and three-dimensional arrays
// ============================================================
// Rows may differ in length; every access checks the row it touches. A negative or impossible
// size gives an empty array.

ZQ_Array2D ZQ_Create2DArray(int rows, int cols, const ZQ_Any &initVal = ZQ_Any())
{
    // Zero columns are allowed while zero rows are not: 3 rows by 0 columns gives three empty
    // rows, 0 by 3 gives no rows at all.
    if (rows <= 0 || cols < 0)
        return ZQ_Array2D();
    // A size too large to allocate makes the vector constructor throw; the catch turns that into
    // the same empty array as a bad argument.
    try {
        return ZQ_Array2D(static_cast<size_t>(rows), ZQ_Array(static_cast<size_t>(cols), initVal));
    } catch (...) {
        return ZQ_Array2D();
    }
}

int ZQ_Get2DRows(const ZQ_Array2D &arr)
{
    return static_cast<int>(arr.size());
}

// The length of row 0; 0 without rows.
int ZQ_Get2DCols(const ZQ_Array2D &arr)
{
    return arr.empty() ? 0 : static_cast<int>(arr[0].size());
}

// Unlike ZQ_ArrayIndex, this does not count negative indexes from the end, so -1 is outside for
// the functions below, while ZQ_ArrayGet reads the last row with it.
static bool ZQ_InRange(size_t size, int index)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

ZQ_Any ZQ_Get2D(const ZQ_Array2D &arr, int row, int col, const ZQ_Any &defaultVal = ZQ_Any())
{
    // The order matters: arr[row] is touched only once row has passed its own test, and col is
    // measured against that row's length.
    if (!ZQ_InRange(arr.size(), row) || !ZQ_InRange(arr[row].size(), col))
        return defaultVal;
    return arr[row][col];
}

void ZQ_Set2D(ZQ_Array2D &arr, int row, int col, const ZQ_Any &val)
{
    // A store outside is dropped; neither the array nor the row grows, as a one-dimensional array
    // does in ZQ_ArraySet.
    if (ZQ_InRange(arr.size(), row) && ZQ_InRange(arr[row].size(), col))
        arr[row][col] = val;
}

ZQ_Array ZQ_Get2DRow(const ZQ_Array2D &arr, int row)
{
    return ZQ_InRange(arr.size(), row) ? arr[row] : ZQ_Array();
}

// Element col of every row long enough to have it.
ZQ_Array ZQ_Get2DCol(const ZQ_Array2D &arr, int col)
{
    ZQ_Array column;
    // Short rows leave no gap, so a position in the result need not be the row number: with row
    // lengths 2, 1 and 3, column 1 gives two elements, the second from row 2.
    for (const ZQ_Array &row : arr) {
        if (ZQ_InRange(row.size(), col))
            column.push_back(row[col]);
    }
    return column;
}

void ZQ_Set2DRow(ZQ_Array2D &arr, int row, const ZQ_Array &vals)
{
    // The new row may have another length than the old one, which can leave the array jagged.
    if (ZQ_InRange(arr.size(), row))
        arr[row] = vals;
}

void ZQ_Add2DRow(ZQ_Array2D &arr, const ZQ_Array &vals)
{
    arr.push_back(vals);
}

void ZQ_Remove2DRow(ZQ_Array2D &arr, int row)
{
    // Later rows move up one place, so their indexes drop by 1.
    if (ZQ_InRange(arr.size(), row))
        arr.erase(arr.begin() + row);
}

// One print of several lines: "[", each row as "  [a, "b"]" (texts quoted), "]".
void ZQ_Print2D(const ZQ_Array2D &arr)
{
    std::wstring text = L"[\r\n";
    for (size_t r = 0; r < arr.size(); ++r) {
        text += L"  [";
        for (size_t c = 0; c < arr[r].size(); ++c) {
            if (c > 0)
                text += L", ";
            const ZQ_Any &v = arr[r][c];
            text += v.type == ZQ_Any::TypeString ? L"\"" + v.strVal + L"\"" : v.toStr();
        }
        // Comparing r + 1 with the size leaves the comma off the last row only.
        text += r + 1 < arr.size() ? L"],\r\n" : L"]\r\n";
    }
    text += L"]";
    ZQ_Print(text);
}

ZQ_Array3D ZQ_Create3DArray(int x, int y, int z, const ZQ_Any &initVal = ZQ_Any())
{
    if (x <= 0 || y < 0 || z < 0)
        return ZQ_Array3D();
    try {
        return ZQ_Array3D(static_cast<size_t>(x),
                          ZQ_Array2D(static_cast<size_t>(y), ZQ_Array(static_cast<size_t>(z), initVal)));
    } catch (...) {
        return ZQ_Array3D();
    }
}

// Dimension 0 the outer size, 1 that of element 0, 2 that of its element 0; 0 when missing.
int ZQ_Get3DSize(const ZQ_Array3D &arr, int dim)
{
    switch (dim) {
    case 0:
        return static_cast<int>(arr.size());
    case 1:
        return arr.empty() ? 0 : static_cast<int>(arr[0].size());
    case 2:
        // Only the first plane and its first row are measured, so in a jagged array other rows may
        // be longer or shorter.
        return arr.empty() || arr[0].empty() ? 0 : static_cast<int>(arr[0][0].size());
    default:
        return 0;
    }
}

ZQ_Any ZQ_Get3D(const ZQ_Array3D &arr, int x, int y, int z, const ZQ_Any &defaultVal = ZQ_Any())
{
    // Each test guards the indexing in the next one, from the outer dimension inwards.
    if (!ZQ_InRange(arr.size(), x) || !ZQ_InRange(arr[x].size(), y)
        || !ZQ_InRange(arr[x][y].size(), z))
        return defaultVal;
    return arr[x][y][z];
}

void ZQ_Set3D(ZQ_Array3D &arr, int x, int y, int z, const ZQ_Any &val)
{
    if (ZQ_InRange(arr.size(), x) && ZQ_InRange(arr[x].size(), y) && ZQ_InRange(arr[x][y].size(), z))
        arr[x][y][z] = val;
}
