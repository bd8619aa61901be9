// Closing the active project, every project, or one project by its folder: the question that
// lists the unsaved work, what each answer writes and closes, and the designers left behind.

#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "mainwindowfixture.h"
#include "savingtesting.h"
#include "zqwindesigncanvas.h"

#include <QAction>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

using ZQTest::ScriptedPromptService;

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void closeWithoutChanges_data();
    void closeWithoutChanges();
    void answers_data();
    void answers();
    void closeAllLists_data();
    void closeAllLists();
    void closingLeavesTheNeighbourFolder();
    void failingWriteClosesNothing();
    void everyBackendsDesignIsAsked_data();
    void everyBackendsDesignIsAsked();

private:
    ZQTest::RuntimeFolder m_runtime; // of the save trace
    // The window with the projects named (in folders of those names below one folder) open;
    // the last one is active.
    MainWindow *openProjects(ZQTest::MainWindowFixture &fixture, const QStringList &names,
                             const QString &backend = QStringLiteral("win32"));
    QString folderOf(const QString &name) const { return m_root + QLatin1Char('/') + name; }
    QString m_root;
};

MainWindow *MainWindowTest::openProjects(ZQTest::MainWindowFixture &fixture,
                                         const QStringList &names, const QString &backend)
{
    MainWindow *window = fixture.create();
    m_root = fixture.scratchPath(QStringLiteral("p"));
    for (const QString &name : names) {
        if (!ZQTest::createProject(window->m_projectManager, name, folderOf(name), backend))
            return nullptr;
    }
    // The tabs of a test are its own: the hand-off opened each main source.
    while (window->m_editorTabWidget->count() > 0)
        delete window->m_editorTabWidget->widget(0);
    return window;
}

void MainWindowTest::closeWithoutChanges_data()
{
    QTest::addColumn<bool>("byPath");
    QTest::newRow("Close Project") << false;
    QTest::newRow("by the active project's folder") << true;
}

void MainWindowTest::closeWithoutChanges()
{
    QFETCH(bool, byPath);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openProjects(fixture, {QStringLiteral("Demo")});
    QVERIFY(window);
    CodeEditor *inside = ZQTest::addCodeTab(window->m_editorTabWidget,
                                            folderOf("Demo") + "/source/main.zc", "甲", false);
    ZQTest::addCodeTab(window->m_editorTabWidget, fixture.scratchPath("other") + "/外.zc", "乙",
                       false);
    // The legacy canvas shows the project's design, unmodified.
    window->m_designCanvas->setFilePath(folderOf("Demo") + "/ui/主窗口.zui");
    window->m_designCanvas->setModified(false);
    window->m_zqwinCanvas->setFilePath(folderOf("Demo") + "/ui/主窗口.zqwin");
    const int asked = fixture.prompts().questions().size();

    if (byPath)
        window->closeProjectByPath(folderOf("Demo"));
    else
        window->onCloseProject();

    QCOMPARE(fixture.prompts().questions().size(), asked);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已关闭项目 \"Demo\""));
    QVERIFY(!window->m_projectManager->hasOpenProject());
    QCOMPARE(window->m_editorTabWidget->count(), 1);
    QVERIFY(window->m_editorTabWidget->widget(0) != inside);
    // Both designers are emptied and keep no file of the closed project; nothing is left to
    // save in them.
    QCOMPARE(window->m_designCanvas->filePath(), QString());
    QVERIFY(!window->m_designCanvas->isModified());
    QCOMPARE(window->m_zqwinCanvas->filePath(), QString());
    QVERIFY(!window->m_zqwinCanvas->isModified());
    QCOMPARE(window->m_projectTree->topLevelItemCount(), 0);
    // Nothing is left to build or run.
    for (QAction *action : {window->m_buildAction, window->m_runAction, window->m_debugAction})
        QVERIFY(!action->isEnabled());
}

void MainWindowTest::answers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("save all") << int(QMessageBox::SaveAll) << true << true;
}

