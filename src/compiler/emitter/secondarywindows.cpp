// The secondary windows: the design context menus of every window, then per registered window
// that is not the main window the declarations of its event functions, its procedure
// WndProc_<window> and its creation function CreateWindow_<window>, which the program entry
// calls once. A secondary window knows its controls by handle: they have no identifier.

#include "codegenerator.h"

#include "contextmenus.h"
#include "controlframe.h"
#include "emitrun.h"
#include "eventsignatures.h"
#include "identifiers.h"
#include "windowprocedurebodies.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace {

// The title band the native designer draws at the top of every window, inside its records.
constexpr int nativeTitleBand = 40;

// Layouts get no event declarations, no command blocks and no context menu permission in this
// file.
bool isLayout(int type)
{
    return type == ZQ::HorizontalLayout || type == ZQ::VerticalLayout || type == ZQ::GridLayout;
}

// The window record's settings; a window without a record keeps every default.
struct WindowSettings
{
    QString title; // escaped for a wide literal
    // The record's position shifts the controls of a design that is not native; the window itself
    // is created at CW_USEDEFAULT and does not use it.
    int x = 0;
    int y = 0;
    int width = 400;
    int height = 300;
    bool resizable = true;
    bool minimizeBox = true;
    bool maximizeBox = true;
    bool showInTaskbar = true;
    bool topMost = false;
    bool borderless = false;
    // Compared as text: this value centres the window after its creation, and with another one it
    // stays where the system put it.
    QString startPosition = QStringLiteral("居中");
    // When empty, the window takes the main window's icon.
    QString icon;
    // Hexadecimal RRGGBB with or without a leading '#'. Empty, "#FFFFFF" and text that is no
    // hexadecimal number leave the window with its class background.
    QString backColor;
    // Percent; only a value below 100 makes the window layered.
    int opacity = 100;
};

// Starts from the defaults, with the window's name as title, then overwrites them from the first
// component of type ZQ::Window. The title comes back escaped, so the caller puts it between quotes
// as it is and must not escape it again.
WindowSettings windowSettings(const CompilerWindowBuildSpec &window)
{
    WindowSettings s;
    s.title = escapeWideText(window.windowName);
    const auto record
        = std::find_if(window.components.cbegin(), window.components.cend(),
                       [](const ZQ::DesignComponent &c) { return c.type == ZQ::Window; });
    if (record == window.components.cend())
        return s;
    const QVariantMap &p = record->properties;
    // Writes only when the key is there. Reading a missing key directly would give false and turn
    // off settings such as maximizeBox, whose default is true. `text` below follows the same rule
    // for strings.
    const auto logical = [&](const char *name, bool &value) {
        const auto it = p.constFind(QLatin1String(name));
        if (it != p.constEnd())
            value = it->toBool();
    };
    const auto text = [&](const char *name, QString &value) {
        const auto it = p.constFind(QLatin1String(name));
        if (it != p.constEnd())
            value = it->toString();
    };
    // Presence decides, not content: a record with an empty text gives an empty caption instead of
    // the window's name.
    if (p.contains(QStringLiteral("text")))
        s.title = escapeWideText(p.value(QStringLiteral("text")).toString());
    // Position and size are plain fields of the record rather than properties, so with a record
    // they replace the defaults without a test.
    s.x = record->x;
    s.y = record->y;
    s.width = record->width;
    s.height = record->height;
    logical("resizable", s.resizable);
    logical("minimizeBox", s.minimizeBox);
    logical("maximizeBox", s.maximizeBox);
    logical("showInTaskbar", s.showInTaskbar);
    logical("topMost", s.topMost);
    logical("borderless", s.borderless);
    text("startPosition", s.startPosition);
    text("icon", s.icon);
    text("backColor", s.backColor);
    // The clamp keeps the alpha derived from this value within 0 to 255: an opacity of 150 is
    // taken as 100, one of -5 as 0.
    if (p.contains(QStringLiteral("opacity")))
        s.opacity = qBound(0, p.value(QStringLiteral("opacity")).toInt(), 100);
    return s;
}

// The icon of the main window: that of its first window record with one.
QString mainWindowIcon(const QList<ZQ::DesignComponent> &components)
{
    for (const ZQ::DesignComponent &c : components) {
        // The key's presence ends the search, so a record whose icon is empty hides the icons of
        // later records.
        if (c.type == ZQ::Window && c.properties.contains(QStringLiteral("icon")))
            return c.properties.value(QStringLiteral("icon")).toString();
    }
    return QString();
}

