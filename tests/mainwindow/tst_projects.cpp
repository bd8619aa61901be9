// Projects in the main window: the hand-off of a created or opened project (tree, title, code
// tab, design in its designer with its palette and page), the active project's action states,
// the recent files and the project a file belongs to.

#include "mainwindowfixture.h"
#include "testfiles.h"

#include "codeeditor.h"
#include "d2dcomponentwidget.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "hostilefiles.h"
#include "projectmanager.h"
#include "projecttree.h"
#include "savingtesting.h"
#include "toolbox.h"
#include "welcomewidget.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"
#include "zqwintoolbox.h"

#include <QAction>
#include <QListWidget>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ProjectTree;

namespace {

const QString baseTitle = QStringLiteral("Z++ Zelqora 全中文可视化开发环境");

ZQ::ProjectInfo newProject(const QString &folder, const QString &name, const QString &backend)
{
    ZQ::ProjectInfo info;
    info.name = name;
    info.path = folder + QLatin1Char('/') + name;
    info.uiBackend = backend;
    return info;
}

QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

QStringList texts(QTreeWidgetItem *parent)
{
    QStringList list;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        list << parent->child(i)->text(0);
    return list;
}

void touch(const QString &path)
{
    QVERIFY(!ZQTest::writeTestFile(path).isEmpty());
}

// A folder where the file stood: every later write of the file fails.
void makeUnwritable(const QString &file)
{
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file));
}

QStringList nativeNames(const ZQWinDesignCanvas *canvas)
{
    QStringList names;
    for (const ZQWinComponentWidget *item : canvas->components())
        names << item->originalName();
    return names;
}

QStringList legacyNames(const DesignCanvas *canvas)
{
    QStringList names;
    for (const ComponentWidget *item : canvas->components())
        names << item->componentName();
    return names;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setApplicationDisplayName(baseTitle); }
    void init();
    void cleanup();

    void creatingAWin32Project();
    void openingKeepsTheCurrentTab();
    void resourceFoldersAcrossRefreshes();
    void aZqwinProjectLoadsTheNativeDesigner();
    void withoutWindowEntriesTheDefaultFileLoads_data();
    void withoutWindowEntriesTheDefaultFileLoads();
    void anotherProjectsModifiedDesignIsSavedFirst();
    void aNativeDesignIsWrittenBeforeAnotherLoads_data();
    void aNativeDesignIsWrittenBeforeAnotherLoads();
    void aMissingNativeMainWindowTakesTheNewProjectsFile();
    void aFailedLegacySaveKeepsTheDesignAtHandOff();
    void aWindowFileThatFailsToLoadChangesNothing_data();
    void aWindowFileThatFailsToLoadChangesNothing();
    void aDamagedDirect2DMainWindowAtHandOffChangesNothing();
    void idsStayUniqueAcrossWindows();
    void actionStatesOfTheWelcomePage_data();
    void actionStatesOfTheWelcomePage();
    void actionStatesWhileTheActiveProjectRuns();
    void recentFiles();
    void aVanishedRecentEntryIsReportedAndDropped();
    void clearingTheRecentListAsksWithNoAsDefault();
    void projectOfAFile();

private:
    QString scratch() { return m_fixture->scratchPath(QStringLiteral("p")); }
    QAction *action(const QString &name)
    {
        for (QAction *a : m_window->findChildren<QAction *>()) {
            if (a->objectName() == name)
                return a;
        }
        return nullptr;
    }

    // Exactly one box since `asked` questions, an error box; its text in *text.
    void expectOneErrorBox(int asked, QString *text = nullptr)
    {
        const QList<ZQTest::ScriptedPromptService::Question> questions
            = m_fixture->prompts().questions().mid(asked);
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].icon, QMessageBox::Critical);
        if (text)
            *text = questions[0].text;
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

