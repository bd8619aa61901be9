/*
 * Exercises an output panel with Qt Test: its consoles, error list, help page and toolbar actions.
 * Tests drive the panel through its own functions, or trigger an action looked up by object name,
 * and then read the result back from the widgets, a signal spy or the clipboard. The tests defined
 * here build their own widgets, so none depends on rows or text left by another. The clipboard
 * belongs to the whole application and carries over, so tests that compare it first put known
 * content there. Expected texts are compared exactly, line breaks included.
 */
#include "outputpanelfocuscases.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Looks an action up by its object name among the panel's children. The result is null when no
// child has that name, and callers use it unchecked, so renaming an action in the panel crashes
// the test instead of failing a comparison.
QAction *panelAction(OutputPanel &panel, const char *name)
{
    return panel.findChild<QAction *>(QLatin1String(name));
}

// Opens a widget's context menu as a right click would and returns the menu's entries as
// "text" or "text (disabled)", separators as "-"; closes the menu.
QStringList contextMenuEntries(QWidget *widget)
{
    // A right click reaches a scroll area through its viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport();
    // The local position is in the coordinates of the widget that receives the event, which is the
    // viewport for a scroll area, so it is mapped to the screen from that same widget.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal({5, 5}));
    // sendEvent delivers the event before it returns. The code below reads a menu that is still
    // open, so the handler has to open it without blocking; a handler that waited for the menu to
    // close would hold the test here.
    QApplication::sendEvent(widget, &event);
    QStringList entries;
    // The menu is found as the application's active popup, so the helper needs no access to the
    // widget's internals. With no popup the marker entry makes the caller's comparison fail with
    // readable text.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return {QStringLiteral("<no menu>")};
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries << QStringLiteral("-");
        else
            entries << action->text()
                    + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    }
    // The entries are already copied as strings, so nothing below needs the menu. Left open, it
    // could be taken for the menu of the next call.
    menu->close();
    return entries;
}

} // namespace

// Qt Test runs the private slots as test functions, in the order they are declared. A slot whose
// name ends in _data isn't a test itself: it fills the table for the slot of the same name, which
// then runs once per row and reads the columns with QFETCH.
class TestOutputPanel : public QObject
{
    Q_OBJECT

private slots:
    // Focus, shared with the X11 run.
    ZQ_OUTPUT_PANEL_FOCUS_SLOTS

    // The panel.
    void startState();
    void appendSelectsBuildPageAndColours();
    void runOutputArrivesWithinAFrameInOrder();
    void clearAndCopyByPage_data();
    void clearAndCopyByPage();
    void copyOfEmptyConsoleKeepsClipboard();
    void clearAllOutputEmptiesEverything();
    void outputFontWithoutPointSize();
    void toolbarHintKeepsToolTip();
    void buildNoticeKeepsTextAndShowsEscapedLiterally();
    void wordWrapToggle();
    void consoleKeepsAtMostTenThousandLines();
    void consoleContextMenu();
    void doubleClickReemitsLocation();

    // The error list.
    void clearAllOnEmptyListEmits();
    void rowsAreColouredByType();
    void removeByPrefix_data();
    void removeByPrefix();
    void relatedErrorLines_data();
    void relatedErrorLines();
    void copyFormats();

    // The help pages.
    void helpCard_data();
    void helpCard();
    void helpCardEscapesRecordTexts();
    void updateWithEmptyNameChangesNothing();
    void helpBrowserFontAndMenu();
};

