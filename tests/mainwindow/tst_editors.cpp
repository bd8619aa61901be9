// Code editors in the main window: their set-up from the settings, the outline of the current
// editor and when it is rebuilt, and the command help for the library and the editors.

#include "mainwindowfixture.h"
#include "testfiles.h"

#include "codeeditor.h"
#include "commandhelpbrowser.h"
#include "commandlibrary.h"
#include "outputpanel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Flattens the outline to one string per top-level item, the two columns joined by a tab, as in
// "函数 空()\t1". A whole outline then fits in one QCOMPARE, which also catches missing, extra or
// reordered rows. Child items are not visited.
QStringList outlineRows(QTreeWidget *tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows << tree->topLevelItem(i)->text(0) + QLatin1Char('\t') + tree->topLevelItem(i)->text(1);
    return rows;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data. QTEST_MAIN below gives this class a main() of its own, so it has to be
// built as a separate program from the other MainWindowTest.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and after each data row, so settings and scratch files of one row do
    // not reach the next one.
    void cleanup() { m_fixture.reset(); }

    void aNewEditorTakesTheEditorSettings_data();
    void aNewEditorTakesTheEditorSettings();
    void outlineOfTheCurrentEditor_data();
    void outlineOfTheCurrentEditor();
    void quickEditsRebuildTheOutlineOnce();
    void anEditorThatIsNotCurrentLeavesTheOutline();
    void aChosenCommandShowsItsHelpAndEscapedHint();
    void aNameNoLibraryKnowsIsACustomFunction();
    void f1OnAMemberCallFindsTheMethod();
    void doubleClickOnTheDesignPageInsertsIntoTheCode();

private:
    // Builds the fixture on first use. A test that has to store settings before the window exists
    // makes m_fixture itself, and this method then keeps it instead of replacing it.
    MainWindow *create()
    {
        if (!m_fixture)
            m_fixture = std::make_unique<ZQTest::MainWindowFixture>();
        return m_fixture->create();
    }
    // Looks the label up by type and object name, so renaming "toolbarHint" in the panel breaks
    // the tests that use it.
    QLabel *hint(MainWindow *window)
    {
        return window->m_outputPanel->findChild<QLabel *>(QStringLiteral("toolbarHint"));
    }
    // Null when no tab is open or the current tab holds some other widget.
    CodeEditor *current(MainWindow *window)
    {
        return qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    }

    // Empty between tests. Tests call create() before they ask it for a scratch path.
    std::unique_ptr<ZQTest::MainWindowFixture> m_fixture;
};

void MainWindowTest::aNewEditorTakesTheEditorSettings_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("opacity");
    // The "defaults" row stores nothing, so its values are the ones the window must supply by
    // itself.
    QTest::newRow("defaults") << false << "Consolas" << 12 << 0.40;
    QTest::newRow("stored") << true << "DejaVu Sans Mono" << 15 << 0.75;
}

void MainWindowTest::aNewEditorTakesTheEditorSettings()
{
    QFETCH(bool, stored);
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(double, opacity);
    // Made here and not left to create(), because the settings below must be in place before the
    // window is constructed.
    m_fixture = std::make_unique<ZQTest::MainWindowFixture>();
    if (stored) {
        m_fixture->setSetting(QStringLiteral("Editor/fontFamily"), family);
        m_fixture->setSetting(QStringLiteral("Editor/fontSize"), size);
        // Stored as a whole percentage but read back from the underlay as a fraction: 75 here is
        // the 0.75 of the "stored" row, so the two must change together.
        m_fixture->setSetting(QStringLiteral("Editor/editorBackgroundOpacity"), 75);
    }
    MainWindow *window = create();
    // This editor is not put into a tab, so no tab widget owns it and the test has to delete it.
    std::unique_ptr<CodeEditor> editor(window->setupCodeEditor());
    // QFont::family() gives the requested name, not the font found for it, so the check holds on
    // machines without these fonts.
    QCOMPARE(editor->font().family(), family);
    QCOMPARE(editor->font().pointSize(), size);
    // QVERIFY leaves the test on failure, which keeps the next line from following a null pointer.
    QVERIFY(editor->backgroundUnderlay);
    QCOMPARE(editor->backgroundUnderlay->opacity, opacity);
}