void MainWindowTest::creatingAWin32Project()
{
    const ZQ::ProjectInfo info
        = newProject(scratch(), QStringLiteral("Demo"), QStringLiteral("win32"));
    m_window->leaveWelcomePage();
    QVERIFY(m_window->m_projectManager->createProject(info));

    QCOMPARE(m_window->m_projectTree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = m_window->m_projectTree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Demo"));
    QCOMPARE(root->data(0, KindRole).toString(), QStringLiteral("project_root"));
    QCOMPARE(root->data(0, PathRole).toString(), info.path);
    QTreeWidgetItem *sources = child(root, QStringLiteral("源代码"));
    QVERIFY(sources);
    QVERIFY(texts(sources).contains(QStringLiteral("globals.zc [全局变量]")));
    QVERIFY(texts(sources).contains(QStringLiteral("constants.zc [全局常量]")));
    QTreeWidgetItem *mainSource = child(sources, QStringLiteral("main.zc"));
    QVERIFY(mainSource);
    QCOMPARE(mainSource->data(0, KindRole).toString(), QStringLiteral("source_file"));
    QCOMPARE(mainSource->data(0, PathRole).toString(),
             info.path + QStringLiteral("/source/main.zc"));
    QTreeWidgetItem *group
        = child(child(root, QStringLiteral("窗口")), QStringLiteral("主窗口 [主窗]"));
    QVERIFY(group);
    QCOMPARE(group->data(0, KindRole).toString(), QStringLiteral("window_group"));
    QCOMPARE(group->data(0, ExtraRole).toString(), QStringLiteral("主窗口"));
    QTreeWidgetItem *design = child(group, QStringLiteral("主窗口.zui"));
    QVERIFY(design);
    QCOMPARE(design->data(0, KindRole).toString(), QStringLiteral("window_file"));
    QCOMPARE(design->data(0, PathRole).toString(), info.path + QStringLiteral("/ui/主窗口.zui"));
    QVERIFY(child(root, QStringLiteral("资源")));

    // main.zc in a code tab, the title names it and the project.
    auto *editor = qobject_cast<CodeEditor *>(m_window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    QCOMPARE(editor->filePath(), info.path + QStringLiteral("/source/main.zc"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("main.zc - Demo - ") + baseTitle);

    // The design in the legacy canvas, its page and palette; creating shows the design tab.
    QCOMPARE(m_window->m_designCanvas->filePath(), info.path + QStringLiteral("/ui/主窗口.zui"));
    QCOMPARE(m_window->designStack()->currentIndex(), 1);
    QCOMPARE(m_window->m_toolboxStack->currentWidget(),
             static_cast<QWidget *>(m_window->m_toolBox));
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 1);
    QCOMPARE(m_window->m_recentFiles.value(0), info.path + QStringLiteral("/Demo.zqproj"));

    // A modified design puts "* " in front.
    m_window->m_designCanvas->setModified(true);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("* main.zc - Demo - ") + baseTitle);
}

void MainWindowTest::openingKeepsTheCurrentTab()
{
    ZQ::ProjectInfo info = newProject(scratch(), QStringLiteral("Old"), QStringLiteral("win32"));
    {
        ProjectManager maker;
        QVERIFY(maker.createProject(info));
    }
    m_window->leaveWelcomePage();
    m_window->m_centralTabWidget->setCurrentIndex(0);
    QVERIFY(m_window->m_projectManager->openProject(info.path + QStringLiteral("/Old.zqproj")));
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 0);
    QCOMPARE(m_window->m_designCanvas->filePath(), info.path + QStringLiteral("/ui/主窗口.zui"));
    auto *editor = qobject_cast<CodeEditor *>(m_window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    QCOMPARE(editor->filePath(), info.path + QStringLiteral("/source/main.zc"));
}

void MainWindowTest::resourceFoldersAcrossRefreshes()
{
    const ZQ::ProjectInfo info
        = newProject(scratch(), QStringLiteral("Res"), QStringLiteral("win32"));
    QVERIFY(m_window->m_projectManager->createProject(info));
    touch(info.path + QStringLiteral("/resource/img/logo.png"));
    const bool linked = ZQTest::makeLink(info.path + QStringLiteral("/resource"),
                                         info.path + QStringLiteral("/resource/img/up"));
    m_window->refreshProjectTree(m_window->m_projectManager->currentProject());
    QTreeWidgetItem *resources
        = child(m_window->m_projectTree->topLevelItem(0), QStringLiteral("资源"));
    QTreeWidgetItem *img = child(resources, QStringLiteral("img"));
    QVERIFY(img);
    QVERIFY(!img->isExpanded());
    img->setExpanded(true);
    m_window->refreshProjectTree(m_window->m_projectManager->currentProject());
    resources = child(m_window->m_projectTree->topLevelItem(0), QStringLiteral("资源"));
    img = child(resources, QStringLiteral("img"));
    QVERIFY(img->isExpanded());
    if (!linked)
        QSKIP("no symbolic links here");
    // The link to the parent is listed, never entered.
    QTreeWidgetItem *up = child(img, QStringLiteral("up"));
    QVERIFY(up);
    QCOMPARE(up->data(0, KindRole).toString(), QStringLiteral("resource_folder"));
    QCOMPARE(up->childCount(), 0);
}

void MainWindowTest::aZqwinProjectLoadsTheNativeDesigner()
{
    const ZQ::ProjectInfo info
        = newProject(scratch(), QStringLiteral("Nat"), QStringLiteral("zqwin"));
    QVERIFY(m_window->m_projectManager->createProject(info));
    QVERIFY(m_window->m_zqwinCanvas);
    QCOMPARE(m_window->m_zqwinCanvas->filePath(), info.path + QStringLiteral("/ui/主窗口.zqwin"));
    QCOMPARE(m_window->designStack()->currentIndex(), 2);
    QVERIFY(m_window->m_zqwinToolBox);
    QCOMPARE(m_window->m_toolboxStack->currentWidget(),
             static_cast<QWidget *>(m_window->m_zqwinToolBox));
    // The legacy canvas keeps no design of this project.
    QVERIFY(m_window->m_designCanvas->filePath().isEmpty());
}

void MainWindowTest::withoutWindowEntriesTheDefaultFileLoads_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("file");
    QTest::newRow("win32") << "win32"
                           << "ui/主窗口.zui";
    QTest::newRow("other key") << "wxwidgets"
                               << "ui/主窗口.zui";
    QTest::newRow("zqwin") << "zqwin"
                           << "ui/主窗口.zqwin";
}

