// The kind block of single-line and multi-line text boxes: EDIT controls with their limit,
// password, hint, read-only state, colours and rounded corners in each place controls are
// created. Outside the tab pages' group boxes a single-line box is a multi-line EDIT under the
// runtime's subclass, so that its text can be placed vertically.

#include "codegenerator.h"

#include "controlframe.h"
#include "emittertexts.h"
#include "identifiers.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace {

// Trimming makes a colour of blanks only count as not given.
QString trimmedText(const ZQ::DesignComponent &c, const char *name)
{
    return c.properties.value(QLatin1String(name)).toString().trimmed();
}

bool flag(const ZQ::DesignComponent &c, const char *name)
{
    return c.properties.value(QLatin1String(name), false).toBool();
}

// A wide character literal; a quote, a backslash and the characters that cannot stand in a
// literal as themselves are escaped.
QString wideCharLiteral(QChar c)
{
    // These two would end the literal or start an escape, so a quote becomes L'\''.
    if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
        return QStringLiteral("L'\\%1'").arg(c);
    // Written as a hexadecimal code, so a tab becomes L'\x9'. Half of a surrogate pair is no
    // character by itself and could not be encoded in the generated source.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate())
        return QStringLiteral("L'\\x%1'").arg(c.unicode(), 0, 16);
    return QStringLiteral("L'%1'").arg(c);
}

// Carries the output stream, the frame and the indent through the writers. The first two are
// references, so an object must not outlive the emitTextBox call that builds it.
struct Statements
{
    QTextStream &out;
    const ControlFrame &f;
    QString indent;

    void line(const QString &statement) { out << indent << statement << '\n'; }
};

void writeRoundedRegion(Statements &s, const ZQ::DesignComponent &c)
{
    const int radius = c.properties.value(QStringLiteral("cornerRadius"), 0).toInt();
    if (radius < 1)
        return;
    // CreateRoundRectRgn takes the width and height of the corner ellipse, not its radius, so a
    // radius of 6 is written as 12.
    const QString d = QString::number(qMax(2, 2 * radius));
    const QString &scale
        = s.f.context == CreationContext::SecondaryWindow ? s.f.scaleWindow : s.f.parent;
    // The size is scaled when the generated program runs, so the region follows the control's real
    // size. The braces keep _cw, _ch and _rg local, letting several boxes in one function use the
    // same names. After a successful SetWindowRgn the system owns the region, so the generated
    // code must not delete it.
    s.line(QStringLiteral("{ int _cw = ZQ_ScaleX(%1, %2); int _ch = ZQ_ScaleY(%1, %3); HRGN _rg = "
                          "CreateRoundRectRgn(0, 0, _cw, _ch, %4, %4); if (_rg) SetWindowRgn(%5, "
                          "_rg, TRUE); }")
               .arg(scale, QString::number(s.f.width), QString::number(s.f.height), d, s.f.handle));
}

// The design's colours as texts; without a background, the look's defaults.
void writeColours(Statements &s, const ZQ::DesignComponent &c, bool defaults,
                  const QString &defaultBack, const QString &defaultFore)
{
    // A design colour is written as a quoted wide string, a default as a bare numeric expression.
    const QString back = trimmedText(c, "backColor");
    const QString fore = trimmedText(c, "foreColor");
    if (!back.isEmpty())
        s.line(QStringLiteral("ZQ_SetBgColor(%1, L\"%2\");").arg(s.f.handle, escapeWideText(back)));
    else if (defaults)
        s.line(QStringLiteral("ZQ_SetBgColor(%1, %2);").arg(s.f.handle, defaultBack));
    // The default text colour goes only with the default background. With backColor "#202020" and
    // no foreColor, just the background statement is written, so the default text colour is never
    // paired with a background it was not chosen for.
    if (!fore.isEmpty())
        s.line(
            QStringLiteral("ZQ_SetTextColor(%1, L\"%2\");").arg(s.f.handle, escapeWideText(fore)));
    else if (defaults && back.isEmpty())
        s.line(QStringLiteral("ZQ_SetTextColor(%1, %2);").arg(s.f.handle, defaultFore));
}

// Begins with a comma and closes the call, so it must directly follow the style argument of a
// CreateWindow statement.
QString creationTail(const ControlFrame &f, const QString &parent)
{
    return QStringLiteral(", %1, %2, %3, g_hInstance, NULL);")
        .arg(f.geometry, parent, f.menuArgument());
}

// Source text for the generated program, not colours computed here.
const char *const whiteBack = "(int)(COLORREF)RGB(255, 255, 255)";
const char *const blackText = "(int)(COLORREF)RGB(0, 0, 0)";

