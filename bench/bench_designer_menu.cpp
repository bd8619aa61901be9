// The right-click menu designer on a large menu: opening the dialog on a document of 2,000
// nodes nested five deep (loading the tree and making the first item current), and accepting it
// (validating every handler and writing the document). Goal: under 100 ms each.

#include "contextmenudesignerdialog.h"
#include "widgetbenchmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

// 20 chains of sub-menus five deep; each level holds two items (one with an embedded icon) and
// a separator beside the next sub-menu, the deepest level 83 items: 2,000 nodes.
QJsonArray level(int depth, int chain, int *nodes)
{
    QJsonArray items;
    const auto item = [&](int n, bool icon) {
        QJsonObject object {
            {"kind", "item"},
            {"text", QStringLiteral("项目 %1-%2-%3").arg(chain).arg(depth).arg(n)},
            {"handler", QStringLiteral("处理_%1_%2_%3").arg(chain).arg(depth).arg(n)}};
        if (icon)
            object.insert(
                "icon",
                QJsonObject {{"mode", "embed"},
                             {"embedId", 301 + *nodes},
                             {"fileName", QStringLiteral("zq_cm_b_%1.bmp").arg(301 + *nodes)},
                             {"sourceResource", "images/open.png"}});
        ++*nodes;
        return object;
    };
    if (depth == 5) {
        for (int n = 0; n < 83; ++n)
            items.append(item(n, n % 2 == 0));
        return items;
    }
    items.append(item(0, true));
    items.append(item(1, false));
    items.append(QJsonObject {{"kind", "separator"}});
    ++*nodes;
    ++*nodes; // the sub-menu
    items.append(QJsonObject {{"kind", "submenu"},
                              {"text", QStringLiteral("子菜单 %1-%2").arg(chain).arg(depth)},
                              {"items", level(depth + 1, chain, nodes)}});
    return items;
}

const QString &largeMenu()
{
    static const QString json = [] {
        int nodes = 0;
        QJsonArray top;
        for (int chain = 0; chain < 20; ++chain) {
            ++nodes;
            top.append(QJsonObject {{"kind", "submenu"},
                                    {"text", QStringLiteral("菜单 %1").arg(chain)},
                                    {"items", level(1, chain, &nodes)}});
        }
        Q_ASSERT(nodes == 2000);
        return QString::fromUtf8(QJsonDocument(QJsonObject {{"version", 1}, {"items", top}})
                                     .toJson(QJsonDocument::Compact));
    }();
    return json;
}

QPushButton *okButton(QWidget *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("确定"))
            return button;
    }
    return nullptr;
}

void BM_OpenLargeMenu(benchmark::State &state)
{
    const QString &json = largeMenu();
    for (auto _ : state) {
        ContextMenuDesignerDialog dialog(QString(), QStringLiteral("按钮1"), json);
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_OpenLargeMenu)->Unit(benchmark::kMillisecond);

void BM_AcceptLargeMenu(benchmark::State &state)
{
    const QString &json = largeMenu();
    for (auto _ : state) {
        state.PauseTiming();
        auto *dialog = new ContextMenuDesignerDialog(QString(), QStringLiteral("按钮1"), json);
        QPushButton *ok = okButton(dialog);
        state.ResumeTiming();
        ok->click();
        benchmark::DoNotOptimize(dialog->resultJson().size());
        state.PauseTiming();
        if (dialog->resultJson().isEmpty())
            state.SkipWithError("the dialog refused the menu");
        delete dialog;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AcceptLargeMenu)->Unit(benchmark::kMillisecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