// The blocks of one control in WM_COMMAND, each matched by the control's handle and its
// notification code. A command of a menu or an accelerator has no handle (lParam 0): the
// handle is tested first, so that it reaches no control whose window does not exist.
class CommandBlocks
{
public:
    CommandBlocks(QTextStream &out, const QString &handle, const QString &prefix)
        : out(out)
        , handle(handle)
        , prefix(prefix)
    {
    }

    // Writes a block that raises one event without arguments. `before` is placed ahead of the
    // call, inside the same test, and must end with a line feed. With the prefix P and the event
    // Click, the call reads On_P_Click();
    void call(const char *code, const char *event, const QString &before = QString())
    {
        open(code);
        out << before << "                On_" << prefix << '_' << event << "();\n";
        close();
    }
    // For events that need more than a bare call. The body is copied as it stands, so it must
    // consist of whole lines and contain its own event calls.
    void statements(const char *code, const QString &body)
    {
        open(code);
        out << body;
        close();
    }

private:
    // Leaves a brace open in the generated text that close() ends, so the two are called in pairs.
    // The handle is written as an expression and compared when the generated program runs.
    void open(const char *code)
    {
        out << "            if (ctrlHwnd && ctrlHwnd == " << handle << " && notifyCode == " << code
            << ") {\n";
    }
    // The return ends the message for this control: a matched code reaches neither the blocks
    // after it nor DefWindowProcW.
    void close()
    {
        out << "                return 0;\n"
               "            }\n";
    }

    // A reference: the object writes straight to the caller's stream and must not outlive it.
    QTextStream &out;
    QString handle;
    QString prefix;
};

// The drop-down list of a combo box is a popup of its own, light by default: under "zqwin" it
// takes the client colours, on top.
QString darkDropDown(const QString &h)
{
    // The test is part of the generated text because self-drawing is known only at run time. It is
    // repeated on each drop-down, and nothing happens when GetComboBoxInfo fails or reports no
    // list window.
    return QStringLiteral(
               "                if (g_zqwinSelfDrawActive && g_zqwinClientBgBrush) {\n"
               "                    COMBOBOXINFO _ci = { sizeof(_ci) };\n"
               "                    if (GetComboBoxInfo(%1, &_ci) && _ci.hwndList) {\n"
               "                        ZQ_SetBgColor(_ci.hwndList, "
               "(int)(COLORREF)g_zqwinClientBgColor);\n"
               "                        ZQ_SetTextColor(_ci.hwndList, (int)RGB(204,204,204));\n"
               "                        LONG_PTR _ex = GetWindowLongPtrW(_ci.hwndList, "
               "GWL_EXSTYLE);\n"
               "                        SetWindowLongPtrW(_ci.hwndList, GWL_EXSTYLE, _ex | "
               "WS_EX_TOPMOST);\n"
               "                        SetWindowPos(_ci.hwndList, HWND_TOP, 0, 0, 0, 0, "
               "SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);\n"
               "                    }\n"
               "                }\n")
        .arg(h);
}

// Chooses the notification codes by component type and the event each one raises. The handle
// expression `h` goes into the test, the prefix `e` into the function names, and both must belong
// to the same component. A type without a case here writes nothing, so its commands fall through
// to the break after the blocks.
void writeCommandBlocks(QTextStream &out, const ZQ::DesignComponent &c, const QString &h,
                        const QString &e)
{
    CommandBlocks b(out, h, e);
    switch (c.type) {
    case ZQ::Button:
    case ZQ::CheckBox:
    case ZQ::RadioButton:
        b.call("BN_CLICKED", "Click");
        break;
    case ZQ::Label:
    case ZQ::PictureBox:
        b.call("0x0201", "Click");
        b.call("0x0204", "DoubleClick");
        b.call("0x0202", "MouseEnter");
        b.call("0x0203", "MouseLeave");
        break;
    case ZQ::TextBox:
    case ZQ::TextArea:
    case ZQ::RichEdit:
        b.call("EN_CHANGE", "TextChange");
        break;
    case ZQ::SuperTextBox:
        // The super text box reports a change with a code of its own.
        b.call("1", "TextChange");
        break;
    case ZQ::ComboBox:
        b.statements("CBN_SELCHANGE", comboBoxSelectionStatements(e));
        // The list is coloured before the DropDown event is raised, so what the user's handler
        // sets on it afterwards is kept.
        b.call("CBN_DROPDOWN", "DropDown", darkDropDown(h));
        b.call("CBN_CLOSEUP", "CloseUp");
        b.call("CBN_EDITCHANGE", "TextChange");
        break;
    case ZQ::ListBox:
        b.statements("LBN_SELCHANGE", listBoxSelectionStatements(e));
        b.statements("LBN_DBLCLK", listBoxDoubleClickStatements(e, "idx"));
        break;
    default:
        break;
    }
}