void writeSingleLine(Statements &s, const ZQ::DesignComponent &c, bool zqwin)
{
    const ControlFrame &f = s.f;
    const bool password = flag(c, "passwordMode") || flag(c, "password");
    // The asterisk stands in only for a missing property. One that is present but empty stays
    // empty, and then no password character is sent further down.
    const QString passwordChar
        = c.properties.value(QStringLiteral("passwordChar"), QStringLiteral("*")).toString();
    const QString verticalAlign
        = c.properties.value(QStringLiteral("verticalAlign"), QStringLiteral("居中")).toString();
    // 0 is top, 1 centre and 2 bottom; an unknown value falls to centre. The number is stored as a
    // window property plus one, giving 1 to 3, because GetPropW returns null for a missing
    // property and a stored 0 would look the same.
    const int vertical = verticalAlign == QStringLiteral("上") ? 0
        : verticalAlign == QStringLiteral("下")                ? 2
                                                               : 1;
    const QString passwordStyle = password ? QStringLiteral(" | ES_PASSWORD") : QString();

    // All texts go through a single arg call, so a "%3" inside the design text is not mistaken for
    // a place marker. The tail is appended after that, with its own markers already filled.
    if (f.context == CreationContext::TabPage)
        s.line(QStringLiteral("%1 = CreateWindowExW(0, L\"EDIT\", L\"%2\", %3 | WS_VISIBLE | "
                              "WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL%4")
                   .arg(f.handle, f.text, f.style, passwordStyle)
               + creationTail(f, f.parent));
    else
        s.line(QStringLiteral("%1 = CreateWindowExW(WS_EX_CLIENTEDGE, L\"EDIT\", L\"%2\", %3%4%5")
                   .arg(f.handle, f.text, f.style,
                        f.context == CreationContext::SecondaryWindow
                            ? QStringLiteral(" | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL")
                            : QStringLiteral(" | ES_MULTILINE | ES_AUTOHSCROLL"),
                        passwordStyle)
               + creationTail(f, f.parent));
    s.line(QStringLiteral("ZQ_ZqwinStripControlTheme(%1);").arg(f.handle));
    // The limit is sent even without a maxLength, since an EDIT control otherwise stops typed
    // input at its much lower default. Zero and negative values mean the large limit.
    const int maxLength = c.properties.value(QStringLiteral("maxLength"), 0).toInt();
    s.line(QStringLiteral("SendMessageW(%1, EM_SETLIMITTEXT, %2, 0);")
               .arg(f.handle,
                    maxLength > 0 ? QString::number(maxLength) : QStringLiteral("0x7FFFFFFE")));

    // The order matters: the old procedure has to be read before SetWindowLongPtrW replaces it, or
    // the new one would be saved as the old. It is stored before the switch, so it is already
    // there when the new procedure gets its first message.
    const QString subclass[] = {
        QStringLiteral("WNDPROC oldEditProc = (WNDPROC)GetWindowLongPtrW(%1, GWLP_WNDPROC);"),
        QStringLiteral("SetPropW(%1, L\"ZQ_OldEditProc\", (HANDLE)oldEditProc);"),
        QStringLiteral(
            "SetWindowLongPtrW(%1, GWLP_WNDPROC, (LONG_PTR)SingleLineEditSubclassProc);"),
        QStringLiteral("SetPropW(%1, L\"ZQ_SLEVerticalAlign\", (HANDLE)(uintptr_t)(%2));"),
        QStringLiteral("SingleLineEdit_ApplyFormatRect(%1);"),
    };
    // The main window gets the steps one per line, the other places get the same steps in a single
    // line. In both, the braces keep the procedure variable local, so further boxes in the same
    // function can declare it again.
    if (f.context == CreationContext::MainWindow) {
        s.line(QStringLiteral("{"));
        // Only one of the statements contains %2, and arg would warn about the missing marker in
        // the others; replace just finds nothing. It works in place, hence the copy of each
        // constant string.
        for (const QString &statement : subclass)
            s.out << s.indent << "    "
                  << QString(statement)
                         .replace(QLatin1String("%1"), f.handle)
                         .replace(QLatin1String("%2"), QString::number(vertical + 1))
                  << '\n';
        s.line(QStringLiteral("}"));
    } else {
        s.line(
            QStringLiteral("{ WNDPROC op = (WNDPROC)GetWindowLongPtrW(%1, GWLP_WNDPROC); "
                           "SetPropW(%1, L\"ZQ_OldEditProc\", (HANDLE)op); SetWindowLongPtrW(%1, "
                           "GWLP_WNDPROC, (LONG_PTR)SingleLineEditSubclassProc); SetPropW(%1, "
                           "L\"ZQ_SLEVerticalAlign\", (HANDLE)(uintptr_t)(%2)); "
                           "SingleLineEdit_ApplyFormatRect(%1); }")
                .arg(f.handle, QString::number(vertical + 1)));
    }

    // Only the first character of the property is used, so "ab" masks with "a".
    if (password && !passwordChar.isEmpty())
        s.line(QStringLiteral("SendMessageW(%1, EM_SETPASSWORDCHAR, (WPARAM)%2, 0);")
                   .arg(f.handle, wideCharLiteral(passwordChar.at(0))));
    // placeholder is read only when cueBanner is missing or empty.
    QString hint = c.properties.value(QStringLiteral("cueBanner")).toString();
    if (hint.isEmpty())
        hint = c.properties.value(QStringLiteral("placeholder")).toString();
    if (!hint.isEmpty())
        s.line(QStringLiteral("ZQ_Edit_SetCueBanner(%1, L\"%2\", %3);")
                   .arg(f.handle, escapeWideText(hint),
                        flag(c, "cueBannerFocused") ? QStringLiteral("true")
                                                    : QStringLiteral("false")));
    if (flag(c, "readOnly"))
        s.line(QStringLiteral("ZQ_SetReadOnly(%1, true);").arg(f.handle));

    // On a tab page the zqwin look's colours come from the common block.
    if (zqwin && f.context == CreationContext::TabPage)
        return;
    // Outside the zqwin look no defaults are written, so a box without design colours gets no
    // colour statement here.
    writeColours(s, c, zqwin, QLatin1String(whiteBack), QLatin1String(blackText));
    if (zqwin)
        writeRoundedRegion(s, c);
}

