// The Duilib ("dezu") and Direct2D ("d2dwin") pages of the main window: a new project of each
// shows its page, palette and window file; the Direct2D palette's double-click and the Delete
// and Backspace keys; XML window files opened in their designer; the designs written before a
// build; the Duilib component tree and selection from it.

#include "componenttreetesting.h"
#include "d2dcomponentwidget.h"
#include "d2ddesigncanvas.h"
#include "d2dtoolbox.h"
#include "duilibcomponentwidget.h"
#include "duilibdesigncanvas.h"
#include "duilibpropertypanel.h"
#include "duilibtoolbox.h"
#include "mainwindowfixture.h"
#include "outputpanel.h"
#include "outputtextedit.h"
#include "propertyeditor.h"
#include "savingtesting.h"
#include "testfiles.h"

#include <QCloseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

using ZQTest::treeLines;

// Walks the tree depth first and returns the first row whose first column equals the text exactly.
// The text has to include the kind in brackets, as in "标签 (Label)"; the bare name matches no such
// row.
QTreeWidgetItem *rowWithText(QTreeWidget *tree, const QString &text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == text)
            return *it;
    }
    // A null result is also an answer: staleTreeRowSelectsNothing() waits for it as the sign that
    // a row has left the tree.
    return nullptr;
}

// Looks a control up by its name, not by its displayed text, and returns the first match or null.
// The tests use it to tie a tree row to the control it stands for, and to check that a control is
// gone.
DuilibComponentWidget *duilibNamed(DuilibDesignCanvas *canvas, const QString &name)
{
    for (DuilibComponentWidget *control : canvas->allComponents()) {
        if (control->name() == name)
            return control;
    }
    return nullptr;
}

// The declaration starts directly after the opening bracket because XML allows nothing before it,
// not even a line break. The inner layout and the last label have no name on purpose: duilibTree()
// checks what the tree shows for them. A change here must be matched by the list of lines expected
// there.
const QByteArray kDuilibDesign = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="400,300" caption="0,0,0,30">
  <VerticalLayout name="主布局">
    <Button name="确定按钮" text="确定"/>
    <HorizontalLayout>
      <Label name="标签" text="x"/>
    </HorizontalLayout>
  </VerticalLayout>
  <Label text="y"/>
</Window>
)";

} // namespace

// Each test makes its own fixture and window, so no design or selection is carried from one to the
// next. Qt Test runs the private slots in the order declared; the one ending in _data is no test
// itself but fills the table for the slot with the same name.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void newProjectShowsItsDesigner_data();
    void newProjectShowsItsDesigner();
    void direct2DPaletteAddsBelowTheTitleBar();
    void deleteRemovesDirect2DItemsBackspaceDoesNot();
    void capitalXmlOfADirect2DProject();
    void duilibFileOpenedTwiceKeepsOneConnection();
    void unreadableDuilibFileShowsTheReason();
    void saveOnTheDesignPageWritesTheDuilibDesign();
    void buildWritesTheDuilibDesign();
    void buildWritesAModifiedDirect2DDesign();
    void autoSaveAndCloseKeepTheXmlDesigns();
    void duilibTree();
    void staleTreeRowSelectsNothing();

private:
    ZQTest::RuntimeFolder m_runtime; // of the save trace
    // A new project (named name, in the fixture's scratch folder) made and open.
    MainWindow *withProject(ZQTest::MainWindowFixture &fixture, const QString &backend,
                            const QString &name = QStringLiteral("演示"));
    // A "dezu" project with kDuilibDesign open in the Duilib designer.
    MainWindow *withDuilibDesign(ZQTest::MainWindowFixture &fixture);
    // The folder of the project made last. withProject() sets it, so a test may build file paths
    // from it only after that call, and a second project in the same test replaces it.
    QString m_projectPath;
};

// Leaves the welcome page, then creates the project under the scratch folder's "projects". It
// returns null when the project can't be created, so each caller checks the window before using
// it.
MainWindow *MainWindowTest::withProject(ZQTest::MainWindowFixture &fixture, const QString &backend,
                                        const QString &name)
{
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    // Set before the project is created, so the same path goes to createProject() and to the
    // tests.
    m_projectPath = fixture.scratchPath(QStringLiteral("projects")) + QLatin1Char('/') + name;
    if (!ZQTest::createProject(window->m_projectManager, name, m_projectPath, backend))
        return nullptr;
    return window;
}

