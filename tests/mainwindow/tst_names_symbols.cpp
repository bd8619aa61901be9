// What the main window tells the current code editor: the component names of the windows (from
// the live canvas or the saved window files), the functions, globals and constants of the
// project's other sources, and the command library reloaded only when the project's .zpi
// declarations changed; also the reactions to legacy property changes and the right-click
// menu designer.

#include "designcodetesting.h"
#include "mainwindowfixture.h"
#include "testfiles.h"

#include "autocompleter.h"
#include "codeeditor.h"
#include "commandlibrary.h"
#include "contextmenudesignerdialog.h"
#include "designcanvas.h"
#include "projectmanager.h"
#include "zqwindesigncanvas.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesOfAWindowCodeFile_data();
    void namesOfAWindowCodeFile();
    void liveNativeNamesIncludeUnsavedItems();
    void projectSymbolsOfTheOtherSources();
    void constantsFileOfAWin32ProjectOnly_data();
    void constantsFileOfAWin32ProjectOnly();
    void libraryReloadsOnlyWhenZpiFilesChange();
    void withoutAProjectEverythingIsEmpty();
    void renamingRefreshesTheNamesOtherPropertiesDoNot();
    void flexKeysRelayoutOnlyWithFlexOn();
    void menuDialogCancelledOrAccepted();
    void menuIconsOfferTheProjectsPictures();

private:
    QString folder() { return m_fixture->scratchPath(QStringLiteral("P")); }
    // Project "P" with the given back-end made on disk, `files` written into it, its project
    // file patched and opened in the window; returns its folder.
    QString openProject(const QString &backend, const QMap<QString, QByteArray> &files = {},
                        const std::function<void(QJsonObject &)> &patch = {})
    {
        if (!DesignCodeTesting::createProject(folder(), backend))
            return QString();
        for (auto it = files.begin(); it != files.end(); ++it)
            ZQTest::writeTestFile(folder() + QLatin1Char('/') + it.key(), it.value());
        if (!DesignCodeTesting::openProject(m_window->m_projectManager, folder(), patch))
            return QString();
        return folder();
    }
    // A code tab for `path` (written with `text` when given), made current.
    CodeEditor *codeTab(const QString &path, const QByteArray &text = QByteArray())
    {
        if (!text.isNull())
            ZQTest::writeTestFile(path, text);
        CodeEditor *editor = m_window->setupCodeEditor();
        editor->setFilePath(path);
        if (!text.isNull())
            editor->setPlainText(QString::fromUtf8(text));
        m_window->m_editorTabWidget->addTab(editor, QFileInfo(path).fileName());
        m_window->m_editorTabWidget->setCurrentWidget(editor);
        return editor;
    }

    std::unique_ptr<ZQTest::MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
};

void MainWindowTest::init()
{
    m_fixture = std::make_unique<ZQTest::MainWindowFixture>();
    m_window = m_fixture->create();
    QVERIFY(m_window);
}

void MainWindowTest::cleanup()
{
    m_fixture.reset();
    m_window = nullptr;
}

void MainWindowTest::namesOfAWindowCodeFile_data()
{
    QTest::addColumn<QString>("mainWindowFile");
    QTest::addColumn<QStringList>("plain");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("主窗口") << QStringLiteral("ui/主窗口.zui")
                            << QStringList {"按钮1", "主窗口", "窗口1"}
                            << QStringList {"主窗口.编辑框1", "主窗口.甲.乙"};
    QTest::newRow("main window of another name")
        << QStringLiteral("ui/登录.zui") << QStringList {"按钮1", "登录", "窗口1", "主窗口"}
        << QStringList {"主窗口.编辑框1", "登录.编辑框1", "主窗口.甲.乙", "登录.甲.乙"};
}

