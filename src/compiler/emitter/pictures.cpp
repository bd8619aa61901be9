// The kind blocks of picture boxes and drawing canvases: windows of the classes the program
// registers itself. A picture box carries its background and border in window properties and
// loads its image; a canvas gets its background colour and smoothing.

#include "codegenerator.h"

#include "controlframe.h"
#include "identifiers.h"

#include <QColor>
#include <QTextStream>

using namespace Win32Emitter;

namespace {

QString trimmed(const ZQ::DesignComponent &c, const char *name, const char *emptyMeans)
{
    const QString value = c.properties.value(QLatin1String(name)).toString().trimmed();
    return value.isEmpty() ? QString::fromUtf8(emptyMeans) : value;
}

struct PictureColour
{
    int red = 0, green = 0, blue = 0;
    bool transparent = false;
};

// A hexadecimal colour of a picture box (one leading "#" dropped): eight digits or more carry
// an alpha byte, transparent when 0; `fallback` when the text is no 32-bit hexadecimal number.
PictureColour pictureColour(const QString &text, PictureColour fallback, bool alpha)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return fallback;
    PictureColour colour;
    colour.red = int((value >> 16) & 0xFF);
    colour.green = int((value >> 8) & 0xFF);
    colour.blue = int(value & 0xFF);
    colour.transparent = alpha && digits.size() >= 8 && (value >> 24) == 0;
    return colour;
}

QString rgb(const PictureColour &c)
{
    return QStringLiteral("RGB(%1,%2,%3)").arg(c.red).arg(c.green).arg(c.blue);
}

// The creation statement's style and menu argument in each place.
QString creationTail(const ControlFrame &f, const char *tabPageStyle, const char *windowStyle)
{
    QString style;
    const QString menu = f.menuArgument();
    switch (f.context) {
    case CreationContext::MainWindow:
        style = f.style;
        break;
    case CreationContext::TabPage:
        style = f.style + QLatin1String(tabPageStyle);
        break;
    case CreationContext::SecondaryWindow:
        style = QLatin1String(windowStyle);
        break;
    }
    return QStringLiteral("%1, %2, %3, %4, g_hInstance, NULL);\n")
        .arg(style, f.geometry, f.parent, menu);
}

} // namespace

void CodeGenerator::emitPictureBox(QTextStream &out, const ZQ::DesignComponent &c,
                                   const ControlFrame &f) const
{
    const QString in = frameIndent(f.context);
    const QString &h = f.handle;
    out << in << h << " = CreateWindowW(g_pictureBoxClassName, L\"\", "
        << creationTail(f, " | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS",
                        "WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS");
    const PictureColour back
        = pictureColour(trimmed(c, "backColor", "#00000000"), {45, 45, 48, false}, true);
    if (back.transparent) {
        out << in << "SetPropW(" << h << ", L\"ZQ_PictureBoxTransparentBg\", (HANDLE)1);\n";
    } else {
        out << in << "SetPropW(" << h << ", L\"ZQ_PictureBoxHasBgColor\", (HANDLE)1);\n"
            << in << "SetPropW(" << h << ", L\"ZQ_PictureBoxBgColor\", (HANDLE)" << rgb(back)
            << ");\n";
    }
    const QString image = c.properties.value(QStringLiteral("imagePath")).toString().trimmed();
    if (!image.isEmpty())
        out << in << "ZQ_SetWindowBackground(" << h << ", L\"" << escapeWideText(image) << "\", L\""
            << escapeWideText(trimmed(c, "imageScaleMode", "缩放")) << "\");\n";
    const int width
        = qBound(0, c.properties.value(QStringLiteral("pictureBorderWidth"), 0).toInt(), 32);
    out << in << "SetPropW(" << h << ", L\"ZQ_PictureBoxBorderW\", (HANDLE)(uintptr_t)("
        << width + 1 << "));\n";
    if (width >= 1) {
        const PictureColour border = pictureColour(trimmed(c, "pictureBorderColor", "#505058"),
                                                   {128, 128, 128, false}, false);
        out << in << "SetPropW(" << h << ", L\"ZQ_PictureBoxHasBorderColor\", (HANDLE)1);\n"
            << in << "SetPropW(" << h << ", L\"ZQ_PictureBoxBorderColor\", (HANDLE)(ULONG_PTR)"
            << rgb(border) << ");\n";
    }
}

void CodeGenerator::emitDrawingCanvas(QTextStream &out, const ZQ::DesignComponent &c,
                                      const ControlFrame &f) const
{
    const QString in = frameIndent(f.context);
    out << in << f.handle << " = CreateWindowW(L\"ZQ_DrawCanvas\", L\"\", "
        << creationTail(f, " | WS_VISIBLE | WS_CLIPSIBLINGS",
                        "WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS");
    QColor back = c.properties.value(QStringLiteral("backColor")).value<QColor>();
    if (!back.isValid())
        back = Qt::white;
    const bool smooth = c.properties.value(QStringLiteral("antialias"), true).toBool();
    out << in << "ZQ_DrawCanvas_ApplyProps(" << f.handle << ", RGB(" << back.red() << ", "
        << back.green() << ", " << back.blue() << "), " << (smooth ? "TRUE" : "FALSE") << ");\n";
}