void MainWindowTest::withoutWindowEntriesTheDefaultFileLoads()
{
    QFETCH(QString, backend);
    QFETCH(QString, file);
    // Made by the designers' own project creation, then handed over as a record without any
    // window entry.
    ZQ::ProjectInfo info = newProject(scratch(), QStringLiteral("Bare"), backend);
    {
        ProjectManager maker;
        QVERIFY(maker.createProject(info));
        info = maker.currentProject();
    }
    const QString expected = info.path + QLatin1Char('/') + file;
    QVERIFY(QFileInfo::exists(expected));
    info.windowFiles.clear();
    info.uiFiles.clear();
    info.mainWindowFile.clear();
    m_window->handleProjectOpened(info);
    if (backend == QLatin1String("zqwin")) {
        QCOMPARE(m_window->m_zqwinCanvas->filePath(), expected);
        QCOMPARE(m_window->designStack()->currentIndex(), 2);
    } else {
        QCOMPARE(m_window->m_designCanvas->filePath(), expected);
        QCOMPARE(m_window->designStack()->currentIndex(), 1);
    }
}

void MainWindowTest::anotherProjectsModifiedDesignIsSavedFirst()
{
    const ZQ::ProjectInfo a = newProject(scratch(), QStringLiteral("A"), QStringLiteral("win32"));
    const ZQ::ProjectInfo b = newProject(scratch(), QStringLiteral("B"), QStringLiteral("win32"));
    {
        ProjectManager maker;
        QVERIFY(maker.createProject(b));
    }
    QVERIFY(m_window->m_projectManager->createProject(a));
    DesignCanvas *canvas = m_window->m_designCanvas;
    const QString aDesign = a.path + QStringLiteral("/ui/主窗口.zui");
    QCOMPARE(canvas->filePath(), aDesign);
    QFile before(aDesign);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    before.close();
    QVERIFY(canvas->addComponent(ZQ::ComponentType::Button, QPoint(60, 80)));
    QVERIFY(canvas->isModified());

    QVERIFY(m_window->m_projectManager->openProject(b.path + QStringLiteral("/B.zqproj")));
    QFile after(aDesign);
    QVERIFY(after.open(QIODevice::ReadOnly));
    const QByteArray written = after.readAll();
    QVERIFY(written != saved);
    QVERIFY(written.contains("按钮1"));
    QCOMPARE(canvas->filePath(), b.path + QStringLiteral("/ui/主窗口.zui"));
    QVERIFY(!canvas->isModified());
}

