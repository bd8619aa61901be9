/*
 * Writes the complete C++ source of a window program for the duilib, wxWidgets and Direct2D
 * back-ends, and lists what the user should be warned about before such a build. The first two
 * generators search the project's window file for a few attributes with regular expressions and
 * join them into fixed program text; the Direct2D one works from a parsed window description and
 * adds a block of code for each component. Design text enters the program as an escaped literal or
 * a comment form, and numbers enter as plain digits. The functions keep no state between calls, so
 * the same project files give the same source.
 */
#include "backendprograms.h"

#include "cppliteral.h"
#include "d2dprogramtext.h"
#include "d2dwindowspec.h"
#include "identifiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {

// Tells a file that cannot be opened from an empty one through *opened; the returned text is empty
// in both cases. Text mode turns Windows line ends into single line feeds.
QString readWindowFile(const QString &projectPath, bool *opened)
{
    QFile file(projectPath + QStringLiteral("/ui/主窗口.xml"));
    *opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    return *opened ? QString::fromUtf8(file.readAll()) : QString();
}

// Searches the raw text instead of parsing it, so a file with an XML error further down still
// gives its size.
QPair<int, int> readWindowSize(const QString &projectPath, QPair<int, int> fallback)
{
    bool opened = false;
    const QString text = readWindowFile(projectPath, &opened);
    if (!opened)
        return fallback;
    // [^>]* keeps the search inside the opening tag, and the \s before size keeps a longer
    // attribute name ending in "size" from matching. Example: size="1024, 768" captures 1024 and
    // 768. A sign or a fraction does not match and leads to the fallback.
    static const QRegularExpression pattern(
        QStringLiteral("<Window[^>]*\\ssize\\s*=\\s*[\"'](\\d+)\\s*,\\s*(\\d+)[\"']"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return fallback;
    // toInt gives 0 for a number beyond 32 bits, which the check below turns into the default.
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    // One unusable side discards both: "0,600" gives the whole fallback, not a mix of fallback
    // width and read height.
    if (width < 1 || height < 1)
        return fallback;
    return {width, height};
}

// The five predefined entities and the numeric references; any other entity stays as written.
QString decodeXmlReferences(const QString &text)
{
    QString named;
    named.reserve(text.size());
    // &amp; is left out of the table because it has to wait for the numeric references. None of
    // the four characters written here can complete an "&amp;", so the split further down finds
    // just those that stood in the input.
    static const struct
    {
        const char *entity;
        char character;
    } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    // Each turn moves i past a whole entity or past one character, so the loop ends and text
    // already written is not read again.
    for (int i = 0; i < text.size();) {
        bool replaced = false;
        if (text.at(i) == QLatin1Char('&')) {
            for (const auto &entry : entities) {
                const QLatin1String entity(entry.entity);
                // midRef is cut short at the end of the text, so a lone "&" in the last place
                // compares unequal instead of reading too far.
                if (text.midRef(i, entity.size()) == entity) {
                    named += QLatin1Char(entry.character);
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            named += text.at(i++);
    }
    // &amp; last and in one pass with the numeric references' own decoding, so that "&amp;#65;"
    // stays the text "&#65;".
    QString result;
    const QStringList pieces = named.split(QStringLiteral("&amp;"));
    // Each gap between two pieces stands for one &amp;. "a&amp;b" splits into "a" and "b" and
    // gives "a&b"; "&amp;lt;" splits into an empty piece and "lt;" and gives the text "&lt;", not
    // "<". Without any &amp; there is one piece and no "&" is added.
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            result += QLatin1Char('&');
        result += decodeNumericCharacterReferences(pieces.at(i));
    }
    return result;
}

// A heading comment between two rules, with a blank line before it. Both arguments go in by one
// arg() call, so a percent sign in word would not be taken for a place marker.
QString banner(const QString &word)
{
    const QString rule = QStringLiteral("// ") + QString(53, QLatin1Char('='));
    return QStringLiteral("\n%1\n// %2\n%1\n").arg(rule, word);
}

} // namespace

// 960 × 640 applies when the window file is missing or holds no usable size.
QPair<int, int> readDuilibWindowSize(const QString &projectPath)
{
    return readWindowSize(projectPath, {960, 640});
}

QPair<int, int> readWxWindowSize(const QString &projectPath)
{
    return readWindowSize(projectPath, {800, 600});
}

// An unreadable file, a missing attribute and an empty one all give an empty title, which
// generateWxMain replaces with the name of the project folder.
QString readWxWindowTitle(const QString &projectPath)
{
    bool opened = false;
    const QString text = readWindowFile(projectPath, &opened);
    static const QRegularExpression pattern(
        QStringLiteral("<Window[^>]*\\stext\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = pattern.match(text);
    // Decoding comes after the match because the pattern ends the value at a quote. A title
    // written as a&quot;b is captured whole and then becomes a"b; decoded first, it would be cut
    // after the a.
    return match.hasMatch() ? decodeXmlReferences(match.captured(1)) : QString();
}

// The window size is the one value taken from the project; the rest is fixed text. The controls
// are not generated: the finished program loads them from the XML file at run time, so moving a
// control needs no new C++ code.
QString generateDuilibMain(const QString &projectPath)
{
    const QPair<int, int> size = readDuilibWindowSize(projectPath);
    // What the check box and the option share: the 16 × 16 indicator box, 6 pixels in and
    // centred vertically, and the text 28 pixels in.
    const QString indicatorBox = QStringLiteral(
        "        RECT rc = m_rcItem;\n"
        "        const int boxTop = rc.top + ((rc.bottom - rc.top) - 16) / 2;\n"
        "        RECT box = { rc.left + 6, boxTop, rc.left + 6 + 16, boxTop + 16 };\n");
    // Both classes override PaintText with this, because their text has to start to the right of
    // the indicator: the box covers pixels 6 to 22, and the text begins at 28.
    const QString paintText = QStringLiteral(
        "    void PaintText(HDC hDC) override {\n"
        "        RECT rcText = m_rcItem;\n"
        "        rcText.left += 28;\n"
        "        CRenderEngine::DrawText(hDC, m_pManager, rcText, m_sText, m_dwTextColor, "
        "m_iFont,\n"
        "                                m_uTextStyle);\n"
        "    }\n");
    QString s;
    // The UNICODE macros stand before the first include, since windows.h chooses between the wide
    // and the narrow form of its functions when it is read. The rest of the program passes wide
    // strings.
    s += QStringLiteral("#ifndef UNICODE\n#define UNICODE\n#endif\n"
                        "#ifndef _UNICODE\n#define _UNICODE\n#endif\n"
                        "#include <windows.h>\n#include <commctrl.h>\n#include <string>\n"
                        "#include \"UIlib.h\"\n"
                        "using namespace DuiLib;\n"
                        "#pragma comment(lib, \"comctl32.lib\")\n"
                        "\n"
                        "// =====================================================\n"
                        "// Z++ Zelqora - DUI窗口 (duilib) 自动生成代码\n"
                        "// 请勿手动修改此文件，每次编译均会自动重新生成。\n"
                        "// =====================================================\n"
                        "\n"
                        "// 自绘复选框：白底方框，选中时画蓝色对勾\n"
                        "class DEZU_CheckBoxUI : public CCheckBoxUI {\n"
                        "public:\n"
                        "    void PaintStatusImage(HDC hDC) override {\n");
    // Opens the body of PaintStatusImage and leaves the variable box declared for the drawing code
    // that follows. Renaming it in indicatorBox breaks both classes.
    s += indicatorBox;
    // The tick is a line through three points given from the corner of the 16 × 16 box: (3,8),
    // (7,12) and (13,4). The old pen is selected back before DeleteObject, because GDI does not
    // delete a pen that is still selected.
    s += QStringLiteral("        HBRUSH fill = CreateSolidBrush(RGB(255, 255, 255));\n"
                        "        FillRect(hDC, &box, fill);\n"
                        "        DeleteObject(fill);\n"
                        "        HBRUSH frame = CreateSolidBrush(RGB(150, 150, 150));\n"
                        "        FrameRect(hDC, &box, frame);\n"
                        "        DeleteObject(frame);\n"
                        "        if (IsSelected()) {\n"
                        "            HPEN pen = CreatePen(PS_SOLID, 2, RGB(42, 130, 218));\n"
                        "            HGDIOBJ oldPen = SelectObject(hDC, pen);\n"
                        "            POINT pts[3] = {\n"
                        "                { box.left + 3, box.top + 8 },\n"
                        "                { box.left + 7, box.top + 12 },\n"
                        "                { box.left + 13, box.top + 4 }\n"
                        "            };\n"
                        "            Polyline(hDC, pts, 3);\n"
                        "            SelectObject(hDC, oldPen);\n"
                        "            DeleteObject(pen);\n"
                        "        }\n"
                        "    }\n"
                        "\n");
    s += paintText;
    s += QStringLiteral("};\n"
                        "\n"
                        "// 自绘单选框：白底圆圈，选中时画蓝色圆点\n"
                        "class DEZU_OptionUI : public COptionUI {\n"
                        "public:\n"
                        "    void PaintStatusImage(HDC hDC) override {\n");
    s += indicatorBox;
    // The same box, drawn as a circle. The dot is inset by 5 pixels on each side, which leaves 16
    // - 10 = 6 pixels across, and the null pen keeps it from getting an outline. The null pen is a
    // stock object and needs no deletion.
    s += QStringLiteral(
        "        HPEN pen = CreatePen(PS_SOLID, 1, RGB(150, 150, 150));\n"
        "        HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));\n"
        "        HGDIOBJ oldPen = SelectObject(hDC, pen);\n"
        "        HGDIOBJ oldBrush = SelectObject(hDC, brush);\n"
        "        Ellipse(hDC, box.left, box.top, box.right, box.bottom);\n"
        "        SelectObject(hDC, oldPen);\n"
        "        SelectObject(hDC, oldBrush);\n"
        "        DeleteObject(pen);\n"
        "        DeleteObject(brush);\n"
        "        if (IsSelected()) {\n"
        "            HBRUSH dot = CreateSolidBrush(RGB(42, 130, 218));\n"
        "            HGDIOBJ oldDotBrush = SelectObject(hDC, dot);\n"
        "            HGDIOBJ oldDotPen = SelectObject(hDC, GetStockObject(NULL_PEN));\n"
        "            Ellipse(hDC, box.left + 5, box.top + 5, box.right - 5, box.bottom - 5);\n"
        "            SelectObject(hDC, oldDotPen);\n"
        "            SelectObject(hDC, oldDotBrush);\n"
        "            DeleteObject(dot);\n"
        "        }\n"
        "    }\n"
        "\n");
    s += paintText;
    // dwmapi.dll is loaded and its function looked up at run time, so the program still starts
    // where either is missing; the results of the three calls are ignored because an older system
    // rejects attributes it does not know. GetSkinFolder keeps the last separator: C:\app\demo.exe
    // gives C:\app\. Backslashes are escaped twice here, once for this source and once for the
    // generated one.
    s += QStringLiteral(
        "};\n"
        "\n"
        "// 窗口外观：圆角、深色标题与系统背景材质（系统不支持时忽略）\n"
        "#ifndef DWMWA_WINDOW_CORNER_PREFERENCE\n#define DWMWA_WINDOW_CORNER_PREFERENCE "
        "33\n#endif\n"
        "#ifndef DWMWA_USE_IMMERSIVE_DARK_MODE\n#define DWMWA_USE_IMMERSIVE_DARK_MODE 20\n#endif\n"
        "#ifndef DWMWA_SYSTEMBACKDROP_TYPE\n#define DWMWA_SYSTEMBACKDROP_TYPE 38\n#endif\n"
        "\n"
        "static void DEZU_ApplyModernWindowAppearance(HWND hWnd) {\n"
        "    HMODULE dwm = LoadLibraryW(L\"dwmapi.dll\");\n"
        "    if (!dwm)\n"
        "        return;\n"
        "    typedef HRESULT(WINAPI * DwmSetWindowAttributeFn)(HWND, DWORD, LPCVOID, DWORD);\n"
        "    DwmSetWindowAttributeFn setAttribute = reinterpret_cast<DwmSetWindowAttributeFn>(\n"
        "        reinterpret_cast<void *>(GetProcAddress(dwm, \"DwmSetWindowAttribute\")));\n"
        "    if (!setAttribute) {\n"
        "        FreeLibrary(dwm);\n"
        "        return;\n"
        "    }\n"
        "    int corner = 2;\n"
        "    setAttribute(hWnd, DWMWA_WINDOW_CORNER_PREFERENCE, &corner, sizeof(corner));\n"
        "    BOOL dark = TRUE;\n"
        "    setAttribute(hWnd, DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof(dark));\n"
        "    int backdrop = 2;\n"
        "    setAttribute(hWnd, DWMWA_SYSTEMBACKDROP_TYPE, &backdrop, sizeof(backdrop));\n"
        "    FreeLibrary(dwm);\n"
        "}\n"
        "\n"
        "// 主窗口：界面由 exe 同目录下的 主窗口.xml 在运行时载入\n"
        "class DEZU_MainWindow : public WindowImplBase {\n"
        "public:\n"
        "    CDuiString GetSkinFolder() override {\n"
        "        wchar_t path[MAX_PATH] = {0};\n"
        "        if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0)\n"
        "            return CDuiString(L\"\");\n"
        "        std::wstring folder(path);\n"
        "        const size_t cut = folder.find_last_of(L\"\\\\/\");\n"
        "        if (cut == std::wstring::npos)\n"
        "            return CDuiString(L\"\");\n"
        "        return CDuiString(folder.substr(0, cut + 1).c_str());\n"
        "    }\n"
        "\n"
        "    CDuiString GetSkinFile() override {\n"
        "        return CDuiString(");
    // The name has to equal that of the window file, and the folder is that of the running
    // program, so a copy of the file must lie beside the executable.
    s += toWideStringLiteral(QStringLiteral("主窗口.xml"));
    // The names closebtn, minbtn, maxbtn and restorebtn tie the window file to this code: a button
    // with another name goes to the base class. OnSize lets the base class lay out the window
    // first, then shows either the maximize or the restore button, and does nothing if the design
    // lacks one of them. OnFinalMessage posts the quit message too, so the message loop also ends
    // when the window is closed without the button. In wWinMain the DPI mode is set before
    // anything creates a window, since it cannot take effect for windows that already exist.
    s += QStringLiteral(
        ");\n"
        "    }\n"
        "\n"
        "    LPCTSTR GetWindowClassName() const override {\n"
        "        return L\"DEZU_MainWindow\";\n"
        "    }\n"
        "\n"
        "    UILIB_RESOURCETYPE GetResourceType() const override {\n"
        "        return UILIB_FILE;\n"
        "    }\n"
        "\n"
        "    void InitWindow() override {\n"
        "        DEZU_ApplyModernWindowAppearance(m_hWnd);\n"
        "    }\n"
        "\n"
        "    CControlUI *CreateControl(LPCTSTR pstrClass) override {\n"
        "        if (!pstrClass)\n"
        "            return nullptr;\n"
        "        if (wcscmp(pstrClass, L\"CheckBox\") == 0)\n"
        "            return new DEZU_CheckBoxUI();\n"
        "        if (wcscmp(pstrClass, L\"Option\") == 0)\n"
        "            return new DEZU_OptionUI();\n"
        "        return nullptr;\n"
        "    }\n"
        "\n"
        "    void OnClick(TNotifyUI &msg) override {\n"
        "        const CDuiString name = msg.pSender->GetName();\n"
        "        if (name == L\"closebtn\") {\n"
        "            Close();\n"
        "            PostQuitMessage(0);\n"
        "            return;\n"
        "        }\n"
        "        if (name == L\"minbtn\") {\n"
        "            SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);\n"
        "            return;\n"
        "        }\n"
        "        if (name == L\"maxbtn\") {\n"
        "            SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);\n"
        "            return;\n"
        "        }\n"
        "        if (name == L\"restorebtn\") {\n"
        "            SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);\n"
        "            return;\n"
        "        }\n"
        "        WindowImplBase::OnClick(msg);\n"
        "    }\n"
        "\n"
        "    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL &bHandled) override {\n"
        "        const LRESULT result = WindowImplBase::OnSize(uMsg, wParam, lParam, bHandled);\n"
        "        CControlUI *maxButton = m_pm.FindControl(L\"maxbtn\");\n"
        "        CControlUI *restoreButton = m_pm.FindControl(L\"restorebtn\");\n"
        "        if (maxButton && restoreButton) {\n"
        "            const bool zoomed = IsZoomed(m_hWnd) != FALSE;\n"
        "            maxButton->SetVisible(!zoomed);\n"
        "            restoreButton->SetVisible(zoomed);\n"
        "        }\n"
        "        return result;\n"
        "    }\n"
        "\n"
        "    void OnFinalMessage(HWND hWnd) override {\n"
        "        WindowImplBase::OnFinalMessage(hWnd);\n"
        "        PostQuitMessage(0);\n"
        "    }\n"
        "};\n"
        "\n"
        "// 程序入口\n"
        "int APIENTRY wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow) {\n"
        "    typedef BOOL(WINAPI * SetDpiContextFn)(HANDLE);\n"
        "    HMODULE user32 = GetModuleHandleW(L\"user32.dll\");\n"
        "    if (user32) {\n"
        "        SetDpiContextFn setDpiContext = reinterpret_cast<SetDpiContextFn>(\n"
        "            reinterpret_cast<void *>(GetProcAddress(user32, "
        "\"SetProcessDpiAwarenessContext\")));\n"
        "        if (setDpiContext)\n"
        "            setDpiContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));\n"
        "    }\n"
        "\n"
        "    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);\n"
        "    if (FAILED(com) && com != RPC_E_CHANGED_MODE)\n"
        "        CoInitialize(nullptr);\n"
        "    OleInitialize(nullptr);\n"
        "\n"
        "    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES "
        "};\n"
        "    InitCommonControlsEx(&icc);\n"
        "    CPaintManagerUI::SetInstance(hInstance);\n"
        "\n"
        "    wchar_t modulePath[MAX_PATH] = {0};\n"
        "    if (GetModuleFileNameW(nullptr, modulePath, MAX_PATH) != 0) {\n"
        "        std::wstring folder(modulePath);\n"
        "        const size_t cut = folder.find_last_of(L\"\\\\/\");\n"
        "        if (cut != std::wstring::npos) {\n"
        "            folder = folder.substr(0, cut + 1);\n"
        "            SetCurrentDirectoryW(folder.c_str());\n"
        "            CPaintManagerUI::SetCurrentPath(folder.c_str());\n"
        "            CPaintManagerUI::SetResourcePath(folder.c_str());\n"
        "        }\n"
        "    }\n"
        "\n"
        "    DEZU_MainWindow *pFrame = new DEZU_MainWindow();\n"
        "    if (!pFrame) {\n"
        "        OleUninitialize();\n"
        "        CoUninitialize();\n"
        "        return 0;\n"
        "    }\n"
        "    HWND hWnd = pFrame->Create(\n"
        "        nullptr, ");
    s += toWideStringLiteral(QStringLiteral("ZQ 窗口"));
    // The two arg() calls apply to this piece alone and not to the text gathered so far. With the
    // default size the line ends in "CW_USEDEFAULT, CW_USEDEFAULT, 960, 640);".
    s += QStringLiteral(", WS_POPUP | WS_CLIPCHILDREN, WS_EX_WINDOWEDGE,\n"
                        "        CW_USEDEFAULT, CW_USEDEFAULT, %1, %2);\n")
             .arg(size.first)
             .arg(size.second);
    // Centring comes before ShowWindow, so the user does not see the window jump. The frame is
    // deleted after the message loop has ended, when no message can reach it any more, and OLE is
    // closed before COM, the reverse of the order in which they were started.
    s += QStringLiteral("    if (!hWnd) {\n"
                        "        delete pFrame;\n"
                        "        OleUninitialize();\n"
                        "        CoUninitialize();\n"
                        "        return 0;\n"
                        "    }\n"
                        "    pFrame->CenterWindow();\n"
                        "    ShowWindow(hWnd, nCmdShow);\n"
                        "    UpdateWindow(hWnd);\n"
                        "    CPaintManagerUI::MessageLoop();\n"
                        "    delete pFrame;\n"
                        "    OleUninitialize();\n"
                        "    CoUninitialize();\n"
                        "    return 0;\n"
                        "}\n");
    return s;
}

// The generated parts follow the order C++ needs: both classes are declared first, then come the
// event table and the application entry, and the bodies of the frame come last. OnInit can create
// the frame before its constructor is defined because the declaration is already there.
QString generateWxMain(const QString &projectPath)
{
    const QPair<int, int> size = readWxWindowSize(projectPath);
    QString title = readWxWindowTitle(projectPath);
    // For a project in /work/demo the title becomes "demo".
    if (title.isEmpty())
        title = QFileInfo(projectPath).fileName();

    const QString rule = QStringLiteral("// ") + QString(53, QLatin1Char('='));
    QString s;
    s += rule + QLatin1Char('\n');
    s += QStringLiteral("// Z++ Zelqora - WX窗口 (wxWidgets) 自动生成代码\n"
                        "// 请勿手动修改此文件，每次编译均会自动重新生成。\n");
    s += rule + QLatin1Char('\n');
    s += QStringLiteral("\n#include <wx/wx.h>\n");
    s += banner(QStringLiteral("应用程序类"));
    s += QStringLiteral("class ZqApp : public wxApp {\npublic:\n    bool OnInit() override;\n};\n");
    s += banner(QStringLiteral("主窗口类"));
    // wxDECLARE_EVENT_TABLE here and the wxBEGIN_EVENT_TABLE block below belong together: either
    // one without the other does not build. The same holds for OnClose, which the table names.
    s += QStringLiteral(
        "class ZqMainFrame : public wxFrame {\npublic:\n"
        "    ZqMainFrame(const wxString& title, const wxPoint& pos, const wxSize& size);\n"
        "private:\n    void OnClose(wxCloseEvent& event);\n    wxDECLARE_EVENT_TABLE();\n};\n");
    s += banner(QStringLiteral("事件表"));
    s += QStringLiteral("wxBEGIN_EVENT_TABLE(ZqMainFrame, wxFrame)\n"
                        "    EVT_CLOSE(ZqMainFrame::OnClose)\n"
                        "wxEND_EVENT_TABLE()\n");
    s += banner(QStringLiteral("应用程序入口"));
    // wxIMPLEMENT_APP supplies the entry function of the program and creates the ZqApp object, so
    // no main function is written.
    s += QStringLiteral("wxIMPLEMENT_APP(ZqApp);\n\nbool ZqApp::OnInit() {\n");
    // The title is escaped as a literal and joined in, never passed through a second arg():
    // a "%2" in it is the user's text, not a place for the width.
    s += QStringLiteral("    ZqMainFrame *frame = new ZqMainFrame(\n        ");
    s += toWideStringLiteral(title);
    // Only the numbers are filled in here; for the default size the line reads wxSize(800, 600).
    s += QStringLiteral(",\n        wxDefaultPosition,\n        wxSize(%1, %2)\n    );\n")
             .arg(size.first)
             .arg(size.second);
    // Returning true from OnInit lets wxWidgets go on to its event loop; false would end the
    // program at once. The frame is not deleted here, since it removes itself through Destroy.
    s += QStringLiteral("    frame->Show(true);\n    return true;\n}\n");
    s += QLatin1Char('\n');
    // The blank line was just written, so the one at the start of the banner is cut off.
    s += banner(QStringLiteral("主窗口实现")).mid(1);
    // Handling the close event replaces the default handling, so OnClose has to call Destroy
    // itself; without it the window would stay open. Once the last top-level window is gone,
    // wxWidgets leaves the event loop by default.
    s += QStringLiteral(
        "ZqMainFrame::ZqMainFrame(const wxString& title, const wxPoint& pos, const wxSize& size)\n"
        "    : wxFrame(nullptr, wxID_ANY, title, pos, size) {\n"
        "    // 设置窗口背景色\n"
        "    SetBackgroundColour(wxColour(240, 240, 240));\n"
        "\n"
        "    // 居中显示\n"
        "    Centre();\n"
        "}\n"
        "\n"
        "void ZqMainFrame::OnClose(wxCloseEvent& event) {\n"
        "    Destroy();\n"
        "}\n");
    return s;
}

// Ends every line with a line feed, the last one too. An empty string in the list becomes a blank
// line, and an empty list writes nothing.
void writeLines(QTextStream &out, const QStringList &lines)
{
    for (const QString &line : lines)
        out << line << '\n';
}

namespace {

// The creation of one component inside CreateD2DComponents. Every design text goes through a
// literal or a comment form: a name or text may hold a quote, a backslash or a line break.
QStringList d2dComponentBlock(const D2DComponentSpec &component)
{
    const char *className = nullptr;
    QString kindName;
    QString defaultText;
    // The kind selects the generated class, the word for the comment and the text used when the
    // design sets none.
    switch (component.kind) {
    case 1:
        className = "D2DButton";
        kindName = QStringLiteral("按钮");
        defaultText = QStringLiteral("按钮");
        break;
    case 2:
        className = "D2DLabel";
        kindName = QStringLiteral("标签");
        defaultText = QStringLiteral("标签");
        break;
    // A text box gets no default text and starts out empty.
    case 3:
        className = "D2DTextBox";
        kindName = QStringLiteral("文本框");
        break;
    // An unknown kind gives an empty list, so the component is left out of the program and the
    // others are still created.
    default:
        return {};
    }
    // The id is written as a bare variable name, without a literal around it. It has to be a valid
    // C++ identifier, and different for each component, because all blocks share the scope of one
    // function.
    const QString id = component.id;
    // Looks for the key instead of testing for an empty value: a button whose text was set to
    // nothing stays blank, and one without a text property shows 按钮.
    const auto text = component.properties.constFind(QStringLiteral("text"));
    const QString textLiteral
        = toWideStringLiteral(text != component.properties.constEnd() ? *text : defaultText);
    QStringList lines;
    // Where design text is filled in, it goes in by the same arg() call as the other value, so a
    // "%2" typed into a name stays as typed. With the id btn1 the second line reads "D2DButton*
    // btn1 = new D2DButton();".
    lines << QStringLiteral("    // 创建%1: %2").arg(kindName, ZQ::cppCommentText(component.name))
          << QStringLiteral("    %1* %2 = new %1();").arg(QLatin1String(className), id)
          << QStringLiteral("    %1->m_name = %2;").arg(id, toWideStringLiteral(component.name))
          << QStringLiteral("    %1->m_text = %2;").arg(id, textLiteral);
    // Buttons alone get a click handler, a placeholder that shows the name of the component: one
    // named OK reports "OK 被点击". The suffix is joined on before the literal is made, so the two
    // form a single string.
    if (component.kind == 1) {
        lines << QStringLiteral("    %1->m_onClick = []() {").arg(id)
              << QStringLiteral("        // TODO: 在此处添加按钮点击事件处理代码")
              << QStringLiteral("        MessageBoxW(g_hWndMain, %1, %2, MB_OK);")
                     .arg(toWideStringLiteral(component.name + QStringLiteral(" 被点击")),
                          toWideStringLiteral(QStringLiteral("提示")))
              << QStringLiteral("    };");
    }
    // The id goes in first and the four numbers after it. For btn1 at 10, 20 with a size of 80 by
    // 30 the line is "btn1->SetRect(10, 20, 80, 30);". Add comes last, when name, text and
    // rectangle are set, and the empty string separates this block from the next.
    lines << QStringLiteral("    %1->SetRect(%2, %3, %4, %5);")
                 .arg(id)
                 .arg(component.x)
                 .arg(component.y)
                 .arg(component.width)
                 .arg(component.height)
          << QStringLiteral("    g_componentMgr.Add(%1);").arg(id) << QString();
    return lines;
}

} // namespace

// Reads the description from the project and leaves the writing to the overload below, which needs
// no files and can be given a description built in memory.
QString generateD2DProgram(const QString &projectPath)
{
    return generateD2DProgram(readD2DWindowSpec(projectPath));
}

// Puts the fixed parts and the generated lines together in a strict order, as the fixed parts
// break off in the middle of functions and the lines written here carry them on.
QString generateD2DProgram(const D2DWindowSpec &spec)
{
    QString program;
    QTextStream out(&program);
    out << D2DProgramText::head();
    // A statement that continues the function left open by head(); body() has to follow directly.
    writeLines(out,
               {QStringLiteral("    DrawTitleBar(g_pRenderTarget, %1);")
                    .arg(toWideStringLiteral(spec.title))});
    out << D2DProgramText::body();
    // Components are created and added in the order of the description. The brace after the loop
    // closes the function that body() opened, so it is written even when there are no components.
    for (const D2DComponentSpec &component : spec.components)
        writeLines(out, d2dComponentBlock(component));
    out << "}\n\n";
    out << D2DProgramText::entryHead();
    // These two variables belong inside the entry function, between its two fixed halves;
    // entryTail() therefore has to come after them.
    writeLines(out,
               {QStringLiteral("    int winWidth = %1;").arg(spec.width),
                QStringLiteral("    int winHeight = %1;").arg(spec.height)});
    out << D2DProgramText::entryTail();
    out.flush();
    return program;
}

// Decided by exclusion: an empty or unknown name counts as part of the Win32 family. A new
// back-end with its own generator has to be added here, or it will be treated as Win32.
bool isWin32FamilyBackend(const QString &uiBackend)
{
    return uiBackend != QLatin1String("dezu") && uiBackend != QLatin1String("wxwidgets")
        && uiBackend != QLatin1String("d2dwin");
}

QString generatedBackendDisplayName(const QString &uiBackend)
{
    if (uiBackend == QLatin1String("dezu"))
        return QStringLiteral("DUI窗口");
    if (uiBackend == QLatin1String("wxwidgets"))
        return QStringLiteral("WX窗口");
    if (uiBackend == QLatin1String("d2dwin"))
        return QStringLiteral("高级自绘窗口");
    // An unknown name is shown as it is, so a message built from it still says something.
    return uiBackend;
}

// Gathers messages without stopping anything: the two checks are independent, and the list may
// hold none, one or both. A null root skips the first check.
QStringList generatedBackendWarnings(const QString &uiBackend, const QString &projectPath,
                                     const Parser::ASTNode *root)
{
    QStringList warnings;
    // Comments leave no node: the main.zc of a new project gives no warning.
    if (root && root->children.size() > 0)
        warnings << QStringLiteral(
                        "界面后端「%1」生成的程序不含 Z++ 代码：项目中的函数、变量与事件处理"
                        "不会编入程序。")
                        .arg(generatedBackendDisplayName(uiBackend));
    // Limited to duilib because its program loads this very file when it runs; an XML error would
    // otherwise show up only then. A file that cannot be opened adds no message here.
    if (uiBackend == QLatin1String("dezu")) {
        QFile file(projectPath + QStringLiteral("/ui/主窗口.xml"));
        if (file.open(QIODevice::ReadOnly)) {
            QXmlStreamReader reader(&file);
            // atEnd also becomes true at the first error, so the loop ends on a broken file too,
            // and the reader then still holds the line and column of that error.
            while (!reader.atEnd())
                reader.readNext();
            // The numbers are turned into strings so that all three values fit one arg() call; a
            // percent sign in the reader's error text is then left alone.
            if (reader.hasError())
                warnings << QStringLiteral(
                                "界面文件 ui/主窗口.xml 第 %1 行第 %2 列不是有效的 XML：%3；"
                                "程序运行时可能无法载入界面。")
                                .arg(QString::number(reader.lineNumber()),
                                     QString::number(reader.columnNumber()), reader.errorString());
        }
    }
    return warnings;
}
