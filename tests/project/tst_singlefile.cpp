#include "apppaths.h"
#include "hostilefiles.h"
#include "projectmanager.h"
#include "projecttesting.h"
#include "signallog.h"
#include "singlefile.h"
#include "sourcetext.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using ZQTest::newProjectRecord;
using ZQTest::SignalLog;
using ZQTest::writeFile;

class TestSingleFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sections_data();
    void sections();
    void openProgram();
    void openClosesActiveProjectFirst();
    void openFailures_data();
    void openFailures();
    void newProgram();
    void projectOperationsRefused();
    void leavingSingleFileMode();

private:
    QTemporaryDir m_appDir;
};

void TestSingleFile::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    ZQ::setApplicationDirPathForTests(m_appDir.path());
}

void TestSingleFile::sections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("ui");
    QTest::newRow("both sections")
        << "===ZQ_CODE===\n  输出(\"你好\")  \n===ZQ_UI===\n {\"a\": 1} \n"
        << "输出(\"你好\")"
        << "{\"a\": 1}";
    QTest::newRow("no markers: all code, untrimmed") << "  输出(1)\n\n"
                                                     << "  输出(1)\n\n"
                                                     << "";
    QTest::newRow("code marker only") << "前言\n===ZQ_CODE===\n\t代码\n"
                                      << "代码"
                                      << "";
    QTest::newRow("text before the code marker is dropped")
        << "注释\n===ZQ_CODE===\nA\n===ZQ_UI===\nB"
        << "A"
        << "B";
    QTest::newRow("UI marker before the code marker") << "===ZQ_UI===\nU\n===ZQ_CODE===\nC\n"
                                                      << "C"
                                                      << "U\n===ZQ_CODE===\nC";
    QTest::newRow("first markers count") << "===ZQ_CODE===A===ZQ_UI===B===ZQ_CODE===C===ZQ_UI===D"
                                         << "A"
                                         << "B===ZQ_CODE===C===ZQ_UI===D";
    QTest::newRow("markers are case-sensitive") << "===zq_code===\nA"
                                                << "===zq_code===\nA"
                                                << "";
    QTest::newRow("UI marker without code marker") << "A\n===ZQ_UI===\nB"
                                                   << "A\n===ZQ_UI===\nB"
                                                   << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestSingleFile::sections()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(QString, ui);
    const ZQ::SingleFileSections sections = ZQ::splitSingleFileProgram(text);
    QCOMPARE(sections.code, code);
    QCOMPARE(sections.ui, ui);
    ProjectManager pm;
    QVERIFY(pm.parseSingleFileSections(text));
    QCOMPARE(pm.singleFileCode(), code);
    QCOMPARE(pm.singleFileUi(), ui);
}

void TestSingleFile::openProgram()
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/b.demo.zq";
    // Written on Windows: a byte-order mark and CR LF line ends.
    writeFile(file, "\xEF\xBB\xBF===ZQ_CODE===\r\n输出(1)\r\n输出(2)\r\n===ZQ_UI===\r\n{}\r\n");
    ProjectManager pm;
    SignalLog log(&pm);
    QSignalSpy opened(&pm, &ProjectManager::projectOpened);
    QVERIFY(pm.openSingleFileProgram(file));
    QCOMPARE(pm.singleFileCode(), QString("输出(1)\n输出(2)"));
    QCOMPARE(pm.singleFileUi(), QString("{}"));
    QCOMPARE(pm.singleFilePath(), file);
    QVERIFY(pm.isSingleFileMode());
    QVERIFY(!pm.hasOpenProject());
    QVERIFY(pm.openProjectPaths().isEmpty());
    QVERIFY(pm.watchedPaths().isEmpty());

    ZQ::ProjectInfo expected;
    expected.name = "b";
    expected.path = dir.path();
    QCOMPARE(pm.currentProject(), expected);
    QCOMPARE(opened.at(0).at(0).value<ZQ::ProjectInfo>(), expected);
    QCOMPARE(pm.recentProjects().first(), file);
    QCOMPARE(log.names, QStringList({"recentProjectsChanged()", "projectOpened(ZQ::ProjectInfo)"}));

    // A single-file program has no project file to save.
    QVERIFY(!pm.saveProject());
    QCOMPARE(ZQTest::fileTree(dir.path()), QStringList {"b.demo.zq"});
}

void TestSingleFile::openClosesActiveProjectFirst()
{
    QTemporaryDir dir;
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("甲", dir.path() + "/甲")));
    writeFile(dir.path() + "/x.zq", "输出(1)");
    SignalLog log(&pm);
    QVERIFY(pm.openSingleFileProgram(dir.path() + "/x.zq"));
    QCOMPARE(log.names,
             QStringList({"projectClosed(QString)", "projectClosed()", "recentProjectsChanged()",
                          "projectOpened(ZQ::ProjectInfo)"}));
    QCOMPARE(pm.singleFileCode(), QString("输出(1)"));
}