void writeMultiLine(Statements &s, const ZQ::DesignComponent &c, bool zqwin)
{
    const ControlFrame &f = s.f;
    // The formats below put nothing between the frame's style and these flags, so the flags must
    // bring their own leading " | " when they are not empty.
    const QString styleFlags = editControlStyleFlags(c);
    if (f.context == CreationContext::TabPage) {
        // Tab pages keep neither the design text nor the limit.
        if (zqwin) {
            s.line(QStringLiteral("%1 = CreateWindowExW(WS_EX_CLIENTEDGE, L\"EDIT\", L\"\", %2 | "
                                  "WS_VISIBLE%3")
                       .arg(f.handle, f.style, styleFlags)
                   + creationTail(f, f.parent));
            s.line(QStringLiteral("ZQ_ZqwinStripControlTheme(%1);").arg(f.handle));
            return;
        }
        s.line(QStringLiteral("%1 = CreateWindowW(L\"EDIT\", L\"\", %2 | WS_VISIBLE | WS_BORDER%3")
                   .arg(f.handle, f.style, styleFlags)
               + creationTail(f, f.parent));
        // This branch writes a background in every case, white if the design has none. The default
        // is a colour text here, because the statement puts it inside a string literal.
        const QString back = trimmedText(c, "backColor");
        s.line(
            QStringLiteral("ZQ_SetBgColor(%1, L\"%2\");")
                .arg(f.handle, back.isEmpty() ? QStringLiteral("#FFFFFF") : escapeWideText(back)));
        return;
    }

    if (zqwin)
        s.line(QStringLiteral("%1 = CreateWindowExW(WS_EX_CLIENTEDGE, L\"EDIT\", L\"%2\", %3%4")
                   .arg(f.handle, f.text, f.style, styleFlags)
               + creationTail(f, f.parent));
    else
        s.line(QStringLiteral("%1 = CreateWindowW(L\"EDIT\", L\"%2\", %3 | WS_BORDER%4")
                   .arg(f.handle, f.text, f.style, styleFlags)
               + creationTail(f, f.parent));
    if (zqwin)
        s.line(QStringLiteral("ZQ_ZqwinStripControlTheme(%1);").arg(f.handle));
    s.line(QStringLiteral("SendMessageW(%1, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);").arg(f.handle));
    const int maxLength = c.properties.value(QStringLiteral("maxLength"), 0).toInt();
    // A second message overrides the one above, as the last limit set holds: a maxLength of 200
    // writes both statements and ends at 200.
    if (maxLength >= 1)
        s.line(QStringLiteral("SendMessageW(%1, EM_SETLIMITTEXT, %2, 0);")
                   .arg(f.handle)
                   .arg(maxLength));
    if (flag(c, "readOnly"))
        s.line(QStringLiteral("ZQ_SetReadOnly(%1, true);").arg(f.handle));

    // Tab pages have returned by now, so this only separates secondary windows from the remaining
    // places.
    const bool secondary = f.context == CreationContext::SecondaryWindow;
    if (zqwin) {
        // The main window's multi-line boxes take the dark client colour of the look.
        writeColours(s, c, true,
                     QLatin1String(secondary ? whiteBack : "(int)(COLORREF)g_zqwinClientBgColor"),
                     QLatin1String(secondary ? blackText : "(int)(COLORREF)RGB(204, 204, 204)"));
        // Without the zqwin look no corners are rounded, and outside secondary windows the
        // design's colours are not written here either.
        writeRoundedRegion(s, c);
    } else if (secondary) {
        writeColours(s, c, false, QString(), QString());
    }
}

} // namespace

void CodeGenerator::emitTextBox(QTextStream &out, const ZQ::DesignComponent &c,
                                const ControlFrame &f) const
{
    const bool zqwin = uiBackend() == emitterTexts().backend.zqwin;
    Statements s {out, f, frameIndent(f.context)};
    // Every type other than TextArea is written as a single-line box, so a new type routed here
    // would take that form unless it gets a branch.
    if (c.type == ZQ::TextArea)
        writeMultiLine(s, c, zqwin);
    else
        writeSingleLine(s, c, zqwin);
}
