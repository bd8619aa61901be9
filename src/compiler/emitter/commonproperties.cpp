// The properties every created control shares, written after its kind block: own font, text and
// background colour, tooltip, visibility, enabled state, the list-view colour hand-over and the
// button subclass that forwards mouse and focus notifications. Three forms: the main window's
// first pass, secondary windows (another order) and tab pages (reduced; also the contents of
// group boxes on tab pages).
//
// The font height takes the DPI from `_zqFontDpi`, which every creation function declares once
// (ZQ_GetDpiForScaling): a screen DC per control would leak one DC for each.

#include "codegenerator.h"

#include "controlframe.h"
#include "emitterhelpers.h"
#include "identifiers.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace {

// The design's shared values, read once by commonValues and then passed to the writers of each
// form. The two flags separate an absent colour from one that is present but empty, which
// colourProperty also reports as set, so the writers test the text as well.
struct CommonValues
{
    DesignFont font;
    bool hasForeColor = false;
    QString foreColor;
    bool hasBackColor = false;
    QString backColor;
    QString tooltip;
    bool visible = true;
    bool enabled = true;
};

// A colour property counts as set when it is present with a value that converts to text.
bool colourProperty(const QMap<QString, QVariant> &properties, const char *name, QString *text)
{
    const auto it = properties.constFind(QLatin1String(name));
    // On failure the caller's text stays untouched, so its colour remains the empty default. An
    // empty string passes this test and returns true.
    if (it == properties.constEnd() || !it.value().canConvert<QString>())
        return false;
    *text = it.value().toString();
    return true;
}

CommonValues commonValues(const ZQ::DesignComponent &c)
{
    const QMap<QString, QVariant> &p = c.properties;
    CommonValues v;
    v.font = designFont(p);
    v.hasForeColor = colourProperty(p, "foreColor", &v.foreColor);
    v.hasBackColor = colourProperty(p, "backColor", &v.backColor);
    v.tooltip = p.value(QStringLiteral("tooltip")).toString();
    // An absent visible or enabled property means true, the same as the struct's defaults, so a
    // design that names neither gets no state call from writeState.
    v.visible = p.value(QStringLiteral("visible"), true).toBool();
    v.enabled = p.value(QStringLiteral("enabled"), true).toBool();
    return v;
}

// Used by the full form for the white default background. The tab page form tests its own narrower
// pair, without RichEdit.
bool isTextBoxKind(int type)
{
    return type == ZQ::TextBox || type == ZQ::TextArea || type == ZQ::RichEdit;
}

bool isListViewKind(int type)
{
    return type == ZQ::ListView || type == ZQ::Table;
}

// The colour text inside a wide literal.
QString colourLiteral(const QString &colour)
{
    return QStringLiteral("L\"") + escapeWideText(colour) + QLatin1Char('"');
}

// Writes a block in its own braces, so that hCustomFont can be declared again for the next control
// in the same generated function. The height is negative because CreateFontW then takes it as
// character height, not cell height. MulDiv runs in the generated program: size 9 gives -12 at 96
// DPI and -18 at 144 DPI.
void writeFont(QTextStream &out, const CommonValues &v, const QString &h)
{
    out << "    {\n"
           "        HFONT hCustomFont = CreateFontW(-MulDiv("
        << v.font.size << ", _zqFontDpi, 72), 0, 0, 0, " << (v.font.bold ? 700 : 400) << ", "
        << (v.font.italic ? "TRUE" : "FALSE")
        << ", FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, "
           "CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L\""
        << escapeWideText(v.font.face)
        << "\");\n"
           "        SendMessageW("
        << h
        << ", WM_SETFONT, (WPARAM)hCustomFont, TRUE);\n"
           "    }\n";
}

