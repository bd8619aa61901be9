/*
 * Checks the editor's context menu and the commands behind it. The menu is flattened to strings to
 * compare a whole menu at once, or searched by label so that one entry can be triggered. The line
 * commands, comment and duplicate, are called on the editor directly, and their results are read
 * back as document text, also after an undo. The last test sends input method events to see when
 * the completion popup opens.
 */
#include "editortestsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QMenu>

using EditorTest::Host;

namespace {

// The entries of a menu: text, shortcut and "off" when disabled; "-" for a separator.
QStringList entries(QMenu *menu)
{
    QStringList rows;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            rows.append(QStringLiteral("-"));
            continue;
        }
        // An entry without a shortcut still ends in a blank, because the separator is added before
        // the shortcut text, which is then empty.
        QString row = action->text() + QLatin1Char(' ')
            + action->shortcut().toString(QKeySequence::PortableText);
        if (!action->isEnabled())
            row += QStringLiteral(" off");
        rows.append(row);
    }
    return rows;
}

// The text must match in full, with the "&" of the mnemonic and any dots. The result is null when
// no entry has it.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class TestContextMenu : public QObject
{
    Q_OBJECT

private slots:
    void emptyDocument();
    void withSelectionAndHistory();
    void entriesRun();
    void toggleComment_data();
    void toggleComment();
    void duplicate_data();
    void duplicate();
    void committedTextRefreshesCompletion();
};

void TestContextMenu::emptyDocument()
{
    // The clipboard outlives a single test, and text left on it would enable the paste entry that
    // is expected to be off here.
    QApplication::clipboard()->clear();
    Host host;
    // Declared after the host, the menu is deleted first and so leaves its parent's list of
    // children before the editor goes.
    QScopedPointer<QMenu> menu(host.editor->buildContextMenu());
    QCOMPARE(menu->parent(), host.editor);
    QCOMPARE(entries(menu.data()),
             (QStringList {"撤销(&U) Ctrl+Z off", "重做(&R) Ctrl+Y off", "-", "剪切(&T) Ctrl+X off",
                           "复制(&C) Ctrl+C off", "粘贴(&P) Ctrl+V off", "删除(&D) Del off", "-",
                           "全选(&A) Ctrl+A off", "-", "查找(&F)... Ctrl+F", "替换(&H)... Ctrl+H",
                           "-", "单行注释(&/) Ctrl+/", "多行注释(&B) Ctrl+Shift+/", "-",
                           "切换书签(&M) Ctrl+F2"}));
}

void TestContextMenu::withSelectionAndHistory()
{
    QApplication::clipboard()->setText(QStringLiteral("贴"));
    Host host;
    // Inserting the text makes an undo step, which enables undo. Nothing has been undone yet, so
    // redo stays off.
    host.editor->insertPlainText(QStringLiteral("abc"));
    host.select(0, 2);
    QScopedPointer<QMenu> menu(host.editor->buildContextMenu());
    for (const char *text :
         {"撤销(&U)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除(&D)", "全选(&A)"})
        QVERIFY2(entry(menu.data(), QString::fromUtf8(text))->isEnabled(), text);
    QVERIFY(!entry(menu.data(), QStringLiteral("重做(&R)"))->isEnabled());
}

void TestContextMenu::entriesRun()
{
    Host host(QStringLiteral("abc\nx"));
    host.select(0, 2);
    // The spies have to be connected before the entries are triggered, since they count only
    // signals emitted afterwards.
    QSignalSpy find(host.editor, &CodeEditor::findRequested);
    QSignalSpy replace(host.editor, &CodeEditor::replaceRequested);
    QScopedPointer<QMenu> menu(host.editor->buildContextMenu());
    entry(menu.data(), QStringLiteral("查找(&F)..."))->trigger();
    entry(menu.data(), QStringLiteral("替换(&H)..."))->trigger();
    QCOMPARE(find.size(), 1);
    QCOMPARE(replace.size(), 1);
    entry(menu.data(), QStringLiteral("删除(&D)"))->trigger();
    QCOMPARE(host.text(), QStringLiteral("c\nx"));
    entry(menu.data(), QStringLiteral("多行注释(&B)"))->trigger();
    QCOMPARE(host.text(), QStringLiteral("// c\nx"));
    entry(menu.data(), QStringLiteral("切换书签(&M)"))->trigger();
    // The caret is still in the first line, block 0, so the stored 1 shows that bookmarks count
    // lines from one.
    QCOMPARE(host.editor->bookmarks, QList<int> {1});
}

