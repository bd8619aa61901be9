// The kind block of tree views: a WC_TREEVIEWW with its styles from the design, the white
// background unless the design gives one, the check-box synchronisation and the designed items
// (the JSON the item editor writes), each item with children in a brace block of its own.

#include "codegenerator.h"

#include "controlframe.h"
#include "emitterhelpers.h"

#include <QJsonDocument>
#include <QTextStream>

using namespace Win32Emitter;

namespace {

bool flag(const ZQ::DesignComponent &c, const char *name, bool absent)
{
    return c.properties.value(QLatin1String(name), absent).toBool();
}

QString treeStyle(const ZQ::DesignComponent &c)
{
    QString k = QStringLiteral("TVS_SHOWSELALWAYS");
    const struct
    {
        const char *property;
        bool absent;
        const char *style;
    } flags[] = {
        {"showLines", true, "TVS_HASLINES"},     {"showButtons", true, "TVS_HASBUTTONS"},
        {"rootLines", true, "TVS_LINESATROOT"},  {"checkBoxes", false, "TVS_CHECKBOXES"},
        {"editLabels", false, "TVS_EDITLABELS"}, {"fullRowSelect", false, "TVS_FULLROWSELECT"},
    };
    for (const auto &f : flags) {
        if (flag(c, f.property, f.absent))
            k += QStringLiteral(" | ") + QLatin1String(f.style);
    }
    return k;
}

} // namespace

void CodeGenerator::emitTreeView(QTextStream &out, const ZQ::DesignComponent &c,
                                 const ControlFrame &f) const
{
    const QString in = frameIndent(f.context);
    const bool onPage = f.context == CreationContext::TabPage;
    const QString style = onPage ? f.style + QStringLiteral(" | WS_VISIBLE | WS_TABSTOP") : f.style;
    out << in << f.handle << " = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L\"\", " << style
        << " | " << treeStyle(c) << ", " << f.geometry << ", " << f.parent << ", "
        << f.menuArgument() << ", g_hInstance, NULL);\n";
    if (!c.properties.contains(QStringLiteral("backColor")))
        out << in << "ZQ_SetBgColor(" << f.handle << ", (int)RGB(255,255,255));\n";
    if (flag(c, "autoSyncCheckbox", false))
        out << in << "ZQ_TreeView_SetAutoSyncCheckbox(" << f.handle << ", true);\n";
    const QString items = c.properties.value(QStringLiteral("treeViewItems")).toString();
    if (items.isEmpty())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(items.toUtf8());
    if (!document.isArray())
        return;
    int counter = 0;
    emitTreeItems(out, document.array(), QString(), f.handle, counter,
                  onPage ? CreationPass::Second : CreationPass::First);
}
