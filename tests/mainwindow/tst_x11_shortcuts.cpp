// The window-wide keys under a window manager with real key presses: Delete in the component
// tree, Escape in a code editor, the two format keys, and the window manager's close of a window
// whose design of each back-end was modified after a switch of project.

#include "codeeditor.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "mainwindowfixture.h"
#include "projectmanager.h"
#include "savingtesting.h"
#include "x11pointer.h"
#include "zqwindesigncanvas.h"

#include <QAction>
#include <QCompleter>
#include <QDockWidget>
#include <QLabel>
#include <QShortcut>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

QTreeWidgetItem *rowOf(QTreeWidget *tree, const QString &id)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == id)
            return *it;
    }
    return nullptr;
}

QAction *actionNamed(QWidget *window, const QString &name)
{
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deleteInTheComponentTree();
    void escapeReachesTheEditor();
    void formatKeys();
    void designsOfEveryBackEndSurviveASwitchAndAClose_data();
    void designsOfEveryBackEndSurviveASwitchAndAClose();

private:
    ZQTest::RuntimeFolder m_runtime; // of the save trace
    // The window shown, active and on its workspace, with one code tab.
    MainWindow *showWindow(ZQTest::MainWindowFixture &fixture);
    CodeEditor *m_editor = nullptr;
};

void MainWindowTest::initTestCase()
{
    ZQ_REQUIRE_X11_POINTER();
}

MainWindow *MainWindowTest::showWindow(ZQTest::MainWindowFixture &fixture)
{
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    m_editor = new CodeEditor;
    m_editor->setPlainText(QStringLiteral("函数 主函数() 整数 {\n    返回(0)\n}\n"));
    window->m_editorTabWidget->addTab(m_editor, QStringLiteral("main.zc"));
    window->m_editorTabWidget->setCurrentWidget(m_editor);
    window->resize(1300, 900);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

void MainWindowTest::deleteInTheComponentTree()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = showWindow(fixture);
    QVERIFY(window);
    DesignCanvas *canvas = window->m_designCanvas;
    ComponentWidget *button = canvas->addComponent(ZQ::Button, QPoint(60, 80));
    ComponentWidget *label = canvas->addComponent(ZQ::Label, QPoint(60, 160));
    window->m_centralTabWidget->setCurrentIndex(1);
    window->updateComponentList();
    canvas->selectComponent(label, false);
    QTreeWidget *tree = window->m_componentTree;
    window->m_componentListDock->show();
    const QString buttonId = button->componentId();
    tree->setCurrentItem(rowOf(tree, buttonId), 0, QItemSelectionModel::NoUpdate);
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());

    ZQTest::X11Pointer keys;
    QVERIFY2(keys.key("Delete").run(), qPrintable(keys.errorText()));

    QTRY_VERIFY(!canvas->components().contains(button));
    QVERIFY(canvas->components().contains(label));
    QVERIFY(!rowOf(tree, buttonId));
}

void MainWindowTest::escapeReachesTheEditor()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = showWindow(fixture);
    QVERIFY(window);
    window->m_centralTabWidget->setCurrentIndex(0);
    m_editor->setFocus();
    QTRY_VERIFY(m_editor->hasFocus());
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(m_editor->document()->findBlockByNumber(1).position() + 4);
    m_editor->setTextCursor(cursor);
    m_editor->inlineSuggestionTimer->setInterval(0);
    m_editor->completer->setModel(
        new QStringListModel({QStringLiteral("返回值")}, m_editor->completer));
    // The suggestion of the caret's word, as the editor's timer makes it.
    QTextCursor word = m_editor->textCursor();
    word.movePosition(QTextCursor::EndOfWord);
    m_editor->setTextCursor(word);
    m_editor->inlineSuggestionTimer->start(0);
    QTRY_VERIFY(m_editor->inlineSuggestionLabel->isVisible());
    // A computation still pending when Escape comes (a scroll of the shown window leaves one),
    // and another started after it (as a change of another line does): the dismissed suggestion
    // does not come back at the same caret place.
    m_editor->inlineSuggestionTimer->start(300);

    ZQTest::X11Pointer keys;
    QVERIFY2(keys.key("Escape").run(), qPrintable(keys.errorText()));

    QTRY_VERIFY(!m_editor->inlineSuggestionLabel->isVisible());
    m_editor->inlineSuggestionTimer->start(0);
    QTest::qWait(600);
    QVERIFY(!m_editor->inlineSuggestionLabel->isVisible());
    QVERIFY(m_editor->inlineSuggestionText.isEmpty());
}