void MainWindowTest::aNativeDesignIsWrittenBeforeAnotherLoads_data()
{
    QTest::addColumn<bool>("byProjectSwitch");
    QTest::addColumn<bool>("writable");
    QTest::newRow("another window's code file") << false << true;
    QTest::newRow("another window's code file, write fails") << false << false;
    QTest::newRow("another project opened") << true << true;
    QTest::newRow("another project opened, write fails") << true << false;
}

void MainWindowTest::aNativeDesignIsWrittenBeforeAnotherLoads()
{
    QFETCH(bool, byProjectSwitch);
    QFETCH(bool, writable);
    const ZQ::ProjectInfo a = newProject(scratch(), QStringLiteral("A"), QStringLiteral("zqwin"));
    const ZQ::ProjectInfo b = newProject(scratch(), QStringLiteral("B"), QStringLiteral("zqwin"));
    {
        ProjectManager maker;
        QVERIFY(maker.createProject(b));
    }
    QVERIFY(m_window->m_projectManager->createProject(a));
    QVERIFY(m_window->m_projectManager->addNewWindow(QStringLiteral("窗口1")));
    ZQWinDesignCanvas *canvas = m_window->m_zqwinCanvas;
    const QString mainFile = a.path + QStringLiteral("/ui/主窗口.zqwin");
    QCOMPARE(canvas->filePath(), mainFile);
    QVERIFY(canvas->addComponent(ZQWinControlType::Button, QPointF(40, 60), true));
    QVERIFY(nativeNames(canvas).contains(QStringLiteral("按钮1")));
    QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("* ")));
    if (!writable) {
        makeUnwritable(mainFile);
        m_fixture->prompts().answerButton(QMessageBox::Ok);
    }
    const int asked = m_fixture->prompts().questions().size();

    if (byProjectSwitch)
        QVERIFY(m_window->m_projectManager->openProject(b.path + QStringLiteral("/B.zqproj")));
    else
        m_window->openFile(a.path + QStringLiteral("/source/窗口1.zc"));

    const QList<ZQTest::ScriptedPromptService::Question> questions
        = m_fixture->prompts().questions().mid(asked);
    if (writable) {
        QCOMPARE(questions.size(), 0);
        QVERIFY(ZQTest::readBytes(mainFile).contains("按钮1"));
        QCOMPARE(canvas->filePath(),
                 byProjectSwitch ? b.path + QStringLiteral("/ui/主窗口.zqwin")
                                 : a.path + QStringLiteral("/ui/窗口1.zqwin"));
        QVERIFY(!nativeNames(canvas).contains(QStringLiteral("按钮1")));
        QVERIFY(!canvas->isModified());
        QVERIFY(!m_window->windowTitle().startsWith(QStringLiteral("* ")));
    } else {
        // Reported once; the design stays with its file and its mark, and the exit asks.
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].icon, QMessageBox::Critical);
        QCOMPARE(canvas->filePath(), mainFile);
        QVERIFY(nativeNames(canvas).contains(QStringLiteral("按钮1")));
        QVERIFY(canvas->isModified());
        QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("* ")));
        QVERIFY(m_window->hasUnsavedWork());
    }
}

void MainWindowTest::aMissingNativeMainWindowTakesTheNewProjectsFile()
{
    const ZQ::ProjectInfo a
        = newProject(scratch(), QStringLiteral("Demo"), QStringLiteral("zqwin"));
    const ZQ::ProjectInfo b
        = newProject(scratch(), QStringLiteral("DemoB"), QStringLiteral("zqwin"));
    {
        ProjectManager maker;
        QVERIFY(maker.createProject(b));
    }
    const QString bMain = b.path + QStringLiteral("/ui/主窗口.zqwin");
    QVERIFY(QFile::remove(bMain));
    QVERIFY(m_window->m_projectManager->createProject(a));
    const QString aMain = a.path + QStringLiteral("/ui/主窗口.zqwin");
    const QByteArray aOnDisk = ZQTest::readBytes(aMain);

    QVERIFY(m_window->m_projectManager->openProject(b.path + QStringLiteral("/DemoB.zqproj")));
    ZQWinDesignCanvas *canvas = m_window->m_zqwinCanvas;
    QCOMPARE(canvas->filePath(), bMain);
    QVERIFY(canvas->addComponent(ZQWinControlType::Button, QPointF(40, 60), true));
    QVERIFY(m_window->saveAllFiles(false, false));

    // Saved into DemoB: Demo's window file is as it was.
    QVERIFY(ZQTest::readBytes(bMain).contains("按钮1"));
    QCOMPARE(ZQTest::readBytes(aMain), aOnDisk);
}

