#include "d2dprogramtext.h"

// The program keeps the designed frame: component positions are measured below the 32-pixel
// title bar, so components are drawn and invalidated moved down by TITLE_BAR_HEIGHT and hit at
// the mouse position moved up by the same. The system moves the window over the caption band
// (HTCAPTION), except over the three caption buttons, which stay client area so that their
// clicks arrive.

namespace D2DProgramText {

QString head()
{
    return QStringLiteral(R"ZQ(#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>
#include <imm.h>
#include <d2d1.h>
#include <d2d1helper.h>
#include <dwrite.h>
#include <string>
#include <vector>
#include <functional>

#pragma comment(lib, "d2d1.lib")
#pragma comment(lib, "dwrite.lib")

// ============================================================================
// 高级自绘窗口 - Direct2D + DirectWrite 实现
// ============================================================================

HINSTANCE g_hInstance = NULL;
HWND g_hWndMain = NULL;
ID2D1Factory* g_pD2DFactory = NULL;
IDWriteFactory* g_pDWriteFactory = NULL;
// Drawn into the paint DC: wine shows what a window's own render target draws only on the X
// screen, where another program reading the window (GDI) sees black.
ID2D1DCRenderTarget* g_pRenderTarget = NULL;

const int TITLE_BAR_HEIGHT = 32;
const int CAPTION_BUTTON_WIDTH = 45;

// 0 minimise, 1 maximise or restore, 2 close.
bool g_titleBarHovered[3] = {false, false, false};
bool g_isMaximized = false;

template <class T> void SafeRelease(T** pp)
{
    if (*pp) {
        (*pp)->Release();
        *pp = NULL;
    }
}

// A component's rectangle in the window: below the title bar.
void InvalidateComponentRect(int x, int y, int w, int h)
{
    if (!g_hWndMain)
        return;
    RECT rc = {x, y + TITLE_BAR_HEIGHT, x + w, y + TITLE_BAR_HEIGHT + h};
    InvalidateRect(g_hWndMain, &rc, FALSE);
}

IDWriteTextFormat* CreateTextFormat(const wchar_t* family, float size)
{
    IDWriteTextFormat* format = NULL;
    if (!g_pDWriteFactory)
        return NULL;
    if (FAILED(g_pDWriteFactory->CreateTextFormat(family, NULL, DWRITE_FONT_WEIGHT_NORMAL,
                                                  DWRITE_FONT_STYLE_NORMAL,
                                                  DWRITE_FONT_STRETCH_NORMAL, size, L"zh-CN",
                                                  &format)))
        return NULL;
    return format;
}

void DrawTextIn(ID2D1RenderTarget* pRT, const std::wstring& text, const wchar_t* family,
                float size, const D2D1_RECT_F& rect, const D2D1_COLOR_F& color,
                DWRITE_TEXT_ALIGNMENT alignment)
{
    IDWriteTextFormat* format = CreateTextFormat(family, size);
    if (!format)
        return;
    format->SetTextAlignment(alignment);
    format->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
    ID2D1SolidColorBrush* brush = NULL;
    if (SUCCEEDED(pRT->CreateSolidColorBrush(&color, NULL, &brush))) {
        pRT->DrawText(text.c_str(), (UINT32)text.size(), format, &rect, brush,
                      D2D1_DRAW_TEXT_OPTIONS_NONE, DWRITE_MEASURING_MODE_NATURAL);
        brush->Release();
    }
    format->Release();
}

void FillRectD2D(ID2D1RenderTarget* pRT, const D2D1_RECT_F& rect, const D2D1_COLOR_F& color)
{
    ID2D1SolidColorBrush* brush = NULL;
    if (SUCCEEDED(pRT->CreateSolidColorBrush(&color, NULL, &brush))) {
        pRT->FillRectangle(&rect, brush);
        brush->Release();
    }
}

void FrameRectD2D(ID2D1RenderTarget* pRT, const D2D1_RECT_F& rect, const D2D1_COLOR_F& color,
                  float width)
{
    ID2D1SolidColorBrush* brush = NULL;
    if (SUCCEEDED(pRT->CreateSolidColorBrush(&color, NULL, &brush))) {
        pRT->DrawRectangle(&rect, brush, width, NULL);
        brush->Release();
    }
}

// ============================================================================
// 组件基类
// ============================================================================

class D2DComponent
{
public:
    int m_x, m_y, m_width, m_height;
    bool m_visible;
    bool m_enabled;
    bool m_hovered;
    bool m_pressed;
    std::wstring m_name;

    D2DComponent()
        : m_x(0), m_y(0), m_width(100), m_height(30), m_visible(true), m_enabled(true),
          m_hovered(false), m_pressed(false)
    {
    }
    virtual ~D2DComponent() {}

    virtual void Draw(ID2D1RenderTarget* pRT) = 0;

    virtual void OnMouseMove(int x, int y)
    {
        bool hovered = HitTest(x, y);
        if (hovered != m_hovered) {
            m_hovered = hovered;
            Invalidate();
        }
    }
    virtual void OnMouseDown(int x, int y)
    {
        (void)x;
        (void)y;
        if (m_hovered) {
            m_pressed = true;
            Invalidate();
        }
    }
    virtual void OnMouseUp(int x, int y)
    {
        (void)x;
        (void)y;
        if (m_pressed && m_hovered)
            OnClick();
        m_pressed = false;
        Invalidate();
    }
    virtual void OnClick() {}
    virtual void OnChar(wchar_t ch) { (void)ch; }

    void SetRect(int x, int y, int w, int h)
    {
        m_x = x;
        m_y = y;
        m_width = w;
        m_height = h;
    }
    bool HitTest(int x, int y) const
    {
        return x >= m_x && x < m_x + m_width && y >= m_y && y < m_y + m_height;
    }

protected:
    D2D1_RECT_F Bounds() const
    {
        return D2D1::RectF((FLOAT)m_x, (FLOAT)m_y, (FLOAT)(m_x + m_width),
                           (FLOAT)(m_y + m_height));
    }
    void Invalidate() { InvalidateComponentRect(m_x, m_y, m_width, m_height); }
};

// ============================================================================
// 按钮
// ============================================================================

class D2DButton : public D2DComponent
{
public:
    std::wstring m_text;
    D2D1_COLOR_F m_bgColor;
    D2D1_COLOR_F m_textColor;
    std::function<void()> m_onClick;

    D2DButton()
        : m_text(L"Button"), m_bgColor(D2D1::ColorF(0.25f, 0.25f, 0.28f)),
          m_textColor(D2D1::ColorF(1.0f, 1.0f, 1.0f))
    {
    }

    void Draw(ID2D1RenderTarget* pRT)
    {
        if (!m_visible)
            return;
        D2D1_COLOR_F back = m_bgColor;
        if (!m_enabled)
            back = D2D1::ColorF(0.2f, 0.2f, 0.22f);
        else if (m_pressed && m_hovered)
            back = D2D1::ColorF(0.15f, 0.15f, 0.18f);
        else if (m_hovered)
            back = D2D1::ColorF(0.35f, 0.35f, 0.38f);
        FillRectD2D(pRT, Bounds(), back);
        FrameRectD2D(pRT, Bounds(), D2D1::ColorF(0.4f, 0.4f, 0.45f), 1.0f);
        if (g_pDWriteFactory && !m_text.empty())
            DrawTextIn(pRT, m_text, L"Microsoft YaHei", 14.0f, Bounds(), m_textColor,
                       DWRITE_TEXT_ALIGNMENT_CENTER);
    }

    void OnClick()
    {
        if (m_onClick)
            m_onClick();
    }
};

// ============================================================================
// 标签
// ============================================================================

class D2DLabel : public D2DComponent
{
public:
    std::wstring m_text;
    D2D1_COLOR_F m_textColor;

    D2DLabel() : m_text(L"Label"), m_textColor(D2D1::ColorF(1.0f, 1.0f, 1.0f)) {}

    void Draw(ID2D1RenderTarget* pRT)
    {
        if (!m_visible)
            return;
        if (g_pDWriteFactory && !m_text.empty())
            DrawTextIn(pRT, m_text, L"Microsoft YaHei", 14.0f, Bounds(), m_textColor,
                       DWRITE_TEXT_ALIGNMENT_LEADING);
    }
};

// ============================================================================
// 文本框
// ============================================================================

class D2DTextBox : public D2DComponent
{
public:
    std::wstring m_text;
    std::wstring m_placeholder;
    D2D1_COLOR_F m_bgColor;
    D2D1_COLOR_F m_textColor;
    bool m_focused;

    D2DTextBox()
        : m_bgColor(D2D1::ColorF(0.2f, 0.2f, 0.23f)),
          m_textColor(D2D1::ColorF(1.0f, 1.0f, 1.0f)), m_focused(false)
    {
    }

    void Draw(ID2D1RenderTarget* pRT)
    {
        if (!m_visible)
            return;
        FillRectD2D(pRT, Bounds(), m_enabled ? m_bgColor : D2D1::ColorF(0.15f, 0.15f, 0.17f));
        if (m_focused)
            FrameRectD2D(pRT, Bounds(), D2D1::ColorF(0.0f, 0.47f, 0.84f), 2.0f);
        else
            FrameRectD2D(pRT, Bounds(), D2D1::ColorF(0.4f, 0.4f, 0.45f), 1.0f);
        if (!g_pDWriteFactory)
            return;
        D2D1_RECT_F inner = Bounds();
        inner.left += 8.0f;
        inner.right -= 8.0f;
        if (m_text.empty())
            DrawTextIn(pRT, m_placeholder, L"Microsoft YaHei", 14.0f, inner,
                       D2D1::ColorF(0.5f, 0.5f, 0.55f), DWRITE_TEXT_ALIGNMENT_LEADING);
        else
            DrawTextIn(pRT, m_text, L"Microsoft YaHei", 14.0f, inner, m_textColor,
                       DWRITE_TEXT_ALIGNMENT_LEADING);
    }

    void OnMouseDown(int x, int y)
    {
        if (HitTest(x, y)) {
            m_focused = true;
            Invalidate();
        }
    }

    void OnChar(wchar_t ch)
    {
        if (!m_focused)
            return;
        if (ch == L'\b') {
            if (!m_text.empty())
                m_text.erase(m_text.size() - 1);
        } else if (ch >= 32) {
            m_text += ch;
        }
        Invalidate();
    }
};

// ============================================================================
// 组件管理器
// ============================================================================

class D2DComponentManager
{
public:
    std::vector<D2DComponent*> m_components;
    D2DComponent* m_captured;

    D2DComponentManager() : m_captured(NULL) {}
    ~D2DComponentManager() { Clear(); }

    void Clear()
    {
        for (size_t i = 0; i < m_components.size(); ++i)
            delete m_components[i];
        m_components.clear();
        m_captured = NULL;
    }
    void Add(D2DComponent* component) { m_components.push_back(component); }

    void DrawAll(ID2D1RenderTarget* pRT)
    {
        for (size_t i = 0; i < m_components.size(); ++i) {
            if (m_components[i]->m_visible)
                m_components[i]->Draw(pRT);
        }
    }
    void OnMouseMove(int x, int y)
    {
        for (size_t i = 0; i < m_components.size(); ++i)
            m_components[i]->OnMouseMove(x, y);
    }
    void OnMouseDown(int x, int y)
    {
        for (size_t i = 0; i < m_components.size(); ++i) {
            D2DTextBox* box = dynamic_cast<D2DTextBox*>(m_components[i]);
            if (box && box->m_focused) {
                box->m_focused = false;
                InvalidateComponentRect(box->m_x, box->m_y, box->m_width, box->m_height);
            }
        }
        for (size_t i = 0; i < m_components.size(); ++i) {
            if (m_components[i]->HitTest(x, y)) {
                m_components[i]->OnMouseDown(x, y);
                m_captured = m_components[i];
                break;
            }
        }
    }
    void OnMouseUp(int x, int y)
    {
        D2DComponent* captured = m_captured;
        m_captured = NULL;
        if (captured)
            captured->OnMouseUp(x, y);
    }
    void OnChar(wchar_t ch)
    {
        for (size_t i = 0; i < m_components.size(); ++i) {
            D2DTextBox* box = dynamic_cast<D2DTextBox*>(m_components[i]);
            if (box && box->m_focused) {
                box->OnChar(ch);
                break;
            }
        }
    }
};

D2DComponentManager g_componentMgr;

// ============================================================================
// Direct2D
// ============================================================================

bool InitDirect2D(HWND hwnd)
{
    if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), NULL,
                                 reinterpret_cast<void**>(&g_pD2DFactory))))
        return false;
    if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(&g_pDWriteFactory)))) {
        SafeRelease(&g_pD2DFactory);
        return false;
    }
    D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT,
        D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE));
    return SUCCEEDED(g_pD2DFactory->CreateDCRenderTarget(&properties, &g_pRenderTarget));
}

