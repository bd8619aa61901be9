// The Build command of the main window, on a recording build controller: the windows' records
// from the open designers and the saved files, the request's fields from the project, the tool
// bar and the settings, and the ways a build is refused or stopped before it is queued.

#include "buildrecorder.h"
#include "mainwindowfixture.h"

#include "apppaths.h"
#include "codeeditor.h"
#include "componentwidget.h"
#include "designcanvas.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QtTest>

using namespace BuildTesting;

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void legacyCanvasAndFiles();
    void nativeCanvas();
    void aSecondNativeWindowIsBuiltFromTheCanvas();
    void requestFields_data();
    void requestFields();
    void withoutProject();
    void secondBuildWhileBuilding();
    void mergeErrorClearsFlags();
    void unwritableTabStopsBuild();

private:
    // A window with a project Demo of backend in the sandbox folder name.
    MainWindow *windowWithProject(ZQTest::MainWindowFixture &fixture, const QString &name,
                                  const QString &backend, ZQ::ProjectInfo info = {});
    QString m_folder;
    RuntimeDirSandbox m_runtime;
};

MainWindow *MainWindowTest::windowWithProject(ZQTest::MainWindowFixture &fixture,
                                              const QString &name, const QString &backend,
                                              ZQ::ProjectInfo info)
{
    RecordingCompiler::install();
    MainWindow *window = fixture.create();
    m_folder = fixture.scratchPath(name) + QStringLiteral("/Demo");
    const ZQ::ProjectInfo demo = demoProject(m_folder, backend);
    info.name = demo.name;
    info.path = demo.path;
    info.uiBackend = demo.uiBackend;
    info.unicode = demo.unicode;
    info.version = demo.version;
    if (info.targetPlatform.isEmpty())
        info.targetPlatform = demo.targetPlatform;
    // A Duilib project's hand-off to the designers needs the Duilib page, which this window does
    // not have yet; the build reads only the project record.
    const QSignalBlocker handOff(backend == QLatin1String("dezu") ? window->m_projectManager
                                                                  : nullptr);
    if (!window->m_projectManager->createProject(info))
        return nullptr;
    return window;
}