void MainWindowTest::aFailedLegacySaveKeepsTheDesignAtHandOff()
{
    const ZQ::ProjectInfo a = newProject(scratch(), QStringLiteral("A"), QStringLiteral("win32"));
    const ZQ::ProjectInfo b = newProject(scratch(), QStringLiteral("B"), QStringLiteral("win32"));
    {
        ProjectManager maker;
        QVERIFY(maker.createProject(b));
    }
    QVERIFY(m_window->m_projectManager->createProject(a));
    DesignCanvas *canvas = m_window->m_designCanvas;
    const QString aDesign = a.path + QStringLiteral("/ui/主窗口.zui");
    QVERIFY(canvas->addComponent(ZQ::ComponentType::Button, QPoint(60, 80)));
    makeUnwritable(aDesign);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    const int asked = m_fixture->prompts().questions().size();

    QVERIFY(m_window->m_projectManager->openProject(b.path + QStringLiteral("/B.zqproj")));

    // Reported once; the design is neither emptied nor replaced by B's.
    expectOneErrorBox(asked);
    QCOMPARE(canvas->filePath(), aDesign);
    QVERIFY(canvas->isModified());
    QVERIFY(legacyNames(canvas).contains(QStringLiteral("按钮1")));
}

void MainWindowTest::aWindowFileThatFailsToLoadChangesNothing_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("modified");
    QTest::newRow("legacy") << "win32"
                            << ".zui" << false;
    QTest::newRow("native") << "zqwin"
                            << ".zqwin" << false;
    QTest::newRow("native, modified") << "zqwin"
                                      << ".zqwin" << true;
    QTest::newRow("Direct2D") << "d2dwin"
                              << ".xml" << false;
    QTest::newRow("Direct2D, modified") << "d2dwin"
                                        << ".xml" << true;
}

void MainWindowTest::aWindowFileThatFailsToLoadChangesNothing()
{
    QFETCH(QString, backend);
    QFETCH(QString, extension);
    QFETCH(bool, modified);
    const ZQ::ProjectInfo info = newProject(scratch(), QStringLiteral("Demo"), backend);
    QVERIFY(m_window->m_projectManager->createProject(info));
    QVERIFY(m_window->m_projectManager->addNewWindow(QStringLiteral("窗口1")));
    m_window->refreshProjectTree(m_window->m_projectManager->currentProject());
    const QString mainFile = info.path + QStringLiteral("/ui/主窗口") + extension;
    const QString damaged = info.path + QStringLiteral("/ui/窗口1") + extension;
    const QByteArray broken("{\"components\": [ {\"id\": ");
    ZQTest::writeBytes(damaged, broken);
    const bool native = backend == QLatin1String("zqwin");
    const bool direct2D = backend == QLatin1String("d2dwin");
    auto shownFile = [&] {
        return native  ? m_window->m_zqwinCanvas->filePath()
            : direct2D ? m_window->m_d2dCanvas->currentFile()
                       : m_window->m_designCanvas->filePath();
    };
    auto isModified = [&] {
        return native  ? m_window->m_zqwinCanvas->isModified()
            : direct2D ? m_window->m_d2dCanvas->modified()
                       : m_window->m_designCanvas->isModified();
    };
    auto addButton = [&](int x) {
        if (native)
            return m_window->m_zqwinCanvas->addComponent(ZQWinControlType::Button, QPointF(x, 60),
                                                         true)
                != nullptr;
        if (direct2D)
            return m_window->m_d2dCanvas->addComponent(D2DControlType::Button, QPointF(x, 60), true)
                != nullptr;
        return m_window->m_designCanvas->addComponent(ZQ::ComponentType::Button, QPoint(x, 80))
            != nullptr;
    };
    QCOMPARE(shownFile(), mainFile);
    if (modified)
        QVERIFY(addButton(40));
    const QByteArray mainOnDisk = ZQTest::readBytes(mainFile);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    const int asked = m_fixture->prompts().questions().size();

    // Double-clicked in the project tree.
    QTreeWidgetItem *row
        = child(child(m_window->m_projectTree->topLevelItem(0), QStringLiteral("窗口")),
                QStringLiteral("窗口1"));
    QVERIFY(row);
    m_window->onProjectItemDoubleClicked(row, 0);

    QString text;
    expectOneErrorBox(asked, &text);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(text.contains(QStringLiteral("窗口1") + extension), qPrintable(text));
    QVERIFY(!m_window->statusBar()->currentMessage().startsWith(QStringLiteral("已加载界面")));
    // The design shown was written before the read (a modified one), and stays with its file.
    QCOMPARE(shownFile(), mainFile);
    QVERIFY(!isModified());
    QVERIFY(!m_window->windowTitle().startsWith(QStringLiteral("* ")));
    if (modified)
        QVERIFY(ZQTest::readBytes(mainFile).contains("按钮1"));
    else
        QCOMPARE(ZQTest::readBytes(mainFile), mainOnDisk);
    // A later save writes the design shown to its own file and leaves the damaged one alone for
    // the user to mend.
    QVERIFY(addButton(90));
    QVERIFY(m_window->saveAllFiles(false, false));
    QVERIFY(!isModified());
    QVERIFY(ZQTest::readBytes(mainFile).contains(modified ? "按钮2" : "按钮1"));
    QCOMPARE(ZQTest::readBytes(damaged), broken);
}