void TestOutputPanel::startState()
{
    OutputPanel panel;
    QTabWidget *tabs = panel.tabWidget();
    QCOMPARE(tabs->count(), 5);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    // The order matters beyond the titles: other tests address the pages by these positions, 0 for
    // the build page up to 4 for the help page.
    QCOMPARE(titles, (QStringList {"编译", "运行", "错误", "搜索结果", "命令提示"}));
    QCOMPARE(tabs->tabPosition(), QTabWidget::South);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(panel.buildOutput()->document()->isEmpty());
    // isHidden reports the label's own state. The panel is not shown in this test, so isVisible
    // would be false for its children whether or not they had been hidden.
    QVERIFY(panel.findChild<QLabel *>(QStringLiteral("buildNotice"))->isHidden());
    QVERIFY(panel.findChild<QLabel *>(QStringLiteral("toolbarHint"))->text().isEmpty());
    QCOMPARE(panel.helpBrowser()->toPlainText(),
             QStringLiteral("💡 在左侧支持库中点击命令，或在代码中输入函数名查看帮助\n"
                            "点击此处后可使用 Ctrl+C 复制、Ctrl+A 全选"));
    QVERIFY(!panelAction(panel, "wordWrapAction")->isChecked());
    QCOMPARE(panel.errorList()->errorCount(), 0);
    QCOMPARE(panel.minimumHeight(), 60);
}

void TestOutputPanel::appendSelectsBuildPageAndColours()
{
    OutputPanel panel;
    // Leaves page 0 first; otherwise the index check after the append would pass even if appending
    // selected nothing. The same is done below before appendError.
    panel.tabWidget()->setCurrentIndex(OutputPanel::HelpPage);
    panel.appendOutput(QStringLiteral("<b>编译开始</b>"));
    QCOMPARE(panel.tabWidget()->currentIndex(), 0);
    panel.tabWidget()->setCurrentIndex(OutputPanel::RunPage);
    panel.appendError(QStringLiteral("失败"));
    QCOMPARE(panel.tabWidget()->currentIndex(), 0);
    panel.appendSuccess(QStringLiteral("成功"));
    panel.appendColoredOutput(QStringLiteral("提示"), QColor(100, 200, 255));

    QTextDocument *doc = panel.buildOutput()->document();
    // Every append ends with a line break; mark-up stays text.
    QCOMPARE(doc->toPlainText(), QStringLiteral("<b>编译开始</b>\n失败\n成功\n提示\n"));
    // One colour per appended line, in the order of the calls: plain output, error, success, and
    // the colour passed explicitly.
    const QColor expected[] = {QColor(212, 212, 212), QColor(255, 100, 100), QColor(100, 255, 100),
                               QColor(100, 200, 255)};
    // Walks the text blocks in step with the colours, reading the first fragment of each. The
    // document has a fifth, empty block after the last line break; the loop ends before reaching
    // it.
    QTextBlock block = doc->begin();
    for (const QColor &colour : expected) {
        QCOMPARE(block.begin().fragment().charFormat().foreground().color(), colour);
        block = block.next();
    }
}

// A program's pieces of output reach the console within a frame, each on its line, and before
// a line appended after them (the run's end); a clear drops what has not arrived yet.
void TestOutputPanel::runOutputArrivesWithinAFrameInOrder()
{
    OutputPanel panel;
    QTextDocument *doc = panel.buildOutput()->document();
    panel.appendRunOutput(QStringLiteral("第一段"));
    // A break that the piece already carries does not replace the one added after it: "第二段\r\n"
    // ends up as the line followed by an empty line, hence the two breaks at the end of the
    // expected text.
    panel.appendRunOutput(QStringLiteral("第二段\r\n"));
    // The text is not in the document yet when appendRunOutput returns, so this comparison keeps
    // running the event loop until it matches or times out.
    QTRY_COMPARE(doc->toPlainText(), QStringLiteral("第一段\n第二段\n\n"));

    panel.appendRunOutput(QStringLiteral("甲"));
    panel.appendRunOutput(QStringLiteral("乙"));
    // Compared without running the event loop, so appendOutput itself has to write the two waiting
    // pieces before its own line. Otherwise the exit message would come before the program's last
    // output.
    panel.appendOutput(QStringLiteral("程序已退出"));
    QCOMPARE(doc->toPlainText(), QStringLiteral("第一段\n第二段\n\n甲\n乙\n程序已退出\n"));

    panel.appendRunOutput(QStringLiteral("清除前"));
    panel.clearAllOutput();
    // Runs the event loop for 50 ms so that a delivery still pending after the clear would have
    // time to show up as text.
    QTest::qWait(50);
    QCOMPARE(doc->toPlainText(), QString());
}