void MainWindowTest::outlineOfTheCurrentEditor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("block to line 7")
        << "// 演示\n\n函数 计算(整数 a) {\n    如果 (a > 1) {\n        返回 a\n    }\n}\n"
        << QStringList {"函数 计算(整数 a)\t3-7"};
    QTest::newRow("one line and a sub-program")
        << "函数 空() { }\n  子程序 下一个()\n{\n}\n"
        << QStringList {"函数 空()\t1", "子程序 下一个()\t2-4"};
    QTest::newRow("braces in strings and comments")
        << "函数 甲() {\n  输出(\"}\") // }\n  /* } */\n}\n"
        << QStringList {"函数 甲()\t1-4"};
    // A declaration behind // gives no row, and one without a body gets just its own line number.
    QTest::newRow("commented declaration, no brace") << "// 函数 旧()\n函数 丙()\n"
                                                     << QStringList {"函数 丙()\t2"};
}

void MainWindowTest::outlineOfTheCurrentEditor()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    MainWindow *window = create();
    window->openFile(ZQTest::writeTestFile(
        m_fixture->scratchPath(QStringLiteral("o")) + QStringLiteral("/o.zc"), text.toUtf8()));
    // Opening makes the tab current, which rebuilds the outline at once.
    QCOMPARE(outlineRows(window->m_codeOutlineTree), rows);
    // Each data row expects at least one entry and the comparison above has passed, so item 0
    // exists.
    QTreeWidgetItem *first = window->m_codeOutlineTree->topLevelItem(0);
    // The part before the dash is the first line: "3-7" gives 3, and "1", having no dash, gives 1.
    // The item's user data must hold the same number, counted from 1.
    const int line = first->text(1).section(QLatin1Char('-'), 0, 0).toInt();
    QCOMPARE(first->data(0, Qt::UserRole).toInt(), line);
}

void MainWindowTest::quickEditsRebuildTheOutlineOnce()
{
    MainWindow *window = create();
    window->openFile(ZQTest::writeTestFile(
        m_fixture->scratchPath(QStringLiteral("q")) + QStringLiteral("/q.zc"), "函数 甲() {\n}\n"));
    // The outline's items are updated in place: the new function's row is inserted once, by the
    // one rebuild after the typing paused.
    QSignalSpy rebuilds(window->m_codeOutlineTree->model(), &QAbstractItemModel::rowsInserted);
    CodeEditor *editor = current(window);
    editor->moveCursor(QTextCursor::End);
    for (int i = 0; i < 10; ++i) {
        editor->insertPlainText(i == 0 ? QStringLiteral("函数 乙() {\n") : QStringLiteral("}"));
        // qWait runs the event loop, so a rebuild that came due between two edits would happen
        // here and be counted.
        QTest::qWait(10);
    }
    QCOMPARE(rebuilds.size(), 0); // still typing
    // Polls until the delayed rebuild arrives, so the test does not depend on the exact length of
    // the delay. The further wait below shows that no second rebuild follows.
    QTRY_COMPARE(rebuilds.size(), 1);
    QTest::qWait(300);
    QCOMPARE(rebuilds.size(), 1);
    // Rows by their line ranges: the editor tidies the blanks of what is typed.
    QStringList ranges;
    for (int i = 0; i < window->m_codeOutlineTree->topLevelItemCount(); ++i)
        ranges << window->m_codeOutlineTree->topLevelItem(i)->text(1);
    QCOMPARE(ranges, (QStringList {"1-2", "3-4"}));
}

