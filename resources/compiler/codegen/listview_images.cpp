// ============================================================
// List views: image lists and icons
// ============================================================
// The image lists the runtime made for a list view: large icons, and small ones (report, list
// and small-icon views draw these). Image lists live as long as the process.
std::map<HWND, HIMAGELIST> g_lvImageLists;
std::map<HWND, HIMAGELIST> g_lvSmallImageLists;

// Creates a 32-bit image list for the list view. A large list also serves as its small list,
// since report view draws small icons; an earlier list is replaced, not destroyed.
HIMAGELIST ZQ_ListView_CreateImageList(HWND hwnd, int iconWidth, int iconHeight,
                                       bool small = false)
{
    if (!hwnd)
        return NULL;
    HIMAGELIST list = ImageList_Create(iconWidth, iconHeight, ILC_COLOR32, 16, 16);
    if (!list)
        return NULL;
    if (small) {
        g_lvSmallImageLists[hwnd] = list;
        SendMessageW(hwnd, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)list);
    } else {
        g_lvImageLists[hwnd] = list;
        g_lvSmallImageLists[hwnd] = list;
        SendMessageW(hwnd, LVM_SETIMAGELIST, LVSIL_NORMAL, (LPARAM)list);
        SendMessageW(hwnd, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)list);
    }
    return list;
}

// The size of the icons the current view shows (its image list), 0 for the width, 1 the height.
int ZQ_ListView_GetIconSize(HWND hwnd, int which)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    const bool large = (GetWindowLongPtrW(hwnd, GWL_STYLE) & LVS_TYPEMASK) == LVS_ICON;
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(
        SendMessageW(hwnd, LVM_GETIMAGELIST, large ? LVSIL_NORMAL : LVSIL_SMALL, 0));
    int width = 0, height = 0;
    if (list && ImageList_GetIconSize(list, &width, &height))
        return which == 0 ? width : height;
    return GetSystemMetrics(large ? (which == 0 ? SM_CXICON : SM_CYICON)
                                  : (which == 0 ? SM_CXSMICON : SM_CYSMICON));
}

// A new, empty image list of that size for the current view, as 创建图像列表 makes one.
void ZQ_ListView_SetIconSize(HWND hwnd, int which, int size)
{
    if (!hwnd || !IsWindow(hwnd) || size <= 0)
        return;
    const int width = which == 0 ? size : ZQ_ListView_GetIconSize(hwnd, 0);
    const int height = which == 0 ? ZQ_ListView_GetIconSize(hwnd, 1) : size;
    ZQ_ListView_CreateImageList(hwnd, width, height,
                                (GetWindowLongPtrW(hwnd, GWL_STYLE) & LVS_TYPEMASK) != LVS_ICON);
}

// The image drawn at the icon size, scaled to fit and centred on a transparent ground, as a
// top-down 32-bit bitmap added without mask; -1 when the image list takes none of the forms.
static int ZQ_ListView_AddScaledImage(HIMAGELIST list, Gdiplus::Bitmap *image, int width,
                                      int height)
{
    Gdiplus::Bitmap canvas(width, height, PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics graphics(&canvas);
        graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        graphics.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
        const double scale = std::min((double)width / image->GetWidth(),
                                      (double)height / image->GetHeight());
        const Gdiplus::REAL drawnWidth = (Gdiplus::REAL)(image->GetWidth() * scale);
        const Gdiplus::REAL drawnHeight = (Gdiplus::REAL)(image->GetHeight() * scale);
        graphics.DrawImage(image,
                           Gdiplus::RectF((width - drawnWidth) / 2, (height - drawnHeight) / 2,
                                          drawnWidth, drawnHeight));
    }
    int index = -1;
    Gdiplus::BitmapData data = {};
    Gdiplus::Rect whole(0, 0, width, height);
    if (canvas.LockBits(&whole, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data)
        == Gdiplus::Ok) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = NULL;
        HBITMAP dib = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        if (dib && bits) {
            for (int y = 0; y < height; ++y)
                memcpy(static_cast<BYTE *>(bits) + (size_t)y * width * 4,
                       static_cast<const BYTE *>(data.Scan0) + (ptrdiff_t)y * data.Stride,
                       (size_t)width * 4);
            index = ImageList_Add(list, dib, NULL);
        }
        if (dib)
            DeleteObject(dib);
        canvas.UnlockBits(&data);
    }
    if (index >= 0)
        return index;
    HBITMAP bitmap = NULL;
    if (canvas.GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &bitmap) == Gdiplus::Ok && bitmap) {
        index = ImageList_Add(list, bitmap, NULL);
        if (index < 0)
            index = ImageList_AddMasked(list, bitmap, CLR_NONE);
        DeleteObject(bitmap);
    }
    return index >= 0 ? index : -1;
}

// Adds the image file to the list view's large or small image list (made on demand, 64 or 16
// pixels square) and returns its index, -1 when the file is no image the list can take.
int ZQ_ListView_AddIcon(HWND hwnd, const std::wstring &path, bool small = false)
{
    if (!hwnd)
        return -1;
    std::map<HWND, HIMAGELIST> &lists = small ? g_lvSmallImageLists : g_lvImageLists;
    HIMAGELIST list = lists.count(hwnd) ? lists[hwnd] : NULL;
    if (!list)
        list = ZQ_ListView_CreateImageList(hwnd, small ? 16 : 64, small ? 16 : 64, small);
    if (!list)
        return -1;
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(list, &width, &height);
    if (width <= 0)
        width = 64;
    if (height <= 0)
        height = 64;
    std::wstring backslashed = path;
    std::replace(backslashed.begin(), backslashed.end(), L'/', L'\\');
    Gdiplus::Bitmap *image = ZQ_LoadGdiplusImage(path);
    if (!image && backslashed != path)
        image = ZQ_LoadGdiplusImage(backslashed);
    if (image) {
        const int index = ZQ_ListView_AddScaledImage(list, image, width, height);
        delete image;
        if (index >= 0)
            return index;
    }
    HICON icon = (HICON)LoadImageW(NULL, backslashed.c_str(), IMAGE_ICON, width, height,
                                   LR_LOADFROMFILE);
    if (icon) {
        const int index = ImageList_AddIcon(list, icon);
        DestroyIcon(icon);
        if (index >= 0)
            return index;
    }
    HBITMAP bitmap = (HBITMAP)LoadImageW(NULL, backslashed.c_str(), IMAGE_BITMAP, width, height,
                                         LR_LOADFROMFILE);
    if (!bitmap)
        return -1;
    const int index = ImageList_Add(list, bitmap, NULL);
    DeleteObject(bitmap);
    return index >= 0 ? index : -1;
}