void ReleaseDirect2D()
{
    SafeRelease(&g_pRenderTarget);
    SafeRelease(&g_pDWriteFactory);
    SafeRelease(&g_pD2DFactory);
}

void DrawTitleBar(ID2D1RenderTarget* pRT, const std::wstring& title)
{
    RECT rc;
    GetClientRect(g_hWndMain, &rc);
    const float width = (float)(rc.right - rc.left);
    FillRectD2D(pRT, D2D1::RectF(0.0f, 0.0f, width, (FLOAT)TITLE_BAR_HEIGHT),
             D2D1::ColorF(0.235f, 0.235f, 0.235f));
    if (g_pDWriteFactory && !title.empty())
        DrawTextIn(pRT, title, L"Microsoft YaHei", 13.0f,
                   D2D1::RectF(10.0f, 0.0f, width - 150.0f, (FLOAT)TITLE_BAR_HEIGHT),
                   D2D1::ColorF(1.0f, 1.0f, 1.0f), DWRITE_TEXT_ALIGNMENT_LEADING);
    const wchar_t* labels[3] = {L"\u2013", L"\u25A1", L"\u2715"};
    for (int i = 0; i < 3; ++i) {
        const float left = width - (float)((3 - i) * CAPTION_BUTTON_WIDTH);
        const D2D1_RECT_F button
            = D2D1::RectF(left, 0.0f, left + (float)CAPTION_BUTTON_WIDTH, (FLOAT)TITLE_BAR_HEIGHT);
        if (g_titleBarHovered[i])
            FillRectD2D(pRT, button,
                     i == 2 ? D2D1::ColorF(0.9f, 0.2f, 0.2f) : D2D1::ColorF(0.3f, 0.3f, 0.35f));
        DrawTextIn(pRT, labels[i], L"Segoe UI", 10.0f, button,
                   g_titleBarHovered[i] ? D2D1::ColorF(1.0f, 1.0f, 1.0f)
                                        : D2D1::ColorF(0.8f, 0.8f, 0.85f),
                   DWRITE_TEXT_ALIGNMENT_CENTER);
    }
}