// Steps 2 to 6 and 9 of the full form: colours, list-view hand-over, tooltip, button subclass
// (visibility and enabled state are placed by the caller).
void writeColours(QTextStream &out, const ZQ::DesignComponent &c, const CommonValues &v,
                  const QString &h, bool zqwin)
{
    const bool ownBackground = c.type == ZQ::Label || c.type == ZQ::PictureBox;
    // The comparison is with the exact text, so only "#000000" counts as black here; another
    // spelling such as "#000" is written as a colour of its own.
    const bool blackOrUnset
        = !v.hasForeColor || v.foreColor.isEmpty() || v.foreColor == QStringLiteral("#000000");
    if (!blackOrUnset)
        out << "    ZQ_SetTextColor(" << h << ", " << colourLiteral(v.foreColor) << ");\n";
    // From here on an empty text means that no background is set. Outside zqwin the text box kinds
    // then become white, so they always get a background call; other kinds get one only from the
    // design.
    QString back = v.hasBackColor ? v.backColor : QString();
    if (isTextBoxKind(c.type) && back.isEmpty() && !zqwin)
        back = QStringLiteral("#FFFFFF");
    if (!back.isEmpty() && !ownBackground)
        out << "    ZQ_SetBgColor(" << h << ", " << colourLiteral(back) << ");\n";
    // An owner-drawn button always receives both colours. The conditions complement the two writes
    // above, so each colour is written exactly once: a foreColor of "#000000" is skipped there and
    // written here.
    if (c.type == ZQ::Button && zqwin) {
        if (back.isEmpty())
            out << "    ZQ_SetBgColor(" << h << ", L\"#C0C0C0\");\n";
        if (blackOrUnset)
            out << "    ZQ_SetTextColor(" << h << ", L\"#000000\");\n";
    }
    // The list view is told its colours through its own messages, taken from the maps when the
    // generated program runs. Testing count first means that a control without an entry keeps its
    // colours, and that the look-up with [] does not add a zero entry, which would be black.
    if (isListViewKind(c.type) && zqwin) {
        out << "    if (g_controlBgColors.count(" << h << "))\n"
            << "        SendMessageW(" << h
            << ", LVM_SETBKCOLOR, 0, (LPARAM)(COLORREF)g_controlBgColors[" << h << "]);\n"
            << "    if (g_controlTextColors.count(" << h << "))\n"
            << "        SendMessageW(" << h
            << ", LVM_SETTEXTCOLOR, 0, (LPARAM)(COLORREF)g_controlTextColors[" << h << "]);\n";
    }
    if (!v.tooltip.isEmpty())
        out << "    ZQ_SetTooltip(" << h << ", L\"" << escapeWideText(v.tooltip) << "\");\n";
}

// The five events the button subclass forwards, each under its Chinese and English key.
bool buttonForwardsEvents(const ZQ::DesignComponent &c)
{
    // The Chinese keys are UTF-8 bytes and need fromUtf8; QLatin1String would garble them. Only
    // the presence of a key counts, not the handler stored under it, and one match is enough for
    // the subclass.
    static const char *const keys[][2] = {{"双击", "onDoubleClick"},
                                          {"鼠标进入", "onMouseEnter"},
                                          {"鼠标离开", "onMouseLeave"},
                                          {"获得焦点", "onGotFocus"},
                                          {"失去焦点", "onLostFocus"}};
    for (const auto &pair : keys) {
        if (c.eventHandlers.contains(QString::fromUtf8(pair[0]))
            || c.eventHandlers.contains(QString::fromUtf8(pair[1])))
            return true;
    }
    return false;
}

void writeButtonSubclass(QTextStream &out, const ZQ::DesignComponent &c, const QString &h)
{
    if (c.type != ZQ::Button || !buttonForwardsEvents(c))
        return;
    // The old procedure is stored in the window property before the new one is installed, so it is
    // already there when the first message reaches ButtonSubclassProc. The braces let oldProc be
    // declared again for the next button.
    out << "    {\n"
           "        WNDPROC oldProc = (WNDPROC)GetWindowLongPtrW("
        << h
        << ", GWLP_WNDPROC);\n"
           "        SetPropW("
        << h
        << ", L\"ZQ_OldButtonProc\", (HANDLE)oldProc);\n"
           "        SetWindowLongPtrW("
        << h
        << ", GWLP_WNDPROC, (LONG_PTR)ButtonSubclassProc);\n"
           "    }\n";
}

// Writes only departures from the default; a visible, enabled control produces no output.
void writeState(QTextStream &out, const CommonValues &v, const QString &h, const char *indent)
{
    if (!v.visible)
        out << indent << "ZQ_SetVisible(" << h << ", false);\n";
    if (!v.enabled)
        out << indent << "ZQ_SetEnabled(" << h << ", false);\n";
}

