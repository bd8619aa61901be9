// Section "// DA_ZOR_WNDPROC_BEGIN": the main window procedure. The fixed pieces (forward
// declarations, the timer-class fallback, painting and skin, the message cases after the
// scroll bars) are runtime files; this file writes what the design decides: the context-menu
// declarations and case, and the per-control cases of WM_COMMAND, WM_NOTIFY and the scroll bars.

#include "codegenerator.h"

#include "contextmenus.h"
#include "emitrun.h"
#include "emitterhelpers.h"
#include "identifiers.h"
#include "runtimefiles.h"
#include "windowprocedurebodies.h"

#include <QSet>
#include <QTextStream>

using namespace Win32Emitter;

namespace {

// Compared exactly with the buttonType property, so a button with another value, or with no such
// property, gets only the ordinary button branches.
const QString splitButtonType = QStringLiteral("分割按钮");

// Writes one runtime file, ending with a line feed.
void writeFixed(QTextStream &out, const char *file)
{
    // The check on the last character keeps the text written next from joining the file's last
    // line, which would break a preprocessor line or a // comment there. An empty text also fails
    // the check and leaves one blank line.
    const QString text = runtimeFileText(QLatin1String(file));
    out << text;
    if (!text.endsWith(QLatin1Char('\n')))
        out << '\n';
}

// The branches of one control in WM_COMMAND: `if` for the first test, `else if` after.
// A stub that shares the empty function gets no branch: calling it would do nothing.
class CommandBranches
{
public:
    // One object serves one control and writes one if / else if chain. The stream and the set are
    // kept by reference and must outlive it; the name is copied.
    CommandBranches(QTextStream &out, const QString &name, const QSet<QString> &emptyStubs)
        : out(out)
        , name(name)
        , emptyStubs(emptyStubs)
    {
    }

    // The code and the arguments are pasted as source text, so a code may be a Win32 constant or a
    // number. For the name btn, call("BN_CLICKED", "Click") writes "if (notifyCode == BN_CLICKED)
    // On_btn_Click();" as the first branch.
    void call(const char *code, const char *event, const char *arguments = "")
    {
        // Leaving before open() keeps `first` unchanged. If the first branch of a control is
        // dropped, the next one written still begins with a plain `if`, not with an `else if` that
        // has nothing before it.
        if (isEmpty(event))
            return;
        open(code);
        out << "On_" << name << '_' << event << '(' << arguments << ");\n";
    }
    // The three mouse codes unpack x, y (14 bits) and the button (2 bits) from lParam.
    void mouse(const char *code, const char *event)
    {
        if (isEmpty(event))
            return;
        // A high word of 0x8014 gives y = 0x8014 & 0x3FFF = 20 and button = (0x8014 >> 14) & 3 =
        // 2. The braces keep _x, _y and _btn local to the branch and make it a single statement,
        // so that an `else if` can follow.
        open(code);
        out << "{ int _x=LOWORD(lParam); int _y=HIWORD(lParam)&0x3FFF; int "
               "_btn=(HIWORD(lParam)>>14)&3; On_"
            << name << '_' << event << "(_x,_y,_btn); }\n";
    }
    // A block is written whether or not its stubs are in the empty set, because its body may do
    // more than one call. The body must end with a line feed, since the closing brace is written
    // straight after it with its own indentation.
    void block(const char *code, const QString &body)
    {
        open(code);
        out << "{\n" << body << "            }\n";
    }

private:
    // The name built here must be spelled as call() and mouse() write it, On_<name>_<event>, or an
    // empty stub would not be recognised and its branch would stay. With an empty set no name is
    // built and every branch is kept.
    bool isEmpty(const char *event) const
    {
        return !emptyStubs.isEmpty()
            && emptyStubs.contains(QStringLiteral("On_") + name + QLatin1Char('_')
                                   + QLatin1String(event));
    }
    // Writes the test only; the caller must follow it with exactly one statement or one braced
    // block, or the next `else if` would not compile. Since the tests form a chain, at most one
    // branch of a control runs for a message.
    void open(const char *code)
    {
        out << "            " << (first ? "if" : "else if") << " (notifyCode == " << code << ") ";
        first = false;
    }

