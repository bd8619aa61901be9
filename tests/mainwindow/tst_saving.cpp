// New files and projects, Save, Save As, save-all and auto-save of the main window, answered by
// scripted prompts and read back from the disk and the save trace.

#include "applog.h"
#include "designcanvas.h"
#include "mainwindowfixture.h"
#include "modalwait.h"
#include "savingtesting.h"
#include "zqwindesigncanvas.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <functional>

using ZQTest::ScriptedPromptService;
using Kind = ZQTest::ScriptedPromptService::Kind;

namespace {

QList<QByteArray> traceLines()
{
    QList<QByteArray> lines;
    for (const QByteArray &line : ZQTest::readBytes(ZQ::saveTracePath()).split('\n')) {
        if (line.isEmpty())
            continue;
        // "<milliseconds> <message>", the header alone
        const int blank = line.indexOf(' ');
        const bool stamped = blank > 0 && line.left(blank).toLongLong() > 0;
        lines << (stamped ? line.mid(blank + 1) : line);
    }
    return lines;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void newFileInProject_data();
    void newFileInProject();
    void newClassFileOfDigits();
    void newFileWithoutProject();
    void missingRecentFile();
    void newProject_data();
    void newProject();
    void namingUnnamedTabOverExistingFile();
    void saveAllCounts_data();
    void saveAllCounts();
    void deferredNativeSaveAfterClose_data();
    void deferredNativeSaveAfterClose();
    void saveAsSingleFileWritesDesign();
    void nestedSavesShareOneTrace();
    void autoSaveAsksNothing();
    void aFailingAutoSaveIsReportedOnce();

private:
    ZQTest::RuntimeFolder m_runtime; // of the save trace
    // A window with the project "Demo" open; its folder is m_project.
    MainWindow *openDemo(ZQTest::MainWindowFixture &fixture,
                         const QString &backend = QStringLiteral("win32"));
    QString m_project;
};

MainWindow *MainWindowTest::openDemo(ZQTest::MainWindowFixture &fixture, const QString &backend)
{
    MainWindow *window = fixture.create();
    m_project = fixture.scratchPath(QStringLiteral("projects")) + QStringLiteral("/Demo");
    if (!ZQTest::createProject(window->m_projectManager, QStringLiteral("Demo"), m_project,
                               backend))
        return nullptr;
    return window;
}

void MainWindowTest::newFileInProject_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file"); // "" when nothing may be written
    QTest::addColumn<QString>("kindLine"); // the template's line of the kind, or the refusal
    QTest::newRow("zpi in upper case") << "a.ZPI"
                                       << "a.ZPI"
                                       << "// .zpi 文件：声明可在 .zc 中直接调用的 WinAPI 函数";
    QTest::newRow("other extension") << "a.txt"
                                     << "a.txt.zc"
                                     << "// 此文件会自动引入到项目中，可直接调用其中的函数";
    QTest::newRow("parent folder") << "../x"
                                   << ""
                                   << "文件名称不能包含字符 /";
}

void MainWindowTest::newFileInProject()
{
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QFETCH(QString, kindLine);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openDemo(fixture);
    QVERIFY(window);
    const auto before = ZQTest::folderContents(QFileInfo(m_project).absolutePath());
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerText(typed);
    if (file.isEmpty())
        script.answerButton(QMessageBox::Ok);

    window->onNewFile(); // with a project open: a file in its source folder

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QVERIFY(!questions.isEmpty());
    QCOMPARE(questions[0].kind, Kind::Text);
    QCOMPARE(questions[0].title, QStringLiteral("新建文件"));
    QCOMPARE(questions[0].text, QStringLiteral("请输入文件名（不需要扩展名）："));
    QCOMPARE(questions[0].initial, QStringLiteral("新文件"));
    if (file.isEmpty()) {
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions[1].icon, QMessageBox::Warning);
        QCOMPARE(questions[1].text, kindLine);
        QCOMPARE(ZQTest::folderContents(QFileInfo(m_project).absolutePath()), before);
        return;
    }
    QCOMPARE(questions.size(), 1);
    const QString text = QString::fromUtf8(ZQTest::readBytes(m_project + "/source/" + file));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QVERIFY2(lines.size() > 4, qPrintable(text));
    QCOMPARE(lines[1], QStringLiteral("// a"));
    QCOMPARE(lines[3], kindLine);
    QVERIFY(window->m_projectManager->currentProject().sourceFiles.contains("source/" + file));
    // The record on disk lists it too.
    QVERIFY(ZQTest::readBytes(m_project + "/Demo.zqproj").contains(("source/" + file).toUtf8()));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已创建文件: %1").arg(file));
}

