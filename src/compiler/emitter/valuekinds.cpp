// The kind blocks of progress bars and sliders: a PROGRESS_CLASSW bar and a horizontal
// TRACKBAR_CLASSW. Range, position, colours and state are written wherever the control is
// created (a tab page and a secondary window too), with 32-bit ranges; colour texts go through
// the wide-literal escapes and the runtime's colour parser.

#include "codegenerator.h"

#include "controlframe.h"
#include "identifiers.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace {

// A present value that does not convert to an integer counts as 0.
int integer(const ZQ::DesignComponent &c, const char *name, int absent)
{
    const auto it = c.properties.constFind(QLatin1String(name));
    if (it == c.properties.constEnd())
        return absent;
    bool ok = false;
    const int value = it.value().toInt(&ok);
    return ok ? value : 0;
}

// A colour counts as set when present, valid and not empty.
bool colourText(const ZQ::DesignComponent &c, const char *name, QString *text)
{
    const QVariant value = c.properties.value(QLatin1String(name));
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return false;
    *text = value.toString();
    return true;
}

} // namespace

void CodeGenerator::emitProgressBar(QTextStream &out, const ZQ::DesignComponent &c,
                                    const ControlFrame &f) const
{
    const QString in = frameIndent(f.context);
    const bool onPage = f.context == CreationContext::TabPage;
    const QString style = onPage ? f.style + QStringLiteral(" | WS_VISIBLE") : f.style;
    // The window procedure knows the main window's bar by its identifier.
    const bool identified = f.context == CreationContext::MainWindow;
    out << in << f.handle << " = CreateWindowW(PROGRESS_CLASSW, L\"\", " << style << ", "
        << f.geometry << ", " << f.parent << ", "
        << (identified ? f.menuArgument() : QStringLiteral("NULL")) << ", g_hInstance, NULL);\n";
    out << in << "SendMessageW(" << f.handle << ", PBM_SETRANGE32, (WPARAM)" << integer(c, "min", 0)
        << ", (LPARAM)" << integer(c, "max", 100) << ");\n";
    out << in << "SendMessageW(" << f.handle << ", PBM_SETPOS, " << integer(c, "value", 0)
        << ", 0);\n";
    QString colour;
    if (colourText(c, "foreColor", &colour))
        out << in << "ZQ_ProgressBar_SetBarColor(" << f.handle << ", L\"" << escapeWideText(colour)
            << "\");\n";
    if (colourText(c, "backColor", &colour))
        out << in << "ZQ_ProgressBar_SetBkColor(" << f.handle << ", L\"" << escapeWideText(colour)
            << "\");\n";
    const QString state = c.properties.value(QStringLiteral("state")).toString();
    if (state == QStringLiteral("错误"))
        out << in << "ZQ_ProgressBar_SetError(" << f.handle << ");\n";
    else if (state == QStringLiteral("暂停"))
        out << in << "ZQ_ProgressBar_SetPaused(" << f.handle << ");\n";
}

void CodeGenerator::emitSlider(QTextStream &out, const ZQ::DesignComponent &c,
                               const ControlFrame &f) const
{
    const QString in = frameIndent(f.context);
    const bool onPage = f.context == CreationContext::TabPage;
    const QString style = onPage ? f.style + QStringLiteral(" | WS_VISIBLE | TBS_AUTOTICKS")
                                 : f.style + QStringLiteral(" | TBS_NOTICKS");
    out << in << f.handle << " = CreateWindowW(TRACKBAR_CLASSW, L\"\", " << style << ", "
        << f.geometry << ", " << f.parent << ", " << f.menuArgument() << ", g_hInstance, NULL);\n";
    // TBM_SETRANGE packs 16-bit ends; the two messages take the whole range.
    out << in << "SendMessageW(" << f.handle << ", TBM_SETRANGEMIN, FALSE, " << integer(c, "min", 0)
        << ");\n";
    out << in << "SendMessageW(" << f.handle << ", TBM_SETRANGEMAX, TRUE, "
        << integer(c, "max", 100) << ");\n";
    out << in << "SendMessageW(" << f.handle << ", TBM_SETPOS, TRUE, " << integer(c, "value", 50)
        << ");\n";
}