void MainWindowTest::namesOfAWindowCodeFile()
{
    QFETCH(QString, mainWindowFile);
    QFETCH(QStringList, plain);
    QFETCH(QStringList, members);
    // The window's own components are listed plainly; the main window's get both qualified
    // forms; the window item, unnamed items and the window's own qualified names are left out.
    const QString project = openProject(
        QStringLiteral("win32"),
        {{mainWindowFile,
          "{\"components\":[{\"id\":\"主窗\",\"type\":0},"
          "{\"id\":\"编辑框1\",\"type\":6},{\"id\":\"甲.乙\",\"type\":4},"
          "{\"id\":\"\",\"type\":4}]}"},
         {QStringLiteral("ui/窗口1.zui"),
          "{\"components\":[{\"id\":\"窗口1\",\"type\":0},"
          "{\"id\":\"按钮1\",\"type\":4}]}"}},
        [&](QJsonObject &object) {
            object.insert(QStringLiteral("windowFiles"),
                          QJsonArray {QStringLiteral("ui/窗口1.zui"), mainWindowFile});
            object.insert(QStringLiteral("mainWindowFile"), mainWindowFile);
        });
    QVERIFY(!project.isEmpty());
    CodeEditor *editor = codeTab(project + QStringLiteral("/source/窗口1.zc"), "// 窗口1\n");

    m_window->syncComponentNamesToEditor();
    QCOMPARE(editor->componentNames, plain);
    QCOMPARE(editor->qualifiedComponentNames, members);
    QCOMPARE(editor->autoCompleter->componentNames, plain);
    QCOMPARE(editor->mainWindowName, QFileInfo(mainWindowFile).completeBaseName());

    // A second run replaces the lists.
    m_window->syncComponentNamesToEditor();
    QCOMPARE(editor->componentNames, plain);
    QCOMPARE(editor->qualifiedComponentNames, members);
}

void MainWindowTest::liveNativeNamesIncludeUnsavedItems()
{
    const QString project = openProject(QStringLiteral("zqwin"));
    QVERIFY(!project.isEmpty());
    ZQWinDesignCanvas *canvas = m_window->m_zqwinCanvas;
    QVERIFY(canvas);
    const QString design = project + QStringLiteral("/ui/主窗口.zqwin");
    QVERIFY(canvas->loadFromFile(design));
    ZQWinComponentWidget *saved
        = canvas->addComponent(ZQWinControlType::Button, QPointF(40, 40), true);
    QVERIFY(saved);
    QVERIFY(canvas->saveToFile(design));
    ZQWinComponentWidget *added
        = canvas->addComponent(ZQWinControlType::Label, QPointF(40, 90), true);
    QVERIFY(added);
    QVERIFY(saved->id() != added->id());
    CodeEditor *editor = codeTab(project + QStringLiteral("/source/主窗口.zc"), "\n");
    m_window->syncComponentNamesToEditor();
    QCOMPARE(editor->componentNames, (QStringList {saved->id(), added->id(), "主窗口"}));

    // With the designer on another window the saved file counts.
    const QString savedId = saved->id();
    QVERIFY(canvas->saveToFile(project + QStringLiteral("/ui/别的.zqwin")));
    QVERIFY(canvas->loadFromFile(project + QStringLiteral("/ui/别的.zqwin")));
    m_window->syncComponentNamesToEditor();
    QCOMPARE(editor->componentNames, (QStringList {savedId, "主窗口"}));
}