// Each row names the current page and what the clear and copy actions do there. The help page is
// the one that neither action affects; the error and search pages can be cleared but do not copy.
void TestOutputPanel::clearAndCopyByPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("clears"); // the page's content
    QTest::addColumn<bool>("copies");
    QTest::newRow("build") << 0 << true << true;
    QTest::newRow("run") << 1 << true << true;
    QTest::newRow("errors") << 2 << true << false;
    QTest::newRow("search") << 3 << true << false;
    QTest::newRow("help") << 4 << false << false;
}

void TestOutputPanel::clearAndCopyByPage()
{
    QFETCH(int, page);
    QFETCH(bool, clears);
    QFETCH(bool, copies);
    OutputPanel panel;
    auto *run = panel.findChild<OutputTextEdit *>(QStringLiteral("runOutput"));
    auto *search = panel.findChild<QTreeWidget *>(QStringLiteral("searchResults"));
    panel.appendOutput(QStringLiteral("build text"));
    // Written straight into the run console, since appendOutput goes to the build console.
    run->appendColoredLine(QStringLiteral("run text"), Qt::white);
    panel.errorList()->addItem(QStringLiteral("错误"), QStringLiteral("a.zc"), 1, 1,
                               QStringLiteral("m"));
    new QTreeWidgetItem(search, QStringList {"a.zc", "1", "x"});
    const QString helpBefore = panel.helpBrowser()->toPlainText();
    // Tells whether page p still holds what was put there above. For the help page this means that
    // its text is unchanged, as it is never empty at the start.
    auto contentOf = [&](int p) -> bool {
        switch (p) {
        case 0:
            return !panel.buildOutput()->document()->isEmpty();
        case 1:
            return !run->document()->isEmpty();
        case 2:
            return panel.errorList()->topLevelItemCount() > 0;
        case 3:
            return search->topLevelItemCount() > 0;
        default:
            return panel.helpBrowser()->toPlainText() == helpBefore;
        }
    };

    // Has to come after the content is filled in, because appendOutput selects the build page and
    // would undo the choice.
    panel.tabWidget()->setCurrentIndex(page);
    // A known text, so that a page that copies nothing can be told from one that copies an empty
    // string.
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    // Copy runs before clear, which would leave nothing to copy. Nothing is selected, so the
    // action takes the console's whole text, with its final line break.
    panelAction(panel, "copyAction")->trigger();
    const QString expectedClip = !copies ? QStringLiteral("untouched")
        : page == 0                      ? QStringLiteral("build text\n")
                                         : QStringLiteral("run text\n");
    QCOMPARE(QApplication::clipboard()->text(), expectedClip);

    panelAction(panel, "clearAction")->trigger();
    // Looks at all five pages, so clearing the wrong one fails too. With page 1 current, p = 1
    // must be empty and the other four keep their content; with page 4 current, clears is false
    // and all five keep it.
    for (int p = 0; p < 5; ++p)
        QCOMPARE(contentOf(p), p != page || !clears);
}

void TestOutputPanel::copyOfEmptyConsoleKeepsClipboard()
{
    OutputPanel panel;
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    // The build page is current in a new panel and its console is empty, so the action has to
    // leave the clipboard alone instead of overwriting it with an empty text.
    panelAction(panel, "copyAction")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep"));
}

void TestOutputPanel::clearAllOutputEmptiesEverything()
{
    OutputPanel panel;
    QSignalSpy counts(panel.errorList(), &ErrorListWidget::countsChanged);
    panel.appendOutput(QStringLiteral("x"));
    panel.addError(QStringLiteral("a.zc"), 1, 1, QStringLiteral("e"));
    panel.addWarning(QStringLiteral("a.zc"), 2, 1, QStringLiteral("w"));
    // The signal carries errors, warnings and infos in that order. Only the latest emission is
    // looked at: one error and one warning give 1, 1, 0.
    QCOMPARE(counts.takeLast(), (QVariantList {1, 1, 0}));
    panel.clearAllOutput();
    QVERIFY(panel.buildOutput()->document()->isEmpty());
    QCOMPARE(panel.errorList()->topLevelItemCount(), 0);
    QCOMPARE(counts.takeLast(), (QVariantList {0, 0, 0}));
}

