#pragma once

// The output panel's focus behaviour, written once and run by two executables: offscreen with
// the other panel tests, and on a real X server with a window manager, where focus and window
// activation behave as on a user's desktop.

#include "commandhelpbrowser.h"
#include "errorlistwidget.h"
#include "outputpanel.h"
#include "outputtextedit.h"

#include "catalogue.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

// Stands for the IDE's code editor: the panel finds it by this class name.
class CodeEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;
};

namespace FocusCases {

// A window with a code editor, a line edit and the panel, shown and active.
struct Host
{
    QWidget window;
    CodeEditor *editor = nullptr;
    QLineEdit *other = nullptr;
    OutputPanel *panel = nullptr;

    Host()
    {
        auto *layout = new QHBoxLayout(&window);
        editor = new CodeEditor(&window);
        other = new QLineEdit(&window);
        panel = new OutputPanel;
        layout->addWidget(editor);
        layout->addWidget(other);
        layout->addWidget(panel, 2);
        window.resize(1000, 500);
        window.show();
        window.activateWindow();
    }
    QTabWidget *tabs() const { return panel->tabWidget(); }
};

#define ZQ_FOCUS_HOST(host)                                                                        \
    FocusCases::Host host;                                                                         \
    QVERIFY(QTest::qWaitForWindowActive(&host.window))

#define ZQ_GIVE_FOCUS(widget)                                                                      \
    (widget)->setFocus(Qt::OtherFocusReason);                                                      \
    QTRY_VERIFY((widget)->hasFocus())

inline void addRowKeepsEditorFocus_data()
{
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("focusOn"); // "editor", "other", "none"
    QTest::newRow("error, editor focused") << false << "editor";
    QTest::newRow("warning, editor focused") << true << "editor";
    QTest::newRow("error, other widget focused") << false << "other";
}

inline void addRowKeepsEditorFocus()
{
    QFETCH(bool, warning);
    QFETCH(QString, focusOn);
    ZQ_FOCUS_HOST(host);
    QWidget *focused
        = focusOn == QLatin1String("editor") ? static_cast<QWidget *>(host.editor) : host.other;
    ZQ_GIVE_FOCUS(focused);
    if (warning)
        host.panel->addWarning(QStringLiteral("main.zc"), 3, 7, QStringLiteral("w"));
    else
        host.panel->addError(QStringLiteral("main.zc"), 3, 7, QStringLiteral("e"));
    QCOMPARE(host.tabs()->currentIndex(), int(OutputPanel::ErrorPage));
    if (focused == host.editor) {
        // The error page came to the front and took the focus for a moment; the editor gets it
        // back once events run.
        QTRY_VERIFY(host.editor->hasFocus());
        QTest::qWait(50);
        QVERIFY(host.editor->hasFocus());
    } else {
        // No editor to return to: the error list keeps the focus it took.
        QTRY_VERIFY(host.panel->errorList()->hasFocus());
    }
    QCOMPARE(host.panel->errorList()->topLevelItemCount(), 1);
}

inline void editorGoneBeforeRefocus()
{
    ZQ_FOCUS_HOST(host);
    ZQ_GIVE_FOCUS(host.editor);
    host.panel->addError(QStringLiteral("main.zc"), 1, 1, QStringLiteral("e"));
    delete host.editor;
    host.editor = nullptr;
    QTest::qWait(50); // the deferred refocus finds no editor and does nothing
    QCOMPARE(host.tabs()->currentIndex(), int(OutputPanel::ErrorPage));
}

inline void appendFollowsOnlyFocusedConsole()
{
    ZQ_FOCUS_HOST(host);
    OutputTextEdit *console = host.panel->buildOutput();
    for (int i = 0; i < 200; ++i)
        host.panel->appendOutput(QStringLiteral("line %1").arg(i));
    QCoreApplication::processEvents();

    // Not focused: the user's selection stays, the view goes to the end.
    ZQ_GIVE_FOCUS(host.editor);
    QTextCursor selection(console->document());
    selection.setPosition(5);
    selection.setPosition(12, QTextCursor::KeepAnchor);
    console->setTextCursor(selection);
    console->verticalScrollBar()->setValue(0);
    host.panel->appendOutput(QStringLiteral("more"));
    QTest::qWait(20);
    QCOMPARE(console->textCursor().selectionStart(), 5);
    QCOMPARE(console->textCursor().selectionEnd(), 12);
    QCOMPARE(console->verticalScrollBar()->value(), console->verticalScrollBar()->maximum());
    QVERIFY(console->verticalScrollBar()->maximum() > 0);

    // Focused: the cursor follows the new line.
    ZQ_GIVE_FOCUS(console);
    host.panel->appendOutput(QStringLiteral("last"));
    QTest::qWait(20);
    QVERIFY(!console->textCursor().hasSelection());
    QCOMPARE(console->textCursor().position(), console->document()->characterCount() - 1);
    QVERIFY(console->hasFocus());
}

inline void pageChangeMovesFocus()
{
    ZQ_FOCUS_HOST(host);
    ZQ_GIVE_FOCUS(host.editor);
    host.tabs()->setCurrentIndex(OutputPanel::ErrorPage);
    QTRY_VERIFY(host.panel->errorList()->hasFocus());

    // Working in the panel: the help page takes the focus with it.
    host.tabs()->setCurrentIndex(OutputPanel::HelpPage);
    QTRY_VERIFY(host.panel->helpBrowser()->hasFocus());

    // Typing in the editor: the help page changes without taking the focus.
    host.tabs()->setCurrentIndex(OutputPanel::BuildPage);
    ZQ_GIVE_FOCUS(host.editor);
    host.tabs()->setCurrentIndex(OutputPanel::HelpPage);
    QTest::qWait(20);
    QVERIFY(host.editor->hasFocus());
    CommandInfo info;
    info.name = QStringLiteral("取文本长度");
    host.panel->updateCommandHelp(info);
    QTest::qWait(20);
    QVERIFY(host.editor->hasFocus());
}

inline void showHelpTakesFocus()
{
    ZQ_FOCUS_HOST(host);
    CommandInfo info;
    info.name = QStringLiteral("延时");
    for (int round = 0; round < 2; ++round) {
        host.tabs()->setCurrentIndex(OutputPanel::BuildPage);
        ZQ_GIVE_FOCUS(host.editor);
        host.panel->showCommandHelp(info);
        QCOMPARE(host.tabs()->currentIndex(), int(OutputPanel::HelpPage));
        QTRY_VERIFY(host.panel->helpBrowser()->hasFocus());
    }
}

inline void tabBarKeys()
{
    ZQ_FOCUS_HOST(host);
    QTabBar *bar = host.tabs()->tabBar();

    // Help page: Ctrl+C on the tab bar copies the page's selection.
    CommandInfo info;
    info.name = QStringLiteral("信息框");
    host.panel->updateCommandHelp(info);
    host.tabs()->setCurrentIndex(OutputPanel::HelpPage);
    QTextCursor cursor(host.panel->helpBrowser()->document());
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    host.panel->helpBrowser()->setTextCursor(cursor);
    ZQ_GIVE_FOCUS(bar);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(bar, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("信息框"));

    // Error page: Ctrl+A on the tab bar selects every row and moves to the list.
    ErrorListWidget *list = host.panel->errorList();
    for (int i = 1; i <= 3; ++i)
        list->addItem(QStringLiteral("错误"), QStringLiteral("a.zc"), i, 1, QStringLiteral("m"));
    host.tabs()->setCurrentIndex(OutputPanel::ErrorPage);
    ZQ_GIVE_FOCUS(bar);
    QTest::keyClick(bar, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 3);
    QTRY_VERIFY(list->hasFocus());
}

} // namespace FocusCases

