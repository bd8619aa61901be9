// The program entry wWinMain: process set-up, the main window from the design's window record,
// the secondary windows, the entry function 主函数 after the creation event, the message loop
// and the shutdown; or, for a program without a design, the entry that runs 主函数 alone. The
// text is fixed except for the window record's values; every design text reaches a literal
// through the literal escapes, so that a quote or a line break in a title or a path cannot break
// the build.

#include "codegenerator.h"

#include "emitrun.h"
#include "emitterhelpers.h"
#include "emittertexts.h"
#include "identifiers.h"

#include <QPair>
#include <QTextStream>

#include <algorithm>

using namespace Win32Emitter;

namespace {

// The main window as the design gives it, its defaults standing where the record says nothing.
struct MainWindowValues
{
    int x = 0, y = 0, width = 800, height = 600;
    QString title = QStringLiteral("ZQ Program");
    QString icon;
    QString startPosition = QString::fromUtf8("居中");
    QString windowState;
    int opacity = 100;
    bool topMost = false;
    bool borderless = false;
    bool borderResizable = false;
    bool resizable = true;
    bool minimizeBox = true;
    bool maximizeBox = true;
    QString backgroundImage;
    QString backgroundMode = QString::fromUtf8("拉伸");
    QString backColor;
    QString titleBarColor;
    // 最小宽度, 最小高度, 最大宽度, 最大高度; 0 is none.
    int sizeLimits[4] = {0, 0, 0, 0};
};

MainWindowValues mainWindowValues(const QList<ZQ::DesignComponent> &components, bool nativeLook)
{
    const EmitterTexts::WindowProperties &p = emitterTexts().window;
    MainWindowValues v;
    v.titleBarColor = emitterTexts().colours.zqwinTitleBar;
    const auto record
        = std::find_if(components.cbegin(), components.cend(),
                       [](const ZQ::DesignComponent &c) { return c.type == ZQ::Window; });
    if (record == components.cend())
        return v;
    const QMap<QString, QVariant> &props = record->properties;
    const auto text = [&](const QString &name, QString &value) {
        const auto it = props.constFind(name);
        if (it != props.constEnd())
            value = it->toString();
    };
    const auto logical = [&](const QString &name, bool &value) {
        const auto it = props.constFind(name);
        if (it != props.constEnd())
            value = it->toBool();
    };
    v.x = record->x;
    v.y = record->y;
    v.width = record->width;
    v.height = record->height;
    text(p.text, v.title);
    text(p.icon, v.icon);
    text(p.startPosition, v.startPosition);
    text(p.windowState, v.windowState);
    const auto opacity = props.constFind(p.opacity);
    if (opacity != props.constEnd()) {
        // A value that is no number keeps the window opaque instead of making it invisible.
        bool ok = false;
        const int value = opacity->toInt(&ok);
        if (ok)
            v.opacity = value;
    }
    logical(p.topMost, v.topMost);
    if (nativeLook) {
        // The self-drawn frame is always a popup window.
        v.borderless = true;
        v.borderResizable = true;
    } else {
        logical(p.borderless, v.borderless);
    }
    logical(p.borderResizable, v.borderResizable);
    logical(p.resizable, v.resizable);
    logical(p.minimizeBox, v.minimizeBox);
    logical(p.maximizeBox, v.maximizeBox);
    text(p.backgroundImage, v.backgroundImage);
    text(p.backgroundMode, v.backgroundMode);
    text(p.backColor, v.backColor);
    text(p.titleBarColor, v.titleBarColor);
    const char *const limits[4] = {"minWidth", "minHeight", "maxWidth", "maxHeight"};
    for (int i = 0; i < 4; ++i)
        v.sizeLimits[i] = std::max(0, props.value(QString::fromLatin1(limits[i])).toInt());
    return v;
}

// The client size: the design's, widened to hold every control off the tab pages. Where the
// positions are not window-local a control's y counts the designer's title bar above the client
// area, which the window record's height leaves out.
QPair<int, int> usedClientSize(const QList<ZQ::DesignComponent> &components,
                               const MainWindowValues &v, const EmitRun &run)
{
    const int caption = run.localCoordinates ? 0 : run.captionHeight;
    int right = v.x + v.width;
    int bottom = v.y + v.height;
    for (const ZQ::DesignComponent &c : components) {
        if (c.type == ZQ::Window || (c.type >= ZQ::HorizontalLayout && c.type <= ZQ::VerticalSpacer)
            || designComponentOnTabPage(c))
            continue;
        right = std::max(right, c.x + c.width);
        bottom = std::max(bottom, c.y + c.height - caption);
    }
    return {right - v.x, bottom - v.y};
}

QString windowStyle(const MainWindowValues &v, bool nativeLook)
{
    const EmitterTexts::Styles &s = emitterTexts().styles;
    if (!v.borderless) {
        QString style = QStringLiteral("WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN");
        if (v.resizable)
            style += QStringLiteral(" | WS_THICKFRAME");
        if (v.minimizeBox)
            style += QStringLiteral(" | WS_MINIMIZEBOX");
        if (v.maximizeBox)
            style += QStringLiteral(" | WS_MAXIMIZEBOX");
        return style;
    }
    return v.borderResizable && !nativeLook ? s.popupFrameWindow : s.popupWindow;
}

QString rgbText(const QList<int> &rgb)
{
    return QStringLiteral("RGB(%1, %2, %3)").arg(rgb.at(0)).arg(rgb.at(1)).arg(rgb.at(2));
}

// A design name inside a "//" comment: no line break and no trailing backslash may carry the
// comment onto the next line.
QString commentText(QString name)
{
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c == QLatin1Char('\\'))
            c = c == QLatin1Char('\\') ? QLatin1Char('/') : QLatin1Char(' ');
    }
    return name;
}