void MainWindowTest::answers()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openProjects(fixture, {QStringLiteral("Demo")});
    QVERIFY(window);
    const QString file = folderOf("Demo") + "/source/main.zc";
    const QByteArray onDisk = ZQTest::readBytes(file);
    ZQTest::addCodeTab(window->m_editorTabWidget, file, "改过的", true);
    const QString design = folderOf("Demo") + "/ui/主窗口.zui";
    const QByteArray designOnDisk = ZQTest::readBytes(design);
    window->m_designCanvas->setFilePath(design);
    window->m_designCanvas->setModified(true);
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerButton(QMessageBox::StandardButton(answer));

    window->onCloseProject();

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].title, QStringLiteral("关闭项目"));
    QCOMPARE(questions[0].text,
             QStringLiteral("以下文件有未保存的更改：\n  - main.zc\n  - 界面设计 (主窗口.zui)\n\n"
                            "是否保存这些更改？"));
    QCOMPARE(questions[0].buttonTexts.value(QMessageBox::SaveAll), QStringLiteral("全部保存"));
    QCOMPARE(questions[0].defaultButton, QMessageBox::SaveAll);
    QCOMPARE(window->m_projectManager->hasOpenProject(), !closed);
    QCOMPARE(window->m_editorTabWidget->count(), closed ? 0 : 1);
    QCOMPARE(ZQTest::readBytes(file) != onDisk, written);
    if (written)
        QCOMPARE(ZQTest::readBytes(file), QByteArray("改过的"));
    // A design write keeps the old file beside it as ".bak".
    QCOMPARE(QFileInfo::exists(design + ".bak"), written);
    if (!written)
        QCOMPARE(ZQTest::readBytes(design), designOnDisk);
    if (!closed) {
        QVERIFY(window->m_designCanvas->isModified());
        QCOMPARE(window->m_designCanvas->filePath(), design);
    }
}

void MainWindowTest::closeAllLists_data()
{
    QTest::addColumn<QStringList>("modifiedFiles"); // "<project>/<file>", or "/outside"
    QTest::addColumn<bool>("nativeModified");
    QTest::addColumn<QString>("list");
    QTest::newRow("only the native design") << QStringList() << true << "\n  - ZQ窗口界面";
    QTest::newRow("a file of each project")
        << QStringList {"甲/source/a.zc", "乙/source/b.zc"} << false
        << "\n  - [乙] b.zc\n  - [甲] a.zc"; // in the order of the projects' folders
    QTest::newRow("a file outside every project")
        << QStringList {"乙/source/b.zc", "/outside"} << false << "\n  - [乙] b.zc\n  - 外.zc";
}

void MainWindowTest::closeAllLists()
{
    QFETCH(QStringList, modifiedFiles);
    QFETCH(bool, nativeModified);
    QFETCH(QString, list);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openProjects(fixture, {QStringLiteral("甲"), QStringLiteral("乙")});
    QVERIFY(window);
    for (const QString &file : modifiedFiles) {
        const QString path = file == QLatin1String("/outside")
            ? fixture.scratchPath("other") + "/外.zc"
            : m_root + QLatin1Char('/') + file;
        ZQTest::addCodeTab(window->m_editorTabWidget, path, "改过的", true);
    }
    window->m_designCanvas->setModified(false);
    window->m_zqwinCanvas->setModified(nativeModified);
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerButton(QMessageBox::Cancel);

    window->onCloseAllProjects();

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].title, QStringLiteral("关闭所有项目"));
    QCOMPARE(questions[0].text,
             QStringLiteral("以下文件有未保存的更改：%1\n\n是否保存这些更改？").arg(list));
    // Cancelled: everything stays.
    QCOMPARE(window->m_projectManager->openProjectPaths().size(), 2);
    QCOMPARE(window->m_editorTabWidget->count(), modifiedFiles.size());
}

void MainWindowTest::closingLeavesTheNeighbourFolder()
{
    // "A" is a text prefix of "AB", not its folder.
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openProjects(fixture, {QStringLiteral("AB"), QStringLiteral("A")});
    QVERIFY(window);
    QCOMPARE(window->m_projectManager->currentProjectPath(), folderOf("A"));
    CodeEditor *neighbour = ZQTest::addCodeTab(window->m_editorTabWidget,
                                               folderOf("AB") + "/source/main.zc", "乙", true);
    ZQTest::addCodeTab(window->m_editorTabWidget, folderOf("A") + "/source/main.zc", "甲", false);
    const int asked = fixture.prompts().questions().size();

    window->onCloseProject();

    // AB's modified tab is neither asked about nor closed.
    QCOMPARE(fixture.prompts().questions().size(), asked);
    QCOMPARE(window->m_editorTabWidget->count(), 1);
    QCOMPARE(window->m_editorTabWidget->widget(0), neighbour);
    QCOMPARE(window->m_projectManager->openProjectPaths(), QStringList {folderOf("AB")});
}