void MainWindowTest::legacyCanvasAndFiles()
{
    ZQTest::MainWindowFixture fixture;
    ZQ::ProjectInfo info;
    info.compiler = ZQPlatform::defaultToolChainName();
    MainWindow *window = windowWithProject(fixture, u("legacy"), u("win32"), info);
    QVERIFY(window);
    ProjectManager *projects = window->m_projectManager;
    QVERIFY(projects->addNewWindow(u("设置")));
    QVERIFY(projects->addNewWindow(u("关于")));
    writeFile(m_folder + u("/ui/设置.zui"), R"({"components":[
        {"id":"设置","type":0,"width":300,"height":200},
        {"id":"lv1","type":19,"x":5,"y":6},
        {"id":"","type":4}]})");
    writeFile(m_folder + u("/ui/关于.zui"), R"({"components":[{"id":"关于","type":0}]})");

    DesignCanvas *canvas = window->m_designCanvas;
    QVERIFY(canvas);
    QVERIFY(canvas->loadFromFile(m_folder + u("/ui/主窗口.zui")));
    const int loaded = canvas->components().size();
    QVERIFY(canvas->addComponent(ZQ::Button, QPoint(120, 140)));
    QVERIFY(canvas->isModified());
    QCOMPARE(canvas->components().size(), loaded + 1);

    RecordingCompiler *compiler = RecordingCompiler::of(window->m_compiler);
    window->onBuild();
    QTRY_COMPARE(compiler->requests().size(), 1);
    const CompilerBuildRequest request = compiler->requests().at(0);
    const QStringList lines = buildOutputLines(window->m_outputPanel);
    QCOMPARE(lines.mid(0, 4),
             (QStringList {u("开始编译..."), u("项目路径: ") + m_folder, u("是否有项目: 是"),
                           u("保存项目文件...")}));
    QVERIFY2(
        lines.contains(u("  主窗口使用当前设计画布中的组件（共 %1 个），未保存的修改将参与编译。")
                           .arg(loaded + 1)),
        qPrintable(lines.join(u("\n"))));
    QVERIFY2(lines.contains(u("  已加载 3 个组件: 设置(窗口), lv1(类型19), 未命名(按钮)")),
             qPrintable(lines.join(u("\n"))));
    QVERIFY(lines.contains(u("  已加载 1 个组件: 关于(窗口)")));
    QVERIFY(lines.contains(u("编译器: MinGW")));
    // The modified design was saved before the build.
    QVERIFY(!canvas->isModified());

    QCOMPARE(request.windows.size(), 3);
    QCOMPARE(request.windows.at(0).uiFile, u("ui/主窗口.zui"));
    QVERIFY(request.windows.at(0).isMainWindow);
    QVERIFY(!request.windows.at(1).isMainWindow);
    QVERIFY(!request.windows.at(2).isMainWindow);
    QCOMPARE(request.windows.at(0).components.size(), loaded + 1);
    int buttons = 0;
    for (const ZQ::DesignComponent &record : request.windows.at(0).components)
        buttons += record.type == ZQ::Button;
    QCOMPARE(buttons, 1);
    QCOMPARE(request.components.size(), loaded + 1 + 3 + 1);
    QVERIFY(request.hasProject);
    QCOMPARE(request.projectPath, m_folder);
    QCOMPARE(request.projectName, u("Demo"));
    QCOMPARE(request.uiBackend, u("win32"));

    // The merged source is written to the private build folder under a name of this process.
    const QFileInfo source(request.sourceFile);
    QCOMPARE(source.absolutePath(), ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput));
    QCOMPARE(source.fileName(), u("zq_temp_%1.zc").arg(QCoreApplication::applicationPid()));
    QFile written(request.sourceFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), request.sourceText);
    QVERIFY(!request.sourceText.isEmpty());

    // A window file that is gone leaves its window out; the build goes on.
    QTRY_VERIFY(!window->m_isCompiling);
    QVERIFY(QFile::remove(m_folder + u("/ui/关于.zui")));
    window->onBuild();
    QTRY_COMPARE(compiler->requests().size(), 2);
    QVERIFY(buildOutputLines(window->m_outputPanel).contains(u("  窗口文件不存在: ui/关于.zui")));
    QCOMPARE(compiler->requests().at(1).windows.size(), 2);
}

void MainWindowTest::nativeCanvas()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = windowWithProject(fixture, u("native"), u("zqwin"));
    QVERIFY(window);
    ZQWinDesignCanvas *canvas = window->m_zqwinCanvas;
    QVERIFY(canvas);
    QVERIFY(canvas->loadFromFile(m_folder + u("/ui/主窗口.zqwin")));
    QVERIFY(canvas->addComponent(ZQWinControlType::Button, QPointF(60, 70), true));
    ZQWinComponentWidget *windowItem = nullptr;
    ZQWinComponentWidget *button = nullptr;
    for (ZQWinComponentWidget *item : canvas->components()) {
        const ZQ::DesignComponent record = item->toDesignComponent();
        if (record.type == ZQ::Window && !windowItem)
            windowItem = item;
        if (record.type == ZQ::Button)
            button = item;
    }
    QVERIFY(windowItem && button);
    // The items' records carry scene positions.
    const QPoint scene(button->toDesignComponent().x, button->toDesignComponent().y);
    const QPoint origin(windowItem->toDesignComponent().x, windowItem->toDesignComponent().y);
    const int count = canvas->components().size();
    QVERIFY2(origin != QPoint(0, 0), "the window must not sit at the scene origin");

    RecordingCompiler *compiler = RecordingCompiler::of(window->m_compiler);
    window->onBuild();
    QTRY_COMPARE(compiler->requests().size(), 1);
    const QStringList lines = buildOutputLines(window->m_outputPanel);
    QVERIFY2(lines.contains(u("  ZQ窗口：使用当前自绘设计画布中的组件（共 %1 个），"
                              "未保存的修改将参与编译。")
                                .arg(count)),
             qPrintable(lines.join(u("\n"))));
    const CompilerBuildRequest request = compiler->requests().at(0);
    QCOMPARE(request.uiBackend, u("zqwin"));
    QCOMPARE(request.windows.size(), 1);
    const QList<ZQ::DesignComponent> records = request.windows.at(0).components;
    QCOMPARE(records.size(), count);
    for (const ZQ::DesignComponent &record : records) {
        if (record.type == ZQ::Window) {
            QCOMPARE(QPoint(record.x, record.y), QPoint(0, 0));
        } else if (record.type == ZQ::Button) {
            // Scene positions became window-relative.
            QCOMPARE(QPoint(record.x, record.y), scene - origin);
            QVERIFY(record.properties.contains(u("backColor")));
        }
    }
}