// The slots each executable adds to its test class.
#define ZQ_OUTPUT_PANEL_FOCUS_SLOTS                                                                \
    void addRowKeepsEditorFocus_data()                                                             \
    {                                                                                              \
        FocusCases::addRowKeepsEditorFocus_data();                                                 \
    }                                                                                              \
    void addRowKeepsEditorFocus()                                                                  \
    {                                                                                              \
        FocusCases::addRowKeepsEditorFocus();                                                      \
    }                                                                                              \
    void editorGoneBeforeRefocus()                                                                 \
    {                                                                                              \
        FocusCases::editorGoneBeforeRefocus();                                                     \
    }                                                                                              \
    void appendFollowsOnlyFocusedConsole()                                                         \
    {                                                                                              \
        FocusCases::appendFollowsOnlyFocusedConsole();                                             \
    }                                                                                              \
    void pageChangeMovesFocus()                                                                    \
    {                                                                                              \
        FocusCases::pageChangeMovesFocus();                                                        \
    }                                                                                              \
    void showHelpTakesFocus()                                                                      \
    {                                                                                              \
        FocusCases::showHelpTakesFocus();                                                          \
    }                                                                                              \
    void tabBarKeys()                                                                              \
    {                                                                                              \
        FocusCases::tabBarKeys();                                                                  \
    }
