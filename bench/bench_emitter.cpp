// The Win32 emitter on a large design: generateFramework of 2,000 controls of every kind spread
// over the main window and four secondary windows (layouts, group boxes, tab pages and group
// boxes on them included), with a tree view of 10,000 items and a list view of 5,000 rows in
// their design JSON.
//
// Goal: under 400 ms for the whole program text.

#include "buildrecords.h"
#include "codegenerator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

ZQ::DesignComponent control(int type, const QString &name, int index,
                            const QVariantMap &properties = {})
{
    ZQ::DesignComponent c;
    c.type = type;
    c.id = name;
    c.x = 10 + (index % 20) * 30;
    c.y = 40 + (index / 20 % 20) * 25;
    c.width = 80;
    c.height = 22;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        c.properties.insert(it.key(), it.value());
    c.properties.insert(QStringLiteral("text"), name);
    return c;
}

// 10,000 items: 100 roots of 99 children each.
QString treeItems()
{
    QJsonArray roots;
    for (int r = 0; r < 100; ++r) {
        QJsonArray children;
        for (int i = 0; i < 99; ++i)
            children.append(QJsonObject {{QStringLiteral("text"), QStringLiteral("子%1").arg(i)}});
        roots.append(QJsonObject {{QStringLiteral("text"), QStringLiteral("根%1").arg(r)},
                                  {QStringLiteral("children"), children}});
    }
    return QString::fromUtf8(QJsonDocument(roots).toJson(QJsonDocument::Compact));
}

QString listRows()
{
    QJsonArray rows;
    for (int r = 0; r < 5000; ++r)
        rows.append(
            QJsonArray {QStringLiteral("行%1").arg(r), QString::number(r), QStringLiteral("备注")});
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

QList<ZQ::DesignComponent> window(const QString &name, int controls, bool withData)
{
    QList<ZQ::DesignComponent> list {control(ZQ::Window, name, 0)};
    list << control(ZQ::VerticalLayout, QStringLiteral("row"), 1)
         << control(ZQ::GroupBox, QStringLiteral("box"), 2)
         << control(ZQ::TabWidget, QStringLiteral("tabs"), 3)
         << control(ZQ::GroupBox, QStringLiteral("pageBox"), 4,
                    {{QStringLiteral("_parentTabWidget"), QStringLiteral("tabs")}});
    if (withData) {
        list << control(ZQ::TreeView, QStringLiteral("bigTree"), 5,
                        {{QStringLiteral("treeViewItems"), treeItems()}});
        list << control(ZQ::ListView, QStringLiteral("bigList"), 6,
                        {{QStringLiteral("listViewHeaders"),
                          QStringLiteral("[{\"title\":\"名称\"},{\"title\":\"数量\"},"
                                         "{\"title\":\"备注\"}]")},
                         {QStringLiteral("listViewItems"), listRows()}});
    }
    const QList<int> kinds
        = {ZQ::Button,     ZQ::Label,       ZQ::TextBox,     ZQ::TextArea, ZQ::RichEdit,
           ZQ::CheckBox,   ZQ::RadioButton, ZQ::ComboBox,    ZQ::ListBox,  ZQ::ProgressBar,
           ZQ::Slider,     ZQ::TreeView,    ZQ::ListView,    ZQ::Table,    ZQ::DrawingCanvas,
           ZQ::PictureBox, ZQ::Panel,       ZQ::SuperTextBox};
    const char *places[]
        = {nullptr, "_parentLayout", "_parentGroupBox", "_parentTabWidget", "inPageBox"};
    for (int i = 0; list.size() < controls; ++i) {
        const int kind = kinds.at(i % kinds.size());
        const char *place = places[i / kinds.size() % 5];
        QVariantMap properties;
        if (place == places[1])
            properties.insert(QLatin1String(place), QStringLiteral("row"));
        else if (place == places[2])
            properties.insert(QLatin1String(place), QStringLiteral("box"));
        else if (place == places[3])
            properties.insert(QLatin1String(place), QStringLiteral("tabs"));
        else if (place == places[4])
            properties = {{QStringLiteral("_parentTabWidget"), QStringLiteral("tabs")},
                          {QStringLiteral("_parentGroupBox"), QStringLiteral("pageBox")}};
        list << control(kind, QStringLiteral("c%1").arg(i), i, properties);
    }
    return list;
}

void BM_GenerateFramework(benchmark::State &state)
{
    const QString backend = state.range(0) ? QStringLiteral("zqwin") : QStringLiteral("win32");
    // 2,000 controls: 800 in the main window, 300 in each of four secondary windows.
    const QList<ZQ::DesignComponent> main = window(QStringLiteral("主窗口"), 800, true);
    QList<QList<ZQ::DesignComponent>> others;
    for (int w = 0; w < 4; ++w)
        others << window(QStringLiteral("窗口%1").arg(w), 300, false);
    QString program;
    for (auto _ : state) {
        CodeGenerator translator;
        translator.setUiBackend(backend);
        translator.addWindowSpec(QStringLiteral("主窗口"), QStringLiteral("ui/主窗口.zui"), main,
                                 true, true);
        for (int w = 0; w < others.size(); ++w)
            translator.addWindowSpec(QStringLiteral("窗口%1").arg(w),
                                     QStringLiteral("ui/窗口%1.zui").arg(w), others.at(w), false,
                                     false);
        program = translator.generateFramework(nullptr);
        benchmark::DoNotOptimize(program.size());
    }
    state.counters["MB"] = double(program.toUtf8().size()) / 1e6;
}
BENCHMARK(BM_GenerateFramework)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