    QTextStream &out;
    QString name;
    // A reference also when the caller passes `{}`, as writeCommandCase does: that temporary set
    // lives until writeCommandSwitch returns, longer than the objects made inside that call.
    const QSet<QString> &emptyStubs;
    // True until a branch is really written. Each control has its own object, so the chain starts
    // again in each case of the switch.
    bool first = true;
};

// Continues the chain that the caller has begun, which is why the object comes by reference: a
// copy would lose the state of `first` and the Scroll branch added afterwards could start a wrong
// chain.
void writeTextBoxLines(CommandBranches &b)
{
    b.call("0x0205", "GotFocus");
    b.call("0x0206", "LostFocus");
    b.mouse("0x0210", "MouseDown");
    b.mouse("0x0211", "MouseUp");
    b.mouse("0x0212", "MouseMove");
    b.call("0x0214", "KeyDown", "(int)lParam");
    b.call("0x0215", "KeyUp", "(int)lParam");
    b.call("0x0216", "Enter");
}

// Writes what stands between a control's case label and its break. The text uses notifyCode,
// lParam and hwnd by name, so it fits both WndProc and the part functions, which declare the same
// names.
void writeCommandLines(QTextStream &out, const ZQ::DesignComponent &component, const QString &name,
                       const QSet<QString> &emptyStubs)
{
    CommandBranches b(out, name, emptyStubs);
    switch (component.type) {
    case ZQ::Button:
        b.call("BN_CLICKED", "Click");
        b.call("0x0204", "DoubleClick");
        b.call("0x0202", "MouseEnter");
        b.call("0x0203", "MouseLeave");
        b.call("0x0205", "GotFocus");
        b.call("0x0206", "LostFocus");
        b.mouse("0x0210", "MouseDown");
        b.mouse("0x0211", "MouseUp");
        b.mouse("0x0212", "MouseMove");
        b.call("0x0214", "KeyDown", "(int)lParam");
        b.call("0x0215", "KeyUp", "(int)lParam");
        if (component.properties.value(QStringLiteral("buttonType")).toString() == splitButtonType)
            b.block("BCN_DROPDOWN",
                    QStringLiteral(
                        "                On_%1_DropDownMenu();\n"
                        "                HMENU hMenu = (HMENU)GetPropW((HWND)lParam, "
                        "L\"ZQ_DropDownMenu\");\n"
                        "                if (hMenu) {\n"
                        "                    RECT rect;\n"
                        "                    GetWindowRect((HWND)lParam, &rect);\n"
                        "                    TrackPopupMenu(hMenu, TPM_LEFTALIGN|TPM_TOPALIGN, "
                        "rect.left, rect.bottom, 0, hwnd, NULL);\n"
                        "                }\n")
                        .arg(name));
        break;
    // These two take their click from 0x0201, where a button takes it from BN_CLICKED. The codes
    // for double click, enter and leave are the same as a button's, and there are no focus, key or
    // mouse-button branches.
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
        writeTextBoxLines(b);
        break;
    // Its text change arrives under code 1 instead of EN_CHANGE. The other text-box codes are
    // shared, and Scroll is added at the end of the same chain.
    case ZQ::SuperTextBox:
        b.call("1", "TextChange");
        writeTextBoxLines(b);
        b.call("0x0217", "Scroll");
        break;
    // Both handlers stand in one block because a second `else if` on BN_CLICKED could never be
    // reached. Click runs before ValueChange.
    case ZQ::CheckBox:
    case ZQ::RadioButton:
        b.block("BN_CLICKED",
                QStringLiteral("                On_%1_Click();\n"
                               "                On_%1_ValueChange();\n")
                    .arg(name));
        break;
    // The selection needs a block, since its index and text are read from the control before the
    // handler is called. The other three events carry no arguments and are plain calls, so they
    // may be dropped when their stub is empty.
    case ZQ::ComboBox:
        b.block("CBN_SELCHANGE", comboBoxSelectionStatements(name));
        b.call("CBN_DROPDOWN", "DropDown");
        b.call("CBN_CLOSEUP", "CloseUp");
        b.call("CBN_EDITCHANGE", "TextChange");
        break;
    case ZQ::ListBox:
        b.block("LBN_SELCHANGE", listBoxSelectionStatements(name));
        // The index variable is named by the caller here, while the name of the text variable is
        // fixed inside the helper.
        b.block("LBN_DBLCLK", listBoxDoubleClickStatements(name, "_dblIdx"));
        break;
    // Other types write no branch, so their case holds only the break and the identifier is still
    // matched.
    default:
        break;
    }
}

// The cases of the controls from `first` up to `end` in a switch on ctrlId.
void writeCommandSwitch(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                        const QStringList &prefixes, const QSet<QString> &emptyStubs, int first,
                        int end)
{
    // The switch is opened here but left open: each caller adds what it needs after the last case
    // and writes the closing brace. `end` must not exceed the number of components, because at(i)
    // does not accept an index past the end.
    out << "        switch(ctrlId) {\n";
    for (int i = first; i < end; ++i) {
        // The number in the label is the control's index in the whole list, not within its part,
        // so the labels agree however the controls are divided.
        out << "        case IDC_CTRL_" << i << ":\n";
        writeCommandLines(out, components.at(i), prefixes.value(i), emptyStubs);
        out << "            break;\n";
    }
}

// Returns 0 when one switch inside WndProc is enough, otherwise the part count rounded up. If the
// part size were 100, then 100 controls give 0, 101 give (101 + 99) / 100 = 2 and 250 give 349 /
// 100 = 3; the result is never 1.
int commandPartCount(const QList<ZQ::DesignComponent> &components)
{
    if (components.size() <= controlsPerPart)
        return 0;
    return (components.size() + controlsPerPart - 1) / controlsPerPart;
}

// Before WndProc, for a design of many controls: the WM_COMMAND cases of each part of
// controlsPerPart controls in a function of its own.
void writeCommandParts(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                       const QStringList &prefixes, const QSet<QString> &emptyStubs)
{
    // The count comes from the same function that writeCommandCase asks, so the functions defined
    // here and the table that lists them there always agree in number.
    const int parts = commandPartCount(components);
    if (parts == 0)
        return;
    // Written once and only when parts follow, because the part functions are what use
    // ZQ_NOINLINE.
    out << noInlineDefinition();
    for (int part = 0; part < parts; ++part) {
        // Function names count from 1 while the loop and the table count from 0, so part 0 is
        // ZQ_MainCommandPart1. The (void) lines cover parts in which no control uses a parameter,
        // which would otherwise bring unused-parameter warnings.
        out << "static ZQ_NOINLINE void ZQ_MainCommandPart" << part + 1
            << "(HWND hwnd, WORD ctrlId, WORD notifyCode, LPARAM lParam) {\n"
               "    (void)hwnd;\n"
               "    (void)notifyCode;\n"
               "    (void)lParam;\n";
        // With a part size of 100 and 250 controls, the third part starts at 200, and qMin cuts
        // its end from 300 to 250, so that the last, shorter part does not read past the list.
        const int first = part * controlsPerPart;
        writeCommandSwitch(out, components, prefixes, emptyStubs, first,
                           qMin(components.size(), first + controlsPerPart));
        out << "        default: break;\n"
               "        }\n"
               "}\n";
    }
}

// Writes the case in one of two forms: a jump through a table of part functions for a design of
// many controls, or the whole switch in place for a smaller one.
void writeCommandCase(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                      const QStringList &prefixes)
{
    // The branches written later refer to notifyCode and ctrlId by these names, so a change here
    // must be made in the part functions' parameters as well.
    out << "    case WM_COMMAND: {\n"
           "        WORD notifyCode = HIWORD(wParam);\n"
           "        WORD ctrlId = LOWORD(wParam);\n";
    if (const int parts = commandPartCount(components)) {
        // The part of an identifier is its list index divided by the part size.
        out << "        static void (*const commandParts[])(HWND, WORD, WORD, LPARAM) = {";
        for (int part = 0; part < parts; ++part)
            out << (part == 0 ? "" : ", ") << "ZQ_MainCommandPart" << part + 1;
        // The range test keeps other command identifiers, such as those of menu items, from
        // indexing outside the table. With a part size of 100, IDC_CTRL_205 gives 205 / 100 = 2,
        // the third entry, ZQ_MainCommandPart3. The subtraction relies on the IDC_CTRL_
        // identifiers having consecutive values in list order.
        out << "};\n"
               "        if (ctrlId >= IDC_CTRL_0 && ctrlId <= IDC_CTRL_"
            << components.size() - 1
            << ")\n"
               "            commandParts[(ctrlId - IDC_CTRL_0) / "
            << controlsPerPart
            << "](hwnd, ctrlId, notifyCode, lParam);\n"
               "        (void)notifyCode;\n"
               "        break;\n"
               "    }\n";
        // The table form has already closed its case, so the closing lines at the end of the
        // function must not be written again.
        return;
    }
    // Without controls there is no IDC_CTRL_ label to write. The placeholder case gives the switch
    // a body and uses ctrlId, which would otherwise be an unused variable.
    if (components.isEmpty()) {
        out << "        switch(ctrlId) {\n"
               "        case 0: (void)ctrlId; break;\n"
               "        default: break;\n";
    } else {
        // The empty set means that no branch is left out here: calls to stubs that share the empty
        // function are written too. Only the part functions receive the real set.
        writeCommandSwitch(out, components, prefixes, {}, 0, components.size());
    }
    // Closes the switch that either branch above left open, then the case itself. The (void) line
    // is for designs in which no control tests notifyCode.
    out << "        }\n"
           "        (void)notifyCode;\n"
           "        break;\n"
           "    }\n";
}

// Two checks that do not depend on the sender come first, then a switch on the sender's identifier
// with one case for each control whose type has notifications.
void writeNotifyCase(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                     const QStringList &prefixes)
{
    // A custom-draw result of -1 means not handled and lets the message go on to the switch, where
    // a tree view makes its own NM_CUSTOMDRAW test. Another result is returned at once, because
    // the control reads it as its drawing instruction. A handled LVN_GETDISPINFOW ends here as
    // well and does not reach the list view's case.
    out << "    case WM_NOTIFY: {\n"
           "        LPNMHDR nmhdr = (LPNMHDR)lParam;\n"
           "        if (nmhdr->code == NM_CUSTOMDRAW) {\n"
           "            LRESULT _zqLvCd = ZQ_ZqwinListViewNmCustomDraw(lParam);\n"
           "            if (_zqLvCd != (LRESULT)-1) return _zqLvCd;\n"
           "        }\n"
           "        if (nmhdr->code == LVN_GETDISPINFOW && "
           "ZQ_ListView_HandleVirtualGetDispInfo(lParam))\n"
           "            return 0;\n"
           "        switch(nmhdr->idFrom) {\n";
    // Stays false when no control has a notification body. A placeholder case is then written, so
    // that the switch does not consist of a default label alone.
    bool any = false;
    for (int i = 0; i < components.size(); ++i) {
        const int type = components.at(i).type;
        // An empty text is the sign that the type has no notifications; such a control gets no
        // case and falls to the default.
        const QString body = controlNotifyStatements(type, prefixes.value(i));
        if (body.isEmpty())
            continue;
        any = true;
        out << "        case IDC_CTRL_" << i << ":\n" << body << "            break;\n";
    }
    if (!any)
        out << "        case 0: (void)nmhdr; break;\n";
    out << "        default: break;\n"
           "        }\n"
           "        break;\n"
           "    }\n";
}

// The sender is found by comparing window handles and not identifiers, because a scroll message
// carries the control's handle in lParam and no control identifier.
void writeScrollCase(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                     const QStringList &prefixes, const QStringList &handles)
{
    out << "    case WM_HSCROLL:\n"
           "    case WM_VSCROLL: {\n"
           "        HWND ctrlHwnd = (HWND)lParam;\n";
    for (int i = 0; i < components.size(); ++i) {
        const int type = components.at(i).type;
        // Only these two types get a test; a scroll message from another sender passes all the
        // tests and reaches the break at the end of the case.
        if (type != ZQ::Slider && type != ZQ::ProgressBar)
            continue;
        const QString &name = prefixes.value(i);
        out << "        if (ctrlHwnd == " << handles.value(i) << ") {\n";
        // The position is asked from the control with TBM_GETPOS, since the scroll message carries
        // it in 16 bits and only with the thumb codes. Each message raises ValueChange first; the
        // code then decides whether ThumbTrack or ThumbRelease follows with the same position.
        if (type == ZQ::Slider) {
            out << "            UINT _zqTbCode = (UINT)LOWORD(wParam);\n"
                   "            int pos = (int)SendMessageW(ctrlHwnd, TBM_GETPOS, 0, 0);\n"
                   "            On_"
                << name
                << "_ValueChange(pos);\n"
                   "            if (_zqTbCode == TB_THUMBTRACK) On_"
                << name
                << "_ThumbTrack(pos);\n"
                   "            else if (_zqTbCode == TB_THUMBPOSITION || _zqTbCode == "
                   "TB_ENDTRACK) On_"
                << name << "_ThumbRelease(pos);\n";
        } else {
            // A progress bar has no thumb, so the scroll code is not looked at: a message that
            // names the bar in lParam raises ValueChange with the position from PBM_GETPOS.
            out << "            int pos = (int)SendMessageW(ctrlHwnd, PBM_GETPOS, 0, 0);\n"
                   "            On_"
                << name << "_ValueChange(pos);\n";
        }
        out << "            return 0;\n"
               "        }\n";
    }
    // In a design without sliders and progress bars no test uses ctrlHwnd, and the (void) line
    // keeps the compiler from warning about it.
    out << "        (void)ctrlHwnd;\n"
           "        break;\n"
           "    }\n";
}

// The context-menu declarations before WndProc: the item callbacks and the menu factory of
// each component with a menu, then the binding function of each secondary window with one.
// Factories and binders are file-local functions, declared so.
void writeContextMenuDeclarations(QTextStream &out, const EmitRun &run,
                                  const QList<CompilerWindowBuildSpec> &windows)
{
    // The key picks both the control's name for the callbacks and the factory's name. Callbacks
    // are declared without static, so they keep external linkage, unlike the factories.
    for (auto it = run.mainContextMenus.cbegin(); it != run.mainContextMenus.cend(); ++it) {
        for (const auto &item : it.value())
            out << "void On_" << run.controlVarNames.value(it.key()) << "_Ctx_" << item.first
                << "();\n";
        out << "static intptr_t " << mainContextMenuFactoryName(it.key()) << "();\n";
    }
    // The key is a pair of window index and control index. The window's name goes into the
    // callback names, which keeps controls of the same name in two windows apart; the factory is
    // told apart by the two indexes.
    for (auto it = run.subContextMenus.cbegin(); it != run.subContextMenus.cend(); ++it) {
        const int w = it.key().first;
        const int c = it.key().second;
        const QString window = sanitizeIdentifier(windows.value(w).windowName);
        const QString control = run.subControlVarNames.value(it.key());
        for (const auto &item : it.value())
            out << "void On_" << window << '_' << control << "_Ctx_" << item.first << "();\n";
        out << "static intptr_t " << subWindowContextMenuFactoryName(w, c) << "();\n";
    }
    // Goes through the windows and not through the menus, so that a window with several menus gets
    // its binding function declared only once.
    for (int w = 0; w < windows.size(); ++w) {
        if (windows.at(w).isMainWindow)
            continue;
        // Keys are ordered by window and then by control, so the search from (w, INT_MIN) lands on
        // the first menu of window w or on a later window's. With the keys (1, 4) and (3, 0),
        // window 1 finds (1, 4) and gets a declaration; window 2 finds (3, 0), whose window
        // differs, and gets none.
        const auto first = run.subContextMenus.lowerBound(qMakePair(w, INT_MIN));
        if (first != run.subContextMenus.cend() && first.key().first == w)
            out << "static void ZQ_ApplyDesignContextMenuBinds_Sub_"
                << sanitizeIdentifier(windows.at(w).windowName) << "(HWND);\n";
    }
}

} // namespace

