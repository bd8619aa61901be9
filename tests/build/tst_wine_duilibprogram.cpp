// A Duilib project end to end with the stand-in kit: the canvas-saved window file (800 × 500)
// and a main.zc with one function, built for x64 through the controller; the program opens its
// borderless window centred in the work area and ends with 0 on WM_CLOSE. x86 and a missing kit
// are refused before any tool runs; a broken window file only warns.

#include "backendprojects.h"

#include <QTemporaryDir>

using namespace ControllerTest;
using namespace BuildTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const codeWarning
    = "界面后端「DUI窗口」生成的程序不含 Z++ 代码：项目中的函数、变量与事件处理不会编入程序。";

QByteArray canvasWindowFile()
{
    QFile file(QStringLiteral(ZQ_SOURCE_DIR "/tests/designer/duilib/data/window_titlebar.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool hasEvent(const QStringList &events, const QString &start, const QString &part = QString())
{
    for (const QString &event : events) {
        if (event.startsWith(start) && event.contains(part))
            return true;
    }
    return false;
}

} // namespace

class TestWineDuilibProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buildsAndOpensTheWindow();
    void refusedBeforeAnyTool_data();
    void refusedBeforeAnyTool();
    void brokenWindowFileWarns();

private:
    QString project(const QString &where, const QByteArray &windowFile,
                    const QByteArray &source
                    = "函数 加一(整数 数) 返回 整数 {\n    返回 数 + 1\n}\n");
    QTemporaryDir m_dir;
};

void TestWineDuilibProgram::initTestCase()
{
    ZQ_REQUIRE_WINE();
    ZQ_REQUIRE_MINGW();
    const QString failed = prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineDuilibProgram::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

QString TestWineDuilibProgram::project(const QString &where, const QByteArray &windowFile,
                                       const QByteArray &source)
{
    const QString folder = m_dir.filePath(where + u("/Dui"));
    if (!writeProjectFile(folder + u("/source/main.zc"), source)
        || !writeProjectFile(folder + u("/ui/主窗口.xml"), windowFile))
        return QString();
    return folder;
}

void TestWineDuilibProgram::buildsAndOpensTheWindow()
{
    ZQ_REQUIRE_INSPECTOR();
    const QByteArray windowFile = canvasWindowFile();
    QVERIFY(windowFile.contains("size=\"800,500\""));
    const QString folder = project(u("x64"), windowFile);
    QVERIFY(!folder.isEmpty());
    ControllerThread worker;
    const BackendBuild build = buildBackendProject(worker, folder, u("dezu"), u("x64"), true);
    QVERIFY2(
        build.events.contains(u("finished 1 成功: %1 0").arg(build.exe)),
        qPrintable(build.events.join('\n').right(6000) + build.debugOutput.join('\n').right(4000)));
    QVERIFY2(hasEvent(build.events, u("warning "), u(codeWarning)),
             qPrintable(build.events.join('\n')));
    QVERIFY(build.events.contains(u("output 使用静态链接 duilib（UILIB_STATIC）")));
    QFile beside(QFileInfo(build.exe).absolutePath() + u("/主窗口.xml"));
    QVERIFY(beside.open(QIODevice::ReadOnly));
    QCOMPARE(beside.readAll(), windowFile);

    ZQ_REQUIRE_ARCH_RUNS(u("x64"));
    const ProgramRun run = runInspectAndClose(worker, build.exe, u("DEZU_MainWindow"));
    QVERIFY(run.started);
    QVERIFY2(run.seen.ok, qPrintable(run.seen.log));
    const QJsonObject window = run.seen.step(1);
    QCOMPARE(window.value(u("title")).toString(), u("ZQ 窗口"));
    const QList<int> r = rectOf(window.value(u("rect")));
    const QList<int> area = rectOf(run.seen.step(2).value(u("workarea")));
    QCOMPARE(r.size(), 4);
    QCOMPARE(area.size(), 4);
    QCOMPARE(r.at(2) - r.at(0), 800);
    QCOMPARE(r.at(3) - r.at(1), 500);
    QCOMPARE(r.at(0), area.at(0) + (area.at(2) - area.at(0) - 800) / 2);
    QCOMPARE(r.at(1), area.at(1) + (area.at(3) - area.at(1) - 500) / 2);
    QCOMPARE(run.exitCode, 0);
}

void TestWineDuilibProgram::refusedBeforeAnyTool_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<bool>("withKits");
    QTest::addColumn<QString>("message");
    QTest::newRow("x86")
        << u("x86") << true
        << u("DUI窗口（duilib）仅支持 x64 平台。请在「项目设置」或新建项目时将「平台」选为 x64。");
    QTest::newRow("no kit anywhere") << u("x64") << false
                                     << u("未找到可供 MinGW 使用的 duilib：请在 IDE "
                                          "所在目录或其上一、二级目录下放置 duilib/mingw-x64/，"
                                          "其中 include 含 UIlib.h，lib 含 libduilib.a（或 "
                                          "libduilib.dll.a 与 bin/duilib.dll）。");
}

void TestWineDuilibProgram::refusedBeforeAnyTool()
{
    QFETCH(QString, arch);
    QFETCH(bool, withKits);
    QFETCH(QString, message);
    const QString folder
        = project(QString::fromLatin1(QTest::currentDataTag()), canvasWindowFile());
    QVERIFY(!folder.isEmpty());
    ControllerThread worker;
    const BackendBuild build = buildBackendProject(worker, folder, u("dezu"), arch, withKits);
    QVERIFY2(hasEvent(build.events, u("finished 0 ")), qPrintable(build.events.join('\n')));
    QVERIFY2(build.events.join('\n').contains(message), qPrintable(build.events.join('\n')));
    QVERIFY(!build.toolsRan());
    QVERIFY(!QFileInfo::exists(build.exe));
}

void TestWineDuilibProgram::brokenWindowFileWarns()
{
    QByteArray broken = canvasWindowFile();
    const int middle = broken.indexOf("<Label");
    QVERIFY(middle > 0);
    broken.insert(middle, "<Oops a=\"1\">");
    broken.replace("</Window>", "</Windo>");
    // The main.zc of a new project: comments only, so no word of left-out code.
    const QString folder
        = project(u("broken"), broken, "// Dui - 主程序\n// 创建时间: 2026-12-16 15:00:00\n\n");
    QVERIFY(!folder.isEmpty());
    ControllerThread worker;
    const BackendBuild build = buildBackendProject(worker, folder, u("dezu"), u("x64"), true);
    QVERIFY2(build.events.contains(u("finished 1 成功: %1 0").arg(build.exe)),
             qPrintable(build.events.join('\n').right(6000)));
    QVERIFY2(hasEvent(build.events, u("warning "), u("界面文件 ui/主窗口.xml 第 ")),
             qPrintable(build.events.join('\n')));
    QVERIFY(hasEvent(build.events, u("warning "), u("程序运行时可能无法载入界面。")));
    QVERIFY(!hasEvent(build.events, u("warning "), u(codeWarning)));
}

ZQ_HANDOVER_TEST_MAIN(TestWineDuilibProgram)
#include "tst_wine_duilibprogram.moc"