void MainWindowTest::newClassFileOfDigits()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openDemo(fixture);
    QVERIFY(window);
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerText(QStringLiteral(" 123 "));
    script.answerButton(QMessageBox::Ok);

    window->onNewClassFileInProject();

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].title, QStringLiteral("新建类文件"));
    QCOMPARE(questions[0].text, QStringLiteral("请输入类名（将作为文件名，不需要扩展名）："));
    QCOMPARE(questions[0].initial, QStringLiteral("我的类"));
    QCOMPARE(questions[1].icon, QMessageBox::Information);
    QCOMPARE(
        questions[1].text,
        QStringLiteral("类名\"123\"为纯数字，已允许创建；建议使用字母或汉字开头的名称以便阅读。"));
    const QString text = QString::fromUtf8(ZQTest::readBytes(m_project + "/source/123.zpp"));
    QVERIFY2(text.contains(QStringLiteral("\n类 123 {\n")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\n    123 对象1 = 123(\"张三\", 25)\n")));
    QVERIFY(window->m_projectManager->currentProject().sourceFiles.contains("source/123.zpp"));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已创建类文件: 123.zpp"));
}

void MainWindowTest::newFileWithoutProject()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerText(QStringLiteral("工具.v2"));
    script.answerPath(Kind::SaveFile, QString()); // Save As, cancelled

    window->onNewFile();
    const int tabs = window->m_editorTabWidget->count();
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    // An unsaved tab titled with the name; its header names the part before the first dot.
    QCOMPARE(window->m_editorTabWidget->tabText(window->m_editorTabWidget->currentIndex()),
             QStringLiteral("工具.v2.zc"));
    QCOMPARE(editor->filePath(), QString());
    QVERIFY(!editor->document()->isModified());
    QVERIFY(editor->toPlainText().startsWith(
        QStringLiteral("// ============================================\n// 工具\n// 创建时间: ")));

    window->onSave(); // no file and no project: Save As
    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].title, QStringLiteral("新建文件"));
    QCOMPARE(questions[1].title, QStringLiteral("另存为"));
    QCOMPARE(window->m_editorTabWidget->count(), tabs);
}

void MainWindowTest::missingRecentFile()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    const QString gone = fixture.scratchPath("old") + QStringLiteral("/已删除.zc");
    window->m_recentFiles = QStringList {gone, QStringLiteral("/别的/文件.zc"), gone};
    QAction entry;
    entry.setData(gone);
    connect(&entry, &QAction::triggered, window, &MainWindow::onRecentFile);
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerButton(QMessageBox::Ok);

    entry.trigger();

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].title, QStringLiteral("警告"));
    QCOMPARE(questions[0].text, QStringLiteral("文件不存在 %1").arg(gone));
    QCOMPARE(window->m_recentFiles, QStringList {QStringLiteral("/别的/文件.zc")});
}

void MainWindowTest::newProject_data()
{
    QTest::addColumn<bool>("singleFile");
    QTest::newRow("single-file program") << true;
    QTest::newRow("project without a target platform") << false;
}

void MainWindowTest::newProject()
{
    QFETCH(bool, singleFile);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openDemo(fixture);
    QVERIFY(window);
    QVERIFY(window->m_platformCombo);
    window->m_platformCombo->setCurrentIndex(window->m_platformCombo->findData("x86"));
    const QString location = fixture.scratchPath(QStringLiteral("new"));
    const auto before = ZQTest::folderContents(fixture.scratchPath(QString()));

    bool filled = false;
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *kinds = modal->findChild<QButtonGroup *>();
        auto *name = modal->findChild<QLineEdit *>("nameEdit");
        auto *where = modal->findChild<QLineEdit *>("locationEdit");
        auto *platform = modal->findChild<QComboBox *>("platformCombo");
        auto *create = modal->findChild<QPushButton *>("createButton");
        if (!kinds || !name || !where || !platform || !create) {
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        filled = true;
        QCOMPARE(modal->windowTitle(), QStringLiteral("新建项目"));
        kinds->button(singleFile ? 3 : 0)->click();
        name->setText(QStringLiteral("新程序"));
        where->setText(location);
        if (!singleFile)
            platform->clear(); // a record without a target platform
        create->click();
    });
    window->onNewProject();
    QVERIFY(filled);

    QSettings settings(fixture.settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("Compiler/defaultArch").toString(), QStringLiteral("x64"));
    QCOMPARE(window->m_platformCombo->currentData().toString(), QStringLiteral("x64"));
    if (singleFile) {
        // Nothing on disk until it is saved; the project that was open is closed.
        QVERIFY(window->m_projectManager->isSingleFileMode());
        QVERIFY(!window->m_projectManager->hasOpenProject());
        QVERIFY(window->m_projectManager->singleFileCode().contains(
            QStringLiteral("输出(\"你好，世界！\")")));
        auto after = ZQTest::folderContents(fixture.scratchPath(QString()));
        QCOMPARE(after.keys(), before.keys());
    } else {
        QVERIFY(QFileInfo::exists(location + QStringLiteral("/新程序/新程序.zqproj")));
        QCOMPARE(window->m_projectManager->currentProject().name, QStringLiteral("新程序"));
    }
}