void DrawWindow()
{
    if (!g_pRenderTarget)
        return;
    g_pRenderTarget->BeginDraw();
    D2D1_COLOR_F back = D2D1::ColorF(0.176f, 0.176f, 0.188f);
    g_pRenderTarget->Clear(&back);
)ZQ");
}

QString body()
{
    return QStringLiteral(
        R"ZQ(    D2D1_MATRIX_3X2_F below = D2D1::Matrix3x2F::Translation(0.0f, (FLOAT)TITLE_BAR_HEIGHT);
    g_pRenderTarget->SetTransform(&below);
    g_componentMgr.DrawAll(g_pRenderTarget);
    D2D1_MATRIX_3X2_F identity = D2D1::Matrix3x2F::Identity();
    g_pRenderTarget->SetTransform(&identity);
    g_pRenderTarget->EndDraw(NULL, NULL);
}

int HitTestTitleBarButton(int x, int y)
{
    if (y < 0 || y > TITLE_BAR_HEIGHT)
        return -1;
    RECT rc;
    GetClientRect(g_hWndMain, &rc);
    const int width = rc.right - rc.left;
    for (int i = 0; i < 3; ++i) {
        const int left = width - (3 - i) * CAPTION_BUTTON_WIDTH;
        if (x >= left && x < left + CAPTION_BUTTON_WIDTH)
            return i;
    }
    return -1;
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        g_hWndMain = hwnd;
        if (!InitDirect2D(hwnd)) {
            MessageBoxW(hwnd, L"Direct2D \u521d\u59cb\u5316\u5931\u8d25", L"\u9519\u8bef",
                        MB_OK | MB_ICONERROR);
            return -1;
        }
        return 0;
    case WM_SIZE:
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        if (g_pRenderTarget && SUCCEEDED(g_pRenderTarget->BindDC(dc, &rc)))
            DrawWindow();
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const int x = (short)LOWORD(lParam);
        const int y = (short)HIWORD(lParam);
        const int hit = HitTestTitleBarButton(x, y);
        bool changed = false;
        for (int i = 0; i < 3; ++i) {
            const bool hovered = i == hit;
            if (g_titleBarHovered[i] != hovered) {
                g_titleBarHovered[i] = hovered;
                changed = true;
            }
        }
        if (changed)
            InvalidateRect(hwnd, NULL, FALSE);
        g_componentMgr.OnMouseMove(x, y - TITLE_BAR_HEIGHT);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const int x = (short)LOWORD(lParam);
        const int y = (short)HIWORD(lParam);
        switch (HitTestTitleBarButton(x, y)) {
        case 0:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case 1:
            if (g_isMaximized) {
                ShowWindow(hwnd, SW_RESTORE);
                g_isMaximized = false;
            } else {
                ShowWindow(hwnd, SW_MAXIMIZE);
                g_isMaximized = true;
            }
            return 0;
        case 2:
            PostQuitMessage(0);
            return 0;
        default:
            break;
        }
        g_componentMgr.OnMouseDown(x, y - TITLE_BAR_HEIGHT);
        return 0;
    }
    case WM_LBUTTONUP: {
        const int x = (short)LOWORD(lParam);
        const int y = (short)HIWORD(lParam);
        g_componentMgr.OnMouseUp(x, y - TITLE_BAR_HEIGHT);
        return 0;
    }
    case WM_CHAR:
        // Backspace arrives here too, as the character TranslateMessage makes of the key.
        g_componentMgr.OnChar((wchar_t)wParam);
        return 0;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) {
            HIMC context = ImmGetContext(hwnd);
            if (context) {
                const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, NULL, 0);
                if (bytes > 0) {
                    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
                    ImmGetCompositionStringW(context, GCS_RESULTSTR, &buffer[0], (DWORD)bytes);
                    for (LONG i = 0; i < bytes / (LONG)sizeof(wchar_t); ++i)
                        g_componentMgr.OnChar(buffer[i]);
                }
                ImmReleaseContext(hwnd, context);
            }
            return 0;
        }
        break;
    case WM_DESTROY:
        g_componentMgr.Clear();
        ReleaseDirect2D();
        PostQuitMessage(0);
        return 0;
    case WM_NCCALCSIZE:
        // The client area is the whole window: no system frame or caption is reserved. The
        // proposed rectangle is already the window's, in the parent's coordinates.
        return 0;
    case WM_NCHITTEST: {
        const int border = 8;
        RECT window;
        GetWindowRect(hwnd, &window);
        const int x = (short)LOWORD(lParam) - window.left;
        const int y = (short)HIWORD(lParam) - window.top;
        const int width = window.right - window.left;
        const int height = window.bottom - window.top;
        if (y >= height - border) {
            if (x < border)
                return HTBOTTOMLEFT;
            if (x >= width - border)
                return HTBOTTOMRIGHT;
            return HTBOTTOM;
        }
        if (y < TITLE_BAR_HEIGHT) {
            if (x < border)
                return HTTOPLEFT;
            if (x >= width - border)
                return HTTOPRIGHT;
            // The caption buttons are client area, so that their clicks arrive.
            return HitTestTitleBarButton(x, y) >= 0 ? HTCLIENT : HTCAPTION;
        }
        if (x < border)
            return HTLEFT;
        if (x >= width - border)
            return HTRIGHT;
        return HTCLIENT;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void CreateD2DComponents()
{
    g_componentMgr.Clear();

)ZQ");
}

