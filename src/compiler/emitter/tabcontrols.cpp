// The kind block of tab controls: a WC_TABCONTROLW with its styles from the design, the
// default page background, one page per design page (the tab runtime makes each page's
// panel), padding, minimum width and the page shown at start. The controls placed on the
// pages are created afterwards by the tab-page passes of CreateControls.

#include "codegenerator.h"

#include "controlframe.h"
#include "emittertexts.h"
#include "identifiers.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace {

// A property the design leaves out counts as off, so each style tied to a flag has to be asked
// for.
bool flag(const ZQ::DesignComponent &c, const char *name)
{
    return c.properties.value(QLatin1String(name), false).toBool();
}

// The fallback applies only when the property is missing. A value that is present but cannot be
// read as a number gives 0, so an unreadable tabCount yields 0 here, not the 2 its caller passes.
int integer(const ZQ::DesignComponent &c, const char *name, int absent)
{
    const auto it = c.properties.constFind(QLatin1String(name));
    if (it == c.properties.constEnd())
        return absent;
    return it.value().toInt();
}

QString text(const ZQ::DesignComponent &c, const char *name)
{
    return c.properties.value(QLatin1String(name)).toString();
}

QString tabStyle(const ZQ::DesignComponent &c)
{
    // Property values may be in Chinese or English. An empty or unknown style ends as TCS_TABS,
    // and an unknown position adds nothing, which leaves the tabs at the top.
    const QString style = text(c, "tabStyle");
    QString k;
    if (style == QStringLiteral("按钮") || style == QStringLiteral("buttons"))
        k = QStringLiteral("TCS_BUTTONS");
    else if (style == QStringLiteral("平面按钮") || style == QStringLiteral("flatButtons"))
        k = QStringLiteral("TCS_BUTTONS | TCS_FLATBUTTONS");
    else
        k = QStringLiteral("TCS_TABS");
    // TCS_RIGHT shares its bit with TCS_BOTTOM; it is TCS_VERTICAL that turns the meaning into the
    // right edge. Vertical tabs need TCS_MULTILINE, so both side positions bring it along.
    const QString position = text(c, "tabPosition");
    if (position == QStringLiteral("下方") || position == QStringLiteral("bottom"))
        k += QStringLiteral(" | TCS_BOTTOM");
    else if (position == QStringLiteral("左侧") || position == QStringLiteral("left"))
        k += QStringLiteral(" | TCS_VERTICAL | TCS_MULTILINE");
    else if (position == QStringLiteral("右侧") || position == QStringLiteral("right"))
        k += QStringLiteral(" | TCS_VERTICAL | TCS_MULTILINE | TCS_RIGHT");
    const bool multiLine = flag(c, "multiLine");
    if (flag(c, "hotTrack"))
        k += QStringLiteral(" | TCS_HOTTRACK");
    // With a side position the style is then named twice, which is harmless because the names are
    // joined by a bitwise OR.
    if (multiLine)
        k += QStringLiteral(" | TCS_MULTILINE");
    if (flag(c, "fixedWidth"))
        k += QStringLiteral(" | TCS_FIXEDWIDTH");
    // Only the multiLine property counts here, not the TCS_MULTILINE added for a side position:
    // left tabs with rightJustify but no multiLine get no TCS_RIGHTJUSTIFY.
    if (multiLine && flag(c, "rightJustify"))
        k += QStringLiteral(" | TCS_RIGHTJUSTIFY");
    if (flag(c, "showTooltips"))
        k += QStringLiteral(" | TCS_TOOLTIPS");
    return k;
}

// Split at ";" when the text holds one, else at ","; a text with neither gives no titles.
QStringList pageTitles(const ZQ::DesignComponent &c)
{
    QString source = text(c, "tabTitles");
    if (source.isEmpty())
        source = text(c, "tabTitlesStr");
    // The semicolon wins, so "A;B,C" gives "A" and "B,C". Empty parts are dropped and later titles
    // move up: "A;;C" names pages 1 and 2, not 1 and 3.
    if (source.contains(QLatin1Char(';')))
        return source.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (source.contains(QLatin1Char(',')))
        return source.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return {};
}

} // namespace

void CodeGenerator::emitTabControl(QTextStream &out, const ZQ::DesignComponent &c,
                                   const ControlFrame &f) const
{
    const QString in = frameIndent(f.context);
    const bool onPage = f.context == CreationContext::TabPage;
    const QString style = (onPage ? f.style + QStringLiteral(" | WS_VISIBLE") : f.style)
        + QStringLiteral(" | ") + tabStyle(c) + QStringLiteral(" | WS_CLIPSIBLINGS");
    // Shared by both creation calls below, which differ only in the extended style that
    // CreateWindowW does not take.
    const QString tail = QStringLiteral(", ") + f.geometry + QStringLiteral(", ") + f.parent
        + QStringLiteral(", ") + f.menuArgument() + QStringLiteral(", g_hInstance, NULL);\n");
    if (flag(c, "border"))
        out << in << f.handle << " = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TABCONTROLW, L\"\", "
            << style << tail;
    else
        out << in << f.handle << " = CreateWindowW(WC_TABCONTROLW, L\"\", " << style << tail;
    out << in << "ShowWindow(" << f.handle << ", SW_SHOW);\n";
    out << in << "UpdateWindow(" << f.handle << ");\n";
    out << in << "SendMessageW(" << f.handle << ", WM_SETFONT, (WPARAM)hFont, TRUE);\n";
    // The control has no background message of its own: the colour the runtime keeps for it
    // paints the pages.
    if (text(c, "backColor").trimmed().isEmpty()) {
        if (uiBackend() == emitterTexts().backend.zqwin)
            out << in << "ZQ_SetBgColor(" << f.handle
                << ", (int)(COLORREF)g_zqwinClientBgColor);\n";
        else
            out << in << "ZQ_SetBgColor(" << f.handle << ", (int)RGB(255,255,255));\n";
    }
    // A missing count gives 2 pages, and zero or less gives 1. The result is never below 1, which
    // also keeps the upper bound pages - 1 valid for the start page.
    const int pages = qMax(1, integer(c, "tabCount", 2));
    const QStringList titles = pageTitles(c);
    for (int i = 0; i < pages; ++i) {
        // Reading past the end of the list gives an empty string, so three pages with the titles
        // "A;B" become A, B and 页面3. Titles beyond the page count are ignored.
        QString title = titles.value(i).trimmed();
        if (title.isEmpty())
            title = QStringLiteral("页面%1").arg(i + 1);
        out << in << "ZQ_Tab_AddTab(" << f.handle << ", L\"" << escapeWideText(title) << "\");\n";
    }
    const int paddingX = integer(c, "tabPaddingX", 0);
    const int paddingY = integer(c, "tabPaddingY", 0);
    if (paddingX > 0 || paddingY > 0)
        out << in << "ZQ_Tab_SetPadding(" << f.handle << ", " << paddingX << ", " << paddingY
            << ");\n";
    const int minWidth = integer(c, "tabMinWidth", 0);
    if (minWidth > 0)
        out << in << "ZQ_Tab_SetMinTabWidth(" << f.handle << ", " << minWidth << ");\n";
    // Clamped to the existing pages: with three pages, 7 becomes 2 and -1 becomes 0. The statement
    // follows the ZQ_Tab_AddTab calls because the index refers to pages they add.
    const int current = qBound(0, integer(c, "currentIndex", 0), pages - 1);
    out << in << "ZQ_Tab_SetCurrentTab(" << f.handle << ", " << current << ");\n";
}
