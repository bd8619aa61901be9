// Stand-in for <wx/wx.h>: the names a generated wxWidgets program uses, nothing more. A frame is
// one Win32 window with the title and outer size; EVT_CLOSE answers WM_CLOSE.
#pragma once

#include <windows.h>

#include <string>

class wxString
{
public:
    wxString() = default;
    wxString(const wchar_t *text)
        : m_text(text ? text : L"")
    {
    }
    const wchar_t *wc_str() const { return m_text.c_str(); }

private:
    std::wstring m_text;
};

struct wxPoint
{
    wxPoint(int px = -1, int py = -1)
        : x(px)
        , y(py)
    {
    }
    int x, y;
};

struct wxSize
{
    wxSize(int w = -1, int h = -1)
        : x(w)
        , y(h)
    {
    }
    int x, y;
};

extern const wxPoint wxDefaultPosition;
enum { wxID_ANY = -1 };

struct wxColour
{
    wxColour(unsigned char r, unsigned char g, unsigned char b)
        : red(r)
        , green(g)
        , blue(b)
    {
    }
    unsigned char red, green, blue;
};

class wxCloseEvent
{
};

class wxWindow;
class wxEvtHandler
{
public:
    virtual ~wxEvtHandler() = default;
};

using wxCloseHandler = void (wxEvtHandler::*)(wxCloseEvent &);

struct wxEventTableEntry
{
    UINT message = 0;
    wxCloseHandler close = nullptr;
};

class wxFrame : public wxEvtHandler
{
public:
    wxFrame(wxWindow *parent, int id, const wxString &title, const wxPoint &pos,
            const wxSize &size);
    ~wxFrame() override;
    void SetBackgroundColour(const wxColour &colour);
    void Centre();
    bool Show(bool show = true);
    bool Destroy();

protected:
    virtual const wxEventTableEntry *GetEventTable() const { return nullptr; }

private:
    static LRESULT CALLBACK windowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd = nullptr;
    HBRUSH m_background = nullptr;
};

class wxApp
{
public:
    virtual ~wxApp() = default;
    virtual bool OnInit() = 0;
};

int wxStandInRun(wxApp &app, HINSTANCE instance);

#define wxDECLARE_EVENT_TABLE()                                                                    \
    static const wxEventTableEntry sm_eventTable[];                                                \
                                                                                                   \
protected:                                                                                         \
    const wxEventTableEntry *GetEventTable() const override                                        \
    {                                                                                              \
        return sm_eventTable;                                                                      \
    }

#define wxBEGIN_EVENT_TABLE(theClass, baseClass)                                                   \
    const wxEventTableEntry theClass::sm_eventTable[] = {
#define EVT_CLOSE(handler) {WM_CLOSE, static_cast<wxCloseHandler>(&handler)},
#define wxEND_EVENT_TABLE()                                                                        \
    {                                                                                              \
        0, nullptr                                                                                 \
    }                                                                                              \
    }                                                                                              \
    ;

#define wxIMPLEMENT_APP(appClass)                                                                  \
    int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)                                  \
    {                                                                                              \
        appClass app;                                                                              \
        return wxStandInRun(app, instance);                                                        \
    }                                                                                              \
    static_assert(true, "")