// What every entry does before it returns: the modules' shutdown, then GDI+.
void emitShutdown(QTextStream &out)
{
    out << "    ZQ_Network_ShutdownAll();\n"
           "    ZQ_Thread_CleanupAll();\n"
           "    ZQ_DragDrop_UnregisterAll();\n"
           "    ZQ_ContextMenu_DestroyAll();\n"
           "    ZQ_ShutdownGdiPlus();\n";
}

} // namespace

// Process set-up of every entry: DPI awareness, the instance and thread, random seed, GDI+,
// the rich edit and common controls, and the window classes the runtime's controls use.
void CodeGenerator::emitProcessSetUp(QTextStream &out)
{
    out << "    ZQ_InstallCrashFilter();\n"
           "    __ZQ_InitGlobalVariables();\n"
           "    HMODULE hUser32 = GetModuleHandleW(L\"user32.dll\");\n"
           "    if (hUser32) {\n"
           "        typedef BOOL(WINAPI * ZQ_SetDpiAwarenessContextFn)(DPI_AWARENESS_CONTEXT);\n"
           "        ZQ_SetDpiAwarenessContextFn setDpiAwareness = "
           "reinterpret_cast<ZQ_SetDpiAwarenessContextFn>(\n"
           "            reinterpret_cast<void *>(GetProcAddress(hUser32, "
           "\"SetProcessDpiAwarenessContext\")));\n"
           "        if (setDpiAwareness)\n"
           "            g_zqDpiAware = "
           "setDpiAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);\n"
           "    }\n"
           "    g_hInstance = hInstance;\n"
           "    g_mainThreadId = GetCurrentThreadId();\n"
           "    srand((unsigned int)time(NULL));\n"
           "    ZQ_InitGdiPlus();\n"
           "    LoadLibraryW(L\"Msftedit.dll\");\n"
           "    INITCOMMONCONTROLSEX icex;\n"
           "    ZeroMemory(&icex, sizeof(icex));\n"
           "    icex.dwSize = sizeof(INITCOMMONCONTROLSEX);\n"
           "    icex.dwICC = ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES"
           " | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS"
           " | ICC_DATE_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES | ICC_INTERNET_CLASSES"
           " | ICC_PAGESCROLLER_CLASS | ICC_NATIVEFNTCTL_CLASS;\n"
           "    InitCommonControlsEx(&icex);\n"
           "    ZQ_RegisterOwnerDrawLabelClass();\n"
           "    ZQ_RegisterTabPanelClass();\n";
    if (usedComponentTypes.contains(ZQ::PictureBox))
        out << "    ZQ_RegisterPictureBoxClass();\n";
    if (usedComponentTypes.contains(ZQ::DrawingCanvas))
        out << "    ZQ_RegisterDrawCanvasClass(hInstance);\n";
}

