// A wxWidgets project end to end with the stand-in kit: without a ui/主窗口.xml (the template
// writes a .zui window) the frame takes the folder's name and 800 × 600; with a window file its
// decoded title and size. WM_CLOSE ends the program with 0.

#include "backendprojects.h"

#include <QTemporaryDir>

using namespace ControllerTest;
using namespace BuildTest;

namespace {

// Decodes the literal as UTF-8, which the Chinese file names and messages below need; reading them
// as Latin-1 would garble them.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestWineWxProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensTheFrame_data();
    void opensTheFrame();

private:
    // Holds one subfolder per data row; QTemporaryDir deletes the whole tree when the test object
    // is destroyed.
    QTemporaryDir m_dir;
};

void TestWineWxProgram::initTestCase()
{
    ZQ_REQUIRE_WINE();
    ZQ_REQUIRE_MINGW();
    ZQ_REQUIRE_INSPECTOR();
    // An empty string means success; otherwise the text becomes the failure message.
    const QString failed = prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineWxProgram::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestWineWxProgram::opensTheFrame_data()
{
    QTest::addColumn<QByteArray>("windowFile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The null QByteArray marks the row that writes no window file, and the expected title matches
    // the last part of the project folder.
    QTest::newRow("no window file") << QByteArray() << u("Wx") << 800 << 600;
    QTest::newRow("designed") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Window text=\"A&amp;B\" size=\"640,480\">\n</Window>\n")
                              << u("A&B") << 640 << 480;
}

void TestWineWxProgram::opensTheFrame()
{
    QFETCH(QByteArray, windowFile);
    QFETCH(QString, title);
    QFETCH(int, width);
    QFETCH(int, height);
    // The row's tag keeps the two projects apart, as in "designed/Wx", while both folders still
    // end in Wx, the title the first row expects.
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u("/Wx"));
    QVERIFY(writeProjectFile(folder + u("/source/main.zc"), "// Wx - 主程序\n"));
    if (!windowFile.isNull())
        QVERIFY(writeProjectFile(folder + u("/ui/主窗口.xml"), windowFile));
    ControllerThread worker;
    const BackendBuild build = buildBackendProject(worker, folder, u("wxwidgets"), u("x64"), true);
    QVERIFY2(
        build.events.contains(u("finished 1 成功: %1 0").arg(build.exe)),
        qPrintable(build.events.join('\n').right(6000) + build.debugOutput.join('\n').right(4000)));

    // Stands after the build check, so the build result is tested before anything depends on
    // running the program.
    ZQ_REQUIRE_ARCH_RUNS(u("x64"));
    const ProgramRun run = runInspectAndClose(worker, build.exe, u("ZQStandInWxFrame"));
    QVERIFY(run.started);
    QVERIFY2(run.seen.ok, qPrintable(run.seen.log));
    const QJsonObject window = run.seen.step(1);
    QCOMPARE(window.value(u("title")).toString(), title);
    const QList<int> r = rectOf(window.value(u("rect")));
    // Checked before the indexing below, since QList::at must not be called out of range.
    QCOMPARE(r.size(), 4);
    // The rectangle holds edges, not a size: right minus left must give 640 in the designed row,
    // and bottom minus top 480.
    QCOMPARE(r.at(2) - r.at(0), width);
    QCOMPARE(r.at(3) - r.at(1), height);
    QCOMPARE(run.exitCode, 0);
}

ZQ_HANDOVER_TEST_MAIN(TestWineWxProgram)
#include "tst_wine_wxprogram.moc"