// Starts from an ordinary "dezu" project, whose own window file is open at first, and then opens a
// second file beside it. Null means that the project failed; whether the design was loaded shows
// only in what the caller checks afterwards.
MainWindow *MainWindowTest::withDuilibDesign(ZQTest::MainWindowFixture &fixture)
{
    MainWindow *window = withProject(fixture, QStringLiteral("dezu"));
    if (!window)
        return nullptr;
    const QString file
        = ZQTest::writeTestFile(m_projectPath + QStringLiteral("/ui/布局.xml"), kDuilibDesign);
    window->openUiFileInDesigner(file);
    return window;
}

void MainWindowTest::newProjectShowsItsDesigner_data()
{
    // The column names and types must match the QFETCH lines of the test. The page is the index
    // expected in the design stack: 0 for Duilib and 3 for Direct2D.
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("page");
    QTest::newRow("dezu") << QStringLiteral("dezu") << 0;
    QTest::newRow("d2dwin") << QStringLiteral("d2dwin") << 3;
}

// Runs once for each row of the table. The checks on tab, page and unsaved work are shared, while
// those on palette, canvas and property side depend on the backend.
void MainWindowTest::newProjectShowsItsDesigner()
{
    QFETCH(QString, backend);
    QFETCH(int, page);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, backend);
    QVERIFY(window);
    const QString mainFile = m_projectPath + QStringLiteral("/ui/主窗口.xml");
    QVERIFY(QFileInfo::exists(mainFile));
    // Tab 1 holds the designers, so a new project has to leave the user there and not on tab 0.
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 1);
    QCOMPARE(window->designStack()->currentIndex(), page);
    QCOMPARE(window->currentDesignPageIndex(), page);
    QWidget *palette = window->m_toolboxStack->currentWidget();
    if (backend == QLatin1String("dezu")) {
        QVERIFY(qobject_cast<DuilibToolBox *>(palette));
        QCOMPARE(window->m_duilibCanvas->currentFilePath(), mainFile);
        QVERIFY(window->m_duilibCanvas->rootComponent());
        QVERIFY(window->m_duilibCanvas->allComponents().size() > 1); // the title bar
        // QCOMPARE wants both sides to have one type, hence the cast to what currentWidget()
        // returns.
        QCOMPARE(window->m_propertyStack->currentWidget(),
                 static_cast<QWidget *>(window->m_duilibPropertyPanel));
        // The component tree lists the Duilib design.
        QVERIFY(window->m_componentTree->topLevelItemCount() == 1);
        // Only the kind at the end is checked, so the name the project gives its window may
        // change.
        QVERIFY(window->m_componentTree->topLevelItem(0)->text(0).endsWith("(Window)"));
    } else {
        QVERIFY(qobject_cast<D2DToolBox *>(palette));
        QCOMPARE(window->m_d2dCanvas->currentFile(), mainFile);
        QVERIFY(!window->m_d2dCanvas->modified());
        QCOMPARE(window->m_propertyStack->currentWidget(),
                 static_cast<QWidget *>(window->m_propertyEditor));
    }
    // What was loaded is no unsaved work.
    QVERIFY(!window->windowTitle().contains(QLatin1Char('*')));
    // The title's star and hasUnsavedWork() are two separate signs of unsaved work, and both have
    // to stay clear after loading.
    QVERIFY(!window->hasUnsavedWork());
}

void MainWindowTest::direct2DPaletteAddsBelowTheTitleBar()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("d2dwin"));
    QVERIFY(window);
    D2DDesignCanvas *canvas = window->m_d2dCanvas;
    QVERIFY(canvas->mainWindow());
    // The position expected further down builds on this origin: 10 + 100 = 110 across, and 10 + 32
    // + 132 = 174 down.
    QCOMPARE(canvas->mainWindow()->pos(), QPointF(10, 10));
    // The count includes the window itself, so only the difference is compared.
    const int before = canvas->components().size();
    // One connection however often the palette is asked for.
    window->ensureD2dToolBox();
    window->ensureD2dToolBox();
    // Emitting the signal stands in for a real double-click. With two connections the count would
    // rise by two and the next check would fail.
    emit window->m_d2dToolBox->componentDoubleClicked(D2DControlType::Button);
    QCOMPARE(canvas->components().size(), before + 1);
    // A new component is expected at the end of the list.
    D2DComponentWidget *added = canvas->components().constLast();
    // (100, 132) in the window, below its 32-pixel title bar.
    QCOMPARE(added->pos(), QPointF(110, 174));
    QCOMPARE(canvas->selectedComponents(), QList<D2DComponentWidget *> {added});
    QVERIFY(canvas->modified());
    QVERIFY(window->hasUnsavedWork());

    // Kinds the canvas refuses add nothing.
    emit window->m_d2dToolBox->componentDoubleClicked(D2DControlType::None);
    QCOMPARE(canvas->components().size(), before + 1);
}