void MainWindowTest::namingUnnamedTabOverExistingFile()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openDemo(fixture);
    QVERIFY(window);
    const QString existing = m_project + QStringLiteral("/source/旧.zc");
    ZQTest::writeBytes(existing, "旧内容");
    CodeEditor *editor
        = ZQTest::addCodeTab(window->m_editorTabWidget, QString(), QStringLiteral("新内容"), true);
    window->m_editorTabWidget->setCurrentWidget(editor);
    window->m_centralTabWidget->setCurrentIndex(0);
    const int tab = window->m_editorTabWidget->indexOf(editor);
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerText(QStringLiteral("旧"));
    script.answerButton(QMessageBox::No);

    window->onSave();

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].title, QStringLiteral("保存文件"));
    QCOMPARE(questions[0].initial, QStringLiteral("未命名"));
    QCOMPARE(questions[1].title, QStringLiteral("文件已存在"));
    QCOMPARE(questions[1].text, QStringLiteral("文件 旧.zc 已经存在，是否覆盖？"));
    QCOMPARE(questions[1].defaultButton, QMessageBox::No);
    QCOMPARE(ZQTest::readBytes(existing), QByteArray("旧内容"));
    QCOMPARE(editor->filePath(), QString());
    QVERIFY(editor->document()->isModified());
    QCOMPARE(window->m_editorTabWidget->tabText(tab), QStringLiteral("未命名"));
    QVERIFY(!window->m_projectManager->currentProject().sourceFiles.contains("source/旧.zc"));
}

void MainWindowTest::saveAllCounts_data()
{
    // What is modified besides nothing, and what save-all then reports.
    QTest::addColumn<QString>("modified");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("failure"); // the box's text start, "" for no box
    QTest::newRow("only the project record") << "record"
                                             << "没有需要保存的文件"
                                             << "";
    QTest::newRow("native design without a file") << "native"
                                                  << "没有需要保存的文件"
                                                  << "";
    QTest::newRow("a named code tab") << "code"
                                      << "已保存 1 个文件"
                                      << "";
    QTest::newRow("legacy design written") << "legacy"
                                           << "已保存 1 个文件"
                                           << "";
    QTest::newRow("legacy design whose write fails") << "legacy fails"
                                                     << "没有需要保存的文件"
                                                     << "无法保存界面文件: ";
    QTest::newRow("native design whose write fails") << "native fails"
                                                     << "没有需要保存的文件"
                                                     << "无法保存界面文件: ";
}