void TestOutputPanel::outputFontWithoutPointSize()
{
    OutputPanel panel;
    const QFont helpFont = panel.helpBrowser()->font();
    QFont pixels(QStringLiteral("Monospace"));
    // A font sized in pixels reports a point size of -1. The panel must not pass that on, so the
    // checks below expect 10 points instead.
    pixels.setPixelSize(15);
    panel.setOutputFont(pixels);
    QCOMPARE(panel.buildOutput()->font().pointSize(), 10);
    // The document has a default font of its own, so it is checked apart from the widget's font.
    QCOMPARE(panel.buildOutput()->document()->defaultFont().pointSize(), 10);
    QCOMPARE(panel.errorList()->font().pointSize(), 10);
    // The output font applies to the consoles and the error list; the help page keeps the font it
    // had.
    QCOMPARE(panel.helpBrowser()->font(), helpFont);

    QFont points(QStringLiteral("Monospace"), 13);
    panel.setOutputFont(points);
    QCOMPARE(panel.findChild<OutputTextEdit *>(QStringLiteral("runOutput"))->font().pointSize(),
             13);
}

void TestOutputPanel::toolbarHintKeepsToolTip()
{
    OutputPanel panel;
    auto *hint = panel.findChild<QLabel *>(QStringLiteral("toolbarHint"));
    panel.setToolbarHint(QStringLiteral("<b>x64</b> 调试"), QStringLiteral("平台"));
    // Without a second argument the call changes the text only and the earlier tool tip stays.
    // Clearing the hint removes both.
    panel.setToolbarHint(QStringLiteral("x86"));
    QCOMPARE(hint->text(), QStringLiteral("x86"));
    QCOMPARE(hint->toolTip(), QStringLiteral("平台"));
    panel.clearToolbarHint();
    QCOMPARE(hint->text(), QString());
    QCOMPARE(hint->toolTip(), QString());
}

void TestOutputPanel::buildNoticeKeepsTextAndShowsEscapedLiterally()
{
    OutputPanel panel;
    auto *notice = panel.findChild<QLabel *>(QStringLiteral("buildNotice"));
    // A project name is the user's text: the caller escapes it, so a name that looks like a
    // link shows as typed and opens nothing.
    const QString project = QStringLiteral("<a href=\"file:///etc\">演示</a>");
    // Only the name is escaped, so the <b> around it still works as mark-up while the name's own
    // angle brackets become plain characters.
    panel.showBuildNotice(QStringLiteral("项目 <b>%1</b> 已生成").arg(project.toHtmlEscaped()));
    // The panel is not shown here, so this asks whether the notice would be visible if the panel
    // were.
    QVERIFY(notice->isVisibleTo(&panel));
    // Rendering the label's text as HTML gives what a reader would see: the <b> tags disappear and
    // the escaped name comes back exactly as typed.
    QTextDocument rendered;
    rendered.setHtml(notice->text());
    QCOMPARE(rendered.toPlainText(), QStringLiteral("项目 ") + project + QStringLiteral(" 已生成"));
    QVERIFY(!notice->text().contains(QStringLiteral("<a ")));

    panel.hideBuildNotice();
    QVERIFY(!notice->isVisibleTo(&panel));
    const QString before = notice->text();
    // An empty text means "show again": the notice reappears with the text it had before it was
    // hidden.
    panel.showBuildNotice(QString());
    QVERIFY(notice->isVisibleTo(&panel));
    QCOMPARE(notice->text(), before);
}