void MainWindowTest::aSecondNativeWindowIsBuiltFromTheCanvas()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = windowWithProject(fixture, u("native"), u("zqwin"));
    QVERIFY(window);
    QVERIFY(window->m_projectManager->addNewWindow(u("设置")));
    ZQWinDesignCanvas *canvas = window->m_zqwinCanvas;
    const QString second = m_folder + u("/ui/设置.zqwin");
    QVERIFY(canvas->loadFromFile(second));
    QVERIFY(canvas->addComponent(ZQWinControlType::Button, QPointF(60, 70), true));
    QVERIFY(canvas->isModified());

    RecordingCompiler *compiler = RecordingCompiler::of(window->m_compiler);
    window->onBuild();
    QTRY_COMPARE(compiler->requests().size(), 1);

    // The window on the canvas is built as it is shown, though its write is still to come.
    const CompilerBuildRequest request = compiler->requests().at(0);
    bool found = false;
    for (const CompilerWindowBuildSpec &spec : request.windows) {
        if (spec.uiFile != u("ui/设置.zqwin"))
            continue;
        found = true;
        int buttons = 0;
        for (const ZQ::DesignComponent &record : spec.components)
            buttons += record.type == ZQ::Button;
        QCOMPARE(buttons, 1);
    }
    QVERIFY(found);
}

void MainWindowTest::requestFields_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("extraWindow"); // a further window file written before creation
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("platformData"); // the platform combo's item to choose
    QTest::addColumn<QVariant>("settingCompiler"); // invalid: the key is absent
    QTest::addColumn<QString>("projectCompiler");
    QTest::addColumn<QString>("uiBackend");
    QTest::addColumn<int>("sentScheme");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("compilerLine");
    QTest::addColumn<QString>("sentDefaultCompiler");

    QTest::newRow("x86 from the combo, scheme kept")
        << u("win32") << QString() << 4 << u("x86") << QVariant() << QString() << u("win32") << 4
        << u("x86") << u("编译器: MinGW") << u("MinGW");
    QTest::newRow("scheme 9 gives 3, x64")
        << u("win32") << QString() << 9 << u("x64") << QVariant() << QString() << u("win32") << 3
        << u("x64") << u("编译器: MinGW") << u("MinGW");
    QTest::newRow("win32 with a .zqwin window builds zqwin")
        << u("win32") << u("ui/附加.zqwin") << 3 << u("x64") << QVariant() << QString()
        << u("zqwin") << 3 << u("x64") << u("编译器: MinGW") << u("MinGW");
    QTest::newRow("dezu kept") << u("dezu") << QString() << 3 << u("x64") << QVariant() << QString()
                               << u("dezu") << 3 << u("x64") << u("编译器: MinGW") << u("MinGW");
    QTest::newRow("stored MSVC shown when the project names none")
        << u("win32") << QString() << 3 << u("x64") << QVariant(u("MSVC")) << QString()
        << u("win32") << 3 << u("x64") << u("编译器: MSVC") << u("MSVC");
    QTest::newRow("project's compiler shown over the stored one")
        << u("win32") << QString() << 3 << u("x64") << QVariant(u("MSVC")) << u("MinGW")
        << u("win32") << 3 << u("x64") << u("编译器: MinGW") << u("MSVC");
}