// The colour messages of the controls, the same text for each secondary window. Owner-drawn
// buttons under self-drawing are answered first; then a control's own background brush wins over
// the window's brush, and the system button face comes last. Light text on a light ground is
// replaced by the system text colour: RGB(204,204,204) sums to 612, over 600, and a ground of
// RGB(240,240,240) to 720, over 400. On RGB(30,30,30), which sums to 90, the text keeps its
// colour.
const char *const colourCase
    = "    case WM_CTLCOLORSTATIC:\n"
      "    case WM_CTLCOLOREDIT:\n"
      "    case WM_CTLCOLORBTN:\n"
      "    case WM_CTLCOLORLISTBOX:\n"
      "        {\n"
      "            HWND hCtrl = (HWND)lParam;\n"
      "            HDC hdc = (HDC)wParam;\n"
      "            if (msg == WM_CTLCOLORBTN && g_zqwinSelfDrawActive && GetAncestor(hCtrl, "
      "GA_ROOT) == hwnd) {\n"
      "                wchar_t _zqSubBtnCls[64];\n"
      "                if (GetClassNameW(hCtrl, _zqSubBtnCls, 64) > 0 && wcscmp(_zqSubBtnCls, "
      "L\"BUTTON\") == 0) {\n"
      "                    LONG_PTR _stSb = GetWindowLongPtrW(hCtrl, GWL_STYLE);\n"
      "                    if ((_stSb & BS_OWNERDRAW) && (_stSb & BS_GROUPBOX) == 0 && "
      "GetPropW(hCtrl, L\"ZQ_ZqwinOdKind\") == NULL) {\n"
      "                        COLORREF _bb = RGB(192, 192, 192);\n"
      "                        if (g_controlBgColors.count(hCtrl)) _bb = "
      "g_controlBgColors[hCtrl];\n"
      "                        SetBkColor(hdc, _bb);\n"
      "                        COLORREF _tc = GetSysColor(COLOR_BTNTEXT);\n"
      "                        if (g_controlTextColors.count(hCtrl)) _tc = "
      "g_controlTextColors[hCtrl];\n"
      "                        SetTextColor(hdc, _tc);\n"
      "                        if (g_windowBgBrushes.count(hCtrl)) return "
      "(LRESULT)g_windowBgBrushes[hCtrl];\n"
      "                        return (LRESULT)GetSysColorBrush(COLOR_3DFACE);\n"
      "                    }\n"
      "                }\n"
      "            }\n"
      "            COLORREF textColor = RGB(0, 0, 0);\n"
      "            if (g_controlTextColors.count(hCtrl)) {\n"
      "                textColor = g_controlTextColors[hCtrl];\n"
      "                COLORREF bgColor = GetSysColor(COLOR_BTNFACE);\n"
      "                if (g_controlBgColors.count(hCtrl)) bgColor = g_controlBgColors[hCtrl];\n"
      "                int textSum = GetRValue(textColor) + GetGValue(textColor) + "
      "GetBValue(textColor);\n"
      "                int bgSum = GetRValue(bgColor) + GetGValue(bgColor) + GetBValue(bgColor);\n"
      "                if (textSum > 600 && bgSum > 400) textColor = "
      "GetSysColor(COLOR_WINDOWTEXT);\n"
      "            }\n"
      "            SetTextColor(hdc, textColor);\n"
      "            if (g_controlBgColors.count(hCtrl)) {\n"
      "                SetBkColor(hdc, g_controlBgColors[hCtrl]);\n"
      "                if (g_windowBgBrushes.count(hCtrl)) return "
      "(LRESULT)g_windowBgBrushes[hCtrl];\n"
      "            }\n"
      "            if (g_windowBgBrushes.count(hwnd)) {\n"
      "                SetBkMode(hdc, TRANSPARENT);\n"
      "                return (LRESULT)g_windowBgBrushes[hwnd];\n"
      "            }\n"
      "            SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));\n"
      "            return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);\n"
      "        }\n"
      "        break;\n";

} // namespace