void MainWindowTest::saveAllCounts()
{
    QFETCH(QString, modified);
    QFETCH(QString, message);
    QFETCH(QString, failure);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openDemo(fixture);
    QVERIFY(window);
    const QString projectFile = m_project + QStringLiteral("/Demo.zqproj");
    // The design's target is a folder where a file should be: no write can replace it.
    const QString blocked = m_project + QStringLiteral("/ui/占位.zui");
    if (modified.endsWith(QLatin1String("fails")))
        QVERIFY(QDir().mkpath(blocked));
    CodeEditor *code = nullptr;
    if (modified == QLatin1String("record")) {
        QVERIFY(window->m_projectManager->addFile(QStringLiteral("source/额外.zc")));
    } else if (modified == QLatin1String("code")) {
        code = ZQTest::addCodeTab(window->m_editorTabWidget, m_project + "/source/模块.zc",
                                  QStringLiteral("函数 甲() {\n}\n"), true);
    } else if (modified == QLatin1String("native")) {
        window->m_zqwinCanvas->clearComponents();
        window->m_zqwinCanvas->setFilePath(QString());
        window->m_zqwinCanvas->setModified(true);
    } else if (modified == QLatin1String("native fails")) {
        window->m_zqwinCanvas->setFilePath(blocked);
        window->m_zqwinCanvas->setModified(true);
    } else {
        const QString target = modified == QLatin1String("legacy")
            ? m_project + QStringLiteral("/ui/第二.zui")
            : blocked;
        window->m_designCanvas->setFilePath(target);
        window->m_designCanvas->setModified(true);
    }
    const QByteArray recordBefore = ZQTest::readBytes(projectFile);
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    if (!failure.isEmpty())
        script.answerButton(QMessageBox::Ok);

    window->onSaveAll();

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), failure.isEmpty() ? 0 : 1);
    if (!failure.isEmpty()) {
        QCOMPARE(questions[0].icon, QMessageBox::Critical);
        QVERIFY2(questions[0].text.startsWith(failure), qPrintable(questions[0].text));
    }
    QCOMPARE(window->statusBar()->currentMessage(), message);
    if (modified == QLatin1String("record")) {
        QVERIFY(ZQTest::readBytes(projectFile) != recordBefore);
        QVERIFY(ZQTest::readBytes(projectFile).contains("source/额外.zc"));
        QVERIFY(!window->m_projectManager->isModified());
    }
    if (modified == QLatin1String("native")) {
        QVERIFY(window->m_zqwinCanvas->isModified());
        QVERIFY(!QFileInfo::exists(m_project + QStringLiteral("/ui/主窗口.zqwin")));
    }
    if (modified == QLatin1String("legacy")) {
        QVERIFY(ZQTest::readBytes(m_project + "/ui/第二.zui").contains("components"));
        QVERIFY(!window->m_designCanvas->isModified());
    }
    if (modified == QLatin1String("legacy fails"))
        QVERIFY(window->m_designCanvas->isModified());
    if (code) {
        QCOMPARE(ZQTest::readBytes(m_project + "/source/模块.zc"), QByteArray("函数 甲() {\n}\n"));
        QVERIFY(!code->document()->isModified());
    }
}

void MainWindowTest::deferredNativeSaveAfterClose_data()
{
    QTest::addColumn<bool>("closeFirst");
    QTest::newRow("project still open") << false;
    QTest::newRow("project closed before the step") << true;
}

void MainWindowTest::deferredNativeSaveAfterClose()
{
    QFETCH(bool, closeFirst);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openDemo(fixture, QStringLiteral("zqwin"));
    QVERIFY(window);
    const QString target = m_project + QStringLiteral("/ui/延后.zqwin");
    window->m_zqwinCanvas->setFilePath(target);
    window->m_zqwinCanvas->setModified(true);

    QVERIFY(window->saveZqwinProjectCanvasIfModified(true));
    QVERIFY(!QFileInfo::exists(target)); // not before the event loop turns
    if (closeFirst)
        QVERIFY(window->m_projectManager->closeProject(m_project));
    QTest::qWait(50);
    QCoreApplication::processEvents();

    QCOMPARE(QFileInfo::exists(target), !closeFirst);
    QCOMPARE(window->m_zqwinCanvas->isModified(), closeFirst);
    if (!closeFirst) {
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("ZQ窗口界面已保存: 延后.zqwin"));
    }
}

void MainWindowTest::saveAsSingleFileWritesDesign()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    const QString folder = fixture.scratchPath(QStringLiteral("single"));
    CodeEditor *editor = ZQTest::addCodeTab(window->m_editorTabWidget, QString(),
                                            QStringLiteral("函数 主函数() 整数 {\n}\n"), true);
    window->m_editorTabWidget->setCurrentWidget(editor);
    window->m_centralTabWidget->setCurrentIndex(0);
    window->m_designCanvas->setModified(true);
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerPath(Kind::SaveFile, folder + QStringLiteral("/x.ZQ"));

    window->onSave(); // unnamed and no project: Save As

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].title, QStringLiteral("另存为"));
    QCOMPARE(questions[0].filter,
             QStringLiteral("Z++ 源代码 (*.zc *.zpi *.zt);;ZQ 单文件 (*.zq);;所有文件 (*.*)"));
    const QByteArray design = ZQTest::readBytes(folder + QStringLiteral("/x.zui"));
    QVERIFY2(design.contains("components"), design.constData());
    QVERIFY(!window->m_designCanvas->isModified());
}