void MainWindowTest::aDamagedDirect2DMainWindowAtHandOffChangesNothing()
{
    const ZQ::ProjectInfo a = newProject(scratch(), QStringLiteral("A"), QStringLiteral("d2dwin"));
    const ZQ::ProjectInfo b = newProject(scratch(), QStringLiteral("B"), QStringLiteral("d2dwin"));
    {
        ProjectManager maker;
        QVERIFY(maker.createProject(b));
    }
    const QString bMain = b.path + QStringLiteral("/ui/主窗口.xml");
    const QByteArray broken("<Window size=\"300,200\">\n<Button name=\"乙\"/>\n<Label");
    ZQTest::writeBytes(bMain, broken);
    QVERIFY(m_window->m_projectManager->createProject(a));
    D2DDesignCanvas *canvas = m_window->m_d2dCanvas;
    const QString aMain = a.path + QStringLiteral("/ui/主窗口.xml");
    QCOMPARE(canvas->currentFile(), aMain);
    QVERIFY(canvas->addComponent(D2DControlType::Button, QPointF(40, 60), true));
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    const int asked = m_fixture->prompts().questions().size();

    QVERIFY(m_window->m_projectManager->openProject(b.path + QStringLiteral("/B.zqproj")));

    // A's design was written before the read; B's file is named once, and A's design stays on
    // the canvas with A's file.
    QString text;
    expectOneErrorBox(asked, &text);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(text.contains(bMain), qPrintable(text));
    QVERIFY(ZQTest::readBytes(aMain).contains("按钮1"));
    QCOMPARE(canvas->currentFile(), aMain);
    QVERIFY(!canvas->modified());
    QCOMPARE(canvas->components().size(), 2);
    QCOMPARE(canvas->components().at(1)->name(), QStringLiteral("按钮1"));
    // Saves and a build write nothing over B's damaged file.
    QVERIFY(canvas->addComponent(D2DControlType::Label, QPointF(40, 120), true));
    QVERIFY(m_window->saveAllFiles(false, false));
    m_window->saveAllFilesBeforeBuild();
    QVERIFY(ZQTest::readBytes(aMain).contains("标签1"));
    QCOMPARE(ZQTest::readBytes(bMain), broken);
}