// The sanitized name is part of each generated function and variable name of a secondary window,
// so two names with the same identifier would define WndProc_ and CreateWindow_ twice. Returns the
// message for the first clash, naming both windows, or an empty string when there is none.
QString CodeGenerator::collidingWindowNamesMessage() const
{
    QHash<QString, QString> byIdentifier;
    for (const CompilerWindowBuildSpec &window : windowSpecs) {
        // The main window gets none of the functions named this way, so its name cannot clash with
        // them.
        if (window.isMainWindow)
            continue;
        const QString identifier = sanitizeIdentifier(window.windowName);
        const auto earlier = byIdentifier.constFind(identifier);
        if (earlier != byIdentifier.constEnd())
            return QStringLiteral("窗口「%1」与「%2」生成的标识符相同，请修改其中一个窗口的名称。")
                .arg(earlier.value(), window.windowName);
        byIdentifier.insert(identifier, window.windowName);
    }
    return QString();
}

// Writes in the order C++ needs: the menu factories, then the binding functions, then the
// procedures and creation functions that call them. The two menu maps of the run are keyed
// differently: those of the main window by component index, those of the other windows by the pair
// of window index and component index.
void CodeGenerator::emitSecondaryWindows(QTextStream &out, Win32Emitter::EmitRun &run)
{
    // The design context menus of all windows: their factories, then the binding functions the
    // window procedures and creation functions call (the main window's is written always).
    const QString propertyName = QStringLiteral("designContextMenu");
    for (auto it = run.mainContextMenus.cbegin(); it != run.mainContextMenus.cend(); ++it) {
        // value() gives a default component for an index outside the list, so such a key ends in
        // an empty description rather than an invalid access.
        const QString json
            = mainWindowComponents.value(it.key()).properties.value(propertyName).toString();
        generateContextMenuFactory(out, mainContextMenuFactoryName(it.key()), json,
                                   run.controlVarNames.value(it.key()), it.value());
    }
    // The pair's first number is an index into windowSpecs, the second one into that window's
    // components.
    for (auto it = run.subContextMenus.cbegin(); it != run.subContextMenus.cend(); ++it) {
        const CompilerWindowBuildSpec window = windowSpecs.value(it.key().first);
        const QString json
            = window.components.value(it.key().second).properties.value(propertyName).toString();
        const QString control = run.subControlVarNames.value(it.key());
        // Without a control name the prefix stays wholly empty instead of becoming the window's
        // identifier with a trailing underscore.
        const QString prefix = control.isEmpty()
            ? QString()
            : sanitizeIdentifier(window.windowName) + QLatin1Char('_') + control;
        generateContextMenuFactory(out,
                                   subWindowContextMenuFactoryName(it.key().first, it.key().second),
                                   json, prefix, it.value());
    }
    generateMainContextMenuBinds(out, mainWindowComponents, run.controlVarNames,
                                 run.mainContextMenus);
    for (int w = 0; w < windowSpecs.size(); ++w) {
        const CompilerWindowBuildSpec &window = windowSpecs.at(w);
        // Pairs are ordered by their first number, so the lower bound of (w, INT_MIN) is the first
        // menu of window w, or that of a later window when w has none. With the keys (0,3) and
        // (2,0), w = 1 finds (2,0); the comparison with w then skips the window.
        const auto first = run.subContextMenus.lowerBound(qMakePair(w, INT_MIN));
        if (window.isMainWindow || first == run.subContextMenus.cend() || first.key().first != w)
            continue;
        generateSubWindowContextMenuBinds(out, window.components, w,
                                          sanitizeIdentifier(window.windowName),
                                          run.subControlVarNames, run.subContextMenus);
    }

    // The index is passed on instead of the window, because the names and menus in the run are
    // looked up by it.
    for (int w = 0; w < windowSpecs.size(); ++w) {
        if (!windowSpecs.at(w).isMainWindow)
            emitSecondaryWindow(out, run, w);
    }
}

