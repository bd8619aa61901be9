// Run, Debug, Stop, Clean and Rebuild of the main window, and its build settings, on a recording
// build controller: what reaches the controller in which order, when a debug run may skip its
// compile, what each command refuses while a build runs.

#include "buildrecorder.h"
#include "mainwindowfixture.h"
#include "toolchainname.h"

#include "buildsettingsdialog.h"
#include "codeeditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace BuildTesting;

Q_DECLARE_METATYPE(CompilerDebugBreakpointsMap)

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signature_data();
    void signature();
    void debugSendsModeThenBreakpointsThenBuild();
    void debugSkipsUnchangedBuild();
    void refusedWhileBuilding();
    void settingsDialog_data();
    void settingsDialog();
    void platformCombo();

private:
    CodeEditor *addEditor(const QString &name, const QList<int> &breakpoints);
    // Waits until the window has no build running.
    bool idle() const { return !m_window->m_isCompiling; }

    RuntimeDirSandbox m_runtime;
    std::unique_ptr<ZQTest::MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
    RecordingCompiler *m_compiler = nullptr;
};

void MainWindowTest::init()
{
    m_fixture = std::make_unique<ZQTest::MainWindowFixture>();
    RecordingCompiler::install();
    m_window = m_fixture->create();
    m_compiler = RecordingCompiler::of(m_window->m_compiler);
    m_compiler->clearCalls();
}

void MainWindowTest::cleanup()
{
    m_fixture.reset();
    m_window = nullptr;
    m_compiler = nullptr;
}

CodeEditor *MainWindowTest::addEditor(const QString &name, const QList<int> &breakpoints)
{
    const QString path = m_fixture->scratchPath(u("code")) + QLatin1Char('/') + name;
    writeFile(path, "输出(1)\n输出(2)\n输出(3)\n输出(4)\n输出(5)\n");
    auto *editor = new CodeEditor;
    editor->setFilePath(path);
    editor->setPlainText(u("输出(1)\n输出(2)\n输出(3)\n输出(4)\n输出(5)\n"));
    editor->document()->setModified(false);
    editor->breakpoints = breakpoints;
    m_window->m_editorTabWidget->addTab(editor, name);
    m_window->m_editorTabWidget->setCurrentWidget(editor);
    return editor;
}

void MainWindowTest::signature_data()
{
    QTest::addColumn<CompilerDebugBreakpointsMap>("breakpoints");
    QTest::addColumn<QString>("text");
    QTest::newRow("one file, lines sorted")
        << CompilerDebugBreakpointsMap {{u("a.zc"), {5, 3}}} << u("a.zc|3,5,;");
    QTest::newRow("files sorted, duplicates kept")
        << CompilerDebugBreakpointsMap {{u("b.zc"), {2}}, {u("a.zc"), {3, 1, 3}}}
        << u("a.zc|1,3,3,;b.zc|2,;");
    QTest::newRow("editor without a file")
        << CompilerDebugBreakpointsMap {{QString(), {4}}} << u("|4,;");
    QTest::newRow("none") << CompilerDebugBreakpointsMap() << QString();
}

void MainWindowTest::signature()
{
    QFETCH(CompilerDebugBreakpointsMap, breakpoints);
    QFETCH(QString, text);
    QCOMPARE(breakpointSignature(breakpoints), text);
}