void MainWindowTest::idsStayUniqueAcrossWindows()
{
    const ZQ::ProjectInfo info
        = newProject(scratch(), QStringLiteral("Demo"), QStringLiteral("win32"));
    QVERIFY(m_window->m_projectManager->createProject(info));
    QVERIFY(m_window->m_projectManager->addNewWindow(QStringLiteral("窗口1")));
    ZQTest::writeBytes(info.path + QStringLiteral("/ui/窗口1.zui"),
                       R"({"components":[{"id":"窗口1","type":0,"width":300,"height":200},)"
                       R"({"id":"按钮1","type":4,"x":10,"y":10,"width":80,"height":30}]})");
    // The main window shown again: its new button is not named as 窗口1's.
    m_window->openUiFileInDesigner(info.path + QStringLiteral("/ui/主窗口.zui"));
    ComponentWidget *button
        = m_window->m_designCanvas->addComponent(ZQ::ComponentType::Button, QPoint(60, 80));
    QVERIFY(button);
    QCOMPARE(button->componentId(), QStringLiteral("按钮2"));

    // In 窗口1 itself the ids of the main window are the ones kept apart.
    m_window->openUiFileInDesigner(info.path + QStringLiteral("/ui/窗口1.zui"));
    QVERIFY(m_window->m_designCanvas->componentById(QStringLiteral("按钮1")));
    ComponentWidget *next
        = m_window->m_designCanvas->addComponent(ZQ::ComponentType::Button, QPoint(60, 120));
    QVERIFY(next);
    QCOMPARE(next->componentId(), QStringLiteral("按钮3"));
}

void MainWindowTest::actionStatesOfTheWelcomePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    for (const char *name :
         {"actionNewFile", "actionOpenFile", "actionSwitchToCode", "actionSwitchToDesign",
          "actionSave", "actionUndo", "actionFind", "actionCloseProject", "actionAddNewFile",
          "actionProjectSettings", "actionBuild", "actionRun", "actionStop", "toolbarUndo"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    QTest::newRow("toolbarNewProject") << "toolbarNewProject" << true;
    QTest::newRow("toolbarOpenProject") << "toolbarOpenProject" << true;
}

void MainWindowTest::actionStatesOfTheWelcomePage()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    m_window->onShowWelcome();
    QAction *found = action(name);
    QVERIFY2(found, qPrintable(name));
    QCOMPARE(found->isEnabled(), enabled);
}

void MainWindowTest::actionStatesWhileTheActiveProjectRuns()
{
    const ZQ::ProjectInfo info
        = newProject(scratch(), QStringLiteral("Run"), QStringLiteral("win32"));
    QVERIFY(m_window->m_projectManager->createProject(info));
    m_window->leaveWelcomePage();
    m_window->m_runningProjects.insert(QStringLiteral("/somewhere/else"));
    m_window->updateActionStates();
    QVERIFY(action(QStringLiteral("actionBuild"))->isEnabled());
    QVERIFY(!action(QStringLiteral("actionStop"))->isEnabled());
    QVERIFY(action(QStringLiteral("actionSave"))->isEnabled());
    QVERIFY(action(QStringLiteral("actionCloseProject"))->isEnabled());

    m_window->m_runningProjects.insert(m_window->activeProjectPath());
    m_window->updateActionStates();
    for (const char *name :
         {"actionBuild", "actionRun", "actionDebug", "actionRebuild", "actionClean"})
        QVERIFY2(!action(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(action(QStringLiteral("actionStop"))->isEnabled());
    QVERIFY(!m_window->m_buildAction->isEnabled());
    QVERIFY(m_window->m_stopAction->isEnabled());
    QVERIFY(m_window->m_hasRunningProgram);
}

void MainWindowTest::recentFiles()
{
    QStringList paths;
    for (int i = 0; i < 11; ++i) {
        const QString path = scratch() + QStringLiteral("/r%1.zc").arg(i);
        touch(path);
        paths << path;
        m_window->addRecentFile(path);
    }
    QCOMPARE(m_window->m_recentFiles.size(), 10);
    QCOMPARE(m_window->m_recentFiles.first(), paths.at(10));
    QVERIFY(!m_window->m_recentFiles.contains(paths.at(0)));
    m_window->addRecentFile(paths.at(5));
    QCOMPARE(m_window->m_recentFiles.first(), paths.at(5));
    QCOMPARE(m_window->m_recentFiles.count(paths.at(5)), 1);
    QCOMPARE(m_window->m_recentFiles.size(), 10);
    // The menu: "&1 r5.zc" first, every entry shown.
    QCOMPARE(m_window->m_recentFileActions.first()->text(), QStringLiteral("&1 r5.zc"));
    QCOMPARE(m_window->m_recentFileActions.first()->data().toString(), paths.at(5));
    QVERIFY(m_window->m_recentFileActions.last()->isVisible());

    // The welcome list skips a path whose file is gone; the list keeps it.
    QFile::remove(paths.at(7));
    const QString project = scratch() + QStringLiteral("/X/X.ZQPROJ");
    touch(project);
    m_window->addRecentFile(project);
    QListWidget *list = m_window->m_welcomeWidget->recentList();
    QCOMPARE(list->count(), 9);
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), project);
    QVERIFY(m_window->m_recentFiles.contains(paths.at(7)));
}