void MainWindowTest::failingWriteClosesNothing()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openProjects(fixture, {QStringLiteral("Demo")});
    QVERIFY(window);
    // A folder stands where the design file should go: its write fails.
    const QString design = folderOf("Demo") + "/ui/占位.zui";
    QVERIFY(QDir().mkpath(design));
    window->m_designCanvas->setFilePath(design);
    window->m_designCanvas->setModified(true);
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerButton(QMessageBox::SaveAll);
    script.answerButton(QMessageBox::Ok);

    window->onCloseProject();

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[1].icon, QMessageBox::Critical);
    QVERIFY2(questions[1].text.startsWith(QStringLiteral("无法保存界面文件: ")),
             qPrintable(questions[1].text));
    QVERIFY(window->m_projectManager->hasOpenProject());
    QVERIFY(window->m_designCanvas->isModified());
    QCOMPARE(window->m_designCanvas->filePath(), design);
}

void MainWindowTest::everyBackendsDesignIsAsked_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("closeAll");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("line");
    for (const QString &backend : {QStringLiteral("dezu"), QStringLiteral("d2dwin")}) {
        const QString label = backend == QLatin1String("dezu") ? "Duilib界面" : "Direct2D界面";
        for (const int answer : {int(QMessageBox::SaveAll), int(QMessageBox::Discard)}) {
            const QString how = answer == QMessageBox::SaveAll ? "全部保存" : "不保存";
            QTest::addRow("%s, 关闭项目, %s", qPrintable(backend), qPrintable(how))
                << backend << false << answer << label + " (主窗口.xml)";
            QTest::addRow("%s, 关闭所有项目, %s", qPrintable(backend), qPrintable(how))
                << backend << true << answer << label;
        }
    }
}

void MainWindowTest::everyBackendsDesignIsAsked()
{
    QFETCH(QString, backend);
    QFETCH(bool, closeAll);
    QFETCH(int, answer);
    QFETCH(QString, line);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = openProjects(fixture, {QStringLiteral("Demo")}, backend);
    QVERIFY(window);
    const QString file = folderOf("Demo") + "/ui/主窗口.xml";
    const QByteArray onDisk = ZQTest::readBytes(file);
    const bool duilib = backend == QLatin1String("dezu");
    if (duilib)
        window->addDuilibControlAtCenter(DuilibControlType::Button);
    else
        QVERIFY(window->m_d2dCanvas->addComponent(D2DControlType::Button, QPointF(30, 30), true));
    auto modified = [&] {
        return duilib ? window->m_duilibCanvas->isModified() : window->m_d2dCanvas->modified();
    };
    QVERIFY(modified());
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("* ")));
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    script.answerButton(QMessageBox::StandardButton(answer));

    if (closeAll)
        window->onCloseAllProjects();
    else
        window->onCloseProject();

    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].text,
             QStringLiteral("以下文件有未保存的更改：\n  - %1\n\n是否保存这些更改？").arg(line));
    const QByteArray now = ZQTest::readBytes(file);
    if (answer == QMessageBox::SaveAll)
        QVERIFY(now.contains(duilib ? "<Button" : "按钮1"));
    else
        QCOMPARE(now, onDisk);
    // Closed: the design is gone from its canvas with its mark, nothing is left for the exit
    // to ask about, and nothing of the closed project can be built or run.
    QVERIFY(!window->m_projectManager->hasOpenProject());
    QVERIFY(!modified());
    QCOMPARE(duilib ? window->m_duilibCanvas->currentFilePath()
                    : window->m_d2dCanvas->currentFile(),
             QString());
    QVERIFY(!window->windowTitle().startsWith(QStringLiteral("* ")));
    QVERIFY(!window->hasUnsavedWork());
    for (QAction *action : {window->m_buildAction, window->m_runAction, window->m_debugAction})
        QVERIFY(!action->isEnabled());
}

QTEST_MAIN(MainWindowTest)
#include "tst_closing.moc"
