#pragma once

// The inline suggestion's checks, shared by the offscreen run and the run under a window manager
// (real activation and keyboard focus): a click elsewhere makes the held suggestion stale, focus
// out hides it with the parameter hint, focus in brings the hint back.

#include "editortestsupport.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>

namespace EditorTest {

// The host with a second widget to move the focus to, activated and focused on the editor.
struct FocusHost : Host
{
    QLineEdit *other;

    explicit FocusHost(const QString &text)
        : Host(text)
    {
        other = new QLineEdit(&window);
        other->setGeometry(0, 380, 100, 20);
        other->show();
        editor->setGeometry(0, 0, 600, 370);
        editor->inlineSuggestionTimer->setInterval(0);
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        editor->setFocus();
    }

    // Installs the labels of a last completion, as the inline suggestion reads them, with the
    // pop-up hidden; then waits for the suggestion of the caret's place.
    bool suggest(const QStringList &labels)
    {
        editor->completer->setModel(new QStringListModel(labels, editor->completer));
        editor->inlineSuggestionTimer->start(0);
        QTest::qWait(10);
        return editor->inlineSuggestionLabel->isVisible();
    }

    void clickAt(int position)
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(position);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier,
                          editor->cursorRect(cursor).center());
    }
};

} // namespace EditorTest

class TestInlineSuggestionFocus : public QObject
{
    Q_OBJECT

private slots:
    void staleAfterClickElsewhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("suggestion");
        QTest::newRow("rest of a name") << "甲乙 计"
                                        << "◆ 计算器|jsq"
                                        << "算器";
        QTest::newRow("whole name for pinyin letters") << "甲乙 js"
                                                       << "◆ 计算|js"
                                                       << "计算";
    }

    void staleAfterClickElsewhere()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QFETCH(QString, suggestion);
        EditorTest::FocusHost host(text);
        QTRY_VERIFY(host.editor->hasFocus());
        host.caretToEnd();
        QVERIFY(host.suggest({label}));
        QCOMPARE(host.editor->inlineSuggestionText, suggestion);
        // A click at the start of the line, then Tab at once (well within the 280 ms).
        host.editor->inlineSuggestionTimer->setInterval(280);
        host.clickAt(0);
        QCOMPARE(host.editor->textCursor().position(), 0);
        QVERIFY(host.editor->inlineSuggestionText.isEmpty());
        QVERIFY(!host.editor->inlineSuggestionLabel->isVisible());
        QTest::keyClick(host.editor, Qt::Key_Tab);
        QVERIFY2(!host.text().contains(suggestion), qPrintable(host.text()));
        QVERIFY2(host.text().endsWith(text), qPrintable(host.text()));
    }

    void acceptedInPlace()
    {
        EditorTest::FocusHost host(QStringLiteral("甲乙 js"));
        QTRY_VERIFY(host.editor->hasFocus());
        host.caretToEnd();
        QVERIFY(host.suggest({QStringLiteral("◆ 计算|js")}));
        QTest::keyClick(host.editor, Qt::Key_Tab);
        QCOMPARE(host.text(), QStringLiteral("甲乙 计算"));
        QVERIFY(!host.editor->inlineSuggestionLabel->isVisible());
    }

    void focusOutAndIn()
    {
        EditorTest::FocusHost host(QStringLiteral("输出(计"));
        QTRY_VERIFY(host.editor->hasFocus());
        host.caretToEnd();
        QTRY_VERIFY(host.editor->paramHintLabel->isVisible());
        QVERIFY(host.suggest({QStringLiteral("◆ 计算器|jsq")}));
        host.other->setFocus();
        QTRY_VERIFY(!host.editor->hasFocus());
        QVERIFY(!host.editor->paramHintLabel->isVisible());
        QVERIFY(!host.editor->inlineSuggestionLabel->isVisible());
        QVERIFY(host.editor->inlineSuggestionText.isEmpty());
        host.editor->setFocus();
        QTRY_VERIFY(host.editor->hasFocus());
        // The hint comes back 50 ms after focus in, not at once.
        QVERIFY(!host.editor->paramHintLabel->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(host.editor->paramHintLabel->isVisible(), 1000);
    }
};