void MainWindowTest::debugSendsModeThenBreakpointsThenBuild()
{
    CodeEditor *b = addEditor(u("b.zc"), {2});
    CodeEditor *a = addEditor(u("a.zc"), {5, 3});
    m_window->onDebug();
    QTRY_COMPARE(m_compiler->requests().size(), 1);
    QTRY_COMPARE(m_compiler->calls(),
                 (QStringList {u("debugMode true"),
                               u("breakpoints %1:5,3 %2:2").arg(a->filePath(), b->filePath()),
                               u("request"), u("run")}));
    QCOMPARE(m_compiler->seenDebugMode(), QList<bool> {true});
    const CompilerDebugBreakpointsMap sent {{a->filePath(), {5, 3}}, {b->filePath(), {2}}};
    QCOMPARE(m_compiler->seenBreakpoints().value(0), sent);
    const QStringList lines = buildOutputLines(m_window->m_outputPanel);
    // The listing comes before the build clears the output: it is gone, the build's lines stay.
    QVERIFY(lines.contains(u("开始编译...")));

    // Debug without breakpoints runs normally.
    a->breakpoints.clear();
    b->breakpoints.clear();
    QTRY_VERIFY(idle());
    m_compiler->clearCalls();
    m_window->onDebug();
    QTRY_COMPARE(m_compiler->requests().size(), 2);
    QCOMPARE(m_compiler->calls().mid(0, 5),
             (QStringList {u("debugMode false"), u("breakpoints "), u("debugMode false"),
                           u("breakpoints "), u("request")}));
}

void MainWindowTest::debugSkipsUnchangedBuild()
{
    addEditor(u("a.zc"), {5, 3});
    CodeEditor *b = addEditor(u("b.zc"), {2});
    OutputPanel *panel = m_window->m_outputPanel;
    const QString skipped = u("无修改且断点未变化，跳过编译，直接调试运行...");

    m_window->onDebug();
    QTRY_COMPARE(m_compiler->requests().size(), 1);
    QTRY_VERIFY(idle());
    QTRY_COMPARE(m_compiler->calls().count(u("run")), 1);

    // The same breakpoints in another order: nothing to build.
    b->breakpoints = {2};
    m_window->onDebug();
    QVERIFY(buildOutputLines(panel).contains(skipped));
    QTRY_COMPARE(m_compiler->calls().count(u("run")), 2);
    QCOMPARE(m_compiler->requests().size(), 1);

    const auto compilesAgain = [&](int requests) {
        m_window->m_outputPanel->clearAllOutput();
        m_window->onDebug();
        QTRY_COMPARE(m_compiler->requests().size(), requests);
        QTRY_VERIFY(idle());
        QVERIFY(!buildOutputLines(panel).contains(skipped));
    };

    // A changed breakpoint compiles.
    b->breakpoints = {2, 4};
    compilesAgain(2);
    // An edited tab compiles even with the same breakpoints.
    b->document()->setModified(true);
    compilesAgain(3);
    // After Run the controller's debug mode is off: Debug compiles.
    m_window->onRun();
    QTRY_COMPARE(m_compiler->requests().size(), 4);
    QTRY_VERIFY(idle());
    compilesAgain(5);
    // After Clean both signatures are gone: Debug compiles.
    m_window->onClean();
    QVERIFY(
        buildOutputLines(panel).contains(u("开始清理 build 目录（x86/x64，debug/release）...")));
    QTRY_VERIFY(m_compiler->calls().contains(u("clean")));
    compilesAgain(6);
    // Unchanged again: skipped.
    m_window->onDebug();
    QVERIFY(buildOutputLines(panel).contains(skipped));
    QCOMPARE(m_compiler->requests().size(), 6);
}

void MainWindowTest::refusedWhileBuilding()
{
    addEditor(u("a.zc"), {3});
    m_compiler->setOutcome(RecordingCompiler::StayBuilding);
    m_window->onBuild();
    QTRY_COMPARE(m_compiler->requests().size(), 1);
    QTRY_VERIFY(m_window->m_isCompiling);
    OutputPanel *panel = m_window->m_outputPanel;
    const QString before = buildOutput(panel);
    m_compiler->clearCalls();

    m_window->onDebug();
    QCOMPARE(buildOutput(panel), before);
    m_window->onRebuild();
    QCOMPARE(buildOutput(panel), before);
    m_window->onClean();
    QCOMPARE(buildOutput(panel), before);
    m_window->onRun();
    QCOMPARE(buildOutput(panel).trimmed(), before.trimmed() + u("\n正在编译中，请等待..."));
    // No program of the active project runs: Stop says nothing.
    const QString afterRun = buildOutput(panel);
    m_window->onStopRun();
    QCOMPARE(buildOutput(panel), afterRun);
    QTest::qWait(50);
    QCOMPARE(m_compiler->calls(), QStringList());
    QCOMPARE(m_compiler->requests().size(), 1);
}