void TestSingleFile::openFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a device") << "device";
    QTest::newRow("too large") << "large";
}

void TestSingleFile::openFailures()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString file = dir.path() + "/p.zq";
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(file));
    } else if (kind == "fifo") {
        // Opening a FIFO for reading would wait for a writer forever.
        QVERIFY(ZQTest::makeFifo(file));
    } else if (kind == "device") {
        QVERIFY(ZQTest::makeLink("/dev/zero", file));
    } else if (kind == "large") {
        QFile big(file);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(maxSourceFileBytes + 1));
    }
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("甲", dir.path() + "/甲")));
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    QVERIFY(!pm.openSingleFileProgram(file));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QString("Failed to open file"));
    // The project is closed already; single-file mode is not entered.
    QVERIFY(!pm.isSingleFileMode());
    QVERIFY(!pm.hasOpenProject());
    QVERIFY(pm.openProjectPaths().isEmpty());
}

void TestSingleFile::newProgram()
{
    QTemporaryDir dir;
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("甲", dir.path() + "/甲")));
    writeFile(dir.path() + "/x.zq", "===ZQ_CODE===\nA\n===ZQ_UI===\nB");
    QVERIFY(pm.openSingleFileProgram(dir.path() + "/x.zq"));
    SignalLog log(&pm);
    pm.startNewSingleFileProgram("输出(\"你好\")");
    // The previous program is closed; the new one announces nothing.
    QCOMPARE(log.names, QStringList {"projectClosed()"});
    QVERIFY(pm.isSingleFileMode());
    QCOMPARE(pm.singleFileCode(), QString("输出(\"你好\")"));
    QCOMPARE(pm.singleFileUi(), QString());
    QCOMPARE(pm.singleFilePath(), QString());
    QCOMPARE(pm.currentProject(), ZQ::ProjectInfo());
    QVERIFY(!pm.saveProject());
}

void TestSingleFile::projectOperationsRefused()
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/x.zq", "A");
    ProjectManager pm;
    QVERIFY(pm.openSingleFileProgram(dir.path() + "/x.zq"));
    SignalLog log(&pm);
    QVERIFY(!pm.addFile(dir.path() + "/y.zc"));
    QVERIFY(!pm.addUiFile(dir.path() + "/y.zui"));
    QVERIFY(!pm.removeFile(dir.path() + "/x.zq"));
    QVERIFY(!pm.renameFile(dir.path() + "/x.zq", dir.path() + "/z.zq"));
    QVERIFY(!pm.addNewWindow("窗口"));
    QVERIFY(!pm.removeWindow("窗口"));
    QVERIFY(!pm.renameWindow("窗口", "新"));
    pm.setMainWindow("窗口");
    pm.setStartupWindow("窗口");
    QCOMPARE(log.names, QStringList {"errorOccurred(QString)"}); // "No project open"
    QCOMPARE(ZQTest::fileTree(dir.path()), QStringList {"x.zq"});
}

void TestSingleFile::leavingSingleFileMode()
{
    QTemporaryDir dir;
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("甲", dir.path() + "/甲")));
    QVERIFY(pm.createProject(newProjectRecord("乙", dir.path() + "/乙")));
    writeFile(dir.path() + "/x.zq", "A");
    QVERIFY(pm.openSingleFileProgram(dir.path() + "/x.zq"));
    // 乙 was closed, 甲 stays in the table without being active.
    QCOMPARE(pm.openProjectPaths(), QStringList {dir.path() + "/甲"});
    QVERIFY(!pm.hasOpenProject());
    QCOMPARE(pm.currentProject().name, QString("x"));

    QVERIFY(pm.setActiveProject(dir.path() + "/甲"));
    QVERIFY(!pm.isSingleFileMode());
    QCOMPARE(pm.currentProject().name, QString("甲"));

    QVERIFY(pm.openSingleFileProgram(dir.path() + "/x.zq"));
    QVERIFY(pm.closeAllProjects());
    QVERIFY(!pm.isSingleFileMode());
    pm.startNewSingleFileProgram("A");
    SignalLog log(&pm);
    QVERIFY(pm.closeProject(QString()));
    QCOMPARE(log.names, QStringList {"projectClosed()"});
    QVERIFY(!pm.isSingleFileMode());
    QCOMPARE(pm.currentProject(), ZQ::ProjectInfo());
}

QTEST_GUILESS_MAIN(TestSingleFile)
#include "tst_singlefile.moc"