void TestContextMenu::toggleComment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from"); // selection start and end as (line, column) packed line*100+col
    QTest::addColumn<int>("to"); // equal to from: the caret only
    QTest::addColumn<QString>("once");
    QTest::addColumn<QString>("twice");
    QTest::newRow("indented line") << "    x" << 2 << 2 << "//     x"
                                   << "    x";
    QTest::newRow("empty line") << "" << 0 << 0 << "// "
                                << "";
    // Removing the slashes keeps the indentation, while adding them puts "// " at column 0, so two
    // toggles do not restore this text.
    QTest::newRow("no blank after the slashes") << "  //x" << 0 << 0 << "  x"
                                                << "//   x";
    // A blank line among others is left alone, unlike the single empty line above.
    QTest::newRow("three lines, middle empty") << "a\n  \nb" << 0 << 201 << "// a\n  \n// b"
                                               << "a\n  \nb";
    QTest::newRow("selection ending at a line start")
        << "a\nb\nc\nd\ne" << 100 << 400 << "a\n// b\n// c\n// d\ne"
        << "a\nb\nc\nd\ne";
    // One uncommented line is enough to comment them all. The first line gets a second "// ",
    // which the next toggle takes off again.
    QTest::newRow("one line not commented") << "// a\nb" << 0 << 101 << "// // a\n// b"
                                            << "// a\nb";
}

void TestContextMenu::toggleComment()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, once);
    QFETCH(QString, twice);
    Host host(text);
    // 201 is block 2, column 1: in "a\n  \nb" that is 5 + 1 = 6. Columns must stay below 100.
    const auto position = [&host](int packed) {
        return host.editor->document()->findBlockByNumber(packed / 100).position() + packed % 100;
    };
    host.select(position(from), position(to));
    host.editor->toggleLineComment();
    QCOMPARE(host.text(), once);
    host.editor->toggleLineComment();
    QCOMPARE(host.text(), twice);
    // A single undo takes back just the second toggle, so each toggle is one undo step of its own.
    host.editor->undo();
    QCOMPARE(host.text(), once);
}

void TestContextMenu::duplicate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("after");
    QTest::newRow("last line") << "a\nbc" << 3 << 3 << "a\nbc\nbc";
    QTest::newRow("middle line") << "a\nb\nc" << 2 << 2 << "a\nb\nb\nc";
    // With a selection only the selected "ab" is repeated, on a new line right after it, and the
    // rest "y" follows the copy.
    QTest::newRow("selection in a line") << "xaby" << 1 << 3 << "xab\naby";
}

void TestContextMenu::duplicate()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, after);
    Host host(text);
    host.select(from, to);
    host.editor->duplicateLine();
    QCOMPARE(host.text(), after);
    host.editor->undo();
    QCOMPARE(host.text(), text);
}

void TestContextMenu::committedTextRefreshesCompletion()
{
    Host host;
    QInputMethodEvent preedit(QStringLiteral("xinxi"), {});
    QApplication::sendEvent(host.editor, &preedit);
    // Runs the event loop for a moment, so that a popup scheduled by the unfinished input would
    // have a chance to show.
    QTest::qWait(30);
    QVERIFY(!host.editor->completer->popup()->isVisible());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("信息"));
    QApplication::sendEvent(host.editor, &commit);
    QCOMPARE(host.text(), QStringLiteral("信息"));
    // The popup is not open yet when the event has been handled. It comes later from the event
    // loop, which the next line keeps running.
    QVERIFY(!host.editor->completer->popup()->isVisible());
    QTRY_VERIFY(host.editor->completer->popup()->isVisible());
}

QTEST_MAIN(TestContextMenu)
#include "tst_context_menu.moc"