void MainWindowTest::requestFields()
{
    QFETCH(QString, backend);
    QFETCH(QString, extraWindow);
    QFETCH(int, scheme);
    QFETCH(QString, platformData);
    QFETCH(QVariant, settingCompiler);
    QFETCH(QString, projectCompiler);
    QFETCH(QString, uiBackend);
    QFETCH(int, sentScheme);
    QFETCH(QString, platform);
    QFETCH(QString, compilerLine);
    QFETCH(QString, sentDefaultCompiler);

    ZQTest::MainWindowFixture fixture;
    if (settingCompiler.isValid())
        fixture.setSetting(u("Compiler/defaultCompiler"), settingCompiler);
    ZQ::ProjectInfo info;
    info.beautificationScheme = scheme;
    info.compiler = projectCompiler;
    if (!extraWindow.isEmpty()) {
        const QString folder = fixture.scratchPath(u("fields")) + u("/Demo/") + extraWindow;
        QDir().mkpath(QFileInfo(folder).absolutePath());
        writeFile(folder, R"({"components":[{"_zqwin_type":0,"id":"附加"}]})");
        info.windowFiles << extraWindow;
    }
    MainWindow *window = windowWithProject(fixture, u("fields"), backend, info);
    QVERIFY(window);
    QVERIFY(window->m_platformCombo);
    const int index = window->m_platformCombo->findData(platformData);
    QVERIFY(index >= 0);
    window->m_platformCombo->setCurrentIndex(index);

    RecordingCompiler *compiler = RecordingCompiler::of(window->m_compiler);
    window->onBuild();
    QTRY_COMPARE(compiler->requests().size(), 1);
    const CompilerBuildRequest request = compiler->requests().at(0);
    QCOMPARE(request.uiBackend, uiBackend);
    QCOMPARE(request.beautificationScheme, sentScheme);
    QCOMPARE(request.platform, platform);
    QCOMPARE(request.defaultCompiler, sentDefaultCompiler);
    QCOMPARE(request.projectCompiler, projectCompiler);
    const QStringList lines = buildOutputLines(window->m_outputPanel);
    QVERIFY2(lines.contains(compilerLine), qPrintable(lines.join(u("\n"))));
    QVERIFY(lines.contains(u("构建配置: [release]（输出目录: build/%1/release）").arg(platform)));
    // The build reads the stored compiler; it writes none.
    const QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(u("Compiler/defaultCompiler")), settingCompiler);
}

void MainWindowTest::withoutProject()
{
    ZQTest::MainWindowFixture fixture;
    RecordingCompiler::install();
    MainWindow *window = fixture.create();
    DesignCanvas *canvas = window->m_designCanvas;
    QVERIFY(canvas);
    const int before = canvas->components().size();
    QVERIFY(canvas->addComponent(ZQ::Button, QPoint(120, 140)));
    auto *editor = new CodeEditor;
    editor->setPlainText(u("输出(1)"));
    window->m_editorTabWidget->addTab(editor, u("未命名"));
    window->m_editorTabWidget->setCurrentWidget(editor);

    RecordingCompiler *compiler = RecordingCompiler::of(window->m_compiler);
    window->onBuild();
    QTRY_COMPARE(compiler->requests().size(), 1);
    const CompilerBuildRequest request = compiler->requests().at(0);
    QVERIFY(!request.hasProject);
    QCOMPARE(request.sourceText, u("输出(1)"));
    QVERIFY(request.mainSourceFile.isEmpty());
    QVERIFY(request.windows.isEmpty());
    // The design page's canvas gives the design, its button included.
    QCOMPARE(request.components.size(), before + 1);
    QCOMPARE(request.components.last().type, int(ZQ::Button));
    QCOMPARE(request.uiBackend, u("win32"));
    QCOMPARE(request.beautificationScheme, 3);
    QVERIFY(request.projectPath.isEmpty());
    QCOMPARE(buildOutputLines(window->m_outputPanel).mid(0, 3),
             (QStringList {u("开始编译..."), u("项目路径: "), u("是否有项目: 否")}));
}