void MainWindowTest::settingsDialog_data()
{
    QTest::addColumn<bool>("project");
    QTest::addColumn<QString>("projectCompiler");
    QTest::addColumn<QString>("shownCompiler");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("unicode");

    QTest::addColumn<QString>("stored");

    QTest::newRow("no project, Debug")
        << false << QString() << u("MSVC") << true << false << u("MSVC");
    QTest::newRow("project's MinGW over the stored MSVC")
        << true << u("MinGW") << u("MinGW") << false << false << u("MSVC");
    // 确定 without a change keeps the tool chain a build here uses.
    QTest::newRow("nothing stored: the host's tool chain")
        << false << QString() << ZQPlatform::defaultToolChainName() << false << false << QString();
}

void MainWindowTest::settingsDialog()
{
    QFETCH(bool, project);
    QFETCH(QString, projectCompiler);
    QFETCH(QString, shownCompiler);
    QFETCH(bool, debug);
    QFETCH(bool, unicode);
    QFETCH(QString, stored);

    if (!stored.isEmpty())
        m_fixture->setSetting(u("Compiler/defaultCompiler"), stored);
    QString folder;
    if (project) {
        folder = m_fixture->scratchPath(u("settings")) + u("/Demo");
        ZQ::ProjectInfo info = demoProject(folder, u("win32"));
        info.compiler = projectCompiler;
        QVERIFY(m_window->m_projectManager->createProject(info));
    }
    m_compiler->clearCalls();
    QString seenCompiler;
    bool answered = false;
    // The dialog runs modally: fill and accept it from the event loop it runs.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<BuildSettingsDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        seenCompiler = dialog->compilerCombo()->currentText();
        dialog->debugCheckBox()->setChecked(debug);
        dialog->unicodeCheckBox()->setChecked(unicode);
        answered = true;
        dialog->accept();
    });
    poll.start(10);
    m_window->onBuildSettings();
    QVERIFY(answered);
    QCOMPARE(seenCompiler, shownCompiler);

    const QString config = debug ? u("debug") : u("release");
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(u("Compiler/defaultCompiler")).toString(), shownCompiler);
    QCOMPARE(settings.value(u("Compiler/buildConfig")).toString(), config);
    QCOMPARE(m_window->m_buildConfigCombo->currentData().toString(), config);
    // The combo moved without its own handler: one message to the controller.
    QTRY_COMPARE(m_compiler->calls(), QStringList {u("config ") + config});
    QCOMPARE(m_window->statusBar()->currentMessage(), u("编译设置已保存: ") + shownCompiler);
    if (project) {
        const ZQ::ProjectInfo saved = m_window->m_projectManager->currentProject();
        QCOMPARE(saved.compiler, shownCompiler);
        QCOMPARE(saved.unicode, unicode);
        QVERIFY(QFileInfo(folder + u("/Demo.zqproj")).exists());
    }
}

void MainWindowTest::platformCombo()
{
    const int x86 = m_window->m_platformCombo->findText(u("x86 (32位)"));
    QVERIFY(x86 >= 0);
    m_window->m_platformCombo->setCurrentIndex(x86);
    QCOMPARE(m_window->m_platformLabel->text(), u("x86"));
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(u("Compiler/defaultArch")).toString(), u("x86"));
    QTRY_COMPARE(m_compiler->calls(), QStringList {u("platform x86")});

    const int debug = m_window->m_buildConfigCombo->findData(u("debug"));
    m_window->m_buildConfigCombo->setCurrentIndex(debug);
    settings.sync();
    QCOMPARE(settings.value(u("Compiler/buildConfig")).toString(), u("debug"));
    QTRY_COMPARE(m_compiler->calls(), (QStringList {u("platform x86"), u("config debug")}));
}

QTEST_MAIN(MainWindowTest)
#include "moc_buildrecorder.cpp"
#include "tst_run.moc"