void TestOutputPanel::wordWrapToggle()
{
    OutputPanel panel;
    auto *run = panel.findChild<OutputTextEdit *>(QStringLiteral("runOutput"));
    // The start agrees with the unchecked action.
    QCOMPARE(panel.buildOutput()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // One action switches both consoles, whichever page is current, and a second trigger switches
    // back.
    panelAction(panel, "wordWrapAction")->trigger();
    QCOMPARE(panel.buildOutput()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(run->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    panelAction(panel, "wordWrapAction")->trigger();
    QCOMPARE(run->lineWrapMode(), QPlainTextEdit::NoWrap);
}

void TestOutputPanel::consoleKeepsAtMostTenThousandLines()
{
    OutputTextEdit console;
    for (int i = 0; i < 10050; ++i)
        console.appendColoredLine(QString::number(i), Qt::white);
    QCOMPARE(console.document()->blockCount(), 10000);
    // The oldest lines dropped off the top; the last holds the empty rest after the break.
    QCOMPARE(console.document()->lastBlock().previous().text(), QStringLiteral("10049"));
}

// Checks which entries are enabled in three states: empty, with all text selected, and read-only.
// Separators count as entries, so the positions in the list are fixed.
void TestOutputPanel::consoleContextMenu()
{
    OutputTextEdit console;
    console.show();
    QCOMPARE(contextMenuEntries(&console),
             (QStringList {"复制(&C) (disabled)", "剪切(&T) (disabled)", "粘贴(&P)",
                           "全选(&A) (disabled)", "-", "清除(&L) (disabled)"}));
    console.appendColoredLine(QStringLiteral("abc"), Qt::white);
    console.selectAll();
    QCOMPARE(contextMenuEntries(&console),
             (QStringList {"复制(&C)", "剪切(&T)", "粘贴(&P)", "全选(&A)", "-", "清除(&L)"}));
    // The selection is still there, so cut is now disabled because of the read-only state alone.
    // Cut is the second entry, index 1.
    console.setReadOnly(true);
    QCOMPARE(contextMenuEntries(&console).at(1), QStringLiteral("剪切(&T) (disabled)"));
}

void TestOutputPanel::doubleClickReemitsLocation()
{
    OutputPanel panel;
    panel.resize(800, 400);
    panel.show();
    // The rows have a usable position on screen only after the window has been laid out, so the
    // click waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy clicked(&panel, &OutputPanel::errorItemClicked);
    panel.addError(QStringLiteral("source/main.zc"), 12, 5, QStringLiteral("缺少 )"));
    ErrorListWidget *list = panel.errorList();
    const QRect rect = list->visualItemRect(list->topLevelItem(0));
    // visualItemRect is given in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first(), (QVariantList {"source/main.zc", 12, 5, "缺少 )"}));
    // Below the rows nothing is emitted.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, {10, list->viewport()->height() - 3});
    QCOMPARE(clicked.count(), 1);
}

// The counts are announced even when clearing changes nothing, so a listener can rely on one
// signal per clearAll.
void TestOutputPanel::clearAllOnEmptyListEmits()
{
    ErrorListWidget list;
    QSignalSpy counts(&list, &ErrorListWidget::countsChanged);
    list.clearAll();
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.first(), (QVariantList {0, 0, 0}));
}

void TestOutputPanel::rowsAreColouredByType()
{
    ErrorListWidget list;
    // The fourth type is neither error, warning nor information; it gets the same colour as
    // information.
    const QString types[] = {"错误", "警告", "信息", "提示"};
    for (const QString &type : types)
        list.addItem(type, QStringLiteral("a.zc"), 1, 2, QStringLiteral("m"));
    const QColor colours[] = {QColor(255, 100, 100), QColor(255, 200, 100), QColor(100, 200, 255),
                              QColor(100, 200, 255)};
    for (int i = 0; i < 4; ++i) {
        // The colour is set per column, so all five cells of a row are checked.
        for (int c = 0; c < 5; ++c)
            QCOMPARE(list.topLevelItem(i)->foreground(c).color(), colours[i]);
    }
    QCOMPARE(list.topLevelItem(0)->text(2), QStringLiteral("1"));
    // addItem counts nothing by itself.
    QCOMPARE(list.errorCount(), 0);
}

void TestOutputPanel::removeByPrefix_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("left"); // messages left, in order
    // The expected arguments of countsChanged: errors, warnings, infos.
    QTest::addColumn<QVariantList>("counts");

    // Rows: a.zc "[语法检查] x" error, a.zc "[语法检查] y" warning, a.zc "z" error,
    // b.zc "[语法检查] x" error, a.zc "[语法检查] i" info. Counted: 3 errors, 1 warning, 0 infos.
    QTest::newRow("syntax-check rows of a.zc")
        << "a.zc"
        << "[语法检查] " << QStringList {"z", "[语法检查] x"} << QVariantList {2, 0, 0};
    QTest::newRow("empty prefix: every row of the file")
        << "a.zc"
        << "" << QStringList {"[语法检查] x"} << QVariantList {1, 0, 0};
    // "A.zc" differs from "a.zc" only in case and matches no row, so nothing is removed even
    // though the empty prefix would fit all messages.
    QTest::newRow("file compared exactly")
        << "A.zc"
        << "" << QStringList {"[语法检查] x", "[语法检查] y", "z", "[语法检查] x", "[语法检查] i"}
        << QVariantList {3, 1, 0};
    QTest::newRow("prefix is case-sensitive")
        << "a.zc"
        << "Z" << QStringList {"[语法检查] x", "[语法检查] y", "z", "[语法检查] x", "[语法检查] i"}
        << QVariantList {3, 1, 0};
}

void TestOutputPanel::removeByPrefix()
{
    QFETCH(QString, file);
    QFETCH(QString, prefix);
    QFETCH(QStringList, left);
    QFETCH(QVariantList, counts);
    OutputPanel panel;
    panel.addError(QStringLiteral("a.zc"), 1, 1, QStringLiteral("[语法检查] x"));
    panel.addWarning(QStringLiteral("a.zc"), 2, 1, QStringLiteral("[语法检查] y"));
    panel.addError(QStringLiteral("a.zc"), 3, 1, QStringLiteral("z"));
    panel.addError(QStringLiteral("b.zc"), 1, 1, QStringLiteral("[语法检查] x"));
    ErrorListWidget *list = panel.errorList();
    // An information row that was never counted: its removal keeps the count at 0.
    list->addItem(QStringLiteral("信息"), QStringLiteral("a.zc"), 4, 1,
                  QStringLiteral("[语法检查] i"));
    // Created after the rows are added, so it records the removal alone. One emission is expected
    // however many rows go, including the cases where none does.
    QSignalSpy changed(list, &ErrorListWidget::countsChanged);
    // For a.zc and "[语法检查] " this takes out one error, one warning and the uncounted information
    // row: errors go from 3 to 2, warnings from 1 to 0, and infos stay at 0 instead of becoming
    // -1.
    list->removeFileItemsWithPrefix(file, prefix);
    QStringList messages;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        messages << list->topLevelItem(i)->text(4);
    QCOMPARE(messages, left);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), counts);
}

