// The window-handle viewer on a real Win32 program under wine: zq_winlist lists the windows of
// the test's wine prefix, as the viewer does for the programs the IDE runs.

#include "crossbuild.h"
#include "inspector.h"
#include "tooldialogtesting.h"
#include "windowhandles.h"
#include "windowhandleviewer.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using ToolDialogTest::child;
using ToolDialogTest::click;
using ToolDialogTest::status;

namespace {
// Every listing starts zq_winlist under wine.
constexpr int kWineMs = 60000;
} // namespace

// Checks the window-handle viewer against a second witness. A small Windows program is
// cross-compiled and started under wine, and the inspector reports its handle and rectangle. The
// viewer must then show the same window in its list and in a query by handle. Last, the program is
// closed and its row is selected, which must give the invalid-handle status. The steps depend on
// each other, so a failed check ends the whole run.
class TestWineWindowHandles : public QObject
{
    Q_OBJECT

private slots:
    void viewerSeesProgramWindow();
};

void TestWineWindowHandles::viewerSeesProgramWindow()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString lister = ZQTest::testBuildDir() + QStringLiteral("/bin/zq_winlist.exe");
    QVERIFY2(QFileInfo::exists(lister), qPrintable(lister));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("inspected_window.exe"));
    const ZQTest::CrossBuild build = ZQTest::crossCompile(
        {QStringLiteral(ZQ_SOURCE_DIR "/tests/support/data/inspected_window.cpp")},
        QStringLiteral("x64"), exe, {QStringLiteral("-luser32"), QStringLiteral("-lgdi32")});
    QVERIFY2(build.ok, qPrintable(build.log));

    auto program = ZQTest::startWindowsProgram(exe);
    QVERIFY(program->started());
    // Waits until the program's window exists, so the listing below cannot run too early. Step 0
    // of the answer holds the handle and rectangle that the viewer's results are compared with.
    const ZQTest::Inspection seen = ZQTest::inspect(
        {QStringLiteral("wait"), QStringLiteral("class=ZQInspectMe")}, program.get());
    QVERIFY2(seen.ok, qPrintable(seen.log));
    // JSON numbers are doubles, which hold integers exactly up to 2^53, so a handle below that
    // survives the round trip.
    const quint64 hwnd = quint64(seen.step(0).value("hwnd").toDouble());
    const QJsonArray rect = seen.step(0).value("rect").toArray();
    QVERIFY(hwnd != 0);

    // The program runs on the test display in the test prefix; the viewer is pointed there.
    auto *source = new ZQPlatform::WineWindowListSource(lister, ZQTest::testWinePrefix(),
                                                        QProcessEnvironment::systemEnvironment());
    WindowHandleViewer viewer(source);
    click(&viewer, QStringLiteral("刷新窗口列表"));
    QTRY_VERIFY_WITH_TIMEOUT(status(&viewer).startsWith(QStringLiteral("共找到 ")), kWineMs);

    auto *tree = child<QTreeWidget>(&viewer, "windowTree");
    // The row is found by the handle stored in its user data, not by its title, so the text checks
    // below stay independent of the search.
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->data(0, Qt::UserRole).toULongLong() == hwnd)
            row = tree->topLevelItem(i);
    }
    QVERIFY2(row, qPrintable(status(&viewer)));
    QCOMPARE(row->text(0), QStringLiteral("检查窗口"));
    QCOMPARE(row->text(1), ZQ::windowHandleText(hwnd));
    const QString process = QStringLiteral("inspected_window.exe"); // wine reads other processes
    QCOMPARE(row->text(2), process);

    // Upper-casing the text makes the query parse the handle rather than match the list's
    // spelling.
    child<QLineEdit>(&viewer, "handleEdit")->setText(ZQ::windowHandleText(hwnd).toUpper());
    click(&viewer, QStringLiteral("查询"));
    QTRY_COMPARE_WITH_TIMEOUT(status(&viewer), QStringLiteral("查询成功: 检查窗口"), kWineMs);
    QCOMPARE(child<QLabel>(&viewer, "classLabel")->text(), QStringLiteral("ZQInspectMe"));
    // The inspector gives left, top, right and bottom, while the label shows position and size:
    // 100, 50, 420, 290 would read "(100, 50) 320 x 240".
    const int left = rect.at(0).toInt();
    const int top = rect.at(1).toInt();
    QCOMPARE(child<QLabel>(&viewer, "rectLabel")->text(),
             QStringLiteral("(%1, %2) %3 x %4")
                 .arg(left)
                 .arg(top)
                 .arg(rect.at(2).toInt() - left)
                 .arg(rect.at(3).toInt() - top));
    QVERIFY(child<QLabel>(&viewer, "processLabel")->text().startsWith(process + " (PID: "));

    const ZQTest::Inspection closing = ZQTest::inspect(
        {QStringLiteral("wait"), QStringLiteral("class=ZQInspectMe"), QStringLiteral("close")},
        program.get());
    QVERIFY2(closing.ok, qPrintable(closing.log));
    // The handle counts as dead once the program has ended, so this wait must come before the row
    // is selected.
    const ZQTest::WineRun run = program->wait();
    QVERIFY(!run.timedOut);

    // The list has not been refreshed, so the row still carries the dead handle. The failed query
    // changes the status but leaves the details of the last good one in place.
    tree->setCurrentItem(row);
    QTRY_COMPARE_WITH_TIMEOUT(status(&viewer), QStringLiteral("无效的窗口句柄"), kWineMs);
    QCOMPARE(child<QLabel>(&viewer, "classLabel")->text(), QStringLiteral("ZQInspectMe"));
}

QTEST_MAIN(TestWineWindowHandles)
#include "tst_wine_window_handles.moc"