void MainWindowTest::aVanishedRecentEntryIsReportedAndDropped()
{
    const QString gone = scratch() + QStringLiteral("/Gone/Gone.zqproj");
    const QString kept = scratch() + QStringLiteral("/kept.zc");
    touch(kept);
    m_window->addRecentFile(gone);
    m_window->addRecentFile(kept);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    emit m_window->m_welcomeWidget->openRecentProjectRequested(gone);
    const auto asked = m_fixture->prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().icon, QMessageBox::Warning);
    QCOMPARE(asked.first().title, QStringLiteral("文件不存在"));
    QCOMPARE(asked.first().text, QStringLiteral("文件 %1 不存在，可能已被移动或删除").arg(gone));
    QCOMPARE(m_window->m_recentFiles, QStringList {kept});
    QCOMPARE(m_window->m_centralStack->currentWidget(), m_window->m_welcomeWidget);

    // An existing entry opens and leaves the welcome page.
    emit m_window->m_welcomeWidget->openRecentProjectRequested(kept);
    QCOMPARE(m_window->m_centralStack->currentWidget(), m_window->m_workspaceWidget);
    auto *editor = qobject_cast<CodeEditor *>(m_window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    QCOMPARE(editor->filePath(), kept);
}

void MainWindowTest::clearingTheRecentListAsksWithNoAsDefault()
{
    // An empty list asks nothing.
    m_window->onClearAllRecentProjects();
    QVERIFY(m_fixture->prompts().questions().isEmpty());

    m_window->addRecentFile(scratch() + QStringLiteral("/a.zc"));
    m_fixture->prompts().answerButton(QMessageBox::No);
    m_window->onClearAllRecentProjects();
    auto asked = m_fixture->prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("确认清空"));
    QCOMPARE(asked.first().text, QStringLiteral("确定要清空所有最近项目记录吗？"));
    QCOMPARE(asked.first().defaultButton, QMessageBox::No);
    QCOMPARE(m_window->m_recentFiles.size(), 1);

    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_window->onClearAllRecentProjects();
    QVERIFY(m_window->m_recentFiles.isEmpty());
    QVERIFY(!m_window->m_recentFileActions.first()->isVisible());
}

void MainWindowTest::projectOfAFile()
{
    const QString t = scratch() + QStringLiteral("/T");
    QVERIFY(m_window->m_projectManager->createProject(
        newProject(t, QStringLiteral("A"), QStringLiteral("win32"))));
    QVERIFY(m_window->m_projectManager->createProject(
        newProject(t + QStringLiteral("/A"), QStringLiteral("B"), QStringLiteral("win32"))));
    QCOMPARE(m_window->m_projectManager->openProjectPaths().size(), 2);
    const QString keyA = m_window->m_projectManager->findOpenProjectKey(t + QStringLiteral("/A"));
    const QString keyB = m_window->m_projectManager->findOpenProjectKey(t + QStringLiteral("/A/B"));
    QVERIFY(!keyA.isEmpty() && !keyB.isEmpty() && keyA != keyB);
    QCOMPARE(m_window->projectPathForFile(t + QStringLiteral("/A/B/x.zc")), keyB);
    QCOMPARE(m_window->projectPathForFile(t + QStringLiteral("/A/y.zc")), keyA);
    QCOMPARE(m_window->projectPathForFile(t + QStringLiteral("/AB/x.zc")), QString());
    QCOMPARE(m_window->projectPathForFile(QString()), QString());
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    QCOMPARE(m_window->projectPathForFile(scratch() + QStringLiteral("/t/a/x.zc")), QString());
#endif
}

QTEST_MAIN(MainWindowTest)
#include "tst_projects.moc"
