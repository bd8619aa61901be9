#pragma once

// One code editor in a plain top-level window, as the editor's tests host it, with helpers for
// placing the caret and calling the editor's private slots by name.

#include "codeeditor.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

namespace EditorTest {

inline void typeInto(QWidget *widget, const QString &text)
{
    const QVector<uint> codes = text.toUcs4();
    for (const uint code : codes) {
        if (code >= 0x20 && code < 0x7F) {
            QTest::keyClick(widget, char(code));
            continue;
        }
        const QString one = QString::fromUcs4(&code, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

struct Host
{
    QWidget window;
    CodeEditor *editor;

    explicit Host(const QString &text = QString())
    {
        window.resize(600, 400);
        editor = new CodeEditor(&window);
        editor->setGeometry(0, 0, 600, 400);
        editor->setPlainText(text);
        window.show();
    }

    void setCaret(int position)
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(position);
        editor->setTextCursor(cursor);
    }

    // The caret at the end of the document.
    void caretToEnd() { setCaret(editor->document()->characterCount() - 1); }

    void select(int from, int to)
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }

    // Types the text key by key, as the user would. QTest::keyClicks handles Latin-1 characters
    // only; the others go as key events that carry their text.
    void type(const QString &text) { typeInto(editor, text); }

    void call(const char *slot) { QVERIFY(QMetaObject::invokeMethod(editor, slot)); }

    QString text() const { return editor->toPlainText(); }
};

} // namespace EditorTest
