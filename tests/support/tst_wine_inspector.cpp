#include "crossbuild.h"
#include "inspector.h"

#include <QJsonArray>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Window style bits as the children step reports them (the test does not see windows.h).
constexpr qint64 WS_CHILD_BITS = 0x40000000;
constexpr qint64 WS_VISIBLE_BIT = 0x10000000;
constexpr qint64 WS_BORDER_BIT = 0x00800000;

} // namespace

// The inspector against a window whose colours, children, texts and message box are known.
class TestWineInspector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inspectsAWindow_data();
    void inspectsAWindow();
    void inputSteps_data();
    void inputSteps();

private:
    QTemporaryDir dir;
};

void TestWineInspector::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestWineInspector::inspectsAWindow_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << QStringLiteral("x86");
    QTest::newRow("x64") << QStringLiteral("x64");
}

void TestWineInspector::inspectsAWindow()
{
    ZQ_REQUIRE_INSPECTOR();
    QFETCH(QString, arch);
    const QString exe = dir.filePath(QStringLiteral("inspected_%1.exe").arg(arch));
    const ZQTest::CrossBuild build
        = ZQTest::crossCompile({QStringLiteral(ZQ_TEST_DATA_DIR "/inspected_window.cpp")}, arch,
                               exe, {QStringLiteral("-luser32"), QStringLiteral("-lgdi32")});
    QVERIFY2(build.ok, qPrintable(build.log));
    ZQ_REQUIRE_ARCH_RUNS(arch);

    auto program = ZQTest::startWindowsProgram(exe);
    QVERIFY(program->started());
    const ZQTest::Inspection first = ZQTest::inspect(
        {QStringLiteral("wait"), QStringLiteral("class=ZQInspectMe"), QStringLiteral("children"),
         QStringLiteral("pixel"), QStringLiteral("x=300"), QStringLiteral("y=200"),
         QStringLiteral("click"), QStringLiteral("id=101"), QStringLiteral("msgbox"),
         QStringLiteral("button=yes")},
        program.get());
    QVERIFY2(first.ok, qPrintable(first.log));

    const QJsonObject window = first.step(0);
    QCOMPARE(window.value("title").toString(), QStringLiteral("检查窗口"));
    QCOMPARE(window.value("client").toArray(), (QJsonArray {400, 300}));
    QVERIFY(window.value("visible").toBool());

    const QJsonArray children = first.step(1).value("children").toArray();
    QCOMPARE(children.size(), 3);
    const QJsonObject button = children.at(0).toObject();
    QCOMPARE(button.value("id").toInt(), 101);
    QCOMPARE(button.value("class").toString(), QStringLiteral("Button"));
    QCOMPARE(button.value("text").toString(), QStringLiteral("确定"));
    QCOMPARE(button.value("rect").toArray(), (QJsonArray {20, 20, 120, 50}));
    QVERIFY(button.value("visible").toBool());
    const QJsonObject edit = children.at(1).toObject();
    QCOMPARE(edit.value("class").toString(), QStringLiteral("Edit"));
    QCOMPARE(edit.value("text").toString(), QStringLiteral("你好"));
    QVERIFY(!children.at(2).toObject().value("visible").toBool());

    // The screen of the inspector is the program's: the background, not blank white.
    QCOMPARE(first.step(2).value("rgb").toString(), QStringLiteral("#2080c0"));

    const QJsonObject box = first.step(4);
    QCOMPARE(box.value("title").toString(), QStringLiteral("消息"));
    QCOMPARE(box.value("text").toString(), QStringLiteral("按下了"));
    QCOMPARE(box.value("buttons").toArray().size(), 2);
    QCOMPARE(box.value("pressed").toInt(), 6);
    QVERIFY2(program->waitForOutput("answer 6"), program->outputSoFar().constData());

    const ZQTest::Inspection second = ZQTest::inspect(
        {QStringLiteral("wait"), QStringLiteral("class=ZQInspectMe"), QStringLiteral("text"),
         QStringLiteral("id=102"), QStringLiteral("close")},
        program.get());
    QVERIFY2(second.ok, qPrintable(second.log));
    QCOMPARE(second.step(1).value("text").toString(), QStringLiteral("答复 6"));

    const ZQTest::WineRun run = program->wait();
    QVERIFY(!run.timedOut);
    QCOMPARE(run.exitCode, 0);

    // A failing step ends the run and says why.
    const ZQTest::Inspection missing
        = ZQTest::inspect({QStringLiteral("wait"), QStringLiteral("class=ZQInspectMe"),
                           QStringLiteral("timeout=300")},
                          program.get());
    QVERIFY(!missing.ok);
    QCOMPARE(missing.step(0).value("ok").toBool(), false);
    QVERIFY(
        missing.step(0).value("error").toString().contains(QStringLiteral("no visible window")));
}

