// What an MSVC build needs of the outside UI libraries and of the flexbox kit: whether the
// program uses flex layout at all, by its design records and by the units the build wrote.

#include "buildfiles.h"
#include "flexlayoutdecision.h"
#include "projectrequest.h"

#include <QTemporaryDir>
#include <QtTest>

using BuildTest::designComponent;

class TestMsvcBackends : public QObject
{
    Q_OBJECT

private slots:
    void flexDecisionByRecords_data();
    void flexDecisionByRecords();
    void flexDecisionByUnits_data();
    void flexDecisionByUnits();
};

void TestMsvcBackends::flexDecisionByRecords_data()
{
    QTest::addColumn<QList<ZQ::DesignComponent>>("records");
    QTest::addColumn<bool>("flex");
    const ZQ::DesignComponent window = designComponent(ZQ::Window, "主窗口", 0, 0, 400, 300);
    const ZQ::DesignComponent button = designComponent(ZQ::Button, "按钮1", 10, 10, 80, 30);
    const auto with = [](ZQ::DesignComponent c, const QVariantMap &properties) {
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            c.properties.insert(it.key(), it.value());
        return c;
    };
    QTest::newRow("plain design") << QList<ZQ::DesignComponent> {window, button} << false;
    QTest::newRow("horizontal layout")
        << QList<ZQ::DesignComponent> {window,
                                       designComponent(ZQ::HorizontalLayout, "横向1", 0, 0, 9, 9)}
        << true;
    QTest::newRow("vertical layout")
        << QList<ZQ::DesignComponent> {designComponent(ZQ::VerticalLayout, "纵向1", 0, 0, 9, 9)}
        << true;
    QTest::newRow("grid layout is no flex")
        << QList<ZQ::DesignComponent> {designComponent(ZQ::GridLayout, "网格1", 0, 0, 9, 9)}
        << false;
    QTest::newRow("window flexLayout")
        << QList<ZQ::DesignComponent> {with(window, {{"flexLayout", true}}), button} << true;
    QTest::newRow("flexLayout as text")
        << QList<ZQ::DesignComponent> {with(window, {{"flexLayout", "true"}})} << true;
    QTest::newRow("启用布局 on a control")
        << QList<ZQ::DesignComponent> {window, with(button, {{"启用布局", 1}})} << true;
    QTest::newRow("启用Flex") << QList<ZQ::DesignComponent> {with(window, {{"启用Flex", true}})}
                              << true;
    // The first switch a record has is its answer: a false flexLayout hides the others.
    QTest::newRow("flexLayout false hides 启用布局")
        << QList<ZQ::DesignComponent> {with(window, {{"flexLayout", false}, {"启用布局", true}})}
        << false;
    QTest::newRow("启用布局 false hides 启用Flex")
        << QList<ZQ::DesignComponent> {with(window, {{"启用布局", "false"}, {"启用Flex", true}})}
        << false;
    QTest::newRow("a later record still decides")
        << QList<ZQ::DesignComponent> {with(window, {{"flexLayout", false}}),
                                       with(button, {{"flexLayout", true}})}
        << true;
    ZQ::DesignComponent panel = designComponent(ZQ::Panel, "面板1", 0, 0, 200, 200);
    panel.children = {designComponent(ZQ::VerticalLayout, "纵向1", 0, 0, 9, 9),
                      with(button, {{"flexLayout", true}})};
    QTest::newRow("children are not looked at")
        << QList<ZQ::DesignComponent> {window, panel} << false;
}

void TestMsvcBackends::flexDecisionByRecords()
{
    QFETCH(QList<ZQ::DesignComponent>, records);
    QFETCH(bool, flex);
    QCOMPARE(FlexLayoutDecision::componentsUseFlexLayout(records), flex);
    QTemporaryDir folder; // no units: the records alone
    QCOMPARE(FlexLayoutDecision::programUsesFlexLayout(records, folder.path()), flex);
}

void TestMsvcBackends::flexDecisionByUnits_data()
{
    QTest::addColumn<QString>("mainUnit");
    QTest::addColumn<QString>("frameworkUnit");
    QTest::addColumn<QString>("controlsUnit");
    QTest::addColumn<bool>("flex");
    const QString runtime = "void ZQ_EnableFlexLayout(HWND container)\n{\n}\n"
                            "static void ZQ_FlexInfo(HWND c) { ZQ_EnableFlexLayout(c); }\n"
                            "void ZQ_ApplyFlexLayout(HWND container)\n{\n}\n";
    const QString call = "void CreateControls(HWND hWnd)\n{\n"
                         "#ifdef TAITANK_AVAILABLE\n    ZQ_EnableFlexLayout(g_hWndMain);\n"
                         "    ZQ_ApplyFlexLayout(g_hWndMain);\n#endif\n}\n";
    QTest::newRow("no units") << QString() << QString() << QString() << false;
    QTest::newRow("runtime alone") << "int main() {}\n" << runtime << QString() << false;
    QTest::newRow("controls call it") << "int main() {}\n" << runtime << call << true;
    QTest::newRow("user code in main calls it") << "void f() { ZQ_ApplyFlexLayout(g_hWndMain); }\n"
                                                << runtime << QString() << true;
    QTest::newRow("only the enable call")
        << QString() << QString() << "    ZQ_EnableFlexLayout(h);\n"
        << true;
    // One file with the runtime and the calls, as a single-file main unit: it defines them.
    QTest::newRow("defines and calls in one unit")
        << runtime + call << QString() << QString() << false;
    // Defining one of the two and calling the other counts for the call.
    QTest::newRow("defines apply, calls enable")
        << "void ZQ_ApplyFlexLayout(HWND c) {}\nvoid g() { ZQ_EnableFlexLayout(h); }\n"
        << QString() << QString() << true;
    QTest::newRow("other names") << "ZQ_ApplyFlexLayoutNow(h); ZQ_RefreshFlexLayout(h);\n"
                                 << QString() << QString() << false;
}

void TestMsvcBackends::flexDecisionByUnits()
{
    QFETCH(QString, mainUnit);
    QFETCH(QString, frameworkUnit);
    QFETCH(QString, controlsUnit);
    QFETCH(bool, flex);
    QTemporaryDir folder;
    const QStringList texts {mainUnit, frameworkUnit, controlsUnit};
    const QStringList names {"main.cpp", "generated_framework.cpp",
                             "generated_framework_controls.cpp"};
    QCOMPARE(FlexLayoutDecision::flexLayoutUnitNames(), names);
    for (int i = 0; i < names.size(); ++i) {
        if (!texts.at(i).isEmpty())
            BuildTest::writeFile(folder.filePath(names.at(i)),
                                 "\xEF\xBB\xBF" + texts.at(i).toUtf8());
    }
    const QList<ZQ::DesignComponent> plain {designComponent(ZQ::Window, "主窗口", 0, 0, 400, 300)};
    QCOMPARE(FlexLayoutDecision::programUsesFlexLayout(plain, folder.path()), flex);
}

QTEST_GUILESS_MAIN(TestMsvcBackends)
#include "tst_msvcbackends.moc"
