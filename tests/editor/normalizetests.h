#pragma once

// The normaliser's focus case, shared by the offscreen run and the run under a window manager:
// Return on the focused caret line leaves it as typed; the line is tidied once the caret has left.
// Another window taking the focus leaves a saved file's caret line (and its saved state) alone;
// the focus moving on within the window tidies it.

#include "editortestsupport.h"

#include <QLineEdit>

class TestNormalizeFocus : public QObject
{
    Q_OBJECT

private slots:
    void focusedCaretLineIsLeftAlone()
    {
        EditorTest::Host host(QStringLiteral("x=1"));
        host.window.activateWindow();
        QApplication::setActiveWindow(&host.window);
        host.editor->setFocus();
        QTRY_VERIFY(host.editor->hasFocus());
        host.caretToEnd();
        QTest::keyClick(host.editor, Qt::Key_Return);
        // Return asked for the line (without force) while the caret stood on it: unchanged.
        QCOMPARE(host.text(), QStringLiteral("x=1\n"));
        QVERIFY(!host.editor->normalizedLineCache.contains(0));
        // The caret is on the new line now; 50 ms later the left line is tidied.
        QTRY_COMPARE(host.text(), QStringLiteral("x = 1\n"));
        QCOMPARE(host.editor->textCursor().blockNumber(), 1);
    }

    void anotherWindowLeavesTheSavedLine()
    {
        EditorTest::Host host(QStringLiteral("x=1"));
        auto *other = new QLineEdit(&host.window);
        other->setGeometry(0, 380, 600, 20);
        other->show();
        host.editor->setGeometry(0, 0, 600, 370);
        host.editor->document()->setModified(false);
        host.window.activateWindow();
        QApplication::setActiveWindow(&host.window);
        host.editor->setFocus();
        QTRY_VERIFY(host.editor->hasFocus());
        host.caretToEnd();

        // The program started by Run comes up and takes the focus.
        QWidget program;
        program.setGeometry(700, 100, 200, 150);
        program.show();
        program.activateWindow();
        QApplication::setActiveWindow(&program);
        QTRY_VERIFY(!host.editor->hasFocus() && program.isActiveWindow());
        QTest::qWait(100);
        QCOMPARE(host.text(), QStringLiteral("x=1"));
        QVERIFY(!host.editor->document()->isModified());

        // Back in the window, the focus moves on to another field: the line is left now.
        program.hide();
        host.window.activateWindow();
        QApplication::setActiveWindow(&host.window);
        host.editor->setFocus();
        QTRY_VERIFY(host.editor->hasFocus());
        other->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(host.text(), QStringLiteral("x = 1"));
        QVERIFY(host.editor->document()->isModified());
    }
};
