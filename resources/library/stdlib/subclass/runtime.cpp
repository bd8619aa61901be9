// Runtime of the subclass support library (子类化美化库): standard controls restyled by
// subclassing and owner drawing: flat or rounded buttons with hover and pressed faces, coloured
// list views (alternate and single rows, selection, header), list boxes, tree views, progress
// bars, edits and labels, and named colour schemes for all controls of a window at once.
//
// A restyled control keeps its own behaviour. Buttons become owner-drawn and are painted from
// their parent's WM_DRAWITEM; list and tree views are coloured through their custom-draw
// notifications; list boxes and progress bars paint themselves; edits and labels take their
// colours from the parent's WM_CTLCOLOR messages. The module subclasses each control and its
// parent once (comctl32 subclasses of the module's own identifiers, so other subclasses stay)
// and forgets a control when it is destroyed. Colours are GDI colours (COLORREF, as 绘图_RGB
// or 颜色_从十六进制 give them); -1, or an empty colour text, leaves a colour as it is. Call
// the functions from the thread of the controls.

namespace {

// CLR_INVALID has bits set above the 24 colour bits, so it can't be mistaken for a real colour.
// Zero would not do as the marker, since 0 is black.
const COLORREF ZQ_SubUnset = CLR_INVALID;
// comctl32 tells subclasses apart by procedure and identifier together. Installing the same pair
// again on a window updates the existing subclass instead of stacking another, and removal needs
// the same pair.
const UINT_PTR ZQ_SubControlId = 0x5A515343;
const UINT_PTR ZQ_SubParentId = 0x5A515350;

enum class ZQ_SubKind { Button, ListView, ListBox, TreeView, Progress, Edit, Static };

// One record per restyled window, holding both its settings and its live state. It has no
// destructor, so copies share the font and brush handles; ZQ_SubDetach is where they are finally
// deleted.
struct ZQ_SubStyle
{
    ZQ_SubKind kind = ZQ_SubKind::Button;
    COLORREF text = ZQ_SubUnset;
    COLORREF back = ZQ_SubUnset;
    COLORREF hover = ZQ_SubUnset; // buttons
    COLORREF pressed = ZQ_SubUnset; // buttons
    COLORREF border = ZQ_SubUnset; // buttons, progress bars
    COLORREF alternate = ZQ_SubUnset; // list views: every second row
    COLORREF selected = ZQ_SubUnset; // selection background
    COLORREF selectedText = ZQ_SubUnset;
    COLORREF disabledFace = ZQ_SubUnset;
    COLORREF disabledText = ZQ_SubUnset;
    COLORREF gradientTop = ZQ_SubUnset;
    COLORREF gradientBottom = ZQ_SubUnset;
    COLORREF headerBack = ZQ_SubUnset;
    COLORREF headerText = ZQ_SubUnset;
    COLORREF bar = ZQ_SubUnset; // progress bars
    COLORREF percentText = ZQ_SubUnset;
    // Corner radius in pixels. Painting doubles it, because GDI asks for the width and height of
    // the corner ellipse: 4 becomes 8.
    int radius = 4;
    // Used for buttons; the frame of a progress bar is drawn with FrameRect, which takes no width.
    int borderWidth = 1;
    bool percent = false;
    // Live state rather than a setting: set by the first mouse move over a button, cleared by
    // WM_MOUSELEAVE.
    bool hovering = false;
    HFONT font = NULL; // owned
    // Created when the parent is first asked for colours, and dropped by ZQ_SubChange so that the
    // next request makes one in the current colour.
    HBRUSH brush = NULL; // owned: the background of edits and labels
    LONG_PTR buttonType = 0; // a button's BS_ type before it became owner-drawn
    // The pairs here are background first, text second; those of the tree items below are the
    // other way round. ZQ_SubCustomDraw reads each in its own order, so keep writers and reader in
    // step.
    std::map<int, std::pair<COLORREF, COLORREF>> rows; // list views: row -> back, text
    std::map<HTREEITEM, std::pair<COLORREF, COLORREF>> items; // tree views: item -> text, back
};

// The one table that all functions share, built on the first call. A std::map keeps its elements
// in place, so a pointer to one record survives adding or removing others, but not the erasing of
// its own entry. There is no lock.
std::map<HWND, ZQ_SubStyle> &ZQ_SubStyles()
{
    static std::map<HWND, ZQ_SubStyle> styles;
    return styles;
}

// Looks up with find and not with [], which would create a record and make an untouched window
// count as restyled.
ZQ_SubStyle *ZQ_SubFind(HWND hwnd)
{
    auto it = ZQ_SubStyles().find(hwnd);
    return it == ZQ_SubStyles().end() ? nullptr : &it->second;
}

// Turns a caller's number into a colour. Anything outside 0 to 0xFFFFFF becomes unset, so -1 means
// "no colour" while 0 is still black.
COLORREF ZQ_SubColour(intptr_t value)
{
    return value < 0 || value > 0xFFFFFF ? ZQ_SubUnset : static_cast<COLORREF>(value);
}

// "#RRGGBB", "RRGGBB", "#RGB" or "0xRRGGBB" (red first, as written on the web); unset for an
// empty or malformed text.
COLORREF ZQ_SubHex(const std::wstring &written)
{
    // Blanks and tabs are dropped wherever they stand, so "1E 88 E5" reads like "1E88E5".
    std::wstring text;
    for (wchar_t c : written) {
        if (c != L' ' && c != L'\t')
            text += c;
    }
    // At most one prefix is removed. What remains must be exactly 3 or 6 characters, so "##FFF"
    // ends up as "#FFF" with 4 and is refused.
    if (!text.empty() && text[0] == L'#')
        text.erase(0, 1);
    else if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        text.erase(0, 2);
    if (text.size() != 6 && text.size() != 3)
        return ZQ_SubUnset;
    // Checked before converting because wcstoul stops quietly at the first character it can't read
    // and would return a colour from the digits before it.
    for (wchar_t c : text) {
        if (!iswxdigit(c))
            return ZQ_SubUnset;
    }
    // Six digits at most, so the value fits in 24 bits. "#1E88E5" gives 0x1E88E5, from which red
    // 0x1E, green 0x88 and blue 0xE5 are taken; RGB then stores red in the lowest byte.
    const unsigned long v = wcstoul(text.c_str(), NULL, 16);
    // Multiplying a digit by 17 doubles it, as the short web form means: "#18E" becomes 0x11,
    // 0x88, 0xEE, and F becomes 255.
    if (text.size() == 3)
        return RGB(((v >> 8) & 0xF) * 17, ((v >> 4) & 0xF) * 17, (v & 0xF) * 17);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Merges a colour into a record: an unset value leaves the target alone. A colour therefore can't
// be cleared through this function, only replaced.
void ZQ_SubSet(COLORREF &target, COLORREF value)
{
    if (value != ZQ_SubUnset)
        target = value;
}

// Moves each channel towards white for a positive percentage and towards black for a negative one.
// For a channel of 30, +15 gives 30 + 225 * 15 / 100 = 63 and -20 gives 30 - 6 = 24; the division
// drops fractions.
COLORREF ZQ_SubShade(COLORREF c, int percent)
{
    const auto part = [&](int v) {
        const int shaded = v + (percent >= 0 ? (255 - v) * percent : v * percent) / 100;
        return static_cast<BYTE>(shaded < 0 ? 0 : shaded > 255 ? 255 : shaded);
    };
    return RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c)));
}

// Supplies defaults when a colour is used, so the record itself keeps the knowledge that nothing
// was chosen.
COLORREF ZQ_SubOr(COLORREF value, COLORREF fallback)
{
    return value == ZQ_SubUnset ? fallback : value;
}

// Compares the whole class name without regard to case. A control registered under another class
// name does not match, even if it behaves like the standard one. If the name can't be read the
// buffer stays empty and nothing matches.
bool ZQ_SubClassIs(HWND hwnd, const wchar_t *name)
{
    wchar_t cls[64] = {0};
    GetClassNameW(hwnd, cls, 64);
    return lstrcmpiW(cls, name) == 0;
}