// The order of the writes is the order of the generated source: whatever WndProc or the painting
// text uses has to be declared above it, and the cases must follow the opened switch.
void CodeGenerator::emitWindowProcedure(QTextStream &out, EmitRun &run)
{
    const QList<ZQ::DesignComponent> &components = mainWindowComponents;
    // Prefixes and handles run parallel to the component list: index i names the same control in
    // all three and is the number in IDC_CTRL_i. The writers read both lists with value(i), which
    // yields an empty text when a list is too short.
    const QStringList &prefixes = run.names.mainWindow.eventPrefixes;
    const QStringList &handles = run.names.mainWindow.handles;

    out << "// DA_ZOR_WNDPROC_BEGIN\n";
    writeFixed(out, "wndproc_prelude.cpp");
    writeContextMenuDeclarations(out, run, windowSpecs);
    writeFixed(out, "wndproc_painting.cpp");
    // Must come before WndProc, whose WM_COMMAND table names these functions. For a small design
    // it writes nothing.
    writeCommandParts(out, components, prefixes, run.sharedEmptyStubs);
    // The function body and its switch are opened here, and none of the case writers closes them.
    // Each writer must therefore leave a complete case behind, and the runtime text that ends the
    // section has to supply the closing braces.
    out << "LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)\n"
           "{\n"
           "    switch(msg) {\n";
    writeCommandCase(out, components, prefixes);
    generateMainContextMenuCase(out, components, run.controlVarNames, run.mainContextMenus);
    writeNotifyCase(out, components, prefixes);
    writeScrollCase(out, components, prefixes, handles);
    writeFixed(out, "wndproc_cases.inc");
}