void MainWindowTest::formatKeys()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = showWindow(fixture);
    QVERIFY(window);
    window->m_centralTabWidget->setCurrentIndex(0);
    m_editor->setFocus();
    QTRY_VERIFY(m_editor->hasFocus());
    QAction *menuFormat = actionNamed(window, QStringLiteral("actionFormatCode"));
    QVERIFY(menuFormat);
    QSignalSpy menu(menuFormat, &QAction::triggered);
    QSignalSpy shortcut(window->m_formatShortcut, &QShortcut::activated);

    ZQTest::X11Pointer keys;
    QVERIFY2(keys.key("ctrl+shift+f").run(), qPrintable(keys.errorText()));
    QTRY_COMPARE(menu.count(), 1);
    QCOMPARE(shortcut.count(), 0);

    QVERIFY2(keys.key("alt+shift+f").run(), qPrintable(keys.errorText()));
    QTRY_COMPARE(shortcut.count(), 1);
    QCOMPARE(menu.count(), 1);
}

void MainWindowTest::designsOfEveryBackEndSurviveASwitchAndAClose_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("mainFile");
    QTest::addColumn<QByteArray>("added"); // what the window file holds of the added control
    QTest::newRow("legacy") << "win32"
                            << "ui/主窗口.zui" << QByteArray("按钮1");
    QTest::newRow("native") << "zqwin"
                            << "ui/主窗口.zqwin" << QByteArray("按钮1");
    QTest::newRow("Duilib") << "dezu"
                            << "ui/主窗口.xml" << QByteArray("<CheckBox");
    QTest::newRow("Direct2D") << "d2dwin"
                              << "ui/主窗口.xml" << QByteArray("按钮1");
}

void MainWindowTest::designsOfEveryBackEndSurviveASwitchAndAClose()
{
    QFETCH(QString, backend);
    QFETCH(QString, mainFile);
    QFETCH(QByteArray, added);
    ZQTest::MainWindowFixture fixture;
    const QString root = fixture.scratchPath(QStringLiteral("p"));
    {
        ProjectManager maker;
        QVERIFY(ZQTest::createProject(&maker, QStringLiteral("B"), root + "/B", backend));
    }
    MainWindow *window = showWindow(fixture);
    QVERIFY(window);
    QVERIFY(
        ZQTest::createProject(window->m_projectManager, QStringLiteral("A"), root + "/A", backend));
    window->m_centralTabWidget->setCurrentIndex(1);
    const auto addControl = [&] {
        if (backend == QLatin1String("win32"))
            return window->m_designCanvas->addComponent(ZQ::Button, QPoint(60, 80)) != nullptr;
        if (backend == QLatin1String("zqwin"))
            return window->m_zqwinCanvas->addComponent(ZQWinControlType::Button, QPointF(40, 60),
                                                       true)
                != nullptr;
        if (backend == QLatin1String("dezu")) {
            window->addDuilibControlAtCenter(DuilibControlType::CheckBox);
            return window->m_duilibCanvas->isModified();
        }
        return window->m_d2dCanvas->addComponent(D2DControlType::Button, QPointF(30, 30), true)
            != nullptr;
    };
    const QString aFile = root + "/A/" + mainFile;
    const QString bFile = root + "/B/" + mainFile;
    QVERIFY(!ZQTest::readBytes(aFile).contains(added));
    QVERIFY(addControl());
    QTRY_VERIFY(window->windowTitle().startsWith(QStringLiteral("* ")));

    // The switch of project writes A's design before B's takes the canvas.
    QVERIFY(window->m_projectManager->openProject(root + "/B/B.zqproj"));
    QVERIFY(ZQTest::readBytes(aFile).contains(added));
    QVERIFY(!window->windowTitle().startsWith(QStringLiteral("* ")));

    // B's design, modified, is asked about when the window manager closes the window, and
    // written by "保存".
    QVERIFY(addControl());
    QVERIFY(window->hasUnsavedWork());
    fixture.prompts().answerButton(QMessageBox::Save);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    ZQTest::X11Pointer keys;
    QVERIFY2(keys.key("alt+F4").run(), qPrintable(keys.errorText()));
    // The window manager's close, the question and the save pass three processes: on a machine
    // whose every core is busy that takes longer than QTRY's five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 60000);
    const QList<ZQTest::ScriptedPromptService::Question> questions = fixture.prompts().questions();
    QVERIFY(!questions.isEmpty());
    QCOMPARE(questions.last().title, QStringLiteral("保存更改"));
    QVERIFY(ZQTest::readBytes(bFile).contains(added));
}

QTEST_MAIN(MainWindowTest)
#include "tst_x11_shortcuts.moc"