QString entryHead()
{
    return QStringLiteral(
        R"ZQ(int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow)
{
    g_hInstance = hInstance;

    typedef BOOL(WINAPI * SetDpiAwarenessContextFn)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32) {
        SetDpiAwarenessContextFn setAwareness = reinterpret_cast<SetDpiAwarenessContextFn>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
        if (setAwareness)
            setAwareness(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
    }

    WNDCLASSEXW wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = NULL;
    wc.lpszClassName = L"D2DAdvancedWindow";
    RegisterClassExW(&wc);

)ZQ");
}

QString entryTail()
{
    return QStringLiteral(R"ZQ(
    HWND hwnd = CreateWindowExW(0, L"D2DAdvancedWindow",
                                L"\u9ad8\u7ea7\u81ea\u7ed8\u7a97\u53e3",
                                WS_POPUP | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, winWidth,
                                winHeight, NULL, NULL, hInstance, NULL);
    if (!hwnd) {
        MessageBoxW(NULL, L"\u7a97\u53e3\u521b\u5efa\u5931\u8d25", L"\u9519\u8bef",
                    MB_OK | MB_ICONERROR);
        return 1;
    }

    CreateD2DComponents();

    MONITORINFO monitor;
    ZeroMemory(&monitor, sizeof(monitor));
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        const int x = work.left + ((work.right - work.left) - winWidth) / 2;
        const int y = work.top + ((work.bottom - work.top) - winHeight) / 2;
        SetWindowPos(hwnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    SetFocus(hwnd);

    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}
)ZQ");
}

} // namespace D2DProgramText