namespace {

// Tree-view notifications, tests in their fixed order.
const char *const treeViewNotify
    = "            if (nmhdr->code == NM_CUSTOMDRAW) {\n"
      "                LRESULT _zqCd = ZQ_Subclass_HandleTreeViewCustomDraw(lParam);\n"
      "                if (_zqCd != (LRESULT)-1) return _zqCd;\n"
      "            }\n"
      "            if (nmhdr->code == TVN_SELCHANGEDW) {\n"
      "                LPNMTREEVIEWW pnmtv = (LPNMTREEVIEWW)lParam;\n"
      "                On_%1_SelectChange(pnmtv->itemNew.hItem);\n"
      "            } else if (nmhdr->code == TVN_ITEMEXPANDINGW) {\n"
      "                LPNMTREEVIEWW pnmtv = (LPNMTREEVIEWW)lParam;\n"
      "                if (pnmtv->action & TVE_EXPAND) {\n"
      "                    On_%1_Expanding(pnmtv->itemNew.hItem);\n"
      "                    if (!TreeView_GetChild(nmhdr->hwndFrom, pnmtv->itemNew.hItem)) {\n"
      "                        TVITEMW _zqItem = {};\n"
      "                        _zqItem.mask = TVIF_STATE;\n"
      "                        _zqItem.hItem = pnmtv->itemNew.hItem;\n"
      "                        _zqItem.stateMask = TVIS_EXPANDED;\n"
      "                        _zqItem.state = TVIS_EXPANDED;\n"
      "                        SendMessageW(nmhdr->hwndFrom, TVM_SETITEMW, 0, (LPARAM)&_zqItem);\n"
      "                    }\n"
      "                } else if (pnmtv->action & TVE_COLLAPSE) {\n"
      "                    On_%1_Collapsing(pnmtv->itemNew.hItem);\n"
      "                }\n"
      "            } else if (nmhdr->code == TVN_ITEMEXPANDEDW) {\n"
      "                LPNMTREEVIEWW pnmtv = (LPNMTREEVIEWW)lParam;\n"
      "                if (pnmtv->action & TVE_EXPAND) On_%1_Expand(pnmtv->itemNew.hItem);\n"
      "                else if (pnmtv->action & TVE_COLLAPSE) "
      "On_%1_Collapse(pnmtv->itemNew.hItem);\n"
      "            } else if (nmhdr->code == TVN_BEGINLABELEDITW) {\n"
      "                LPNMTVDISPINFOW pndi = (LPNMTVDISPINFOW)lParam;\n"
      "                bool _zqAllow = On_%1_BeginLabelEdit(pndi->item.hItem);\n"
      "                if (!_zqAllow) return TRUE;\n"
      "            } else if (nmhdr->code == TVN_ENDLABELEDITW) {\n"
      "                LPNMTVDISPINFOW pndi = (LPNMTVDISPINFOW)lParam;\n"
      "                if (pndi->item.pszText) {\n"
      "                    std::wstring _zqText = pndi->item.pszText;\n"
      "                    On_%1_EndLabelEdit(pndi->item.hItem, _zqText);\n"
      "                    TVITEMW _zqItem = {};\n"
      "                    _zqItem.mask = TVIF_TEXT;\n"
      "                    _zqItem.hItem = pndi->item.hItem;\n"
      "                    _zqItem.pszText = (LPWSTR)_zqText.c_str();\n"
      "                    SendMessageW(nmhdr->hwndFrom, TVM_SETITEMW, 0, (LPARAM)&_zqItem);\n"
      "                    return TRUE;\n"
      "                }\n"
      "                On_%1_EndLabelEdit(pndi->item.hItem, std::wstring());\n"
      "                return FALSE;\n"
      "            } else if (nmhdr->code == NM_TVSTATEIMAGECHANGING) {\n"
      "                HTREEITEM _zqTvCheckItem = *(HTREEITEM *)((BYTE *)lParam + sizeof(NMHDR));\n"
      "                TVITEMW _zqItem = {};\n"
      "                _zqItem.mask = TVIF_STATE;\n"
      "                _zqItem.hItem = _zqTvCheckItem;\n"
      "                _zqItem.stateMask = TVIS_STATEIMAGEMASK;\n"
      "                SendMessageW(nmhdr->hwndFrom, TVM_GETITEMW, 0, (LPARAM)&_zqItem);\n"
      "                int _zqOld = (int)((_zqItem.state & TVIS_STATEIMAGEMASK) >> 12);\n"
      "                bool _zqNewChecked = _zqOld == 1;\n"
      "                On_%1_CheckStateChange(_zqTvCheckItem, _zqNewChecked);\n"
      "                ZQ_TreeView_AfterCheckClick(nmhdr->hwndFrom, _zqTvCheckItem);\n"
      "            } else if (nmhdr->code == NM_CLICK || nmhdr->code == NM_DBLCLK) {\n"
      "                DWORD _zqPos = GetMessagePos();\n"
      "                TVHITTESTINFO _zqHit = {};\n"
      "                _zqHit.pt.x = GET_X_LPARAM(_zqPos);\n"
      "                _zqHit.pt.y = GET_Y_LPARAM(_zqPos);\n"
      "                ScreenToClient(nmhdr->hwndFrom, &_zqHit.pt);\n"
      "                HTREEITEM _zqHitItem = TreeView_HitTest(nmhdr->hwndFrom, &_zqHit);\n"
      "                if (_zqHitItem && (_zqHit.flags & (TVHT_ONITEM | TVHT_ONITEMICON | "
      "TVHT_ONITEMLABEL))) {\n"
      "                    if (nmhdr->code == NM_CLICK) On_%1_Click(_zqHitItem);\n"
      "                    else On_%1_DoubleClick(_zqHitItem);\n"
      "                }\n"
      "            } else if (nmhdr->code == NM_RCLICK) {\n"
      "                DWORD _zqPos = GetMessagePos();\n"
      "                int _zqScreenX = GET_X_LPARAM(_zqPos);\n"
      "                int _zqScreenY = GET_Y_LPARAM(_zqPos);\n"
      "                TVHITTESTINFO _zqHit = {};\n"
      "                _zqHit.pt.x = _zqScreenX;\n"
      "                _zqHit.pt.y = _zqScreenY;\n"
      "                ScreenToClient(nmhdr->hwndFrom, &_zqHit.pt);\n"
      "                HTREEITEM _zqHitItem = TreeView_HitTest(nmhdr->hwndFrom, &_zqHit);\n"
      "                On_%1_RightClick(_zqHitItem, _zqScreenX, _zqScreenY);\n"
      "            } else if (nmhdr->code == TVN_KEYDOWN) {\n"
      "                LPNMTVKEYDOWN pkd = (LPNMTVKEYDOWN)lParam;\n"
      "                On_%1_KeyDown((int)pkd->wVKey);\n"
      "            } else if (nmhdr->code == TVN_BEGINDRAGW) {\n"
      "                LPNMTREEVIEWW pnmtv = (LPNMTREEVIEWW)lParam;\n"
      "                On_%1_BeginDrag(pnmtv->itemNew.hItem);\n"
      "            }\n";

// List-view notifications (list and table views).
const char *const listViewNotify
    = "            if (nmhdr->code == LVN_ITEMCHANGED) {\n"
      "                LPNMLISTVIEW pnmlv = (LPNMLISTVIEW)lParam;\n"
      "                if ((pnmlv->uChanged & LVIF_STATE) && pnmlv->iItem >= 0) {\n"
      "                    int _zqOldImg = (int)((pnmlv->uOldState & LVIS_STATEIMAGEMASK) >> 12);\n"
      "                    int _zqNewImg = (int)((pnmlv->uNewState & LVIS_STATEIMAGEMASK) >> 12);\n"
      "                    if (_zqOldImg != _zqNewImg) On_%1_ItemCheckStateChange(pnmlv->iItem, "
      "_zqNewImg == 2);\n"
      "                }\n"
      "                if ((pnmlv->uNewState & LVIS_SELECTED) && pnmlv->iItem >= 0)\n"
      "                    On_%1_SelectChange(pnmlv->iItem, pnmlv->iSubItem >= 0 ? pnmlv->iSubItem "
      ": 0);\n"
      "            } else if (nmhdr->code == NM_CLICK || nmhdr->code == NM_DBLCLK) {\n"
      "                LPNMITEMACTIVATE pia = (LPNMITEMACTIVATE)lParam;\n"
      "                int _zqRow = pia->iItem;\n"
      "                int _zqCol = 0;\n"
      "                if (_zqRow < 0) {\n"
      "                    DWORD _zqPos = GetMessagePos();\n"
      "                    LVHITTESTINFO _zqHit = {};\n"
      "                    _zqHit.pt.x = GET_X_LPARAM(_zqPos);\n"
      "                    _zqHit.pt.y = GET_Y_LPARAM(_zqPos);\n"
      "                    ScreenToClient(nmhdr->hwndFrom, &_zqHit.pt);\n"
      "                    _zqRow = ListView_HitTest(nmhdr->hwndFrom, &_zqHit);\n"
      "                    if (_zqRow >= 0 && ListView_SubItemHitTest(nmhdr->hwndFrom, &_zqHit) >= "
      "0) _zqCol = _zqHit.iSubItem;\n"
      "                } else if ((GetWindowLongPtrW(nmhdr->hwndFrom, GWL_STYLE) & LVS_TYPEMASK) "
      "== LVS_REPORT && pia->iSubItem >= 0) {\n"
      "                    _zqCol = pia->iSubItem;\n"
      "                }\n"
      "                if (_zqRow >= 0) {\n"
      "                    if (nmhdr->code == NM_CLICK) {\n"
      "                        On_%1_Click(_zqRow, _zqCol);\n"
      "                    } else {\n"
      "                        ListView_SetItemState(nmhdr->hwndFrom, _zqRow, LVIS_SELECTED | "
      "LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);\n"
      "                        On_%1_DoubleClick(_zqRow, _zqCol);\n"
      "                    }\n"
      "                }\n"
      "            } else if (nmhdr->code == LVN_COLUMNCLICK) {\n"
      "                LPNMLISTVIEW pnmlv = (LPNMLISTVIEW)lParam;\n"
      "                On_%1_ColumnClick(pnmlv->iSubItem);\n"
      "            } else if (nmhdr->code == LVN_BEGINLABELEDITW) {\n"
      "                NMLVDISPINFOW *pdi = (NMLVDISPINFOW *)lParam;\n"
      "                if (!On_%1_BeginLabelEdit(pdi->item.iItem)) return TRUE;\n"
      "            } else if (nmhdr->code == LVN_ENDLABELEDITW) {\n"
      "                NMLVDISPINFOW *pdi = (NMLVDISPINFOW *)lParam;\n"
      "                if (pdi->item.pszText) {\n"
      "                    On_%1_EndLabelEdit(pdi->item.iItem, std::wstring(pdi->item.pszText));\n"
      "                    return TRUE;\n"
      "                }\n"
      "                On_%1_EndLabelEdit(pdi->item.iItem, std::wstring());\n"
      "                return FALSE;\n"
      "            } else if (nmhdr->code == NM_RCLICK) {\n"
      "                LPNMITEMACTIVATE pia = (LPNMITEMACTIVATE)lParam;\n"
      "                DWORD _zqPos = GetMessagePos();\n"
      "                int _zqScreenX = GET_X_LPARAM(_zqPos);\n"
      "                int _zqScreenY = GET_Y_LPARAM(_zqPos);\n"
      "                int _zqRow = pia ? pia->iItem : -1;\n"
      "                int _zqCol = 0;\n"
      "                if (_zqRow < 0) {\n"
      "                    LVHITTESTINFO _zqHit = {};\n"
      "                    _zqHit.pt.x = _zqScreenX;\n"
      "                    _zqHit.pt.y = _zqScreenY;\n"
      "                    ScreenToClient(nmhdr->hwndFrom, &_zqHit.pt);\n"
      "                    _zqRow = ListView_HitTest(nmhdr->hwndFrom, &_zqHit);\n"
      "                    if (_zqRow >= 0 && ListView_SubItemHitTest(nmhdr->hwndFrom, &_zqHit) >= "
      "0) _zqCol = _zqHit.iSubItem;\n"
      "                } else if ((GetWindowLongPtrW(nmhdr->hwndFrom, GWL_STYLE) & LVS_TYPEMASK) "
      "== LVS_REPORT && pia->iSubItem >= 0) {\n"
      "                    _zqCol = pia->iSubItem;\n"
      "                }\n"
      "                On_%1_RightClick(_zqRow, _zqCol, _zqScreenX, _zqScreenY);\n"
      "            } else if (nmhdr->code == LVN_KEYDOWN) {\n"
      "                LPNMLVKEYDOWN pkd = (LPNMLVKEYDOWN)lParam;\n"
      "                On_%1_KeyDown((int)pkd->wVKey);\n"
      "            } else if (nmhdr->code == LVN_BEGINDRAG) {\n"
      "                LPNMLISTVIEW pnmlv = (LPNMLISTVIEW)lParam;\n"
      "                On_%1_BeginDrag(pnmlv ? pnmlv->iItem : -1);\n"
      "            } else if (nmhdr->code == LVN_ITEMACTIVATE) {\n"
      "                LPNMITEMACTIVATE pia = (LPNMITEMACTIVATE)lParam;\n"
      "                On_%1_ItemActivate(pia->iItem, pia->iSubItem >= 0 ? pia->iSubItem : 0);\n"
      "            }\n";

// Tab-control notifications: three independent tests.
const char *const tabNotify
    = "            if (nmhdr->code == TCN_SELCHANGING) {\n"
      "                int _zqOldTab = TabCtrl_GetCurSel(nmhdr->hwndFrom);\n"
      "                TCHITTESTINFO _zqHit = {};\n"
      "                GetCursorPos(&_zqHit.pt);\n"
      "                ScreenToClient(nmhdr->hwndFrom, &_zqHit.pt);\n"
      "                int _zqNewTab = TabCtrl_HitTest(nmhdr->hwndFrom, &_zqHit);\n"
      "                if (_zqNewTab < 0) _zqNewTab = _zqOldTab;\n"
      "                if (!On_%1_TabChanging(_zqOldTab, _zqNewTab)) return TRUE;\n"
      "            }\n"
      "            if (nmhdr->code == TCN_SELCHANGE) {\n"
      "                ZQ_Tab_OnSelChange(nmhdr->hwndFrom);\n"
      "                On_%1_TabChange(ZQ_Tab_GetCurrentTab(nmhdr->hwndFrom));\n"
      "            }\n"
      "            if (nmhdr->code == NM_RCLICK) {\n"
      "                DWORD _zqPos = GetMessagePos();\n"
      "                int _zqScreenX = GET_X_LPARAM(_zqPos);\n"
      "                int _zqScreenY = GET_Y_LPARAM(_zqPos);\n"
      "                TCHITTESTINFO _zqHit = {};\n"
      "                _zqHit.pt.x = _zqScreenX;\n"
      "                _zqHit.pt.y = _zqScreenY;\n"
      "                ScreenToClient(nmhdr->hwndFrom, &_zqHit.pt);\n"
      "                int idx = TabCtrl_HitTest(nmhdr->hwndFrom, &_zqHit);\n"
      "                On_%1_RightClick(idx, _zqScreenX, _zqScreenY);\n"
      "            }\n";

} // namespace

