// ============================================================
// Picture box ("ZQ_PictureBox")
// ============================================================
// A colour or the parent's pixels, the image in its mode, and a border; painted off-screen.
const wchar_t *g_pictureBoxClassName = L"ZQ_PictureBox";
// Becomes true only once the class is usable, so a failed registration is tried again on the next
// call.
static bool g_pictureBoxClassRegistered = false;

// An absent property and a stored 0 both read as 0. Callers that must tell them apart store the
// value plus one, as the border width does, or set a separate flag, as the colours do.
static intptr_t ZQ_PictureBoxProp(HWND hwnd, const wchar_t *name)
{
    return reinterpret_cast<intptr_t>(GetPropW(hwnd, name));
}

// The image drawn straight onto the context, for boxes whose underlay changes with the parent.
static void ZQ_PictureBoxPaintImageDirect(HWND hwnd, HDC dc, Gdiplus::Image *image,
                                          const std::wstring &mode)
{
    RECT client;
    if (!image || !GetClientRect(hwnd, &client) || client.right <= 0 || client.bottom <= 0)
        return;
    Gdiplus::Graphics g(dc);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    ZQ_DrawImageInMode(g, image, ZQ_BackgroundModeCode(mode), client.right, client.bottom, false);
}

// "ZQ_PictureBoxBorderW" holds the width + 1: absent is a 1-pixel border, a stored 1 none.
static void ZQ_PictureBoxPaintBorder(HWND hwnd, HDC dc)
{
    const intptr_t stored = ZQ_PictureBoxProp(hwnd, L"ZQ_PictureBoxBorderW");
    // A stored 4 draws a border 3 pixels wide.
    const int width = stored == 0 ? 1 : static_cast<int>(stored) - 1;
    if (width <= 0)
        return;
    // Black is stored as 0, so only the flag can tell a chosen black from no colour at all.
    const COLORREF colour = GetPropW(hwnd, L"ZQ_PictureBoxHasBorderColor")
        ? static_cast<COLORREF>(ZQ_PictureBoxProp(hwnd, L"ZQ_PictureBoxBorderColor"))
        : RGB(128, 128, 128);
    RECT client;
    GetClientRect(hwnd, &client);
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Rectangle also fills its inside with the current brush; the null brush keeps the picture
    // already drawn there.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The pen is centred on the outline, so half its width would fall outside the box without the
    // inset. A width of 3 gives an inset of 1, and the left edge covers columns 0 to 2.
    const int inset = width / 2;
    Rectangle(dc, client.left + inset, client.top + inset, client.right - inset,
              client.bottom - inset);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

static void ZQ_FillSolid(HDC dc, const RECT &rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The parent's pixels behind a transparent box: printed by the parent, else copied from the
// screen.
static bool ZQ_PictureBoxPaintUnderlay(HWND hwnd, HDC dc, const RECT &client)
{
    HWND parent = GetParent(hwnd);
    if (!parent || client.right <= 0 || client.bottom <= 0)
        return false;
    // Under the main window's skin the underlay is a flat colour, so the parent is not asked to
    // print.
    if (g_zqwinSelfDrawActive && GetAncestor(hwnd, GA_ROOT) == g_hWndMain) {
        ZQ_FillSolid(dc, client, g_zqwinClientBgColor);
        return true;
    }
    POINT offset = {0, 0};
    MapWindowPoints(hwnd, parent, &offset, 1);
    POINT oldOrigin;
    // The parent draws in its own coordinates. For a box at (30, 20) in the parent the origin
    // becomes (-30, -20), which puts the parent's pixel (30, 20) at the box's (0, 0).
    SetViewportOrgEx(dc, -offset.x, -offset.y, &oldOrigin);
    const LRESULT printed = SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                                         PRF_CLIENT);
    // Restored before the result is looked at, because the screen copy, the image and the border
    // all use the box's own coordinates.
    SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, NULL);
    // A parent that answers zero counts as not having painted, and the screen copy takes over.
    if (printed)
        return true;
    HDC screen = GetDC(NULL);
    if (!screen)
        return false;
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    const BOOL copied = BitBlt(dc, 0, 0, client.right, client.bottom, screen, origin.x, origin.y,
                               SRCCOPY);
    ReleaseDC(NULL, screen);
    return copied != FALSE;
}