// Writes the code of one window: the declarations of its event functions, the window procedure,
// then the creation function. The generated creation function returns at once when the window
// handle is already set, so a second call changes nothing. The parts agree through `id`, the
// handle variable `wh` and the handle and prefix lists, so a change of one of these names has to
// reach all of them.
void CodeGenerator::emitSecondaryWindow(QTextStream &out, const Win32Emitter::EmitRun &run,
                                        int w) const
{
    const CompilerWindowBuildSpec &window = windowSpecs.at(w);
    const QList<ZQ::DesignComponent> &list = window.components;
    const QString id = sanitizeIdentifier(window.windowName);
    const QString wh = QStringLiteral("g_hWnd_") + id;
    // Parallel to `list`, as the event prefixes are: index i means the same component in all
    // three. Filtering one of them would pair controls with foreign handles.
    const QStringList handles = run.names.windows.value(w).handles;
    const QStringList prefixes = run.names.windows.value(w).eventPrefixes;
    // The registry is keyed by the window's real name, not by its identifier. The close case and
    // the final ZQ_Window_Register use this same literal; with different keys, closing would not
    // find the entry it resets.
    const QString nameLiteral = toWideStringLiteral(window.windowName);
    const WindowSettings s = windowSettings(window);
    // The same test by which emitSecondaryWindows decides to write the binding function, so the
    // creation function calls it only when it exists.
    const bool hasMenus = [&] {
        const auto first = run.subContextMenus.lowerBound(qMakePair(w, INT_MIN));
        return first != run.subContextMenus.cend() && first.key().first == w;
    }();

    // The event functions the procedure calls, defined with the stubs further on.
    out << "void On_" << id << "_Create();\n";
    // Declared ahead of the procedure because its blocks call these functions by name, while their
    // definitions follow later in the program.
    for (int i = 0; i < list.size(); ++i) {
        const int type = list.at(i).type;
        if (type == ZQ::Window || isLayout(type))
            continue;
        for (const EventSignature &event : subWindowControlEvents(type))
            out << eventDeclaration(prefixes.value(i), event) << '\n';
    }

    // A line break in the name would end the comment line.
    QString shown = window.windowName;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The close case returns 0 instead of passing the message on, since DefWindowProcW would
    // destroy the window. It stays alive, so the stored handle remains valid and showing it again
    // needs no new creation.
    out << "\n// " << shown << " window\n"
        << "LRESULT CALLBACK WndProc_" << id
        << "(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {\n"
           "    switch (msg) {\n"
           // Check boxes, radios, image and owner-drawn buttons: drawn as in the main window.
           "    case WM_DRAWITEM:\n"
           "        if (ZQ_MainWnd_DrawItem(hwnd, (LPDRAWITEMSTRUCT)lParam))\n"
           "            return TRUE;\n"
           "        break;\n"
           // Closing only hides the window; its next load raises its creation event again.
           "    case WM_CLOSE:\n"
           "        ShowWindow(hwnd, SW_HIDE);\n"
           "        if (g_windowRegistry.count("
        << nameLiteral
        << ")) {\n"
           "            g_windowRegistry["
        << nameLiteral
        << "].createEventCalled = false;\n"
           "        }\n"
           "        return 0;\n"
           "    case WM_ERASEBKGND:\n"
           "        if (g_windowBgBrushes.count(hwnd)) {\n"
           "            HDC hdc = (HDC)wParam;\n"
           "            RECT rc;\n"
           "            GetClientRect(hwnd, &rc);\n"
           "            FillRect(hdc, &rc, g_windowBgBrushes[hwnd]);\n"
           "            return 1;\n"
           "        }\n"
           "        break;\n"
           "    case WM_COMMAND:\n"
           "        {\n"
           "            HWND ctrlHwnd = (HWND)lParam;\n"
           "            WORD notifyCode = HIWORD(wParam);\n";
    // One run of tests per component, in design order, inside the braces of the WM_COMMAND case
    // opened above.
    for (int i = 0; i < list.size(); ++i) {
        const int type = list.at(i).type;
        if (type != ZQ::Window && !isLayout(type))
            writeCommandBlocks(out, list.at(i), handles.value(i), prefixes.value(i));
    }
    // The casts keep a window without command blocks from leaving these variables unused.
    out << "            (void)ctrlHwnd;\n"
           "            (void)notifyCode;\n"
           "        }\n"
           "        break;\n";
    // Written between two cases of the generated switch, so its text has to stand at that level
    // and leave no brace open.
    generateSubWindowContextMenuCase(out, list, w, id, run.subControlVarNames, run.subContextMenus);
    // The list view's custom drawing and its requests for virtual rows are answered before the
    // blocks of the controls. A result of -1 from the drawing function means it did not take the
    // message, which then goes on to the tests below.
    out << "    case WM_NOTIFY:\n"
           "        {\n"
           "            NMHDR* nmhdr = (NMHDR*)lParam;\n"
           "            HWND ctrlHwnd = nmhdr ? nmhdr->hwndFrom : NULL;\n"
           "            if (!nmhdr) break;\n"
           "            if (nmhdr->code == NM_CUSTOMDRAW) {\n"
           "                LRESULT _zqSubNmCd = ZQ_ZqwinListViewNmCustomDraw(lParam);\n"
           "                if (_zqSubNmCd != (LRESULT)-1) return _zqSubNmCd;\n"
           "            }\n"
           "            if (nmhdr->code == LVN_GETDISPINFOW) {\n"
           "                if (ZQ_ListView_HandleVirtualGetDispInfo(lParam)) return 0;\n"
           "            }\n";
    for (int i = 0; i < list.size(); ++i) {
        // A type without notifications gives an empty body and gets no block. An empty block would
        // still return 0 and keep the control's notifications from DefWindowProcW.
        const QString body = controlNotifyStatements(list.at(i).type, prefixes.value(i));
        if (body.isEmpty())
            continue;
        out << "            if (ctrlHwnd && ctrlHwnd == " << handles.value(i) << ") {\n"
            << body
            << "                return 0;\n"
               "            }\n";
    }
    out << "            (void)ctrlHwnd;\n"
           "        }\n"
           "        break;\n"
           "    case WM_HSCROLL:\n"
           "    case WM_VSCROLL:\n"
           "        {\n"
           "            HWND ctrlHwnd = (HWND)lParam;\n";
    // A slider reports its movement through the scroll messages with its own handle in lParam. A
    // scroll bar that belongs to the window itself sends 0 there and matches none of these blocks.
    for (int i = 0; i < list.size(); ++i) {
        const int type = list.at(i).type;
        if (type != ZQ::Slider && type != ZQ::ProgressBar)
            continue;
        const QString &h = handles.value(i);
        const QString &e = prefixes.value(i);
        out << "            if (ctrlHwnd && ctrlHwnd == " << h << ") {\n";
        // The position is asked of the control, because the message carries it only for some
        // scroll codes. ValueChange is raised for each code; dragging then adds ThumbTrack, and
        // TB_THUMBPOSITION or TB_ENDTRACK adds ThumbRelease, all with the same position.
        if (type == ZQ::Slider)
            out << "                UINT _zqTbCode = (UINT)LOWORD(wParam);\n"
                   "                int pos = (int)SendMessageW("
                << h
                << ", TBM_GETPOS, 0, 0);\n"
                   "                On_"
                << e
                << "_ValueChange(pos);\n"
                   "                if (_zqTbCode == TB_THUMBTRACK) {\n"
                   "                    On_"
                << e
                << "_ThumbTrack(pos);\n"
                   "                } else if (_zqTbCode == TB_THUMBPOSITION || _zqTbCode == "
                   "TB_ENDTRACK) {\n"
                   "                    On_"
                << e
                << "_ThumbRelease(pos);\n"
                   "                }\n";
        else
            out << "                int pos = (int)SendMessageW(" << h
                << ", PBM_GETPOS, 0, 0);\n"
                   "                On_"
                << e << "_ValueChange(pos);\n";
        out << "                return 0;\n"
               "            }\n";
    }
    // What no case has answered leaves the switch by a break and reaches the single DefWindowProcW
    // at the end.
    out << "            (void)ctrlHwnd;\n"
           "        }\n"
           "        break;\n"
        << colourCase
        << "    }\n"
           "    return DefWindowProcW(hwnd, msg, wParam, lParam);\n"
           "}\n\n";

    // The creation function.
    out << "void CreateWindow_" << id << "() {\n"
        << "    if (" << wh << ") return;  // already created\n"
        << "    static bool classRegistered = false;\n"
           "    if (!classRegistered) {\n"
           "        WNDCLASSW wc = {};\n"
           "        wc.lpfnWndProc = WndProc_"
        << id
        << ";\n"
           "        wc.hInstance = g_hInstance;\n"
           "        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);\n"
           "        wc.lpszClassName = "
        << toWideStringLiteral(QStringLiteral("ZQWnd_") + id)
        << ";\n"
           "        wc.hCursor = LoadCursor(NULL, IDC_ARROW);\n"
           "        RegisterClassW(&wc);\n"
           "        classRegistered = true;\n"
           "    }\n";
    out << "    DWORD style = ";
    // A borderless window is a bare popup: the resizing frame and the minimize and maximize boxes
    // are left out whatever their settings say. With a caption, each of the three is added on its
    // own.
    if (s.borderless) {
        out << "WS_POPUP";
    } else {
        out << "WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU";
        if (s.resizable)
            out << " | WS_THICKFRAME";
        if (s.minimizeBox)
            out << " | WS_MINIMIZEBOX";
        if (s.maximizeBox)
            out << " | WS_MAXIMIZEBOX";
    }
    out << ";\n";
    QString exStyle = QStringLiteral("0");
    if (!s.showInTaskbar)
        exStyle = QStringLiteral("WS_EX_TOOLWINDOW");
    // "0" stands for no extended style yet and is replaced rather than extended. A top-most window
    // kept off the taskbar gets "WS_EX_TOOLWINDOW | WS_EX_TOPMOST".
    if (s.topMost)
        exStyle = exStyle == QLatin1String("0") ? QStringLiteral("WS_EX_TOPMOST")
                                                : exStyle + QStringLiteral(" | WS_EX_TOPMOST");
    // The client size scales as the controls in it do; below a caption it leaves out the title
    // band of a native design.
    const bool zqwin = uiBackendName == QStringLiteral("zqwin");
    // Both must hold: the program is built for the zqwin backend and the window's design file has
    // the native ending, in upper or lower case.
    const bool native
        = zqwin && window.uiFile.endsWith(QStringLiteral(".zqwin"), Qt::CaseInsensitive);
    // A native design 300 high contains the drawn title band, so below a system caption its client
    // area is 300 - 40 = 260 high; without a border it stays 300. The lower limit of 1 covers
    // designs no higher than the band.
    const int clientHeight
        = native && !s.borderless ? std::max(1, s.height - nativeTitleBand) : s.height;
    // The design gives the client size, while CreateWindowExW takes the outer one.
    // AdjustWindowRectEx adds the caption and borders, and must get the same style and exStyle as
    // the window, or the client area comes out the wrong size. The class name repeats the one
    // registered above.
    out << "    DWORD exStyle = " << exStyle << ";\n"
        << "    RECT rcAdj = {0, 0, ZQ_ScaleX(NULL, " << s.width << "), ZQ_ScaleY(NULL, "
        << clientHeight
        << ")};\n"
           "    AdjustWindowRectEx(&rcAdj, style, FALSE, exStyle);\n"
           "    int adjW = rcAdj.right - rcAdj.left;\n"
           "    int adjH = rcAdj.bottom - rcAdj.top;\n"
        << "    " << wh << " = CreateWindowExW(exStyle, "
        << toWideStringLiteral(QStringLiteral("ZQWnd_") + id) << ", L\"" << s.title
        << "\", style, CW_USEDEFAULT, CW_USEDEFAULT, adjW, adjH, NULL, NULL, g_hInstance, "
           "NULL);\n";
    // Runs after the creation because it measures the real outer size. On a primary screen 1920
    // wide, a window 400 wide is moved to x = (1920 - 400) / 2 = 760.
    if (s.startPosition == QStringLiteral("居中"))
        out << "    {\n"
               "        RECT rc;\n"
               "        GetWindowRect("
            << wh
            << ", &rc);\n"
               "        int w = rc.right - rc.left;\n"
               "        int h = rc.bottom - rc.top;\n"
               "        int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;\n"
               "        int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;\n"
               "        SetWindowPos("
            << wh
            << ", NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);\n"
               "    }\n";
    // The layered style has to be set first, since SetLayeredWindowAttributes works only on a
    // layered window. The alpha is computed here in whole numbers: an opacity of 50 becomes 50 *
    // 255 / 100 = 127.
    if (s.opacity < 100)
        out << "    SetWindowLongW(" << wh << ", GWL_EXSTYLE, GetWindowLongW(" << wh
            << ", GWL_EXSTYLE) | WS_EX_LAYERED);\n"
            << "    SetLayeredWindowAttributes(" << wh << ", 0, " << s.opacity * 255 / 100
            << ", LWA_ALPHA);\n";
    // White is treated like no colour at all: no brush is made, and the class background
    // COLOR_BTNFACE shows.
    if (!s.backColor.isEmpty() && s.backColor != QLatin1String("#FFFFFF")
        && s.backColor != QLatin1String("#ffffff")) {
        QString hex = s.backColor;
        if (hex.startsWith(QLatin1Char('#')))
            hex.remove(0, 1);
        bool ok = false;
        // "#3366CC" is read as 0x3366CC and split into RGB(51, 102, 204). The split is needed
        // because the text has red in its highest byte, whereas a COLORREF keeps red in the
        // lowest.
        const uint rgb = hex.toUInt(&ok, 16);
        // The brush goes into g_windowBgBrushes under the window's handle, where the erase and
        // colour cases of the procedure look it up. A brush already stored there is deleted before
        // it is replaced, or its GDI object would leak.
        if (ok)
            out << "    {\n"
                   "        HBRUSH hBrush = CreateSolidBrush(RGB("
                << ((rgb >> 16) & 0xFF) << ", " << ((rgb >> 8) & 0xFF) << ", " << (rgb & 0xFF)
                << "));\n"
                   "        if (g_windowBgBrushes.count("
                << wh
                << ")) {\n"
                   "            DeleteObject(g_windowBgBrushes["
                << wh
                << "]);\n"
                   "        }\n"
                   "        g_windowBgBrushes["
                << wh
                << "] = hBrush;\n"
                   "    }\n";
    }
    // The call is written even when both icons are empty; the runtime function then gets an empty
    // literal.
    const QString icon = s.icon.isEmpty() ? mainWindowIcon(mainWindowComponents) : s.icon;
    out << "    ZQ_SetWindowIcon(" << wh << ", " << toWideStringLiteral(icon) << ");\n";

    // The controls, written by the kind blocks as in the main window: they name the window
    // `hwnd` and take its default font and font DPI.
    out << "    HWND hwnd = " << wh
        << ";\n"
           "    HFONT hFont = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, "
           "DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, "
           "DEFAULT_PITCH | FF_DONTCARE, L\"Microsoft YaHei UI\");\n"
           "    const int _zqFontDpi = (int)ZQ_GetDpiForScaling(hwnd, TRUE);\n"
           "    (void)hwnd;\n"
           "    (void)hFont;\n"
           "    (void)_zqFontDpi;\n";
    WindowPlacement placement;
    placement.context = CreationContext::SecondaryWindow;
    placement.window = wh;
    placement.captionHeight = zqwin ? nativeTitleBand : 30;
    // Window-local records of the native designer: the window's system caption takes the
    // place of the title band drawn above them, so they move up by its height. A window without
    // a caption keeps them where they were designed.
    placement.local = native && s.borderless;
    // Designs that are not native hand over the window record's position as the origin of their
    // controls; native ones leave the origin as it is.
    if (!native) {
        placement.originX = s.x;
        placement.originY = s.y;
    }
    // Has to follow the lines that define hwnd, hFont and _zqFontDpi, since the control code is
    // written into the same function body and uses these names.
    emitControlPasses(out, list, handles, placement);

    // Design context menus that the window or a control may not show, then their bindings.
    for (auto it = run.subContextMenus.lowerBound(qMakePair(w, INT_MIN));
         it != run.subContextMenus.cend() && it.key().first == w; ++it) {
        const int k = it.key().second;
        // The menu keys are not tied to the length of this list, and at() must not be called with
        // an index outside it.
        if (k < 0 || k >= list.size())
            continue;
        const ZQ::DesignComponent &c = list.at(k);
        // The property counts as true when it is missing, so the call below is written only where
        // the design turns the menu off. Layouts and spacers are passed over whatever they hold.
        if (isLayout(c.type) || c.type == ZQ::HorizontalSpacer || c.type == ZQ::VerticalSpacer
            || c.properties.value(QStringLiteral("contextMenuEnabled"), true).toBool())
            continue;
        // The record of the window itself is addressed by the window's handle, any other component
        // by its own.
        out << "    ZQ_ContextMenu_SetDesignContextAllowed((intptr_t)"
            << (c.type == ZQ::Window ? wh : handles.value(k)) << ", false);\n";
    }
    // Placed after the control passes, so that the handles of the controls are already set when
    // the bindings are applied.
    if (hasMenus)
        out << "    ZQ_ApplyDesignContextMenuBinds_Sub_" << id << '(' << wh << ");\n";
    // Comes last, when the window has its icon, controls and menu bindings.
    out << "    ZQ_Window_Register(" << nameLiteral << ", " << wh << ");\n"
        << "}\n\n";
}
