#pragma once

// The normaliser's focus case, shared by the offscreen run and the run under a window manager:
// Return on the focused caret line leaves it as typed; the line is tidied once the caret has left.

#include "editortestsupport.h"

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
};