static void ZQ_PictureBoxPaint(HWND hwnd, HDC target)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Without a client area, a memory context or a bitmap, the handles stay NULL and the same
    // steps draw straight onto the target.
    HDC memory = client.right > 0 && client.bottom > 0 ? CreateCompatibleDC(target) : NULL;
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(target, client.right, client.bottom) : NULL;
    HGDIOBJ oldBitmap = bitmap ? SelectObject(memory, bitmap) : NULL;
    HDC dc = bitmap ? memory : target;
    const COLORREF face = g_zqwinSelfDrawActive ? g_zqwinClientBgColor : GetSysColor(COLOR_BTNFACE);
    if (GetPropW(hwnd, L"ZQ_PictureBoxTransparentBg")) {
        if (!ZQ_PictureBoxPaintUnderlay(hwnd, dc, client))
            ZQ_FillSolid(dc, client, face);
        // The image comes after the underlay, so its see-through parts show the parent. A box with
        // no image in the map keeps the bare underlay.
        std::map<HWND, Gdiplus::Image *>::iterator image = g_windowBackgrounds.find(hwnd);
        if (image != g_windowBackgrounds.end()) {
            std::wstring mode = ZQ_GetWindowBackgroundMode(hwnd);
            ZQ_PictureBoxPaintImageDirect(hwnd, dc, image->second,
                                          mode.empty() ? std::wstring(L"\u7f29\u653e") : mode);
        }
    } else {
        const COLORREF colour = GetPropW(hwnd, L"ZQ_PictureBoxHasBgColor")
            ? static_cast<COLORREF>(ZQ_PictureBoxProp(hwnd, L"ZQ_PictureBoxBgColor"))
            : face;
        // The fill covers the whole client area, so it has to precede the background image.
        ZQ_FillSolid(dc, client, colour);
        ZQ_DrawWindowBackground(hwnd, dc);
    }
    // Drawn last, so neither the image nor the fill can cover the border.
    ZQ_PictureBoxPaintBorder(hwnd, dc);
    if (bitmap) {
        BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
        // first.
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
    }
    if (memory)
        DeleteDC(memory);
}

// Sends the parent a standard control notification and waits for it: the control id in the low
// word, the code in the high word. Id 5 with code 0x0204 arrives as 0x02040005.
static void ZQ_PictureBoxNotify(HWND hwnd, int code)
{
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                     reinterpret_cast<LPARAM>(hwnd));
}

static LRESULT CALLBACK PictureBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        ZQ_PictureBoxPaint(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // The caller supplies the context, so BeginPaint and EndPaint have no part here.
    case WM_PRINTCLIENT:
        ZQ_PictureBoxPaint(hwnd, reinterpret_cast<HDC>(wParam));
        return 0;
    // Claims the erase as done; painting fills the whole client area anyway, and a separate erase
    // would flicker.
    case WM_ERASEBKGND:
        return 1;
    // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so the
    // parent gets 0x0201 for the first press and 0x0204 for the second.
    case WM_LBUTTONDBLCLK:
        ZQ_PictureBoxNotify(hwnd, 0x0204);
        return 0;
    // All three buttons send the same code, and the message then goes on to the default handling.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        ZQ_PictureBoxNotify(hwnd, 0x0201);
        break;
    case WM_MOUSEMOVE:
        // The property marks a pending leave request, so 0x0202 is sent once when the mouse enters
        // and not on each move.
        if (!GetPropW(hwnd, L"ZQ_MouseTracked")) {
            TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
            if (TrackMouseEvent(&track)) {
                // Set only after the request succeeded; otherwise the next move tries again.
                SetPropW(hwnd, L"ZQ_MouseTracked", reinterpret_cast<HANDLE>(1));
                ZQ_PictureBoxNotify(hwnd, 0x0202);
            }
        }
        break;
    case WM_MOUSELEAVE:
        // One leave message uses up the tracking request, so the mark is cleared and the next move
        // can ask for a new one.
        RemovePropW(hwnd, L"ZQ_MouseTracked");
        ZQ_PictureBoxNotify(hwnd, 0x0203);
        return 0;
    case WM_DESTROY:
        ZQ_SetWindowBackground(hwnd, L"", L"");
        RemovePropW(hwnd, L"ZQ_MouseTracked");
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void ZQ_RegisterPictureBoxClass()
{
    if (g_pictureBoxClassRegistered)
        return;
    WNDCLASSW wc = {};
    // A size change repaints the whole box, since the border and the image depend on its size.
    // Without CS_DBLCLKS no double click message would arrive.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = PictureBoxWndProc;
    wc.hInstance = g_hInstance ? g_hInstance : GetModuleHandleW(NULL);
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.lpszClassName = g_pictureBoxClassName;
    // A class that already exists under this name counts as registered; the error code is read
    // only when RegisterClassW fails.
    g_pictureBoxClassRegistered = RegisterClassW(&wc) != 0
        || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