void MainWindowTest::deleteRemovesDirect2DItemsBackspaceDoesNot()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("d2dwin"));
    QVERIFY(window);
    D2DDesignCanvas *canvas = window->m_d2dCanvas;
    D2DComponentWidget *item = canvas->addComponent(D2DControlType::Label, QPointF(20, 20), true);
    QVERIFY(item);
    canvas->selectComponent(item);
    const int count = canvas->components().size();
    // The keys are tried with the design tab in front, where they are meant for the canvas.
    window->m_centralTabWidget->setCurrentIndex(1);
    // With no active window no widget has the keyboard focus, so the result doesn't depend on what
    // was focused before.
    QApplication::setActiveWindow(nullptr);

    // Backspace comes first, while the item is still there and selected. After Delete there would
    // be nothing left for it to spare, and the check would prove nothing.
    emit window->m_backspaceShortcut->activated();
    QCOMPARE(canvas->components().size(), count);
    emit window->m_deleteShortcut->activated();
    QCOMPARE(canvas->components().size(), count - 1);
    QVERIFY(canvas->selectedComponents().isEmpty());
}

// The suffix is written in capitals, and the file must still open as a window file, in the
// Direct2D designer that fits the project.
void MainWindowTest::capitalXmlOfADirect2DProject()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("d2dwin"));
    QVERIFY(window);
    // A window file written by a Direct2D canvas, with one button.
    const QString file = m_projectPath + QStringLiteral("/ui/对话框.XML");
    {
        // A separate canvas writes the file, so the window's own canvas has not seen this design
        // before it opens it. The block ends that canvas before the window reads the file.
        D2DDesignCanvas other;
        QVERIFY(other.addComponent(D2DControlType::Button, QPointF(30, 30), true));
        QVERIFY(other.saveToFile(file));
    }
    // Kept to show later that opening the file left the Duilib canvas alone.
    const QString duilibFile = window->m_duilibCanvas->currentFilePath();
    // Starting from tab 0 makes the later check on tab 1 meaningful: opening the file has to bring
    // the designer to the front.
    window->m_centralTabWidget->setCurrentIndex(0);

    window->openUiFileInDesigner(file);
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 1);
    QCOMPARE(window->designStack()->currentIndex(), 3);
    QCOMPARE(window->m_d2dCanvas->currentFile(), file);
    // Two components: the window and its button.
    QCOMPARE(window->m_d2dCanvas->components().size(), 2);
    QCOMPARE(window->m_d2dCanvas->components().constLast()->name(), QStringLiteral("按钮1"));
    QCOMPARE(window->m_duilibCanvas->currentFilePath(), duilibFile);
    QVERIFY(qobject_cast<D2DToolBox *>(window->m_toolboxStack->currentWidget()));
    // The flag must be down again once the file is open, or it would still apply to a later
    // project switch.
    QVERIFY(!window->m_keepDesignerOnProjectSwitch);
}

void MainWindowTest::duilibFileOpenedTwiceKeepsOneConnection()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("dezu"));
    QVERIFY(window);
    const QString file = m_projectPath + QStringLiteral("/ui/主窗口.xml");
    // Creating the project has already opened this file, so these calls open it again in the same
    // canvas. Connections added on each opening would show up below as extra buttons.
    window->openUiFileInDesigner(file);
    window->openUiFileInDesigner(file);
    QCOMPARE(window->designStack()->currentIndex(), 0);
    DuilibDesignCanvas *canvas = window->m_duilibCanvas;
    const int before = canvas->allComponents().size();
    emit window->m_duilibToolBox->componentDoubleClicked(DuilibControlType::Button);
    QCOMPARE(canvas->allComponents().size(), before + 1);
    QVERIFY(canvas->isModified());
    // The new control is selected and shown in the panel.
    QCOMPARE(canvas->selectedComponents().size(), 1);
    QCOMPARE(window->m_duilibPropertyPanel->component(), canvas->selectedComponents().first());

    // Opening the file again keeps the unsaved control: the design is written first.
    window->openUiFileInDesigner(file);
    // Reading the old file without writing the design first would bring the count back to its
    // earlier value.
    QCOMPARE(canvas->allComponents().size(), before + 1);
    QVERIFY(!canvas->isModified());
}