namespace {

// The selection of a list or combo box with the item's text, read at its full length.
QString selectionStatements(const QString &name, const char *indexExpression,
                            const char *lengthMessage, const char *textMessage, const char *index,
                            const char *text, const char *event)
{
    // The text messages also write a terminating null, hence the extra character: a text of 3
    // gives a buffer of 4, and the final resize to the returned count of 3 removes the null again.
    // With no selection the index is negative, the text stays empty and the handler is still
    // called. All seven values go into one arg() call, so a marker-like sequence inside an
    // inserted value is not replaced a second time.
    return QStringLiteral("                int %1 = %2;\n"
                          "                std::wstring %3;\n"
                          "                if (%1 >= 0) {\n"
                          "                    int _zqLen = (int)SendMessageW((HWND)lParam, %4, "
                          "(WPARAM)%1, 0);\n"
                          "                    if (_zqLen > 0) {\n"
                          "                        %3.resize((size_t)_zqLen + 1);\n"
                          "                        int _zqGot = (int)SendMessageW((HWND)lParam, "
                          "%5, (WPARAM)%1, (LPARAM)&%3[0]);\n"
                          "                        %3.resize(_zqGot > 0 ? (size_t)_zqGot : 0);\n"
                          "                    }\n"
                          "                }\n"
                          "                On_%6_%7(%1, %3);\n")
        .arg(QLatin1String(index), QLatin1String(indexExpression), QLatin1String(text),
             QLatin1String(lengthMessage), QLatin1String(textMessage), name, QLatin1String(event));
}

} // namespace

