// The kind block of labels: a window of the owner-drawn label class, whose painter reads the
// label's look from window properties (border, colours, gradient, background image, alignment,
// padding, text effects), followed by the label's own font. The look applies wherever the
// label is created; secondary windows leave out the text effects.

#include "codegenerator.h"

#include "controlframe.h"
#include "emitterhelpers.h"
#include "identifiers.h"
#include "labelgradients.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace {

// The fallback applies only when the property is missing: one stored as an empty text comes back
// empty, so callers that care test for that themselves.
QString text(const ZQ::DesignComponent &c, const char *name, const QString &absent = QString())
{
    return c.properties.value(QLatin1String(name), absent).toString();
}

// A stored value that is no number reads as 0, not as the fallback; the callers that test for at
// least 1 then treat it like an unset property.
int number(const ZQ::DesignComponent &c, const char *name, int absent)
{
    return c.properties.value(QLatin1String(name), absent).toInt();
}

// A missing property counts as switched off.
bool flag(const ZQ::DesignComponent &c, const char *name)
{
    return c.properties.value(QLatin1String(name), false).toBool();
}

// "RGB(r, g, b)" of a hexadecimal colour text (one leading "#" dropped, an alpha byte above the
// three ignored); empty when the text is no hexadecimal number.
QString labelRgb(const QString &colour)
{
    // The value is read as 64 bits so that eight digits fit: "#80FF8000" becomes 0x80FF8000, and
    // the shifts below pick out RGB(255, 128, 0), leaving the 0x80 behind.
    QString digits = colour;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    // An absent colour arrives here as an empty text and fails the conversion too, so the empty
    // result tells the writers below to leave the property out.
    if (!ok)
        return QString();
    return QStringLiteral("RGB(%1, %2, %3)")
        .arg((value >> 16) & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg(value & 0xFF);
}

// A gradient preset's colour as the colour texts of the design hold it.
QString hexColour(unsigned rgb)
{
    // The padding to six digits keeps leading zeros: 0x00FF40 becomes "#00FF40", which labelRgb()
    // reads back as RGB(0, 255, 64).
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

// The border style's number and the window style it adds.
int borderStyle(const QString &style, QString *suffix)
{
    // The position in this table decides the result: entry i gives number i + 1, and only the
    // first three have a window style at the same place in the second table. A new style must go
    // at the end, or the existing numbers shift.
    static const char *const styles[] = {"单线", "3D凹陷", "3D凸起", "虚线", "点线", "点虚线"};
    static const char *const suffixes[] = {" | WS_BORDER", " | SS_SUNKEN", " | SS_ETCHEDFRAME"};
    for (int i = 0; i < 6; ++i) {
        if (style == QString::fromUtf8(styles[i])) {
            // The last three styles have no window style to add; they reach the painter only as a
            // number, "虚线" as 4 for instance.
            if (i < 3)
                *suffix = QLatin1String(suffixes[i]);
            return i + 1;
        }
    }
    // "无" and unknown names end here with the suffix untouched, so it must come in empty.
    return 0;
}

// The `textAlign` property wins, and `alignment` is read only when that is missing or empty. A
// text that neither comparison knows falls back to left alignment.
QString alignmentFlag(const ZQ::DesignComponent &c)
{
    QString align = text(c, "textAlign");
    if (align.isEmpty())
        align = text(c, "alignment", QStringLiteral("左对齐"));
    if (align == QStringLiteral("居中") || align == QStringLiteral("中"))
        return QStringLiteral("SS_CENTER");
    if (align == QStringLiteral("右对齐") || align == QStringLiteral("右"))
        return QStringLiteral("SS_RIGHT");
    return QStringLiteral("SS_LEFT");
}

int borderSides(const QString &sides)
{
    // One bit per side, top 1, bottom 2, left 4 and right 8; the combined names hold the sums, so
    // "左右" is 4 + 8 = 12.
    static const QPair<const char *, int> bits[]
        = {{"上", 1}, {"下", 2}, {"左", 4}, {"右", 8}, {"上下", 3}, {"左右", 12}, {"全部", 15}};
    for (const auto &entry : bits) {
        if (sides == QString::fromUtf8(entry.first))
            return entry.second;
    }
    // A missing or unknown text means all four sides, the value for which emitLabel() writes no
    // property.
    return 15;
}

// Writes the SetPropW lines for one label. It keeps references to the stream and the frame, so it
// must not outlive either; emitLabel() holds it as a local.
class LabelWriter
{
public:
    LabelWriter(QTextStream &out, const ControlFrame &f)
        : out(out)
        , f(f)
        , in(frameIndent(f.context))
    {
    }

    // The value goes into the generated code unquoted, so it has to be a complete C++ expression
    // such as "3" or "RGB(1, 2, 3)". An empty text would give code that does not compile, hence
    // the checks in the two colour methods.
    void property(const char *name, const QString &value)
    {
        out << in << "SetPropW(" << f.handle << ", L\"" << name << "\", (HANDLE)" << value
            << ");\n";
    }
    void property(const char *name, int value) { property(name, QString::number(value)); }
    // A flag and its colour, when the colour text is hexadecimal.
    void colour(const char *hasName, const char *name, const QString &colourText)
    {
        // The separate flag is needed because black is 0, and GetPropW also returns 0 for a
        // property that was never set.
        const QString value = labelRgb(colourText);
        if (value.isEmpty())
            return;
        property(hasName, 1);
        property(name, value);
    }
    // The colour alone, when it is given and hexadecimal.
    void effectColour(const char *name, const QString &colourText)
    {
        const QString value = labelRgb(colourText);
        if (!value.isEmpty())
            property(name, value);
    }

    QTextStream &out;
    const ControlFrame &f;
    const QString in;
};

void writeBackgroundImage(LabelWriter &w, const QString &path)
{
    // The label class frees the copy when the window goes; the buffer holds the path as
    // written, the literal at most as many characters.
    const QString length = QString::number(path.size() + 1);
    // Both forms below put the buffer in its own braces, because several labels can land in the
    // same generated function and each of them declares a `bgImgPath`.
    const QString literal = escapeWideText(path);
    const QString &h = w.f.handle;
    if (w.f.context == CreationContext::SecondaryWindow) {
        w.out << w.in << "{ wchar_t* bgImgPath = new wchar_t[" << length
              << "]; wcscpy_s(bgImgPath, " << length << ", L\"" << literal << "\"); SetPropW(" << h
              << ", L\"ZQ_BgImage\", (HANDLE)bgImgPath); }\n";
        return;
    }
    const QString inner = w.in + QStringLiteral("    ");
    w.out << w.in << "{\n"
          << inner << "wchar_t* bgImgPath = new wchar_t[" << length << "];\n"
          << inner << "wcscpy_s(bgImgPath, " << length << ", L\"" << literal << "\");\n"
          << inner << "SetPropW(" << h << ", L\"ZQ_BgImage\", (HANDLE)bgImgPath);\n"
          << w.in << "}\n";
}

// The details of an effect are written only when its switch is on. A missing or unreadable effect
// colour leaves just that colour out, while the offsets, widths and sizes are always written with
// the effect, from the design or from the defaults here.
void writeTextEffects(LabelWriter &w, const ZQ::DesignComponent &c)
{
    if (flag(c, "textShadow")) {
        w.property("ZQ_TextShadow", 1);
        w.effectColour("ZQ_TextShadowColor", text(c, "textShadowColor"));
        w.property("ZQ_TextShadowOffsetX", number(c, "textShadowOffsetX", 2));
        w.property("ZQ_TextShadowOffsetY", number(c, "textShadowOffsetY", 2));
        w.property("ZQ_TextShadowBlur", number(c, "textShadowBlur", 2));
    }
    if (flag(c, "textStroke")) {
        w.property("ZQ_TextStroke", 1);
        w.effectColour("ZQ_TextStrokeColor", text(c, "textStrokeColor"));
        w.property("ZQ_TextStrokeWidth", number(c, "textStrokeWidth", 1));
    }
    if (flag(c, "text3D")) {
        w.property("ZQ_Text3D", 1);
        w.property("ZQ_Text3DDepth", number(c, "text3DDepth", 2));
    }
    if (flag(c, "textGlow")) {
        w.property("ZQ_TextGlow", 1);
        w.effectColour("ZQ_TextGlowColor", text(c, "textGlowColor"));
        w.property("ZQ_TextGlowSize", number(c, "textGlowSize", 3));
    }
}

} // namespace

// The creation line must come first, because every later line uses the handle it assigns. The font
// comes last, and its WM_SETFONT asks for a redraw.
void CodeGenerator::emitLabel(QTextStream &out, const ZQ::DesignComponent &c,
                              const ControlFrame &f) const
{
    LabelWriter w(out, f);
    QString borderSuffix;
    const int border = borderStyle(text(c, "borderStyle", QStringLiteral("无")), &borderSuffix);
    const QString look = alignmentFlag(c) + borderSuffix;
    // The cases differ in the styles and in the menu argument: a tab page adds WS_VISIBLE to the
    // frame's style, while a secondary window replaces that style with a fixed one and passes
    // NULL, so its label gets no control ID.
    switch (f.context) {
    case CreationContext::MainWindow:
        out << w.in << f.handle << " = CreateWindowW(g_ownerDrawLabelClassName, L\"" << f.text
            << "\", " << f.style << " | " << look << ", " << f.geometry << ", " << f.parent << ", "
            << f.menuArgument() << ", g_hInstance, NULL);\n";
        break;
    case CreationContext::TabPage:
        out << w.in << f.handle << " = CreateWindowW(g_ownerDrawLabelClassName, L\"" << f.text
            << "\", " << f.style << " | WS_VISIBLE | " << look << ", " << f.geometry << ", "
            << f.parent << ", " << f.menuArgument() << ", g_hInstance, NULL);\n";
        break;
    case CreationContext::SecondaryWindow:
        out << w.in << f.handle << " = CreateWindowW(g_ownerDrawLabelClassName, L\"" << f.text
            << "\", WS_CHILD | WS_VISIBLE | " << look << ", " << f.geometry << ", " << f.parent
            << ", NULL, g_hInstance, NULL);\n";
        break;
    }

    // Properties at their neutral value are left out here and below: style 0, a width, radius or
    // padding under 1, and the sides value 15.
    if (border >= 1)
        w.property("ZQ_BorderStyle", border);
    if (flag(c, "wordWrap"))
        w.property("ZQ_WordWrap", 1);
    // The background has this extra condition; the text and border colours below need only a
    // hexadecimal text.
    if (hasCustomBackColor(c.properties))
        w.colour("ZQ_HasBgColor", "ZQ_BgColor", text(c, "backColor"));
    w.colour("ZQ_HasTextColor", "ZQ_TextColor", text(c, "foreColor"));
    w.colour("ZQ_HasBorderColor", "ZQ_BorderColor", text(c, "borderColor"));
    const int borderWidth = number(c, "borderWidth", 0);
    if (borderWidth >= 1)
        w.property("ZQ_BorderWidth", borderWidth);
    const int radius = number(c, "borderRadius", 0);
    if (radius >= 1)
        w.property("ZQ_BorderRadius", radius);
    const int sides = borderSides(text(c, "borderSides"));
    if (sides != 15)
        w.property("ZQ_BorderSides", sides);

    // Any preset other than "无" also switches off `backColor2` and `gradientDirection`, which are
    // read only in the other branch.
    const QString preset = text(c, "gradientPreset", QStringLiteral("无"));
    if (preset != QStringLiteral("无")) {
        // A preset replaces a custom background; a name outside the table writes nothing.
        ZQ::LabelGradient g;
        if (ZQ::labelGradientPreset(preset, &g)) {
            // This repeats property names that may have been written above; the later SetPropW
            // call replaces the stored value, so the preset has to come after the custom
            // background.
            w.colour("ZQ_HasBgColor", "ZQ_BgColor", hexColour(g.start));
            w.colour("ZQ_HasBgColor2", "ZQ_BgColor2", hexColour(g.end));
            w.property("ZQ_BgGradientDir", g.vertical ? 1 : 0);
        }
    } else {
        // The colour is converted here and not through colour(), because the direction must also
        // be left out when there is no usable second colour.
        const QString end = labelRgb(text(c, "backColor2"));
        if (!end.isEmpty()) {
            w.property("ZQ_HasBgColor2", 1);
            w.property("ZQ_BgColor2", end);
            w.property("ZQ_BgGradientDir",
                       text(c, "gradientDirection") == QStringLiteral("垂直") ? 1 : 0);
        }
    }

    const QString image = text(c, "backImage");
    if (!image.isEmpty())
        writeBackgroundImage(w, image);
    const QString vertical = text(c, "verticalAlign", QStringLiteral("居中"));
    // Written for every label, even at its default: 0 is top, 2 is bottom, and 1 is the middle,
    // which also takes unknown texts.
    w.property("ZQ_VerticalAlign",
               vertical == QStringLiteral("上")       ? 0
                   : vertical == QStringLiteral("下") ? 2
                                                      : 1);
    if (flag(c, "ellipsis"))
        w.property("ZQ_Ellipsis", 1);
    const int padding = number(c, "padding", 0);
    if (padding >= 1)
        w.property("ZQ_Padding", padding);
    if (f.context != CreationContext::SecondaryWindow)
        writeTextEffects(w, c);

    const DesignFont font = designFont(c.properties);
    const auto word = [](bool on) { return on ? "TRUE" : "FALSE"; };
    // The height is computed when the generated program runs, so `_zqFontDpi` must be in scope
    // where this line lands. It is negative to ask for character height, not cell height: size 12
    // at 96 dpi gives -16. The braces keep `hLblFont` from clashing with that of the next label.
    out << w.in << "{ HFONT hLblFont = CreateFontW(-MulDiv(" << font.size
        << ", _zqFontDpi, 72), 0, 0, 0, " << (font.bold ? 700 : 400) << ", " << word(font.italic)
        << ", " << word(font.underline) << ", " << word(font.strikeOut)
        << ", DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, "
           "DEFAULT_PITCH | FF_DONTCARE, L\""
        << escapeWideText(font.face) << "\"); SendMessageW(" << f.handle
        << ", WM_SETFONT, (WPARAM)hLblFont, TRUE); }\n";
}
