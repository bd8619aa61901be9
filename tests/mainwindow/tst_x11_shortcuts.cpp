// The window-wide keys under a window manager with real key presses: Delete in the component
// tree, Escape in a code editor, and the two format keys.

#include "codeeditor.h"
#include "designcanvas.h"
#include "mainwindowfixture.h"
#include "x11pointer.h"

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

private:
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

    ZQTest::X11Pointer keys;
    QVERIFY2(keys.key("Escape").run(), qPrintable(keys.errorText()));

    QTRY_VERIFY(!m_editor->inlineSuggestionLabel->isVisible());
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

QTEST_MAIN(MainWindowTest)
#include "tst_x11_shortcuts.moc"