void TestWineInspector::inputSteps_data()
{
    inspectsAWindow_data();
}

// Children's styles and parents, posted double and right clicks, characters and keys, sent
// messages and a click as real input on a check box that its STATIC container holds.
void TestWineInspector::inputSteps()
{
    ZQ_REQUIRE_INSPECTOR();
    QFETCH(QString, arch);
    const QString exe = dir.filePath(QStringLiteral("inspected_input_%1.exe").arg(arch));
    const ZQTest::CrossBuild build
        = ZQTest::crossCompile({QStringLiteral(ZQ_TEST_DATA_DIR "/inspected_input.cpp")}, arch, exe,
                               {QStringLiteral("-luser32"), QStringLiteral("-lgdi32")});
    QVERIFY2(build.ok, qPrintable(build.log));
    ZQ_REQUIRE_ARCH_RUNS(arch);

    auto program = ZQTest::startWindowsProgram(exe);
    QVERIFY(program->started());
    const auto steps
        = [](const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); };
    const ZQTest::Inspection seen = ZQTest::inspect(
        steps("wait class=ZQInspectInput children dblclick id=201 rightclick id=201 chars id=202 "
              "text=abc key id=202 vk=0x24 chars id=202 text=X text id=202 expect=Xabc send "
              "msg=0x405 wparam=2 lparam=40 send id=202 msg=0x000E inputclick id=204 send "
              "id=204 msg=0x00F0"),
        program.get());
    QVERIFY2(seen.ok, qPrintable(seen.log));

    QMap<int, QJsonObject> byId;
    for (const QJsonValue &child : seen.step(1).value("children").toArray())
        byId.insert(child.toObject().value("id").toInt(), child.toObject());
    const qint64 padStyle = byId.value(201).value("style").toVariant().toLongLong();
    QCOMPARE(padStyle & (WS_CHILD_BITS | WS_VISIBLE_BIT | WS_BORDER_BIT),
             WS_CHILD_BITS | WS_VISIBLE_BIT | WS_BORDER_BIT);
    QCOMPARE(byId.value(201).value("parentId").toInt(), 0);
    const QJsonObject check = byId.value(204);
    QCOMPARE(check.value("parentId").toInt(), 203);
    QCOMPARE(check.value("parent").toVariant().toLongLong(),
             byId.value(203).value("hwnd").toVariant().toLongLong());
    QCOMPARE(check.value("style").toVariant().toLongLong() & 0xF, 3); // BS_AUTOCHECKBOX

    QVERIFY2(program->waitForOutput("pad right up"), program->outputSoFar().constData());
    QCOMPARE(QString::fromUtf8(program->outputSoFar())
                 .remove(QLatin1Char('\r'))
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList {"pad down", "pad up", "pad double", "pad up", "pad right down",
                           "pad right up"}));
    // Home, then X: the key moved the caret before the typed text.
    QCOMPARE(seen.step(7).value("text").toString(), QStringLiteral("Xabc"));
    QCOMPARE(seen.step(8).value("result").toInt(), 42);
    QCOMPARE(seen.step(9).value("result").toInt(), 4);
    // The native check box takes the real click: it captures the mouse and checks itself.
    QCOMPARE(seen.step(11).value("result").toInt(), 1);

    const ZQTest::Inspection closed = ZQTest::inspect(
        {QStringLiteral("wait"), QStringLiteral("class=ZQInspectInput"), QStringLiteral("close")},
        program.get());
    QVERIFY2(closed.ok, qPrintable(closed.log));
    const ZQTest::WineRun run = program->wait(30000);
    QVERIFY(!run.timedOut);
    QCOMPARE(run.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestWineInspector)
#include "tst_wine_inspector.moc"