void MainWindowTest::projectSymbolsOfTheOtherSources()
{
    const QString project
        = openProject(QStringLiteral("win32"),
                      {{QStringLiteral("source/工具.zc"),
                        "函数 窗口1.按钮1_被单击() {\n}\n"
                        "函数 计算(整数 a) {\n    整数 临时 = 1\n}\n"
                        "整数 值=1\n"
                        "全局 整数 计数 = 0\n"
                        "全局\t文本 名字 = \"\"\n"
                        "// 整数 注释 = 1\n"
                        "函数 乙() {\n    如果 (真) {\n    }\n    小数 局部 = 1\n}\n"
                        "逻辑 开关\n"}});
    QVERIFY(!project.isEmpty());
    const QString tools = project + QStringLiteral("/source/工具.zc");
    // The current editor's own document is not scanned here.
    CodeEditor *current
        = codeTab(project + QStringLiteral("/source/main.zc"), "函数 自己() {\n}\n");

    m_window->syncProjectFunctionsToEditor();
    QCOMPARE(current->projectFunctionNames, (QStringList {"计算", "乙"}));
    QCOMPARE(current->projectGlobalNames, (QStringList {"值", "计数", "名字", "开关"}));
    const QMap<QString, QString> types {
        {"值", "整数"}, {"计数", "整数"}, {"名字", "文本"}, {"开关", "逻辑"}};
    QCOMPARE(current->projectGlobalTypes, types);

    // The same file open in another tab adds its live text; names stay unique and the types
    // come from the saved text only.
    CodeEditor *other = codeTab(tools, QByteArray());
    other->setPlainText(QStringLiteral("函数 计算(整数 a) {\n}\n函数 新的() {\n}\n整数 计数 = 2\n"
                                       "文本 新全局\n"));
    m_window->m_editorTabWidget->setCurrentWidget(current);
    m_window->syncProjectFunctionsToEditor();
    QCOMPARE(current->projectFunctionNames, (QStringList {"计算", "乙", "新的"}));
    QCOMPARE(current->projectGlobalNames, (QStringList {"值", "计数", "名字", "开关", "新全局"}));
    QCOMPARE(current->projectGlobalTypes, types);
}

void MainWindowTest::constantsFileOfAWin32ProjectOnly_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("win32") << QStringLiteral("win32");
    QTest::newRow("zqwin") << QStringLiteral("zqwin");
}

void MainWindowTest::constantsFileOfAWin32ProjectOnly()
{
    QFETCH(QString, backend);
    const QString project = openProject(
        backend,
        {{QStringLiteral("source/常量.zc"),
          "常量 gamma = 3\n常量 alpha = 1\n整数 beta = 2\n常量 alpha = 1\n"
          "函数 f() {\n    常量 inner = 4\n}\n"}},
        [](QJsonObject &object) {
            object.insert(QStringLiteral("globalConstFile"), QStringLiteral("source/常量.zc"));
        });
    QVERIFY(!project.isEmpty());
    CodeEditor *current = codeTab(project + QStringLiteral("/source/main.zc"), "\n");
    m_window->syncProjectFunctionsToEditor();
    if (backend == QStringLiteral("win32")) {
        QCOMPARE(current->projectConstantNames, (QStringList {"alpha", "beta", "gamma"}));
        QCOMPARE(current->projectGlobalNames, QStringList());
    } else {
        QCOMPARE(current->projectConstantNames, QStringList());
        QCOMPARE(current->projectGlobalNames, (QStringList {"gamma", "alpha", "beta"}));
    }
    QCOMPARE(current->projectFunctionNames, QStringList {"f"});

    // Live text of the constants file open in a tab wins over the saved one.
    if (backend == QStringLiteral("win32")) {
        CodeEditor *constants = codeTab(project + QStringLiteral("/source/常量.zc"), QByteArray());
        constants->setPlainText(QStringLiteral("常量 delta = 1\n"));
        m_window->m_editorTabWidget->setCurrentWidget(current);
        m_window->syncProjectFunctionsToEditor();
        QCOMPARE(current->projectConstantNames, QStringList {"delta"});
    }
}