void MainWindowTest::nestedSavesShareOneTrace()
{
    ZQTest::MainWindowFixture fixture;

    MainWindow *window = openDemo(fixture);
    QVERIFY(window);
    QVERIFY(!ZQ::saveTracePath().isEmpty());
    ZQTest::writeBytes(ZQ::saveTracePath(), "an earlier session\n");
    CodeEditor *editor
        = ZQTest::addCodeTab(window->m_editorTabWidget, QString(), QStringLiteral("甲"), true);
    Q_UNUSED(editor)
    window->m_centralTabWidget->setCurrentIndex(1); // save-all shows the tab it asks about
    fixture.prompts().cancelText(); // the unnamed tab's name, asked by the nested Save

    window->onSaveAll();

    const QList<QByteArray> lines = traceLines();
    QCOMPARE(lines.count("ZQ IDE save trace (new session)"), 1);
    QCOMPARE(lines.first(), QByteArray("ZQ IDE save trace (new session)"));
    QVERIFY(!lines.contains("an earlier session"));
    const int outer = lines.indexOf("saveAllFilesWorkerImpl: enter");
    const int inner = lines.indexOf("onSave: enter");
    QVERIFY2(outer > 0 && inner > outer, lines.join('|').constData());
    // The cancelled name ends the inner save without its closing line; the outer one goes on.
    QVERIFY(!lines.contains("onSave: leave"));
    QCOMPARE(lines.last(), QByteArray("finishSaveAllPostWrite: leave"));

    // The next save on its own starts a new trace.
    window->m_editorTabWidget->clear();
    window->onSaveAll();
    const QList<QByteArray> again = traceLines();
    QCOMPARE(again.count("ZQ IDE save trace (new session)"), 1);
    QVERIFY(!again.contains("onSave: enter"));
}

void MainWindowTest::autoSaveAsksNothing()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openDemo(fixture);
    QVERIFY(window);
    ZQTest::addCodeTab(window->m_editorTabWidget, QString(), QStringLiteral("未命名的内容"), true);
    window->m_designCanvas->setModified(false);
    window->m_zqwinCanvas->setModified(false);
    window->statusBar()->clearMessage();
    const int asked = fixture.prompts().questions().size();

    window->onAutoSave();

    // No name is asked for every interval; with nothing else to save nothing is reported.
    QCOMPARE(fixture.prompts().questions().size(), asked);
    QCOMPARE(window->statusBar()->currentMessage(), QString());

    const QString design = m_project + QStringLiteral("/ui/自动.zui");
    window->m_designCanvas->setFilePath(design);
    window->m_designCanvas->setModified(true);
    window->onAutoSave();
    QCOMPARE(fixture.prompts().questions().size(), asked);
    QVERIFY(QFileInfo::exists(design));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已自动保存"));
}

void MainWindowTest::aFailingAutoSaveIsReportedOnce()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openDemo(fixture);
    QVERIFY(window);
    // A folder stands where the file goes: every write of it fails.
    const QString file = m_project + QStringLiteral("/source/挡住.zc");
    QVERIFY(QDir().mkpath(file));
    CodeEditor *editor = ZQTest::addCodeTab(window->m_editorTabWidget, file, "改过的", true);
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerButton(QMessageBox::Ok);

    for (int tick = 0; tick < 3; ++tick) {
        window->onAutoSave();
        QVERIFY2(window->statusBar()->currentMessage().startsWith(QStringLiteral("自动保存失败")),
                 qPrintable(window->statusBar()->currentMessage()));
    }
    // One box for three ticks that failed alike; the work stays unsaved.
    QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].icon, QMessageBox::Critical);
    QVERIFY(editor->document()->isModified());

    // Once the write succeeds the next failure is worth a box again.
    QVERIFY(QDir(file).removeRecursively());
    window->onAutoSave();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已自动保存"));
    QCOMPARE(ZQTest::readBytes(file), QByteArray("改过的"));
    editor->document()->setModified(true);
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file));
    script.answerButton(QMessageBox::Ok);
    window->onAutoSave();
    QCOMPARE(script.questions().mid(asked).size(), 2);
}

QTEST_MAIN(MainWindowTest)
#include "tst_saving.moc"