void TestOutputPanel::relatedErrorLines_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("return type: same function")
        << "第 4 行：计算() 返回值类型应为 整数" << QList<int> {4, 9, 9};
    // Without "()" no function name can be read from the message. The result is then empty; there
    // is no fallback to identical messages as there is for duplicate definitions.
    QTest::newRow("return type not fitting the pattern: nothing")
        << "计算 返回值类型应为 整数" << QList<int> {};
    QTest::newRow("duplicate definition: same variable")
        << "变量 总数 重复定义（第 2 行）" << QList<int> {2, 6};
    QTest::newRow("duplicate definition not fitting: identical message")
        << "重复定义 函数 计算" << QList<int> {7};
    QTest::newRow("other: identical message") << "缺少 )" << QList<int> {3};
}

void TestOutputPanel::relatedErrorLines()
{
    QFETCH(QString, message);
    QFETCH(QList<int>, lines);
    ErrorListWidget list;
    const QString file = QStringLiteral("source/main.zc");
    // The same rows serve all cases, so each query must also pass over the rows meant for the
    // others.
    const struct
    {
        int line;
        const char *message;
    } rows[] = {
        {4, "第 4 行：计算() 返回值类型应为 整数"},
        {9, "第9行：计算() 返回值类型应为 整数，实际返回 文本"},
        {9, "第9行：计算() 返回值类型应为 整数"}, // the same line twice
        {5, "第5行：其他() 返回值类型应为 整数"},
        {2, "变量 总数 重复定义（第 2 行）"},
        {6, "变量 总数 重复定义"},
        {8, "变量 总 重复定义"},
        {7, "重复定义 函数 计算"},
        {3, "缺少 )"},
    };
    for (const auto &row : rows)
        list.addItem(QStringLiteral("错误"), file, row.line, 1, QString::fromUtf8(row.message));
    // Rows of other files never count.
    list.addItem(QStringLiteral("错误"), QStringLiteral("source/other.zc"), 1, 1, message);
    QCOMPARE(list.relatedErrorLines(file, message), lines);
}

