// ============================================================
// What lies behind an owner-drawn label
// ============================================================
// After the background brushes, the cached window backgrounds and the ZQWin skin globals, which
// the label's underlay reads.
bool ZQ_OwnerDrawLabel_FillUnderlayFromRoot(HWND label, HDC memory, int width, int height)
{
    // False means there was nothing to draw with or on; the label and the memory context must both
    // exist and the size must be positive.
    if (!label || !memory || width <= 0 || height <= 0)
        return false;
    RECT area = {0, 0, width, height};
    // The shared skin brush is only borrowed, while the brush made from the plain colour is
    // deleted as soon as it has filled the area.
    const auto fillSkin = [&] {
        if (g_zqwinClientBgBrush) {
            FillRect(memory, &area, g_zqwinClientBgBrush);
        } else {
            HBRUSH brush = CreateSolidBrush(g_zqwinClientBgColor);
            FillRect(memory, &area, brush);
            DeleteObject(brush);
        }
    };
    // The skin goes down first, so a parent's brush covers it, and it still shows wherever a
    // cached bitmap reaches only part of the label.
    if (g_zqwinSelfDrawActive)
        fillSkin();
    // The nearest parent with a background colour of its own paints the label's area.
    for (HWND parent = GetParent(label); parent; parent = GetParent(parent)) {
        const auto brush = g_windowBgBrushes.find(parent);
        if (brush != g_windowBgBrushes.end() && brush->second) {
            FillRect(memory, &area, brush->second);
            return true;
        }
        // The walk ends at the first window that is not a child, after its own brush was tried;
        // GetParent on a popup would lead to its owner, which does not lie behind the label.
        if (!(GetWindowLongPtrW(parent, GWL_STYLE) & WS_CHILD))
            break;
    }
    HWND root = GetAncestor(label, GA_ROOT);
    if (root && root != label) {
        const auto cached = g_cachedBackgrounds.find(root);
        if (cached == g_cachedBackgrounds.end() || !cached->second) {
            if (g_zqwinSelfDrawActive)
                return true;
            if (ZQ_LabelCopyParentPixels(label, memory, width, height))
                return true;
            FillRect(memory, &area, GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        // The matching part of the cached bitmap, clipped to its size.
        BITMAP info = {};
        GetObjectW(cached->second, sizeof(info), &info);
        POINT origin = {0, 0};
        // The label's corner in the root's client coordinates is also its place in the cached
        // bitmap. A label 100 wide at x = -10 gives dx = 10 and sx = 0, so at most 90 columns are
        // copied.
        MapWindowPoints(label, root, &origin, 1);
        int sx = origin.x;
        int sy = origin.y;
        int dx = 0;
        int dy = 0;
        if (sx < 0) {
            dx = -sx;
            sx = 0;
        }
        if (sy < 0) {
            dy = -sy;
            sy = 0;
        }
        const int w = std::min(width - dx, (int)info.bmWidth - sx);
        const int h = std::min(height - dy, (int)info.bmHeight - sy);
        if (w > 0 && h > 0) {
            HDC source = CreateCompatibleDC(memory);
            HGDIOBJ old = SelectObject(source, cached->second);
            BitBlt(memory, dx, dy, w, h, source, sx, sy, SRCCOPY);
            // The cached bitmap must leave the temporary context before that is deleted; it still
            // belongs to the cache.
            SelectObject(source, old);
            DeleteDC(source);
            return true;
        }
        return false;
    }
    if (g_zqwinSelfDrawActive) {
        fillSkin();
        return true;
    }
    return false;
}

void ZQ_OwnerDrawLabel_InvalidateRootBgCache(HWND label)
{
    HWND root = label ? GetAncestor(label, GA_ROOT) : NULL;
    if (root)
        ZQ_ReleaseBackgroundCache(root);
}
