// Stand-in for the Duilib header: the names a generated Duilib program uses, nothing more. It
// opens the program's window; it reads no window file and makes no control.
#pragma once

#include <windows.h>

#include <string>

namespace DuiLib {

class CPaintManagerUI;

class CDuiString
{
public:
    CDuiString() = default;
    CDuiString(const wchar_t *text)
        : m_text(text ? text : L"")
    {
    }
    operator const wchar_t *() const { return m_text.c_str(); }
    bool operator==(const wchar_t *other) const { return m_text == (other ? other : L""); }
    bool operator!=(const wchar_t *other) const { return !(*this == other); }

private:
    std::wstring m_text;
};

enum UILIB_RESOURCETYPE { UILIB_FILE = 1, UILIB_ZIP, UILIB_RESOURCE, UILIB_ZIPRESOURCE };

class CControlUI
{
public:
    virtual ~CControlUI() = default;
    virtual CDuiString GetName() const { return m_sName; }
    virtual void SetVisible(bool visible) { m_bVisible = visible; }
    virtual void PaintStatusImage(HDC) { }
    virtual void PaintText(HDC) { }

protected:
    CPaintManagerUI *m_pManager = nullptr;
    RECT m_rcItem {0, 0, 0, 0};
    CDuiString m_sName;
    CDuiString m_sText;
    DWORD m_dwTextColor = 0;
    int m_iFont = -1;
    UINT m_uTextStyle = 0;
    bool m_bVisible = true;
};

class COptionUI : public CControlUI
{
public:
    bool IsSelected() const { return m_bSelected; }

protected:
    bool m_bSelected = false;
};

class CCheckBoxUI : public COptionUI
{
};

class CRenderEngine
{
public:
    static void DrawText(HDC hDC, CPaintManagerUI *manager, RECT &rc, const wchar_t *text,
                         DWORD color, int font, UINT style);
};

struct TNotifyUI
{
    CDuiString sType;
    CControlUI *pSender = nullptr;
};

class CPaintManagerUI
{
public:
    static void SetInstance(HINSTANCE instance);
    static void SetCurrentPath(const wchar_t *path);
    static void SetResourcePath(const wchar_t *path);
    static void MessageLoop();
    CControlUI *FindControl(const wchar_t *name) const;
};

class WindowImplBase
{
public:
    virtual ~WindowImplBase() = default;

    HWND Create(HWND parent, const wchar_t *name, DWORD style, DWORD exStyle, int x, int y, int cx,
                int cy);
    void CenterWindow();
    void Close(UINT result = IDOK);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    virtual CDuiString GetSkinFolder() = 0;
    virtual CDuiString GetSkinFile() = 0;
    virtual const wchar_t *GetWindowClassName() const = 0;
    virtual UILIB_RESOURCETYPE GetResourceType() const { return UILIB_FILE; }
    virtual void InitWindow() { }
    virtual CControlUI *CreateControl(const wchar_t *) { return nullptr; }
    virtual void OnClick(TNotifyUI &) { }
    virtual LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL &handled)
    {
        handled = FALSE;
        return 0;
    }
    virtual void OnFinalMessage(HWND) { }

protected:
    HWND m_hWnd = nullptr;
    CPaintManagerUI m_pm;

private:
    static LRESULT CALLBACK windowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

} // namespace DuiLib