void TestOutputPanel::copyFormats()
{
    ErrorListWidget list;
    list.addItem(QStringLiteral("错误"), QStringLiteral("a.zc"), 1, 2, QStringLiteral("甲"));
    list.addItem(QStringLiteral("警告"), QStringLiteral("b.zc"), 3, 4, QStringLiteral("乙"));
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    // The slot is called by name through the meta-object. With no row selected it leaves the
    // clipboard as it was.
    QMetaObject::invokeMethod(&list, "copySelected");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep"));
    QMetaObject::invokeMethod(&list, "copyAll");
    // Columns are separated by tabs and rows by a line break, with no break after the last row.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("错误\ta.zc\t1\t2\t甲\n警告\tb.zc\t3\t4\t乙"));
    list.topLevelItem(1)->setSelected(true);
    QMetaObject::invokeMethod(&list, "copySelected");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("警告\tb.zc\t3\t4\t乙"));

    list.show();
    QCOMPARE(contextMenuEntries(&list), (QStringList {"复制", "复制全部", "-", "清除所有"}));
}

void TestOutputPanel::helpCard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QString>("returnType");
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("category");
    // The texts below are the rendered page, not the HTML. A field left empty has no line on the
    // card, except for the syntax, which is always given.
    QTest::addColumn<QString>("text"); // the page as plain text

    // With no syntax given, the card builds one from the name and "()".
    QTest::newRow("name only") << "延时"
                               << "" << QStringList {} << ""
                               << ""
                               << ""
                               << ""
                               << "延时\n语法│延时()";
    QTest::newRow("every field")
        << "取文本长度"
        << "返回文本的字符数" << QStringList {"文本: 要计算的文本", "b"} << "取文本长度(文本)"
        << "整数"
        << "整数 n = 取文本长度(\"ab\")"
        << "文本操作"
        << "取文本长度—返回文本的字符数\n参数│文本: 要计算的文本；b\n语法│取文本长度(文本)\n"
           "返回值│整数\n示例│整数 n = 取文本长度(\"ab\")\n位置│文本操作";
    QTest::newRow("syntax on one line")
        << "信息框"
        << "" << QStringList {} << "信息框(内容)\n信息框(内容, 标题)"
        << ""
        << ""
        << ""
        << "信息框\n语法│信息框(内容) 信息框(内容, 标题)";
    // The empty line between the two is dropped, and following lines start with eight spaces to
    // line up under the first.
    QTest::newRow("example lines indented") << "循环"
                                            << "" << QStringList {} << "x"
                                            << ""
                                            << "第一行\n\n第二行"
                                            << ""
                                            << "循环\n语法│x\n示例│第一行\n        第二行";
    // The example is not an empty string, so its label appears, but nothing is left to show after
    // it once the empty lines are dropped.
    QTest::newRow("example of line breaks only") << "循环"
                                                 << "" << QStringList {} << "x"
                                                 << ""
                                                 << "\n\n"
                                                 << ""
                                                 << "循环\n语法│x\n示例│";
    // showCommandHelp still builds a card when the name is empty, unlike updateCommandHelp, which
    // ignores such a record.
    QTest::newRow("empty name") << ""
                                << "说明" << QStringList {} << ""
                                << ""
                                << ""
                                << ""
                                << "—说明\n语法│()";
}

void TestOutputPanel::helpCard()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QStringList, parameters);
    QFETCH(QString, syntax);
    QFETCH(QString, returnType);
    QFETCH(QString, example);
    QFETCH(QString, category);
    QFETCH(QString, text);
    CommandInfo info;
    info.name = name;
    info.description = description;
    info.parameters = parameters;
    info.syntax = syntax;
    info.returnType = returnType;
    info.example = example;
    info.category = category;
    // Set for all rows and absent from the expected texts, so the exact comparison also proves
    // that the note stays off the card.
    info.note = QStringLiteral("never shown");
    OutputPanel panel;
    panel.showCommandHelp(info);
    QCOMPARE(panel.tabWidget()->currentIndex(), int(OutputPanel::HelpPage));
    QString shown = panel.helpBrowser()->toPlainText();
    // Brings no-break spaces and line separators, which rich text uses for indents and breaks, to
    // the plain characters in the expected texts.
    shown.replace(QChar::Nbsp, QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    QCOMPARE(shown, text);
}