void MainWindowTest::unreadableDuilibFileShowsTheReason()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("dezu"));
    QVERIFY(window);
    // The text breaks off inside a tag, so no XML parser can accept it.
    const QString broken
        = ZQTest::writeTestFile(m_projectPath + QStringLiteral("/ui/坏.xml"), "<Window><Label");
    const QString mainFile = m_projectPath + QStringLiteral("/ui/主窗口.xml");
    const QByteArray mainText = ZQTest::readBytes(mainFile);
    // The answer is set before the file is opened, because the message appears during that call.
    fixture.prompts().answerButton(QMessageBox::Ok);
    window->openUiFileInDesigner(broken);
    const auto asked = fixture.prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).icon, QMessageBox::Critical);
    // Only the start of the message is compared; the full text is printed if the check fails.
    QVERIFY2(asked.at(0).text.startsWith(QStringLiteral("界面文件第 ")),
             qPrintable(asked.at(0).text));
    // The canvas shows nothing of the broken file, and a build writes nothing over the window
    // file it had.
    QCOMPARE(window->m_duilibCanvas->currentFilePath(), mainFile);
    window->saveAllFilesBeforeBuild();
    QVERIFY(!window->m_codeSaveBeforeBuildFailed);
    QCOMPARE(ZQTest::readBytes(mainFile), mainText);
    QCOMPARE(ZQTest::readBytes(broken), QByteArray("<Window><Label"));
}

void MainWindowTest::saveOnTheDesignPageWritesTheDuilibDesign()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("dezu"));
    QVERIFY(window);
    const QString file = m_projectPath + QStringLiteral("/ui/主窗口.xml");
    // The new project's file may hold labels already, so the test counts them first and expects
    // exactly one more.
    const int labels = ZQTest::readBytes(file).count("<Label");
    window->addDuilibControlAtCenter(DuilibControlType::Label);
    // The tab in front matters to the test: here saving is meant for the design.
    window->m_centralTabWidget->setCurrentIndex(1);
    window->onSave();
    QVERIFY(!window->m_duilibCanvas->isModified());
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("界面已保存: 主窗口.xml"));
    QCOMPARE(ZQTest::readBytes(file).count("<Label"), labels + 1);
}

void MainWindowTest::buildWritesTheDuilibDesign()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("dezu"));
    QVERIFY(window);
    const QString file = m_projectPath + QStringLiteral("/ui/主窗口.xml");
    DuilibDesignCanvas *canvas = window->m_duilibCanvas;
    // The fractions show that the size is rounded on writing: 800.4 becomes 800 and 500.6 becomes
    // 501, where cutting off would give 500.
    canvas->rootComponent()->resize(800.4, 500.6);
    canvas->saveToFile(QString());
    QVERIFY(!canvas->isModified());
    // Someone else wrote the file meanwhile: the build reads what the canvas shows.
    ZQTest::writeBytes(file, "<Window size=\"1,1\"/>");

    // The canvas is unmodified at this point, yet its design has to be written, or the build would
    // use the foreign text.
    window->saveAllFilesBeforeBuild();
    QVERIFY(!window->m_codeSaveBeforeBuildFailed);
    const QByteArray written = ZQTest::readBytes(file);
    QVERIFY2(written.contains("size=\"800,501\""), written.constData());
    // The replacement text has no such name, so finding it proves that the canvas's design was
    // written back.
    QVERIFY(written.contains("closebtn"));
}

void MainWindowTest::buildWritesAModifiedDirect2DDesign()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("d2dwin"));
    QVERIFY(window);
    const QString file = m_projectPath + QStringLiteral("/ui/主窗口.xml");
    const QByteArray unchanged = ZQTest::readBytes(file);
    window->saveAllFilesBeforeBuild();
    QCOMPARE(ZQTest::readBytes(file), unchanged); // nothing to write

    D2DDesignCanvas *canvas = window->m_d2dCanvas;
    // From here the canvas is modified, and the same call that left the file alone above now has
    // to write it.
    QVERIFY(canvas->addComponent(D2DControlType::CheckBox, QPointF(40, 40), true));
    window->saveAllFilesBeforeBuild();
    QVERIFY(!window->m_codeSaveBeforeBuildFailed);
    QVERIFY(!canvas->modified());
    // The default name given to the first check box is enough to recognise it in the file.
    QVERIFY(ZQTest::readBytes(file).contains("复选框1"));
}