// CB_GETCURSEL gives -1 when nothing is selected, which the shared statements pass on with an
// empty text. The statements expect the combo box's handle in lParam, as WM_COMMAND delivers it.
QString Win32Emitter::comboBoxSelectionStatements(const QString &name)
{
    return selectionStatements(name, "(int)SendMessageW((HWND)lParam, CB_GETCURSEL, 0, 0)",
                               "CB_GETLBTEXTLEN", "CB_GETLBTEXT", "_currentIndex", "_currentText",
                               "SelectChange");
}

// Differs from the combo box in its messages and in the index, which comes from the runtime's
// ZQ_ListBox_GetBestIndex and not directly from a message.
QString Win32Emitter::listBoxSelectionStatements(const QString &name)
{
    return selectionStatements(name, "ZQ_ListBox_GetBestIndex((HWND)lParam)", "LB_GETTEXTLEN",
                               "LB_GETTEXT", "_currentIndex", "_currentText", "SelectChange");
}

// The index variable's name is chosen by the caller and must be a valid identifier, as it is
// declared in the written text. With "_dblIdx" and the name list1, the last statement is
// On_list1_DoubleClick(_dblIdx, _dblText).
QString Win32Emitter::listBoxDoubleClickStatements(const QString &name, const char *index)
{
    return selectionStatements(name, "ZQ_ListBox_GetBestIndex((HWND)lParam)", "LB_GETTEXTLEN",
                               "LB_GETTEXT", index, "_dblText", "DoubleClick");
}

// Chooses the fixed body for the type and puts the control's prefix into its handler names. The
// bodies return from the window procedure where the control reads the result: TRUE cancels a label
// edit about to begin or a tab change about to happen, while at the end of a label edit TRUE
// accepts the new text. A cancelled edit has a null text and reaches the handler as an empty
// string.
QString Win32Emitter::controlNotifyStatements(int type, const QString &prefix)
{
    // Tree and list bodies read the check state from the state-image bits, where image 1 is
    // unchecked and 2 is checked. A tree view reports before the change, so a state of 0x1000 >>
    // 12 = 1 is passed on as about to be checked; a list view reports afterwards, so going from
    // 0x1000 to 0x2000 compares 1 with 2 and passes true.
    const char *body = type == ZQ::TreeView           ? treeViewNotify
        : (type == ZQ::ListView || type == ZQ::Table) ? listViewNotify
        : type == ZQ::TabWidget                       ? tabNotify
                                                      : nullptr;
    // One arg() call replaces every %1 in the body, so a body may hold no other percent sign
    // followed by a digit. The bodies are plain ASCII, which makes fromLatin1 sufficient; the
    // prefix is inserted as a QString and may hold other characters.
    return body ? QString::fromLatin1(body).arg(prefix) : QString();
}