void TestOutputPanel::helpCardEscapesRecordTexts()
{
    CommandInfo info;
    info.name = QStringLiteral("a<b");
    info.description = QStringLiteral("x & <i>y</i>");
    info.example = QStringLiteral("如果 (a < b && c) {");
    // The HTML is checked itself, since the browser turns the entities back into characters and
    // would hide whether they were escaped. The syntax built from the name needs escaping as well.
    const QString html = commandHelpCardHtml(info);
    QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(html.contains(QStringLiteral("<span class=\"cmd-name\">a&lt;b</span>")));
    QVERIFY(html.contains(QStringLiteral("x &amp; &lt;i&gt;y&lt;/i&gt;")));
    QVERIFY(html.contains(QStringLiteral("<span class=\"syntax\">a&lt;b()</span>")));
    OutputPanel panel;
    panel.showCommandHelp(info);
    QVERIFY(panel.helpBrowser()->toPlainText().contains(QStringLiteral("如果 (a < b && c) {")));
    QVERIFY(!html.contains(QStringLiteral("never")));

    // The placeholder takes mark-up as given.
    panel.showHelpPlaceholder(QStringLiteral("<span class='highlight'>F1</span> 查看"));
    // The tags are gone from the text, so they were read as mark-up. A caller that passes user
    // text here has to escape it first.
    QVERIFY(panel.helpBrowser()->toPlainText().startsWith(QStringLiteral("F1 查看\n")));
}

void TestOutputPanel::updateWithEmptyNameChangesNothing()
{
    OutputPanel panel;
    CommandInfo info;
    info.name = QStringLiteral("延时");
    // Replaces the card without changing the page, so the build page stays current;
    // showCommandHelp would switch to the help page.
    panel.updateCommandHelp(info);
    QCOMPARE(panel.tabWidget()->currentIndex(), 0);
    const QString card = panel.helpBrowser()->toPlainText();
    QVERIFY(card.startsWith(QStringLiteral("延时")));
    // A default record has an empty name, so the call returns with the previous card still in
    // place.
    panel.updateCommandHelp(CommandInfo());
    QCOMPARE(panel.helpBrowser()->toPlainText(), card);
    panel.showDefaultHelpTip();
    QVERIFY(panel.helpBrowser()->toPlainText().contains(QStringLiteral("支持库")));
}

void TestOutputPanel::helpBrowserFontAndMenu()
{
    CommandHelpBrowser browser;
    QVERIFY(browser.font().pointSize() >= 17);
    QCOMPARE(browser.document()->defaultFont(), browser.font());
    QVERIFY(!browser.openExternalLinks());
    browser.show();
    // Removes any text the browser starts with, so that both menu entries are disabled.
    browser.clear();
    QCOMPARE(contextMenuEntries(&browser),
             (QStringList {"复制(&C) (disabled)", "全选(&A) (disabled)"}));
    CommandInfo info;
    info.name = QStringLiteral("延时");
    browser.setHtml(commandHelpCardHtml(info));
    browser.selectAll();
    QCOMPARE(contextMenuEntries(&browser), (QStringList {"复制(&C)", "全选(&A)"}));
    // Emptied first, so that the text compared below can only come from the key press. Ctrl+C
    // copies the selection made above, which has to survive opening and closing the menu.
    QApplication::clipboard()->clear();
    QTest::keyClick(&browser, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("延时\n语法│延时()"));
}

// Supplies main with an application object, which the widgets and the clipboard need. The two
// includes after it bring in the meta-object code for the shared focus header and for the test
// class declared in this source.
QTEST_MAIN(TestOutputPanel)
#include "moc_outputpanelfocuscases.cpp"
#include "tst_output_panel.moc"