void MainWindowTest::autoSaveAndCloseKeepTheXmlDesigns()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("dezu"));
    QVERIFY(window);
    const QString file = m_projectPath + QStringLiteral("/ui/主窗口.xml");
    window->addDuilibControlAtCenter(DuilibControlType::Edit);
    QVERIFY(window->m_duilibCanvas->isModified());
    QVERIFY(window->windowTitle().contains(QLatin1Char('*')));
    // Called directly, so the test needn't wait for a timer.
    window->onAutoSave();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已自动保存"));
    QVERIFY(!window->m_duilibCanvas->isModified());
    QVERIFY(ZQTest::readBytes(file).contains("<Edit"));
    // The first window goes before the fixture makes another. The second project has its own name
    // and therefore its own folder.
    fixture.destroy();

    // A Direct2D design: closing asks, and Save writes it.
    window = withProject(fixture, QStringLiteral("d2dwin"), QStringLiteral("另一个"));
    // The path is built anew because withProject() has moved m_projectPath to the second project.
    const QString d2dFile = m_projectPath + QStringLiteral("/ui/主窗口.xml");
    QVERIFY(window);
    QVERIFY(window->m_d2dCanvas->addComponent(D2DControlType::TextBox, QPointF(20, 20), true));
    fixture.prompts().answerButton(QMessageBox::Save);
    // A new event counts as accepted from the start, so the check below shows that the handler
    // didn't refuse to close.
    QCloseEvent event;
    // Calling the handler directly runs the question and the save while the window object stays
    // available for the checks after it.
    window->closeEvent(&event);
    QVERIFY(event.isAccepted());
    QCOMPARE(fixture.prompts().questions().constLast().text,
             QStringLiteral("项目有未保存的更改。\n是否保存?"));
    QVERIFY(!window->m_d2dCanvas->modified());
    QVERIFY(ZQTest::readBytes(d2dFile).contains("文本框1"));
}

void MainWindowTest::duilibTree()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withDuilibDesign(fixture);
    QVERIFY(window);
    // Each level is indented by two spaces. A control without a name is listed under its class, as
    // in "Label (Label)", and the order is that of the XML.
    QCOMPARE(treeLines(window->m_componentTree),
             (QStringList {"Window (Window)", "  主布局 (VerticalLayout)", "    确定按钮 (Button)",
                           "    HorizontalLayout (HorizontalLayout)", "      标签 (Label)",
                           "  Label (Label)"}));
    QVERIFY(window->m_componentTree->topLevelItem(0)->isExpanded());

    // A row selects its control on the canvas, and the panel shows it; the page stays.
    window->m_centralTabWidget->setCurrentIndex(0);
    rowWithText(window->m_componentTree, QStringLiteral("确定按钮 (Button)"))->setSelected(true);
    DuilibComponentWidget *button = duilibNamed(window->m_duilibCanvas, QStringLiteral("确定按钮"));
    QCOMPARE(window->m_duilibCanvas->selectedComponents(), QList<DuilibComponentWidget *> {button});
    QCOMPARE(window->m_duilibPropertyPanel->component(), button);
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 0);
    // After the rebuild the row is selected, as the canvas is.
    QTRY_VERIFY(treeLines(window->m_componentTree).contains("    确定按钮 (Button) *"));
}

void MainWindowTest::staleTreeRowSelectsNothing()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withDuilibDesign(fixture);
    QVERIFY(window);
    DuilibDesignCanvas *canvas = window->m_duilibCanvas;
    // The row is fetched while its control still exists, since the test is about a row that
    // outlives its control.
    QTreeWidgetItem *row = rowWithText(window->m_componentTree, QStringLiteral("标签 (Label)"));
    QVERIFY(row);
    {
        // The design changes without the tree hearing of it.
        const QSignalBlocker quiet(canvas);
        // The blocker silences the canvas only until the end of the block. Without it the tree
        // could learn of the deletion and the row would not be stale.
        canvas->deleteComponent(duilibNamed(canvas, QStringLiteral("标签")));
    }
    QVERIFY(!duilibNamed(canvas, QStringLiteral("标签")));
    // The row's control can no longer be found, so selecting it must leave both canvas and panel
    // empty.
    row->setSelected(true);
    QVERIFY(canvas->selectedComponents().isEmpty());
    QCOMPARE(window->m_duilibPropertyPanel->component(), nullptr);
    // The tree is brought up to date later, through the event loop, so the check is repeated until
    // the row has gone or the time runs out.
    QTRY_VERIFY(!rowWithText(window->m_componentTree, QStringLiteral("标签 (Label)")));
}

// Supplies main() with an application object and runs the slots. The .moc file has to be included
// after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_duilib_d2d.moc"