// A program without a design: no window of its own. Output is ready before anything runs,
// 主函数 runs once, and its result is the exit code. Message boxes and dialogs run their own
// loops; windows the code opened and left on screen keep the program until they are closed.
void CodeGenerator::emitEntryFunctionProgram(QTextStream &out, const EmitRun &run)
{
    out << "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {\n"
           "    ZQ_InitOutput();\n";
    emitProcessSetUp(out);
    if (run.entryFunctionReturnsValue)
        out << "    int zqExitCode = static_cast<int>(" << run.entryFunction << "());\n";
    else
        out << "    " << run.entryFunction
            << "();\n"
               "    int zqExitCode = 0;\n";
    out << "    for (;;) {\n"
           "        MSG msg;\n"
           "        if (!ZQ_AnyWindowOpen() || GetMessageW(&msg, NULL, 0, 0) <= 0)\n"
           "            break;\n"
           "        TranslateMessage(&msg);\n"
           "        DispatchMessageW(&msg);\n"
           "    }\n";
    emitShutdown(out);
    out << "    return zqExitCode;\n"
           "}\n"
           "\n"
           "// Event handler implementations\n";
}

void CodeGenerator::emitProgramEntry(QTextStream &out, EmitRun &run)
{
    if (!hasDesign) {
        emitEntryFunctionProgram(out, run);
        return;
    }
    const EmitterTexts &texts = emitterTexts();
    const bool nativeLook = uiBackend() == texts.backend.zqwin;
    const MainWindowValues v = mainWindowValues(mainWindowComponents, nativeLook);
    const QPair<int, int> size = usedClientSize(mainWindowComponents, v, run);
    const QString style = windowStyle(v, nativeLook);
    const QString title = QStringLiteral("L\"") + escapeWideText(v.title) + QLatin1Char('"');

    out << "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow) {\n";
    emitProcessSetUp(out);

    out << "    WNDCLASSW wc;\n"
           "    ZeroMemory(&wc, sizeof(wc));\n"
           "    wc.lpfnWndProc = WndProc;\n"
           "    wc.hInstance = hInstance;\n"
           "    wc.style = CS_DBLCLKS"
        << (nativeLook ? " | CS_DROPSHADOW" : "")
        << ";\n"
           "    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);\n"
           "    wc.lpszClassName = L\"ZQWnd\";\n"
           "    wc.hCursor = LoadCursor(NULL, IDC_ARROW);\n"
           "    RegisterClassW(&wc);\n";

    if (nativeLook) {
        const QString client = v.backColor.isEmpty() ? texts.colours.zqwinClient : v.backColor;
        out << "    g_zqwinSelfDrawActive = true;\n"
               "    g_zqwinTitleBarColor = "
            << rgbText(parseHexColor(v.titleBarColor, 45, 45, 48))
            << ";\n"
               "    g_zqwinClientBgColor = "
            << rgbText(parseHexColor(client, 32, 32, 32))
            << ";\n"
               "    g_zqwinWndTitle = "
            << title
            << ";\n"
               "    if (g_zqwinClientBgBrush) {\n"
               "        DeleteObject(g_zqwinClientBgBrush);\n"
               "        g_zqwinClientBgBrush = NULL;\n"
               "    }\n"
               "    g_zqwinClientBgBrush = CreateSolidBrush(g_zqwinClientBgColor);\n";
    }

    out << "    {\n"
           "        RECT rc = {0, 0, ZQ_ScaleX(NULL, "
        << size.first << "), ZQ_ScaleY(NULL, " << size.second
        << ")};\n"
           "        AdjustWindowRectEx(&rc, "
        << style
        << ", FALSE, 0);\n"
           "        int adjustedWidth = rc.right - rc.left;\n"
           "        int adjustedHeight = rc.bottom - rc.top;\n"
           "        g_hWndMain = CreateWindowW(L\"ZQWnd\", "
        << title << ", " << style
        << ", CW_USEDEFAULT, CW_USEDEFAULT, adjustedWidth, adjustedHeight, NULL, NULL, "
           "hInstance, NULL);\n"
           "    }\n";

    if (v.borderless)
        out << "    ZQ_SetWindowBorderless(g_hWndMain, true, "
            << (v.borderResizable ? "true" : "false") << ");\n";
    if (nativeLook)
        out << "    {\n"
               "        HMODULE hDwm = LoadLibraryW(L\"dwmapi.dll\");\n"
               "        if (hDwm) {\n"
               "            typedef HRESULT(WINAPI * ZQ_DwmSetWindowAttributeFn)(HWND, DWORD, "
               "LPCVOID, DWORD);\n"
               "            ZQ_DwmSetWindowAttributeFn setAttribute = "
               "reinterpret_cast<ZQ_DwmSetWindowAttributeFn>(\n"
               "                reinterpret_cast<void *>(GetProcAddress(hDwm, "
               "\"DwmSetWindowAttribute\")));\n"
               "            if (setAttribute) {\n"
               "                int policy = 1;\n"
               "                setAttribute(g_hWndMain, 2, &policy, sizeof(policy));\n"
               "            }\n"
               "        }\n"
               "    }\n";

    out << "    ZQ_SetWindowIcon(g_hWndMain, " << toWideStringLiteral(v.icon) << ");\n";
    if (!v.backgroundImage.isEmpty())
        out << "    ZQ_SetWindowBackground(g_hWndMain, " << toWideStringLiteral(v.backgroundImage)
            << ", " << toWideStringLiteral(v.backgroundMode) << ");\n";
    if (sameNormalizedText(v.startPosition, "居中"))
        out << "    ZQ_CenterWindow(g_hWndMain);\n";
    else
        // Kept for 主窗口.启动位置 to read (centred is what it reads without one).
        out << "    ZQ_SetPropText(g_hWndMain, L\"ZQ_StartPosition\", "
            << toWideStringLiteral(v.startPosition) << ");\n";
    for (int i = 0; i < 4; ++i) {
        if (v.sizeLimits[i] > 0)
            out << "    ZQ_SetWindowSizeLimit(g_hWndMain, " << i << ", " << v.sizeLimits[i]
                << ");\n";
    }
    if (v.opacity < 100)
        out << "    ZQ_SetWindowOpacity(g_hWndMain, " << v.opacity << ");\n";
    if (v.topMost)
        out << "    ZQ_SetWindowTopmost(g_hWndMain, true);\n";

    if (!nativeLook && !v.backColor.isEmpty()
        && !QStringList {texts.colours.buttonFace, texts.colours.buttonFace.toLower(),
                         texts.colours.black}
                .contains(v.backColor)) {
        const QString digits
            = v.backColor.startsWith(QLatin1Char('#')) ? v.backColor.mid(1) : v.backColor;
        bool ok = false;
        const uint rgb = digits.toUInt(&ok, 16);
        if (ok)
            out << "    // stub\n"
                   "    {\n"
                   "        HBRUSH hBrush = CreateSolidBrush("
                << rgbText({int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)})
                << ");\n"
                   "        std::map<HWND, HBRUSH>::iterator oldBrush = "
                   "g_windowBgBrushes.find(g_hWndMain);\n"
                   "        if (oldBrush != g_windowBgBrushes.end() && oldBrush->second)\n"
                   "            DeleteObject(oldBrush->second);\n"
                   "        g_windowBgBrushes[g_hWndMain] = hBrush;\n"
                   "    }\n";
    }

    out << "    ZQ_Window_Register(L\"\\u4E3B\\u7A97\\u53E3\", g_hWndMain, NULL, false);\n";
    for (const CompilerWindowBuildSpec &window : qAsConst(windowSpecs)) {
        if (!window.isMainWindow)
            out << "    CreateWindow_" << sanitizeIdentifier(window.windowName) << "();  // "
                << commentText(window.windowName) << '\n';
    }
    out << "    On_MainWindow_Create();  // main create\n";
    if (!run.entryFunction.isEmpty())
        out << "    " << run.entryFunction << "();  // entry function, after the create event\n";
    out << "    ShowWindow(g_hWndMain, ";
    if (sameNormalizedText(v.windowState, "最大化"))
        out << "SW_MAXIMIZE";
    else if (sameNormalizedText(v.windowState, "最小化"))
        out << "SW_MINIMIZE";
    else
        out << "nCmdShow";
    out << "); UpdateWindow(g_hWndMain);\n"
           "    MSG msg;\n"
           "    while (GetMessageW(&msg, NULL, 0, 0)) {\n"
           "        if (!IsDialogMessageW(g_hWndMain, &msg)) {\n"
           "            TranslateMessage(&msg);\n"
           "            DispatchMessageW(&msg);\n"
           "        }\n"
           "    }\n";
    emitShutdown(out);
    out << "    return (int)msg.wParam;\n"
           "}\n"
           "\n"
           "// Event handler implementations\n";
}