void MainWindowTest::libraryReloadsOnlyWhenZpiFilesChange()
{
    const QString project = openProject(QStringLiteral("win32"));
    QVERIFY(!project.isEmpty());
    CommandLibrary *library = m_window->commandLibrary();
    QVERIFY(library);
    auto *tree = library->findChild<QTreeWidget *>();
    QVERIFY(tree);
    const auto hasCommand = [&](const QString &name) {
        for (const CommandInfo &info : library->allCommands()) {
            if (info.name == name)
                return true;
        }
        return false;
    };
    CodeEditor *first = codeTab(project + QStringLiteral("/source/main.zc"), "\n");
    CodeEditor *second = codeTab(project + QStringLiteral("/source/b.zc"), "\n");
    // A project without .zpi files declares nothing: the tree made for it stays.
    QTreeWidgetItem *made = tree->topLevelItem(0);
    QVERIFY(made);
    m_window->syncProjectFunctionsToEditor();
    QCOMPARE(tree->topLevelItem(0), made);

    ZQTest::writeTestFile(project + QStringLiteral("/a.zpi"), "BOOL IsWindow(HWND);\n");
    m_window->syncProjectFunctionsToEditor();
    QVERIFY(hasCommand(QStringLiteral("IsWindow")));

    // Switching tabs leaves the .zpi files alone: the tree is not rebuilt.
    QTreeWidgetItem *item = tree->topLevelItem(0);
    QVERIFY(item);
    m_window->m_editorTabWidget->setCurrentWidget(first);
    m_window->syncProjectFunctionsToEditor();
    m_window->m_editorTabWidget->setCurrentWidget(second);
    m_window->syncProjectFunctionsToEditor();
    QCOMPARE(tree->topLevelItem(0), item);

    // A rewritten .zpi file is read again.
    ZQTest::writeTestFile(project + QStringLiteral("/a.zpi"),
                          "BOOL IsWindow(HWND);\nBOOL IsWindowVisible(HWND);\n");
    m_window->syncProjectFunctionsToEditor();
    QVERIFY(hasCommand(QStringLiteral("IsWindowVisible")));

    // With its last .zpi file gone, the project's declarations leave the library.
    QVERIFY(QFile::remove(project + QStringLiteral("/a.zpi")));
    m_window->syncProjectFunctionsToEditor();
    QVERIFY(!hasCommand(QStringLiteral("IsWindow")));
    QVERIFY(!hasCommand(QStringLiteral("IsWindowVisible")));
}

void MainWindowTest::withoutAProjectEverythingIsEmpty()
{
    CodeEditor *editor
        = codeTab(m_fixture->scratchPath(QStringLiteral("loose")) + "/a.zc", "函数 甲() {\n}\n");
    editor->projectFunctionNames = QStringList {"旧"};
    editor->projectGlobalNames = QStringList {"旧"};
    editor->projectConstantNames = QStringList {"旧"};
    m_window->syncProjectFunctionsToEditor();
    QCOMPARE(editor->projectFunctionNames, QStringList());
    QCOMPARE(editor->projectGlobalNames, QStringList());
    QCOMPARE(editor->projectConstantNames, QStringList());
}

namespace {

// Answers the next modal dialog: clicks its button with `buttonText`.
void answerModalDialog(const QString &buttonText)
{
    QTimer::singleShot(0, [buttonText] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->text() == buttonText) {
                button->click();
                return;
            }
        }
        QFAIL("no such button");
    });
}

} // namespace

void MainWindowTest::renamingRefreshesTheNamesOtherPropertiesDoNot()
{
    DesignCanvas *canvas = m_window->m_designCanvas;
    QVERIFY(canvas);
    ComponentWidget *button = canvas->addComponent(ZQ::ComponentType(4), QPoint(80, 80));
    QVERIFY(button);
    CodeEditor *editor = codeTab(m_fixture->scratchPath(QStringLiteral("loose")) + "/a.zc", "\n");
    editor->componentNames = QStringList {"旧"};
    m_window->onPropertyChanged(QStringLiteral("text"), QStringLiteral("确定"));
    QCOMPARE(editor->componentNames, QStringList {"旧"});
    m_window->onPropertyChanged(QStringLiteral("名称"), QStringLiteral("按钮1"));
    QVERIFY(editor->componentNames.contains(QStringLiteral("按钮1")));
    QVERIFY(!editor->componentNames.contains(QStringLiteral("旧")));
}