// Marks the client area, the frame and all child windows, such as a list view's header, for
// repainting. Without RDW_UPDATENOW the painting waits for the message loop.
void ZQ_SubRedraw(HWND hwnd)
{
    RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT CALLBACK ZQ_SubParentProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
LRESULT CALLBACK ZQ_SubControlProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// The style record of a control of a kind, subclassing it and its parent on first use; null for
// a missing window.
ZQ_SubStyle *ZQ_SubAttach(intptr_t window, ZQ_SubKind kind)
{
    // Safe to call repeatedly: a control already held as this kind returns its existing record,
    // with all earlier settings kept.
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (!hwnd || !IsWindow(hwnd))
        return nullptr;
    ZQ_SubStyle *style = ZQ_SubFind(hwnd);
    if (style && style->kind == kind)
        return style;
    if (style)
        return nullptr; // restyled as another kind: restore it first
    HWND parent = GetParent(hwnd);
    // From here messages may already arrive although no record exists yet; ZQ_SubControlProc
    // passes them on when its lookup finds nothing.
    SetWindowSubclass(hwnd, ZQ_SubControlProc, ZQ_SubControlId, 0);
    // Siblings share one parent subclass, since the identifier is the same. ZQ_SubDetach does not
    // take it off, because other controls of that parent may still need it; it goes with the
    // parent's WM_NCDESTROY.
    if (parent)
        SetWindowSubclass(parent, ZQ_SubParentProc, ZQ_SubParentId, 0);
    ZQ_SubStyle fresh;
    fresh.kind = kind;
    // The record is copied into the map while its font and brush are still NULL, so no handle gets
    // two owners.
    ZQ_SubStyles()[hwnd] = fresh;
    return &ZQ_SubStyles()[hwnd];
}

// Puts a control back as it was and forgets it.
bool ZQ_SubDetach(HWND hwnd)
{
    ZQ_SubStyle *style = ZQ_SubFind(hwnd);
    if (!style)
        return false;
    // The pointer is dead once the entry is erased, so the values are copied first. The copy takes
    // over the font and brush, which are deleted below.
    const ZQ_SubStyle old = *style;
    // Erased before anything is sent to the control, so that messages caused by the restoring find
    // no record and get the control's normal behaviour.
    ZQ_SubStyles().erase(hwnd);
    RemoveWindowSubclass(hwnd, ZQ_SubControlProc, ZQ_SubControlId);
    if (old.font)
        DeleteObject(old.font);
    if (old.brush)
        DeleteObject(old.brush);
    // For a window that no longer exists, only the record and its GDI objects are released.
    if (IsWindow(hwnd)) {
        if (old.kind == ZQ_SubKind::Button) {
            // Only the type bits are exchanged. Other style bits may have changed since the button
            // was restyled, for instance by being disabled or hidden, and are kept as they are
            // now.
            const LONG_PTR s = GetWindowLongPtrW(hwnd, GWL_STYLE);
            SetWindowLongPtrW(hwnd, GWL_STYLE,
                              (s & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | old.buttonType);
        } else if (old.kind == ZQ_SubKind::ListView) {
            // The system colours are sent as plain values because -1 would be CLR_NONE to a list
            // view, meaning no background at all.
            SendMessageW(hwnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
            SendMessageW(hwnd, LVM_SETTEXTBKCOLOR, 0,
                         static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
            SendMessageW(hwnd, LVM_SETTEXTCOLOR, 0,
                         static_cast<LPARAM>(GetSysColor(COLOR_WINDOWTEXT)));
        } else if (old.kind == ZQ_SubKind::TreeView) {
            // For a tree view -1 means going back to the system colours.
            SendMessageW(hwnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(-1));
            SendMessageW(hwnd, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(-1));
        }
        ZQ_SubRedraw(hwnd);
    }
    return true;
}

// ---------------------------------------------------------------- painting

void ZQ_SubFillParentBack(HDC hdc, HWND button, const RECT &r)
{
    // Paints what shows around the rounded corners. The parent is asked for its button background
    // first, then its class brush is taken, then the system button face. None of these brushes
    // belongs to this function, so none is deleted. A class brush may also be a system colour
    // index plus one, which FillRect accepts.
    HWND parent = GetParent(button);
    HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORBTN,
                                                                  reinterpret_cast<WPARAM>(hdc),
                                                                  reinterpret_cast<LPARAM>(button)))
                          : NULL;
    if (!brush && parent)
        brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(parent, GCLP_HBRBACKGROUND));
    FillRect(hdc, &r, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
}

void ZQ_SubGradient(HDC hdc, const RECT &r, COLORREF top, COLORREF bottom)
{
    // Vertex colours have 16 bits per channel, so each byte is moved into the upper half: 0x1E
    // becomes 0x1E00. Alpha stays 0 from the initialiser.
    TRIVERTEX v[2] = {};
    v[0].x = r.left;
    v[0].y = r.top;
    v[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
    v[1].x = r.right;
    v[1].y = r.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
    // The two numbers are indices into v: the upper left and the lower right corner of the
    // rectangle.
    GRADIENT_RECT g = {0, 1};
    GradientFill(hdc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
}

// One beautified button from its parent's WM_DRAWITEM.
void ZQ_SubDrawButton(const DRAWITEMSTRUCT &item, const ZQ_SubStyle &style)
{
    HDC hdc = item.hDC;
    const RECT r = item.rcItem;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool down = (item.itemState & ODS_SELECTED) != 0;
    // The face is chosen in the order disabled, pressed, hovered, resting. Hover and pressed
    // colours that were not set derive from the base: the default (30, 136, 229) becomes (63, 153,
    // 232) when hovered and (24, 109, 184) when pressed.
    const COLORREF base = ZQ_SubOr(style.back, RGB(0x1E, 0x88, 0xE5));
    COLORREF face = base;
    if (disabled)
        face = ZQ_SubOr(style.disabledFace, RGB(0xBD, 0xBD, 0xBD));
    else if (down)
        face = ZQ_SubOr(style.pressed, ZQ_SubShade(base, -20));
    else if (style.hovering)
        face = ZQ_SubOr(style.hover, ZQ_SubShade(base, 15));
    const COLORREF text = disabled ? ZQ_SubOr(style.disabledText, RGB(0x75, 0x75, 0x75))
                                   : ZQ_SubOr(style.text, RGB(0xFF, 0xFF, 0xFF));
    // Must come before the face: the clip region below leaves the corners untouched, and they
    // would otherwise keep whatever was there.
    ZQ_SubFillParentBack(hdc, item.hwndItem, r);
    const int radius = style.radius > 0 ? style.radius * 2 : 0;
    // The gradient belongs to the resting state and needs both colours. With one of them missing
    // the plain face is used.
    const bool gradient = !disabled && !down && !style.hovering && style.gradientTop != ZQ_SubUnset
        && style.gradientBottom != ZQ_SubUnset;
    // The region leaves out its right and bottom edge, so it is made one pixel larger to cover the
    // last column and row of the button.
    HRGN clip = CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, radius, radius);
    SelectClipRgn(hdc, clip);
    if (gradient) {
        ZQ_SubGradient(hdc, r, style.gradientTop, style.gradientBottom);
    } else {
        HBRUSH brush = CreateSolidBrush(face);
        FillRect(hdc, &r, brush);
        DeleteObject(brush);
    }
    // Lifts the clip so that border and caption are drawn unhindered. The device context worked
    // with its own copy of the region, which is why clip still has to be deleted here.
    SelectClipRgn(hdc, NULL);
    DeleteObject(clip);
    if (style.border != ZQ_SubUnset && style.borderWidth > 0) {
        // PS_INSIDEFRAME keeps a thick line inside the rectangle; an ordinary pen would be centred
        // on the edge and lose its outer half.
        HPEN pen = CreatePen(PS_INSIDEFRAME, style.borderWidth, style.border);
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        // RoundRect also fills its shape, so an empty brush is needed to keep the face just
        // painted.
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        RoundRect(hdc, r.left, r.top, r.right, r.bottom, radius, radius);
        // The old objects go back first, because a pen still selected into a device context can't
        // be deleted.
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    }
    wchar_t caption[512] = {0};
    GetWindowTextW(item.hwndItem, caption, 512);
    // The button's own font wins over the one the control was given. If there is neither, the font
    // already in the device context is used.
    HFONT font = style.font
        ? style.font
        : reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : NULL;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, text);
    RECT t = r;
    // A pressed caption moves one pixel right and down, which gives the flat face some feeling of
    // depth.
    if (down)
        OffsetRect(&t, 1, 1);
    DrawTextW(hdc, caption, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont)
        SelectObject(hdc, oldFont);
}

// A list box painted by the module: its items, the selection and the space below them.
void ZQ_SubPaintListBox(HWND hwnd, HDC hdc, const ZQ_SubStyle &style)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const COLORREF back = ZQ_SubOr(style.back, GetSysColor(COLOR_WINDOW));
    const COLORREF text = ZQ_SubOr(style.text, GetSysColor(COLOR_WINDOWTEXT));
    const COLORREF selected = ZQ_SubOr(style.selected, GetSysColor(COLOR_HIGHLIGHT));
    const COLORREF selectedText = ZQ_SubOr(style.selectedText, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The whole client area is filled first. ZQ_SubControlProc suppresses background erasing for
    // list boxes, so nothing else would clear the space below the items.
    HBRUSH backBrush = CreateSolidBrush(back);
    FillRect(hdc, &client, backBrush);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : NULL;
    SetBkMode(hdc, TRANSPARENT);
    const LONG_PTR s = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // In lists with multiple selection LB_GETCURSEL tells which item has the focus, not which are
    // selected, so there each item is asked with LB_GETSEL.
    const bool multiple = (s & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    const int count = static_cast<int>(SendMessageW(hwnd, LB_GETCOUNT, 0, 0));
    const int current = static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
    // Starts at the first visible item and ends at the first one below the client area, so the
    // cost depends on the visible rows and not on the length of the list.
    for (int i = static_cast<int>(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0)); i >= 0 && i < count;
         ++i) {
        RECT r;
        if (SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))
                == LB_ERR
            || r.top >= client.bottom)
            break;
        // LB_GETSEL returns a positive number for a selected item, and LB_ERR is negative, so an
        // error counts as not selected. With no selection in a single-selection list, current is
        // -1 and matches no row.
        const bool on = multiple ? SendMessageW(hwnd, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0
                                 : i == current;
        if (on) {
            HBRUSH brush = CreateSolidBrush(selected);
            FillRect(hdc, &r, brush);
            DeleteObject(brush);
        }
        // LB_GETTEXTLEN does not count the terminator that LB_GETTEXT writes, hence the extra
        // place: 5 characters need 6. An empty item or an error leaves a single terminator, which
        // draws nothing.
        const LRESULT length = SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring item(length > 0 ? static_cast<size_t>(length) + 1 : 1, L'\0');
        if (length > 0)
            SendMessageW(hwnd, LB_GETTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&item[0]));
        SetTextColor(hdc, on ? selectedText : text);
        RECT t = r;
        t.left += 2;
        DrawTextW(hdc, item.c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (oldFont)
        SelectObject(hdc, oldFont);
    DeleteObject(backBrush);
}

// A progress bar painted by the module: background, the done part, border and percentage.
void ZQ_SubPaintProgress(HWND hwnd, HDC hdc, const ZQ_SubStyle &style)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // TRUE asks for the lower limit and FALSE for the upper one.
    const int low = static_cast<int>(SendMessageW(hwnd, PBM_GETRANGE, TRUE, 0));
    const int high = static_cast<int>(SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0));
    const int pos = static_cast<int>(SendMessageW(hwnd, PBM_GETPOS, 0, 0));
    // An empty or reversed range counts as nothing done, which also avoids dividing by zero. With
    // a range of 0 to 200 and position 50 this is 0.25; the next line keeps it between 0 and 1.
    const double done = high > low ? double(pos - low) / double(high - low) : 0.0;
    const double part = done < 0 ? 0 : done > 1 ? 1 : done;
    const int radius = style.radius > 0 ? style.radius * 2 : 0;
    HBRUSH back = CreateSolidBrush(ZQ_SubOr(style.back, RGB(0xE6, 0xE6, 0xE6)));
    FillRect(hdc, &r, back);
    DeleteObject(back);
    // A vertical bar grows upwards from the bottom, a horizontal one from the left. At 0.25 a bar
    // 200 pixels wide is filled for 50 pixels; fractions of a pixel are dropped.
    RECT filled = r;
    if (GetWindowLongPtrW(hwnd, GWL_STYLE) & PBS_VERTICAL)
        filled.top = r.bottom - static_cast<LONG>((r.bottom - r.top) * part);
    else
        filled.right = r.left + static_cast<LONG>((r.right - r.left) * part);
    if (filled.right > filled.left && filled.bottom > filled.top) {
        // The rounding applies to both ends of the filled part, while the background stays a full
        // rectangle. As with buttons, the region is one pixel larger because it leaves out its far
        // edges.
        HRGN clip = CreateRoundRectRgn(filled.left, filled.top, filled.right + 1, filled.bottom + 1,
                                       radius, radius);
        SelectClipRgn(hdc, clip);
        HBRUSH bar = CreateSolidBrush(ZQ_SubOr(style.bar, RGB(0x43, 0xA0, 0x47)));
        FillRect(hdc, &filled, bar);
        DeleteObject(bar);
        SelectClipRgn(hdc, NULL);
        DeleteObject(clip);
    }
    if (style.border != ZQ_SubUnset) {
        HBRUSH frame = CreateSolidBrush(style.border);
        FrameRect(hdc, &r, frame);
        DeleteObject(frame);
    }
    if (style.percent) {
        wchar_t text[16];
        // Adding 0.5 rounds to the nearest whole percentage: two thirds give 67%. As part lies
        // between 0 and 1, the longest text is "100%", which fits the buffer easily.
        swprintf(text, 16, L"%d%%", static_cast<int>(part * 100 + 0.5));
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        HGDIOBJ oldFont = SelectObject(hdc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, ZQ_SubOr(style.percentText, RGB(0x21, 0x21, 0x21)));
        DrawTextW(hdc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(hdc, oldFont);
    }
}

// List-view and tree-view custom draw of a restyled control; -1 when the control is none.
LRESULT ZQ_SubCustomDraw(LPARAM lParam)
{
    // Called for notifications from any child of a parent, so the sender is looked up first. The
    // -1 tells the caller that the notification is not the module's and should travel on.
    const NMHDR *header = reinterpret_cast<const NMHDR *>(lParam);
    ZQ_SubStyle *style = header ? ZQ_SubFind(header->hwndFrom) : nullptr;
    if (!style || (style->kind != ZQ_SubKind::ListView && style->kind != ZQ_SubKind::TreeView))
        return -1;
    // The structures are nested: NMHDR begins NMCUSTOMDRAW, which in turn begins the list-view and
    // tree-view versions. That is why the same lParam can be cast to each of them.
    NMCUSTOMDRAW *draw = reinterpret_cast<NMCUSTOMDRAW *>(lParam);
    // The control reports single items only if it gets this answer at the start of a paint cycle;
    // without it the code below would never be reached.
    if (draw->dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw->dwDrawStage != CDDS_ITEMPREPAINT)
        return CDRF_DODEFAULT;
    // Later choices override earlier ones: the control's colours, then the alternate colour, then
    // the row's or item's own, then the selection.
    COLORREF back = style->back;
    COLORREF text = style->text;
    bool selected = false;
    if (style->kind == ZQ_SubKind::ListView) {
        NMLVCUSTOMDRAW *lv = reinterpret_cast<NMLVCUSTOMDRAW *>(lParam);
        // Rows are counted from 0, so the alternate colour falls on rows 1, 3, 5. A row's own
        // colours belong to the position and not to the entry: after sorting or inserting they
        // stay at the same row number.
        const int row = static_cast<int>(draw->dwItemSpec);
        if (style->alternate != ZQ_SubUnset && row % 2 == 1)
            back = style->alternate;
        auto own = style->rows.find(row);
        if (own != style->rows.end()) {
            ZQ_SubSet(back, own->second.first);
            ZQ_SubSet(text, own->second.second);
        }
        // The item state is asked from the control itself, because the CDIS_SELECTED flag of list
        // views is known to be unreliable with LVS_SHOWSELALWAYS.
        selected
            = (SendMessageW(header->hwndFrom, LVM_GETITEMSTATE, draw->dwItemSpec, LVIS_SELECTED)
               & LVIS_SELECTED)
            != 0;
        // Without a selection colour of its own the control keeps its usual highlight, and the
        // flags are left alone.
        if (selected && style->selected != ZQ_SubUnset) {
            back = style->selected;
            text = ZQ_SubOr(style->selectedText, RGB(0xFF, 0xFF, 0xFF));
            // With these flags still set the control would draw its own highlight and focus
            // rectangle instead of showing the colours chosen here.
            draw->uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
        }
        if (back != ZQ_SubUnset)
            lv->clrTextBk = back;
        if (text != ZQ_SubUnset)
            lv->clrText = text;
    } else {
        NMTVCUSTOMDRAW *tv = reinterpret_cast<NMTVCUSTOMDRAW *>(lParam);
        // For a tree view the item specification is the item's handle, the key under which
        // ZQ_Subclass_TreeViewItemColor stored the colours.
        auto own = style->items.find(reinterpret_cast<HTREEITEM>(draw->dwItemSpec));
        if (own != style->items.end()) {
            ZQ_SubSet(text, own->second.first);
            ZQ_SubSet(back, own->second.second);
        }
        selected = (draw->uItemState & CDIS_SELECTED) != 0;
        if (selected && style->selected != ZQ_SubUnset) {
            back = style->selected;
            text = ZQ_SubOr(style->selectedText, RGB(0xFF, 0xFF, 0xFF));
            draw->uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
        }
        if (back != ZQ_SubUnset)
            tv->clrTextBk = back;
        if (text != ZQ_SubUnset)
            tv->clrText = text;
    }
    return CDRF_NEWFONT;
}

// The header of a restyled list view, from its own custom draw.
LRESULT ZQ_SubHeaderDraw(const ZQ_SubStyle &style, LPARAM lParam)
{
    // Works in the same two stages as ZQ_SubCustomDraw. The caller comes here only when headerBack
    // is set, so that colour needs no default.
    NMCUSTOMDRAW *draw = reinterpret_cast<NMCUSTOMDRAW *>(lParam);
    if (draw->dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw->dwDrawStage != CDDS_ITEMPREPAINT)
        return CDRF_DODEFAULT;
    HBRUSH brush = CreateSolidBrush(style.headerBack);
    FillRect(draw->hdc, &draw->rc, brush);
    DeleteObject(brush);
    // A line one pixel wide at the right edge separates the columns, 15 percent darker than the
    // header: a channel of 224 becomes 191.
    HBRUSH edge = CreateSolidBrush(ZQ_SubShade(style.headerBack, -15));
    RECT line = draw->rc;
    line.left = line.right - 1;
    FillRect(draw->hdc, &line, edge);
    DeleteObject(edge);
    // The header copies the caption into this buffer, so at most 255 characters are shown;
    // DrawTextW shortens what is too wide with an ellipsis.
    wchar_t caption[256] = {0};
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = caption;
    item.cchTextMax = 256;
    SendMessageW(draw->hdr.hwndFrom, HDM_GETITEMW, draw->dwItemSpec,
                 reinterpret_cast<LPARAM>(&item));
    SetBkMode(draw->hdc, TRANSPARENT);
    SetTextColor(draw->hdc, ZQ_SubOr(style.headerText, RGB(0, 0, 0)));
    RECT t = draw->rc;
    t.left += 6;
    DrawTextW(draw->hdc, caption, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The item is completely painted by now; this keeps the header from drawing its standard look
    // over it.
    return CDRF_SKIPDEFAULT;
}

// Sits in front of the parent's own procedure and answers for children that have a record.
// Whatever it does not answer goes on through DefSubclassProc, so forgotten and foreign controls
// behave as if it were not there.
LRESULT CALLBACK ZQ_SubParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR)
{
    switch (msg) {
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        ZQ_SubStyle *style = item ? ZQ_SubFind(item->hwndItem) : nullptr;
        if (style && style->kind == ZQ_SubKind::Button && item->CtlType == ODT_BUTTON) {
            ZQ_SubDrawButton(*item, *style);
            return TRUE;
        }
        break;
    }
    case WM_NOTIFY: {
        const NMHDR *header = reinterpret_cast<const NMHDR *>(lParam);
        if (header && header->code == NM_CUSTOMDRAW) {
            const LRESULT result = ZQ_SubCustomDraw(lParam);
            // The result is returned straight to the sender. In a dialog this also spares the
            // detour over DWLP_MSGRESULT, as the dialog procedure is not reached.
            if (result != -1)
                return result;
        }
        break;
    }
    // Read-only and disabled edits ask with WM_CTLCOLORSTATIC, so both messages are accepted for
    // both kinds.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        ZQ_SubStyle *style = ZQ_SubFind(reinterpret_cast<HWND>(lParam));
        if (style && (style->kind == ZQ_SubKind::Edit || style->kind == ZQ_SubKind::Static)) {
            HDC hdc = reinterpret_cast<HDC>(wParam);
            // The window answers first, and its choice is then overridden where a colour is set.
            // With only a text colour set, its brush is still the one returned.
            LRESULT brush = DefSubclassProc(hwnd, msg, wParam, lParam);
            if (style->text != ZQ_SubUnset)
                SetTextColor(hdc, style->text);
            if (style->back != ZQ_SubUnset) {
                // The background colour fills the cells behind the characters and the brush fills
                // the rest, so both need the same colour. The control does not take over the
                // brush; the record keeps it for the following requests.
                SetBkColor(hdc, style->back);
                if (!style->brush)
                    style->brush = CreateSolidBrush(style->back);
                return reinterpret_cast<LRESULT>(style->brush);
            }
            return brush;
        }
        break;
    }
    case WM_NCDESTROY:
        // comctl32 requires a subclass to be removed before its window is gone. The message itself
        // still goes on to the other procedures.
        RemoveWindowSubclass(hwnd, ZQ_SubParentProc, ZQ_SubParentId);
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// List boxes repaint an item by themselves when its selection changes; after such messages the
// module paints the whole list again.
bool ZQ_SubListBoxRepaints(UINT msg)
{
    // True for messages on which a list box may draw or scroll directly, outside WM_PAINT. Such a
    // message missing here would leave items in the system colours until the next full paint.
    // Mouse moves are included because dragging can change the selection.
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case LB_SETCURSEL:
    case LB_SETSEL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETTOPINDEX:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK ZQ_SubControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR)
{
    ZQ_SubStyle *style = ZQ_SubFind(hwnd);
    // The record must go now, because Windows may give the same handle value to a new window
    // later, which would then inherit the style. ZQ_SubDetach also removes this subclass; the
    // message is passed on afterwards.
    if (msg == WM_NCDESTROY) {
        ZQ_SubDetach(hwnd);
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    if (!style)
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    switch (style->kind) {
    case ZQ_SubKind::Button:
        // Mouse moves arrive in a stream, but only the first one after entering needs a repaint
        // and a tracking request. TrackMouseEvent works once per request, so clearing hovering on
        // leaving is what lets the next visit ask again.
        if (msg == WM_MOUSEMOVE && !style->hovering) {
            style->hovering = true;
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
            // No erasing is needed, since ZQ_SubDrawButton covers the whole rectangle; erasing
            // would only add flicker.
            InvalidateRect(hwnd, NULL, FALSE);
        } else if (msg == WM_MOUSELEAVE) {
            style->hovering = false;
            InvalidateRect(hwnd, NULL, FALSE);
        }
        break;
    case ZQ_SubKind::ListBox:
    case ZQ_SubKind::Progress:
        // Reports the background as erased without doing it. Both paint functions fill the entire
        // client area, so a separate erase would flicker.
        if (msg == WM_ERASEBKGND)
            return 1;
        // WM_PRINTCLIENT brings the sender's device context in wParam and must not use BeginPaint.
        // For WM_PAINT the BeginPaint and EndPaint pair also marks the area as painted; otherwise
        // the message would keep coming.
        if (msg == WM_PAINT || msg == WM_PRINTCLIENT) {
            PAINTSTRUCT ps;
            HDC hdc = msg == WM_PAINT ? BeginPaint(hwnd, &ps) : reinterpret_cast<HDC>(wParam);
            if (style->kind == ZQ_SubKind::ListBox)
                ZQ_SubPaintListBox(hwnd, hdc, *style);
            else
                ZQ_SubPaintProgress(hwnd, hdc, *style);
            if (msg == WM_PAINT)
                EndPaint(hwnd, &ps);
            return 0;
        }
        // The list box handles the message first, possibly drawing in its own colours, and is then
        // repainted at once, so that its drawing is visible as briefly as possible.
        if (style->kind == ZQ_SubKind::ListBox && ZQ_SubListBoxRepaints(msg)) {
            const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
            RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            return result;
        }
        // This span covers the messages that set the range, position and step. PBM_GETRANGE and
        // PBM_GETPOS lie beyond it, which matters: ZQ_SubPaintProgress sends both, and
        // invalidating on them would make each paint cause the next.
        if (style->kind == ZQ_SubKind::Progress && msg >= PBM_SETRANGE && msg <= PBM_SETRANGE32) {
            const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, NULL, FALSE);
            return result;
        }
        break;
    case ZQ_SubKind::ListView:
        // The header is a child of the list view, so its notifications arrive here and not at the
        // list view's parent. With no header background set it keeps its standard look.
        if (msg == WM_NOTIFY && style->headerBack != ZQ_SubUnset) {
            const NMHDR *header = reinterpret_cast<const NMHDR *>(lParam);
            if (header && header->code == NM_CUSTOMDRAW
                && header->hwndFrom
                    == reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0)))
                return ZQ_SubHeaderDraw(*style, lParam);
        }
        break;
    // Tree views, edits and labels need nothing here; their colours are supplied in
    // ZQ_SubParentProc. They are subclassed so that their records disappear with them.
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------- applying styles

ZQ_SubStyle *ZQ_SubButton(intptr_t window)
{
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (!hwnd || !IsWindow(hwnd) || !ZQ_SubClassIs(hwnd, L"Button"))
        return nullptr;
    // Has to be determined before attaching, which creates the record. On a later call the type
    // bits already say BS_OWNERDRAW, and saving them again would lose the original type that
    // ZQ_SubDetach puts back.
    const bool fresh = ZQ_SubFind(hwnd) == nullptr;
    ZQ_SubStyle *style = ZQ_SubAttach(window, ZQ_SubKind::Button);
    if (style && fresh) {
        const LONG_PTR s = GetWindowLongPtrW(hwnd, GWL_STYLE);
        style->buttonType = s & BS_TYPEMASK;
        // Replaces only the type bits, so that the parent starts receiving WM_DRAWITEM for this
        // button while its other styles stay.
        SetWindowLongPtrW(hwnd, GWL_STYLE,
                          (s & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
    }
    return style;
}

// Changes a beautified button (beautifying it first) and repaints it.
template<typename Change> bool ZQ_SubChangeButton(intptr_t window, Change change)
{
    // Used by all button setters, so any of them may be the first call for a button. The change
    // runs at once on the stored record, which makes it fine for the callers' lambdas to capture
    // by reference.
    ZQ_SubStyle *style = ZQ_SubButton(window);
    if (!style)
        return false;
    change(*style);
    InvalidateRect(reinterpret_cast<HWND>(window), NULL, TRUE);
    return true;
}

// Merges the given colours into the record. A negative radius keeps the present one; the schemes
// use that to leave corners alone.
bool ZQ_SubBeautify(intptr_t window, COLORREF face, COLORREF text, COLORREF hover, COLORREF border,
                    intptr_t radius)
{
    return ZQ_SubChangeButton(window, [&](ZQ_SubStyle &s) {
        ZQ_SubSet(s.back, face);
        ZQ_SubSet(s.text, text);
        ZQ_SubSet(s.hover, hover);
        ZQ_SubSet(s.border, border);
        if (radius >= 0)
            s.radius = static_cast<int>(radius);
    });
}

// Colours of a control of a kind (the list and tree views also in the control itself).
template<typename Change>
bool ZQ_SubChange(intptr_t window, ZQ_SubKind kind, const wchar_t *className, Change change)
{
    // The common path for everything but buttons: check the window and class, attach, change the
    // record, bring the control into line and repaint. The class check comes before attaching, so
    // a wrong window is not subclassed. A null className skips it.
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (!hwnd || !IsWindow(hwnd) || (className && !ZQ_SubClassIs(hwnd, className)))
        return false;
    ZQ_SubStyle *style = ZQ_SubAttach(window, kind);
    if (!style)
        return false;
    change(*style);
    // Custom draw colours only the items. The empty area around them is painted by the control,
    // which therefore has to know the colours too.
    if (kind == ZQ_SubKind::ListView) {
        if (style->back != ZQ_SubUnset) {
            SendMessageW(hwnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(style->back));
            SendMessageW(hwnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(style->back));
        }
        if (style->text != ZQ_SubUnset)
            SendMessageW(hwnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(style->text));
    } else if (kind == ZQ_SubKind::TreeView) {
        if (style->back != ZQ_SubUnset)
            SendMessageW(hwnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(style->back));
        if (style->text != ZQ_SubUnset)
            SendMessageW(hwnd, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(style->text));
    } else if (style->brush) {
        // The old brush may have the previous colour. ZQ_SubParentProc creates a new one at the
        // next colour request, which the redraw below brings about.
        DeleteObject(style->brush);
        style->brush = NULL;
    }
    ZQ_SubRedraw(hwnd);
    return true;
}

bool ZQ_SubListView(intptr_t w, COLORREF text, COLORREF back, COLORREF alternate, COLORREF selected)
{
    return ZQ_SubChange(w, ZQ_SubKind::ListView, L"SysListView32", [&](ZQ_SubStyle &s) {
        ZQ_SubSet(s.text, text);
        ZQ_SubSet(s.back, back);
        ZQ_SubSet(s.alternate, alternate);
        ZQ_SubSet(s.selected, selected);
    });
}

bool ZQ_SubListBox(intptr_t w, COLORREF text, COLORREF back, COLORREF selected,
                   COLORREF selectedText)
{
    return ZQ_SubChange(w, ZQ_SubKind::ListBox, L"ListBox", [&](ZQ_SubStyle &s) {
        ZQ_SubSet(s.text, text);
        ZQ_SubSet(s.back, back);
        ZQ_SubSet(s.selected, selected);
        ZQ_SubSet(s.selectedText, selectedText);
    });
}

bool ZQ_SubTreeView(intptr_t w, COLORREF text, COLORREF back, COLORREF selected)
{
    return ZQ_SubChange(w, ZQ_SubKind::TreeView, L"SysTreeView32", [&](ZQ_SubStyle &s) {
        ZQ_SubSet(s.text, text);
        ZQ_SubSet(s.back, back);
        ZQ_SubSet(s.selected, selected);
    });
}

bool ZQ_SubProgress(intptr_t w, COLORREF bar, COLORREF back, COLORREF border)
{
    return ZQ_SubChange(w, ZQ_SubKind::Progress, L"msctls_progress32", [&](ZQ_SubStyle &s) {
        ZQ_SubSet(s.bar, bar);
        ZQ_SubSet(s.back, back);
        ZQ_SubSet(s.border, border);
        // A new record starts with radius 4, which suits buttons. On a progress bar that value is
        // taken as not chosen and becomes square corners; other radii are kept.
        if (s.radius == 4)
            s.radius = 0;
    });
}

bool ZQ_SubColours(intptr_t w, ZQ_SubKind kind, COLORREF text, COLORREF back)
{
    // A label kind may be a static, a check box or a radio button, which have different classes,
    // so only edits are checked by class.
    const wchar_t *className = kind == ZQ_SubKind::Edit ? L"Edit" : nullptr;
    return ZQ_SubChange(w, kind, className, [&](ZQ_SubStyle &s) {
        ZQ_SubSet(s.text, text);
        ZQ_SubSet(s.back, back);
    });
}

// The named colour schemes of 应用样式: button face, hover, text; list back, text, alternate,
// selection; progress bar.
struct ZQ_SubScheme
{
    // Compared exactly with the name the caller passes, and also what ZQ_Subclass_StyleNames
    // lists.
    const wchar_t *name;
    COLORREF face, hover, buttonText, listBack, listText, alternate, selection, bar;
};

// The values are matched to the fields by position alone. Applying and listing schemes both walk
// this table, so a new row is enough to add one. The first five use one colour for button face,
// selection and progress bar.
const ZQ_SubScheme ZQ_SubSchemes[] = {
    {L"蓝色", RGB(0x1E, 0x88, 0xE5), RGB(0x42, 0xA5, 0xF5), RGB(0xFF, 0xFF, 0xFF),
     RGB(0xFF, 0xFF, 0xFF), RGB(0x21, 0x21, 0x21), RGB(0xE3, 0xF2, 0xFD), RGB(0x1E, 0x88, 0xE5),
     RGB(0x1E, 0x88, 0xE5)},
    {L"绿色", RGB(0x43, 0xA0, 0x47), RGB(0x66, 0xBB, 0x6A), RGB(0xFF, 0xFF, 0xFF),
     RGB(0xFF, 0xFF, 0xFF), RGB(0x21, 0x21, 0x21), RGB(0xE8, 0xF5, 0xE9), RGB(0x43, 0xA0, 0x47),
     RGB(0x43, 0xA0, 0x47)},
    {L"红色", RGB(0xE5, 0x39, 0x35), RGB(0xEF, 0x53, 0x50), RGB(0xFF, 0xFF, 0xFF),
     RGB(0xFF, 0xFF, 0xFF), RGB(0x21, 0x21, 0x21), RGB(0xFF, 0xEB, 0xEE), RGB(0xE5, 0x39, 0x35),
     RGB(0xE5, 0x39, 0x35)},
    {L"橙色", RGB(0xFB, 0x8C, 0x00), RGB(0xFF, 0xA7, 0x26), RGB(0xFF, 0xFF, 0xFF),
     RGB(0xFF, 0xFF, 0xFF), RGB(0x21, 0x21, 0x21), RGB(0xFF, 0xF3, 0xE0), RGB(0xFB, 0x8C, 0x00),
     RGB(0xFB, 0x8C, 0x00)},
    {L"紫色", RGB(0x8E, 0x24, 0xAA), RGB(0xAB, 0x47, 0xBC), RGB(0xFF, 0xFF, 0xFF),
     RGB(0xFF, 0xFF, 0xFF), RGB(0x21, 0x21, 0x21), RGB(0xF3, 0xE5, 0xF5), RGB(0x8E, 0x24, 0xAA),
     RGB(0x8E, 0x24, 0xAA)},
    {L"深色", RGB(0x42, 0x42, 0x42), RGB(0x61, 0x61, 0x61), RGB(0xFF, 0xFF, 0xFF),
     RGB(0x30, 0x30, 0x30), RGB(0xEE, 0xEE, 0xEE), RGB(0x3A, 0x3A, 0x3A), RGB(0x75, 0x75, 0x75),
     RGB(0x90, 0xCA, 0xF9)},
    {L"浅色", RGB(0xF5, 0xF5, 0xF5), RGB(0xEE, 0xEE, 0xEE), RGB(0x21, 0x21, 0x21),
     RGB(0xFF, 0xFF, 0xFF), RGB(0x21, 0x21, 0x21), RGB(0xFA, 0xFA, 0xFA), RGB(0xBB, 0xDE, 0xFB),
     RGB(0x64, 0xB5, 0xF6)},
};

// Carries the scheme and the running count through the LPARAM of the enumeration. It may live on
// the caller's stack because EnumChildWindows returns only after the last callback.
struct ZQ_SubSchemeRun
{
    const ZQ_SubScheme *scheme;
    int count;
};

BOOL CALLBACK ZQ_SubSchemeChild(HWND hwnd, LPARAM lParam)
{
    ZQ_SubSchemeRun *run = reinterpret_cast<ZQ_SubSchemeRun *>(lParam);
    const ZQ_SubScheme &s = *run->scheme;
    const intptr_t w = reinterpret_cast<intptr_t>(hwnd);
    bool done = false;
    if (ZQ_SubClassIs(hwnd, L"Button")) {
        // Only push buttons are taken; check boxes, radio buttons and group boxes keep their look.
        // An owner-drawn button qualifies only if it has a record here, meaning that an earlier
        // call made it so; one drawn by the program itself is left alone.
        const LONG_PTR type = GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK;
        // The very light face of the last scheme gets a grey border, as it would hardly stand out
        // from a light window. That scheme is recognised by its face colour, so changing the
        // colour in the table means changing it here.
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON
            || (type == BS_OWNERDRAW && ZQ_SubFind(hwnd)))
            done = ZQ_SubBeautify(
                w, s.face, s.buttonText, s.hover,
                s.face == RGB(0xF5, 0xF5, 0xF5) ? RGB(0xBD, 0xBD, 0xBD) : ZQ_SubUnset, -1);
    } else if (ZQ_SubClassIs(hwnd, L"SysListView32")) {
        done = ZQ_SubListView(w, s.listText, s.listBack, s.alternate, s.selection);
    } else if (ZQ_SubClassIs(hwnd, L"ListBox")) {
        done = ZQ_SubListBox(w, s.listText, s.listBack, s.selection, RGB(0xFF, 0xFF, 0xFF));
    } else if (ZQ_SubClassIs(hwnd, L"SysTreeView32")) {
        done = ZQ_SubTreeView(w, s.listText, s.listBack, s.selection);
    } else if (ZQ_SubClassIs(hwnd, L"msctls_progress32")) {
        // The scheme's tint for alternate rows doubles as the empty part of the bar.
        done = ZQ_SubProgress(w, s.bar, s.alternate, ZQ_SubUnset);
    }
    run->count += done ? 1 : 0;
    // TRUE continues the enumeration, so a control that can't be restyled is merely not counted.
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------- buttons

// A flat button with rounded corners (radius in pixels), painted in its colours; hovering and
// pressing lighten and darken the face unless colours of their own are set.
bool ZQ_BeautifyButton(intptr_t button, intptr_t face = -1, intptr_t text = -1, intptr_t hover = -1,
                       intptr_t border = -1, intptr_t radius = 4)
{
    // Colours of -1 keep what was set before, but leaving out the radius sets it to 4; pass a
    // negative radius to keep the current one.
    return ZQ_SubBeautify(button, ZQ_SubColour(face), ZQ_SubColour(text), ZQ_SubColour(hover),
                          ZQ_SubColour(border), radius);
}

bool ZQ_BeautifyButton_Hex(intptr_t button, const std::wstring &face = L"",
                           const std::wstring &text = L"", const std::wstring &hover = L"",
                           const std::wstring &border = L"", intptr_t radius = 4)
{
    // A malformed colour text is treated like an empty one: that colour stays as it was and the
    // call can still succeed.
    return ZQ_SubBeautify(button, ZQ_SubHex(face), ZQ_SubHex(text), ZQ_SubHex(hover),
                          ZQ_SubHex(border), radius);
}

bool ZQ_Subclass_SetButtonFace(intptr_t button, intptr_t colour)
{
    // The colour is stored directly and not merged, so -1 clears an earlier choice and brings back
    // the default blue.
    return ZQ_SubChangeButton(button, [&](ZQ_SubStyle &s) { s.back = ZQ_SubColour(colour); });
}

intptr_t ZQ_Subclass_GetButtonFace(intptr_t button)
{
    // Reports the resting face as painted. The default repeats the one in ZQ_SubDrawButton, and
    // the two have to stay equal. A lookup does not restyle the button; one that isn't restyled
    // gives -1.
    ZQ_SubStyle *style = ZQ_SubFind(reinterpret_cast<HWND>(button));
    if (!style || style->kind != ZQ_SubKind::Button)
        return -1;
    return static_cast<intptr_t>(ZQ_SubOr(style->back, RGB(0x1E, 0x88, 0xE5)));
}

bool ZQ_Subclass_SetButtonText(intptr_t button, intptr_t colour)
{
    // With -1 the caption returns to white.
    return ZQ_SubChangeButton(button, [&](ZQ_SubStyle &s) { s.text = ZQ_SubColour(colour); });
}

bool ZQ_Subclass_SetButtonHover(intptr_t button, intptr_t colour)
{
    // With -1 the hover face is again derived from the button face, 15 percent lighter.
    return ZQ_SubChangeButton(button, [&](ZQ_SubStyle &s) { s.hover = ZQ_SubColour(colour); });
}

bool ZQ_Subclass_SetButtonPressed(intptr_t button, intptr_t colour)
{
    // With -1 the pressed face is again derived from the button face, 20 percent darker.
    return ZQ_SubChangeButton(button, [&](ZQ_SubStyle &s) { s.pressed = ZQ_SubColour(colour); });
}

// A border of a colour and width (0 or a colour of -1: none).
bool ZQ_Subclass_SetButtonBorder(intptr_t button, intptr_t colour, intptr_t width = 1)
{
    return ZQ_SubChangeButton(button, [&](ZQ_SubStyle &s) {
        s.border = ZQ_SubColour(colour);
        s.borderWidth = width > 0 ? static_cast<int>(width) : 0;
    });
}

bool ZQ_Subclass_SetButtonRadius(intptr_t button, intptr_t radius)
{
    // Zero or a negative number gives square corners, unlike in ZQ_BeautifyButton, where a
    // negative one keeps the current radius.
    return ZQ_SubChangeButton(
        button, [&](ZQ_SubStyle &s) { s.radius = radius > 0 ? static_cast<int>(radius) : 0; });
}

bool ZQ_Subclass_SetButtonDisabled(intptr_t button, intptr_t face, intptr_t text)
{
    // Both colours are replaced together; -1 for either brings back its default grey.
    return ZQ_SubChangeButton(button, [&](ZQ_SubStyle &s) {
        s.disabledFace = ZQ_SubColour(face);
        s.disabledText = ZQ_SubColour(text);
    });
}

// A font of its own for the caption: a name and a size in pixels.
bool ZQ_Subclass_SetButtonFont(intptr_t button, const std::wstring &name, intptr_t size,
                               bool bold = false)
{
    return ZQ_SubChangeButton(button, [&](ZQ_SubStyle &s) {
        // The record owns its font, so the previous one is released before being replaced. It is
        // not in use at this point, because ZQ_SubDrawButton takes it out of the device context
        // after each paint.
        if (s.font)
            DeleteObject(s.font);
        // A negative height means the height of the characters without the internal leading, so
        // size 16 is passed as -16. A size of 0 or less leaves the height to the system.
        s.font = CreateFontW(size > 0 ? -static_cast<int>(size) : 0, 0, 0, 0,
                             bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, name.empty() ? L"Microsoft YaHei" : name.c_str());
    });
}

// A face from one colour at the top to another at the bottom (while not hovered or pressed).
bool ZQ_Subclass_SetButtonGradient(intptr_t button, intptr_t top, intptr_t bottom)
{
    // If either colour is -1 the gradient is off and the plain face returns.
    return ZQ_SubChangeButton(button, [&](ZQ_SubStyle &s) {
        s.gradientTop = ZQ_SubColour(top);
        s.gradientBottom = ZQ_SubColour(bottom);
    });
}

// ---------------------------------------------------------------- schemes and colours

// Restyles every control of a window (at all depths) in a named scheme: push buttons, list
// views, list boxes, tree views and progress bars. The number of controls restyled; 0 for an
// unknown scheme.
intptr_t ZQ_ApplyStyle(intptr_t window, const std::wstring &scheme)
{
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    // Names must match exactly. The window itself is not restyled, only its descendants, and
    // controls that already have a record are updated in place, so schemes can be switched freely.
    for (const ZQ_SubScheme &s : ZQ_SubSchemes) {
        if (scheme == s.name) {
            ZQ_SubSchemeRun run = {&s, 0};
            EnumChildWindows(hwnd, ZQ_SubSchemeChild, reinterpret_cast<LPARAM>(&run));
            return run.count;
        }
    }
    return 0;
}

std::vector<ZQ_Any> ZQ_Subclass_StyleNames()
{
    std::vector<ZQ_Any> names;
    for (const ZQ_SubScheme &s : ZQ_SubSchemes)
        names.push_back(ZQ_Any(std::wstring(s.name)));
    return names;
}

// The GDI colour of a text such as "#1E88E5"; -1 for a text that is no colour.
intptr_t ZQ_Subclass_HexColor(const std::wstring &text)
{
    // "#1E88E5" gives 0xE5881E, or 15042590, as red is the lowest byte. Black is 0 and thus
    // distinct from the -1 for a failure.
    const COLORREF c = ZQ_SubHex(text);
    return c == ZQ_SubUnset ? -1 : static_cast<intptr_t>(c);
}

// ---------------------------------------------------------------- list and tree views

bool ZQ_Subclass_ListView(intptr_t listView, intptr_t text = -1, intptr_t back = -1,
                          intptr_t alternate = -1, const std::wstring &selected = L"")
{
    return ZQ_SubListView(listView, ZQ_SubColour(text), ZQ_SubColour(back), ZQ_SubColour(alternate),
                          ZQ_SubHex(selected));
}

bool ZQ_Subclass_ListView_Hex(intptr_t listView, const std::wstring &text = L"",
                              const std::wstring &back = L"", const std::wstring &alternate = L"",
                              const std::wstring &selected = L"")
{
    return ZQ_SubListView(listView, ZQ_SubHex(text), ZQ_SubHex(back), ZQ_SubHex(alternate),
                          ZQ_SubHex(selected));
}

// The colours of one row (from 0), above the alternate rows' colour.
bool ZQ_Subclass_ListViewRowColor(intptr_t listView, intptr_t row, intptr_t back,
                                  intptr_t text = -1)
{
    return row >= 0
        && ZQ_SubChange(listView, ZQ_SubKind::ListView, L"SysListView32", [&](ZQ_SubStyle &s) {
               // Replaces the row's entry as a whole. A colour of -1 is stored as unset, so that
               // part falls back to the alternate or general colour.
               s.rows[static_cast<int>(row)]
                   = std::make_pair(ZQ_SubColour(back), ZQ_SubColour(text));
           });
}

bool ZQ_Subclass_ListViewClearRowColors(intptr_t listView)
{
    return ZQ_SubChange(listView, ZQ_SubKind::ListView, L"SysListView32",
                        [](ZQ_SubStyle &s) { s.rows.clear(); });
}

bool ZQ_Subclass_ListViewHeaderColor(intptr_t listView, intptr_t back, intptr_t text)
{
    // A background of -1 hands the header back to the control's own painting, and then the text
    // colour has no effect either.
    return ZQ_SubChange(listView, ZQ_SubKind::ListView, L"SysListView32", [&](ZQ_SubStyle &s) {
        s.headerBack = ZQ_SubColour(back);
        s.headerText = ZQ_SubColour(text);
    });
}

bool ZQ_Subclass_ListViewSelectedText(intptr_t listView, intptr_t colour)
{
    // Takes effect together with a selection background; until one is set the control draws its
    // own highlight. With -1 the text on that background is white.
    return ZQ_SubChange(listView, ZQ_SubKind::ListView, L"SysListView32",
                        [&](ZQ_SubStyle &s) { s.selectedText = ZQ_SubColour(colour); });
}

bool ZQ_Subclass_ListBox(intptr_t listBox, intptr_t text = -1, intptr_t back = -1,
                         intptr_t selected = -1, const std::wstring &selectedText = L"")
{
    return ZQ_SubListBox(listBox, ZQ_SubColour(text), ZQ_SubColour(back), ZQ_SubColour(selected),
                         ZQ_SubHex(selectedText));
}

bool ZQ_Subclass_ListBox_Hex(intptr_t listBox, const std::wstring &text = L"",
                             const std::wstring &back = L"", const std::wstring &selected = L"",
                             const std::wstring &selectedText = L"")
{
    return ZQ_SubListBox(listBox, ZQ_SubHex(text), ZQ_SubHex(back), ZQ_SubHex(selected),
                         ZQ_SubHex(selectedText));
}

bool ZQ_Subclass_ListBoxItemHeight(intptr_t listBox, intptr_t height)
{
    HWND hwnd = reinterpret_cast<HWND>(listBox);
    if (!hwnd || !IsWindow(hwnd) || height < 1 || height > 255)
        return false;
    // Index 0 sets the height for the whole list, except in owner-drawn lists with variable
    // heights, where it means the first item. No record is needed, as the control keeps the height
    // and ZQ_SubPaintListBox asks it for the rectangles.
    const bool done = SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, MAKELPARAM(height, 0)) != LB_ERR;
    InvalidateRect(hwnd, NULL, TRUE);
    return done;
}

bool ZQ_Subclass_TreeView(intptr_t treeView, intptr_t text = -1, intptr_t back = -1,
                          const std::wstring &selected = L"")
{
    return ZQ_SubTreeView(treeView, ZQ_SubColour(text), ZQ_SubColour(back), ZQ_SubHex(selected));
}

bool ZQ_Subclass_TreeView_Hex(intptr_t treeView, const std::wstring &text = L"",
                              const std::wstring &back = L"", const std::wstring &selected = L"")
{
    return ZQ_SubTreeView(treeView, ZQ_SubHex(text), ZQ_SubHex(back), ZQ_SubHex(selected));
}

bool ZQ_Subclass_TreeViewItemColor(intptr_t treeView, intptr_t item, intptr_t text,
                                   intptr_t back = -1)
{
    return item != 0
        && ZQ_SubChange(treeView, ZQ_SubKind::TreeView, L"SysTreeView32", [&](ZQ_SubStyle &s) {
               // Stored as text, then background, the order in which ZQ_SubCustomDraw reads items.
               // A colour of -1 falls back to the tree's general one.
               s.items[reinterpret_cast<HTREEITEM>(item)]
                   = std::make_pair(ZQ_SubColour(text), ZQ_SubColour(back));
           });
}

bool ZQ_Subclass_TreeViewItemHeight(intptr_t treeView, intptr_t height)
{
    HWND hwnd = reinterpret_cast<HWND>(treeView);
    if (!hwnd || !IsWindow(hwnd) || height < 1 || height > 255)
        return false;
    // The message returns the previous height, so its result says nothing about success. A tree
    // view without TVS_NONEVENHEIGHT rounds odd heights down: 25 becomes 24.
    SendMessageW(hwnd, TVM_SETITEMHEIGHT, static_cast<WPARAM>(height), 0);
    return true;
}

// The window procedure's hand-over of a tree view's custom draw: the restyled tree's answer, or
// -1 for a tree the module does not colour.
LRESULT ZQ_Subclass_HandleTreeViewCustomDraw(LPARAM lParam)
{
    // A -1 means the caller should go on with its own handling and not return it as an answer.
    // While the module's parent subclass is installed, it answers these notifications before the
    // window procedure sees them.
    return ZQ_SubCustomDraw(lParam);
}

// ---------------------------------------------------------------- progress bars

bool ZQ_Subclass_ProgressBar(intptr_t progressBar, intptr_t bar = -1, intptr_t back = -1,
                             const std::wstring &border = L"")
{
    return ZQ_SubProgress(progressBar, ZQ_SubColour(bar), ZQ_SubColour(back), ZQ_SubHex(border));
}

bool ZQ_Subclass_ProgressBar_Hex(intptr_t progressBar, const std::wstring &bar = L"",
                                 const std::wstring &back = L"", const std::wstring &border = L"")
{
    return ZQ_SubProgress(progressBar, ZQ_SubHex(bar), ZQ_SubHex(back), ZQ_SubHex(border));
}

bool ZQ_Subclass_ProgressBarPercent(intptr_t progressBar, bool show = true, intptr_t colour = -1)
{
    return ZQ_SubChange(progressBar, ZQ_SubKind::Progress, L"msctls_progress32",
                        [&](ZQ_SubStyle &s) {
                            // Switching the text off keeps its colour, and a colour of -1 leaves
                            // the earlier one in place for the next time.
                            s.percent = show;
                            ZQ_SubSet(s.percentText, ZQ_SubColour(colour));
                        });
}

bool ZQ_Subclass_ProgressBarRadius(intptr_t progressBar, intptr_t radius)
{
    return ZQ_SubChange(
        progressBar, ZQ_SubKind::Progress, L"msctls_progress32",
        [&](ZQ_SubStyle &s) { s.radius = radius > 0 ? static_cast<int>(radius) : 0; });
}

// ---------------------------------------------------------------- edits and labels

bool ZQ_Subclass_Edit(intptr_t edit, intptr_t text = -1, intptr_t back = -1)
{
    return ZQ_SubColours(edit, ZQ_SubKind::Edit, ZQ_SubColour(text), ZQ_SubColour(back));
}

bool ZQ_Subclass_Edit_Hex(intptr_t edit, const std::wstring &text = L"",
                          const std::wstring &back = L"")
{
    return ZQ_SubColours(edit, ZQ_SubKind::Edit, ZQ_SubHex(text), ZQ_SubHex(back));
}

// Labels, check boxes and radio buttons: the controls that ask their parent with
// WM_CTLCOLORSTATIC.
bool ZQ_Subclass_Static(intptr_t label, intptr_t text = -1, intptr_t back = -1)
{
    return ZQ_SubColours(label, ZQ_SubKind::Static, ZQ_SubColour(text), ZQ_SubColour(back));
}

bool ZQ_Subclass_Static_Hex(intptr_t label, const std::wstring &text = L"",
                            const std::wstring &back = L"")
{
    return ZQ_SubColours(label, ZQ_SubKind::Static, ZQ_SubHex(text), ZQ_SubHex(back));
}

// ---------------------------------------------------------------- restoring

bool ZQ_Subclass_Restore(intptr_t window)
{
    return ZQ_SubDetach(reinterpret_cast<HWND>(window));
}

void ZQ_Subclass_RestoreAll()
{
    // Each pass erases the first entry, so the loop ends. The beginning is fetched anew every
    // time, because erasing invalidates the iterator; the handle is passed by value and outlives
    // its entry.
    while (!ZQ_SubStyles().empty())
        ZQ_SubDetach(ZQ_SubStyles().begin()->first);
}

bool ZQ_Subclass_IsStyled(intptr_t window)
{
    return ZQ_SubFind(reinterpret_cast<HWND>(window)) != nullptr;
}

bool ZQ_Subclass_Refresh(intptr_t window)
{
    // Works for any existing window, restyled or not, and includes its children.
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (!hwnd || !IsWindow(hwnd))
        return false;
    ZQ_SubRedraw(hwnd);
    return true;
}