void MainWindowTest::anEditorThatIsNotCurrentLeavesTheOutline()
{
    MainWindow *window = create();
    const QString folder = m_fixture->scratchPath(QStringLiteral("n"));
    window->openFile(ZQTest::writeTestFile(folder + QStringLiteral("/a.zc"), "函数 甲() {\n}\n"));
    CodeEditor *background = current(window);
    window->openFile(ZQTest::writeTestFile(folder + QStringLiteral("/b.zc"), "函数 乙() {\n}\n"));
    // Both signals are watched because an in-place rebuild can change existing rows or add new
    // ones. The spies start after both files are open, so the rebuilds from opening are not
    // counted.
    QSignalSpy rebuilds(window->m_codeOutlineTree->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(window->m_codeOutlineTree->model(), &QAbstractItemModel::rowsInserted);
    background->insertPlainText(QStringLiteral("函数 丙()\n"));
    // A rebuild after an edit is delayed, so checking at once would pass even if the background
    // editor had started one.
    QTest::qWait(400);
    QCOMPARE(rebuilds.size(), 0);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(outlineRows(window->m_codeOutlineTree), QStringList {"函数 乙()\t1-2"});
}

void MainWindowTest::aChosenCommandShowsItsHelpAndEscapedHint()
{
    MainWindow *window = create();
    CommandInfo info;
    // Name, category, description and syntax contain < or &, so a part inserted without escaping
    // would show up in the comparisons below.
    info.name = QStringLiteral("取<最大>值");
    info.category = QStringLiteral("数学&统计");
    info.description = QStringLiteral("返回 a<b 时的 b");
    info.syntax = QStringLiteral("取<最大>值(a, b)");
    emit window->commandLibrary()->commandSelected(info);
    // QCOMPARE needs both sides to have the same type, hence the cast of the enum value.
    QCOMPARE(window->m_outputPanel->tabWidget()->currentIndex(), int(OutputPanel::HelpPage));
    QCOMPARE(hint(window)->text(),
             QStringLiteral("<b style='color:#4fc3f7;'>取&lt;最大&gt;值</b> - 返回 a&lt;b 时的 b"
                            " | <span style='color:#888;'>位置: 数学&amp;统计</span>"));
    // toPlainText() gives the text after the markup is read. Unescaped, "<b" would be taken for a
    // tag and vanish; escaped twice, it would show as "&lt;b".
    QVERIFY(window->m_outputPanel->helpBrowser()->toPlainText().contains(
        QStringLiteral("返回 a<b 时的 b")));
}

void MainWindowTest::aNameNoLibraryKnowsIsACustomFunction()
{
    MainWindow *window = create();
    // The returned text is ignored: the test is about what the call does to the hint and the help
    // page.
    window->commandHelpHtml(QStringLiteral("我的<函数>"));
    QCOMPARE(hint(window)->text(),
             QStringLiteral("<span style='color:#666;'>我的&lt;函数&gt; (自定义函数)</span>"));
    QCOMPARE(hint(window)->toolTip(), QStringLiteral("这是用户自定义的函数"));
    QVERIFY(window->m_outputPanel->helpBrowser()->toPlainText().contains(
        QStringLiteral("用户自定义函数或未找到说明")));
    // The same name again changes nothing; leaving every command clears the hint.
    hint(window)->setText(QStringLiteral("marker"));
    window->commandHelpHtml(QStringLiteral("我的<函数>"));
    QCOMPARE(hint(window)->text(), QStringLiteral("marker"));
    window->commandHelpHtml(QString());
    QVERIFY(hint(window)->text().isEmpty());
    QVERIFY(hint(window)->toolTip().isEmpty());
}

void MainWindowTest::f1OnAMemberCallFindsTheMethod()
{
    MainWindow *window = create();
    // The object's name before the dot is no command, so the help has to be found by the part
    // after it.
    window->showCommandHelpAtCursor(QStringLiteral("匹配器.正则_查找"));
    QCOMPARE(window->m_outputPanel->tabWidget()->currentIndex(), int(OutputPanel::HelpPage));
    const QString page = window->m_outputPanel->helpBrowser()->toPlainText();
    QVERIFY2(page.contains(QStringLiteral("正则_查找")), qPrintable(page));
    // Finding the name on the page would not be enough, so the text for unknown functions is ruled
    // out as well.
    QVERIFY(!page.contains(QStringLiteral("用户自定义函数或未找到说明")));

    window->showCommandHelpAtCursor(QStringLiteral("对象.没有这个方法"));
    QVERIFY(window->m_outputPanel->helpBrowser()->toPlainText().contains(
        QStringLiteral("用户自定义函数或未找到说明")));
}

void MainWindowTest::doubleClickOnTheDesignPageInsertsIntoTheCode()
{
    MainWindow *window = create();
    window->openFile(ZQTest::writeTestFile(
        m_fixture->scratchPath(QStringLiteral("d")) + QStringLiteral("/d.zc"), "甲\n"));
    // The caret goes to the empty second line, which is why the inserted call ends up there.
    current(window)->moveCursor(QTextCursor::End);
    // Leaves the code page, so that the check for index 0 proves the insertion switched back to
    // it.
    window->m_centralTabWidget->setCurrentIndex(1);
    // Emitting the library's signal directly stands for the double click; no mouse event is
    // involved.
    emit window->commandLibrary()->commandDoubleClicked(QStringLiteral("信息框(\"\")"));
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 0);
    QCOMPARE(current(window)->toPlainText(), QStringLiteral("甲\n信息框(\"\")"));
}

// The class is declared in a .cpp file, so its generated meta-object code has to be included after
// it.
QTEST_MAIN(MainWindowTest)
#include "tst_editors.moc"