void MainWindowTest::flexKeysRelayoutOnlyWithFlexOn()
{
    DesignCanvas *canvas = m_window->m_designCanvas;
    ComponentWidget *button = canvas->addComponent(ZQ::ComponentType(4), QPoint(200, 160));
    QVERIFY(button);
    ComponentWidget *window = nullptr;
    for (ComponentWidget *c : canvas->components()) {
        if (c->componentType() == ZQ::ComponentType(0))
            window = c;
    }
    QVERIFY(window);
    canvas->setModified(false);
    m_window->m_designModified = false;
    const QPointF placed = button->pos();

    m_window->onPropertyChanged(QStringLiteral("flexGap"), 8);
    QVERIFY(canvas->isModified());
    QVERIFY(m_window->m_designModified);
    QCOMPARE(button->pos(), placed);

    window->setProperty(QStringLiteral("flexLayout"), true);
    button->setPos(placed);
    m_window->onPropertyChanged(QStringLiteral("flexGap"), 8);
    QVERIFY(button->pos() != placed);
}

void MainWindowTest::menuDialogCancelledOrAccepted()
{
    const QString project = openProject(QStringLiteral("win32"));
    QVERIFY(!project.isEmpty());
    DesignCanvas *canvas = m_window->m_designCanvas;
    ComponentWidget *button = canvas->addComponent(ZQ::ComponentType(4), QPoint(80, 80));
    QVERIFY(button);
    canvas->setModified(false);

    answerModalDialog(QStringLiteral("取消"));
    m_window->onDesignContextMenuEditLegacy(button);
    QVERIFY(!button->properties().contains(QStringLiteral("designContextMenu")));
    QVERIFY(!canvas->isModified());

    // Accepted: the document is stored and the canvas modified.
    answerModalDialog(QStringLiteral("确定"));
    m_window->onDesignContextMenuEditLegacy(button);
    QCOMPARE(button->getProperty(QStringLiteral("designContextMenu")).toString(),
             QStringLiteral("{\"items\":[],\"version\":1}"));
    QVERIFY(canvas->isModified());

    // The native twin stores and marks its canvas.
    ZQWinDesignCanvas *native = m_window->m_zqwinCanvas;
    ZQWinComponentWidget *item
        = native->addComponent(ZQWinControlType::Button, QPointF(40, 40), true);
    QVERIFY(item);
    native->setModified(false);
    answerModalDialog(QStringLiteral("确定"));
    m_window->onDesignContextMenuEditZqwin(item);
    QCOMPARE(item->getProperty(QStringLiteral("designContextMenu")).toString(),
             QStringLiteral("{\"items\":[],\"version\":1}"));
    QVERIFY(native->isModified());
}

void MainWindowTest::menuIconsOfferTheProjectsPictures()
{
    const QString project = openProject(QStringLiteral("win32"));
    QVERIFY(!project.isEmpty());
    // A picture put into the resource folder (as the tree's 资源 entries do).
    QDir().mkpath(project + QStringLiteral("/resource/img"));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(project + QStringLiteral("/resource/img/logo.png")));
    ComponentWidget *button
        = m_window->m_designCanvas->addComponent(ZQ::ComponentType(4), QPoint(80, 80));
    QVERIFY(button);
    ZQTest::ScriptedPromptService &script = m_fixture->prompts();
    const int asked = script.questions().size();
    script.answerListItem(-1);
    bool offered = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ContextMenuDesignerDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // An item asks for an icon from the project's pictures; one the dialog imports joins
        // the project.
        QVERIFY(QMetaObject::invokeMethod(dialog, "onAddItem"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "onChooseIcon"));
        offered = true;
        emit dialog->resourceImageImported(QStringLiteral("resource/导入.png"));
        dialog->reject();
    });

    m_window->onDesignContextMenuEditLegacy(button);

    QVERIFY(offered);
    const QList<ZQTest::ScriptedPromptService::Question> questions = script.questions().mid(asked);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].title, QStringLiteral("工程资源图片"));
    QCOMPARE(questions[0].entries, QStringList {QStringLiteral("resource/img/logo.png")});
    QVERIFY(m_window->m_projectManager->currentProject().resourceFiles.contains(
        QStringLiteral("resource/导入.png")));
}

QTEST_MAIN(MainWindowTest)
#include "tst_names_symbols.moc"