void MainWindowTest::secondBuildWhileBuilding()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = windowWithProject(fixture, u("twice"), u("win32"));
    QVERIFY(window);
    RecordingCompiler *compiler = RecordingCompiler::of(window->m_compiler);
    compiler->setOutcome(RecordingCompiler::StayBuilding);
    window->onBuild();
    QTRY_COMPARE(compiler->requests().size(), 1);
    QTRY_VERIFY(window->m_isCompiling);
    const QString before = buildOutput(window->m_outputPanel);
    window->onBuild();
    QTest::qWait(100);
    QCOMPARE(compiler->requests().size(), 1);
    QCOMPARE(buildOutput(window->m_outputPanel), before);
    QCOMPARE(runTrace().count(u("onBuild: blocked (building)")), 1);
}

void MainWindowTest::mergeErrorClearsFlags()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = windowWithProject(fixture, u("merge"), u("win32"));
    QVERIFY(window);
    const QString main = m_folder + u("/source/main.zc");
    {
        QFile file(main);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.resize(48 * 1024 * 1024 + 1));
    }
    RecordingCompiler *compiler = RecordingCompiler::of(window->m_compiler);
    window->onRun();
    QVERIFY(!window->m_isCompiling);
    QVERIFY(!window->m_runAfterCompile);
    const QStringList lines = buildOutputLines(window->m_outputPanel);
    QVERIFY2(lines.contains(u("源文件过大（48 MB）：%1。单文件上限约 48 MB；"
                              "请拆分或误用二进制勿放入 source。")
                                .arg(main)),
             qPrintable(lines.join(u("\n")).right(2000)));
    QTest::qWait(50);
    QCOMPARE(compiler->requests().size(), 0);

    writeFile(main, "输出(\"好\")\n");
    window->onBuild();
    QTRY_COMPARE(compiler->requests().size(), 1);
}

void MainWindowTest::unwritableTabStopsBuild()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = windowWithProject(fixture, u("unwritable"), u("win32"));
    QVERIFY(window);
    // A file below a plain file cannot be written, whoever runs the test (root included).
    const QString blocker = fixture.scratchPath(u("unwritable")) + u("/plain");
    writeFile(blocker, "x");
    const QString path = blocker + u("/a.zc");
    auto *editor = new CodeEditor;
    editor->setFilePath(path);
    editor->setPlainText(u("输出(1)"));
    editor->document()->setModified(true);
    window->m_editorTabWidget->addTab(editor, u("*a.zc"));

    RecordingCompiler *compiler = RecordingCompiler::of(window->m_compiler);
    window->onRun();
    const QStringList lines = buildOutputLines(window->m_outputPanel);
    bool reported = false;
    for (const QString &line : lines)
        reported = reported || line.startsWith(u("无法保存文件: %1（").arg(path));
    QVERIFY2(reported, qPrintable(lines.join(u("\n"))));
    QVERIFY(editor->document()->isModified());
    QCOMPARE(window->m_editorTabWidget->tabText(window->m_editorTabWidget->indexOf(editor)),
             u("*a.zc"));
    QVERIFY(!window->m_isCompiling);
    QVERIFY(!window->m_runAfterCompile);
    QTest::qWait(50);
    QCOMPARE(compiler->requests().size(), 0);
}

QTEST_MAIN(MainWindowTest)
#include "moc_buildrecorder.cpp"
#include "tst_build.moc"
