// The kind block of group boxes: a BS_GROUPBOX BUTTON (owner-drawn under "zqwin") under the
// runtime's GroupBoxSubclassProc, which paints its background and border and hands what the
// controls placed in it send on to the top-level window. Its colours are window properties
// for the painting code.

#include "codegenerator.h"

#include "controlframe.h"
#include "emittertexts.h"

#include <QColor>
#include <QTextStream>

using namespace Win32Emitter;

namespace {

// The colour of a property as Qt reads colour names (#RGB, #RRGGBB, #AARRGGBB, SVG names);
// invalid when absent, empty or no colour.
QColor colourOf(const ZQ::DesignComponent &c, const char *name)
{
    const QString text = c.properties.value(QLatin1String(name)).toString().trimmed();
    return text.isEmpty() ? QColor() : QColor(text);
}

QString rgb(const QColor &colour)
{
    return QStringLiteral("RGB(%1, %2, %3)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

} // namespace

void CodeGenerator::emitGroupBox(QTextStream &out, const ZQ::DesignComponent &c,
                                 const ControlFrame &f) const
{
    const bool zqwin = uiBackend() == emitterTexts().backend.zqwin;
    const QString groupStyle
        = zqwin ? QStringLiteral("BS_GROUPBOX | BS_OWNERDRAW") : QStringLiteral("BS_GROUPBOX");
    const QString in = frameIndent(f.context);
    const QString inner = in + QStringLiteral("    ");
    const QString style = f.context == CreationContext::TabPage
        ? f.style + QStringLiteral(" | WS_VISIBLE")
        : f.style;
    out << in << f.handle << " = CreateWindowW(L\"BUTTON\", L\"" << f.text << "\", " << style
        << " | " << groupStyle << ", " << f.geometry << ", " << f.parent
        << ", NULL, g_hInstance, NULL);\n"
        << in << "{\n"
        << inner << "WNDPROC oldProc = (WNDPROC)GetWindowLongPtrW(" << f.handle
        << ", GWLP_WNDPROC);\n"
        << inner << "SetPropW(" << f.handle << ", L\"ZQ_OldGroupBoxProc\", (HANDLE)oldProc);\n"
        << inner << "SetWindowLongPtrW(" << f.handle
        << ", GWLP_WNDPROC, (LONG_PTR)GroupBoxSubclassProc);\n";
    const QColor back = colourOf(c, "backColor");
    if (back.isValid())
        out << inner << "SetPropW(" << f.handle << ", L\"ZQ_BgColor\", (HANDLE)" << rgb(back)
            << ");\n";
    if (zqwin) {
        QColor fore = colourOf(c, "foreColor");
        if (!fore.isValid())
            fore = QColor(204, 204, 204);
        out << inner << "ZQ_SetTextColor(" << f.handle << ", (int)" << rgb(fore) << ");\n";
    }
    QColor border = colourOf(c, "borderColor");
    if (!border.isValid())
        border = QColor(120, 120, 130);
    out << inner << "SetPropW(" << f.handle << ", L\"ZQ_BorderColor\", (HANDLE)" << rgb(border)
        << ");\n"
        << in << "}\n";
}