// The reduced form of tab pages.
void writeTabPageForm(QTextStream &out, const ZQ::DesignComponent &c, const CommonValues &v,
                      const ControlFrame &frame, bool zqwin)
{
    const QString &h = frame.handle;
    const char *const in = "            ";
    // These trimmed copies make a colour of blanks count as unset. They serve the text box branch
    // below; the button branch tests the untrimmed values.
    const QString back = v.hasBackColor ? v.backColor.trimmed() : QString();
    const QString fore = v.hasForeColor ? v.foreColor.trimmed() : QString();
    if (zqwin && c.type == ZQ::Button) {
        const QString text
            = v.hasForeColor && !v.foreColor.isEmpty() ? v.foreColor : QStringLiteral("#000000");
        const QString bg
            = v.hasBackColor && !v.backColor.isEmpty() ? v.backColor : QStringLiteral("#C0C0C0");
        out << in << "ZQ_SetTextColor(" << h << ", " << colourLiteral(text) << ");\n"
            << in << "ZQ_SetBgColor(" << h << ", " << colourLiteral(bg) << ");\n";
    }
    // Design colours are passed as wide literals, the defaults as numbers cast to int. Without a
    // backColor a TextBox takes the client colour current at run time and a TextArea takes white.
    // The light grey text default is written only when both colours are unset; with a backColor
    // alone, no text colour call is written.
    if (zqwin && (c.type == ZQ::TextBox || c.type == ZQ::TextArea)) {
        if (!back.isEmpty())
            out << in << "ZQ_SetBgColor(" << h << ", " << colourLiteral(back) << ");\n";
        else if (c.type == ZQ::TextBox)
            out << in << "ZQ_SetBgColor(" << h << ", (int)(COLORREF)g_zqwinClientBgColor);\n";
        else
            out << in << "ZQ_SetBgColor(" << h << ", (int)RGB(255,255,255));\n";
        if (!fore.isEmpty())
            out << in << "ZQ_SetTextColor(" << h << ", " << colourLiteral(fore) << ");\n";
        else if (back.isEmpty())
            out << in << "ZQ_SetTextColor(" << h << ", (int)(COLORREF)RGB(204, 204, 204));\n";
        const int radius = c.properties.value(QStringLiteral("cornerRadius"), 0).toInt();
        if (c.type == ZQ::TextBox && radius >= 1) {
            // CreateRoundRectRgn takes the width and height of the corner ellipse, so the radius
            // is doubled: 8 becomes 16. The size is scaled at run time to match the control in its
            // window. After a successful SetWindowRgn the system owns the region, so the generated
            // code must not delete it.
            const int d = qMax(2, 2 * radius);
            out << in << "{ int _cw = ZQ_ScaleX(hwnd, " << frame.width
                << "); int _ch = ZQ_ScaleY(hwnd, " << frame.height
                << "); HRGN _rg = CreateRoundRectRgn(0, 0, _cw, _ch, " << d << ", " << d
                << "); if (_rg) SetWindowRgn(" << h << ", _rg, TRUE); }\n";
        }
    }
    // Unlike the full form, both messages are always sent: the locals start with the client
    // background and light grey, and a map entry for the handle replaces them.
    if (zqwin && isListViewKind(c.type)) {
        out << in << "{\n"
            << in << "    COLORREF _zqLvBgT = (COLORREF)g_zqwinClientBgColor;\n"
            << in << "    COLORREF _zqLvFgT = (COLORREF)RGB(204, 204, 204);\n"
            << in << "    if (g_controlBgColors.count(" << h
            << ")) _zqLvBgT = (COLORREF)g_controlBgColors[" << h << "];\n"
            << in << "    if (g_controlTextColors.count(" << h
            << ")) _zqLvFgT = (COLORREF)g_controlTextColors[" << h << "];\n"
            << in << "    SendMessageW(" << h << ", LVM_SETBKCOLOR, 0, (LPARAM)_zqLvBgT);\n"
            << in << "    SendMessageW(" << h << ", LVM_SETTEXTCOLOR, 0, (LPARAM)_zqLvFgT);\n"
            << in << "}\n";
    }
    writeState(out, v, h, in);
    // Tab page controls share hFont, which the generated function must have in scope; the design's
    // own font is not used in this form.
    if (c.type != ZQ::Label && c.type != ZQ::PictureBox && c.type != ZQ::TabWidget)
        out << in << "SendMessageW(" << h << ", WM_SETFONT, (WPARAM)hFont, TRUE);\n";
}

} // namespace

// Appends to code that has already created the control, since every statement written here uses
// its handle. The creation context alone selects the form.
void CodeGenerator::emitCommonControlProperties(QTextStream &out,
                                                const ZQ::DesignComponent &component,
                                                const ControlFrame &frame) const
{
    const bool zqwin = uiBackendName == QStringLiteral("zqwin");
    const CommonValues v = commonValues(component);
    const QString &h = frame.handle;
    const bool ownFont = component.type != ZQ::Label && component.type != ZQ::PictureBox;
    switch (frame.context) {
    case CreationContext::MainWindow:
        // Font, colours, state, then subclass: the button's procedure is replaced only after the
        // other shared properties have been applied.
        if (ownFont)
            writeFont(out, v, h);
        writeColours(out, component, v, h, zqwin);
        writeState(out, v, h, "    ");
        writeButtonSubclass(out, component, h);
        break;
    case CreationContext::SecondaryWindow:
        // Here visibility and enabled state come first, ahead of the font and colours; the
        // subclass still comes last.
        writeState(out, v, h, "    ");
        if (ownFont)
            writeFont(out, v, h);
        // The font changes a combo box's heights: it is sized once more.
        if (component.type == ZQ::ComboBox)
            out << comboBoxSizing(frame);
        writeColours(out, component, v, h, zqwin);
        writeButtonSubclass(out, component, h);
        break;
    case CreationContext::TabPage:
        // The whole frame is passed because the rounded region needs the design width and height
        // as well as the handle. This form writes no tooltip and no button subclass.
        writeTabPageForm(out, component, v, frame, zqwin);
        break;
    }
}
