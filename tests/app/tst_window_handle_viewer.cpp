/*
 * Drives the window handle viewer through its buttons, tree and input field and checks the status
 * line, the labels and the clipboard. Most tests feed it from a source that answers out of a
 * recorded listing and can pretend that a window has closed; the last one uses the wine-based
 * source with fake tools on PATH. Answers arrive in a later turn of the event loop, so a test acts
 * first and then polls until the status or the tree has changed. The copy buttons work on the
 * window the viewer remembers, so the order of selections and queries within a test matters.
 */
#include "tooldialogtesting.h"
#include "windowhandleviewer.h"
#include "windowlist.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using ToolDialogTest::button;
using ToolDialogTest::child;
using ToolDialogTest::click;
using ToolDialogTest::status;
using ZQPlatform::WindowInfo;
using ZQPlatform::WindowListAnswer;

namespace {

// Three windows as zq_winlist prints them, and a line that is none: a notepad, the desktop's
// untitled window with the handle 16, and a window whose class holds a tab and whose title
// holds a quote, a backslash and a line break.
const QByteArray kRecorded
    = "1a2c\t1204\t100\t50\t740\t530\tNotepad\t无标题 - 记事本\tnotepad.exe\n"
      "10\t32\t0\t0\t1024\t768\tProgman\t\texplorer.exe\r\n"
      "zz\tbroken\n"
      "3f0\t1300\t-8\t-8\t1288\t1008\tZQ\\tWnd\ta\"b\\\\c\\r\\n第二行\t未知\n";

// The third window's title after parsing: in the listing the backslash is doubled and the line
// break is written as \r\n in letters, here they are the real characters.
const QString kOddTitle = QStringLiteral("a\"b\\c\r\n第二行");

// Answers from the recorded listing, a turn of the event loop later, as the real source does.
class RecordedSource final : public ZQPlatform::WindowListSource
{
public:
    // Lists the windows that are still open at the time of the request, not at the time of the
    // answer.
    int requestList() override
    {
        WindowListAnswer answer;
        answer.status = WindowListAnswer::Ok;
        answer.windows = open();
        return answerLater(answer);
    }

    // Starts from NoWindow and turns to Ok on a match, so a closed window and a handle that was
    // never listed get the same answer, as they would from a real system.
    int requestInfo(quint64 handle) override
    {
        WindowListAnswer answer;
        answer.status = WindowListAnswer::NoWindow;
        for (const WindowInfo &window : open()) {
            if (window.handle == handle) {
                answer.status = WindowListAnswer::Ok;
                answer.windows = {window};
            }
        }
        return answerLater(answer);
    }

    // Takes effect with the next request. A tree that is already filled keeps its row, which is
    // how closedWindow gets to select a window that is gone.
    void close(quint64 handle) { closed.append(handle); }
    // Counts both kinds of request and supplies their numbers, starting with 1.
    int requests = 0;

private:
    // Parses the recording anew and leaves out the closed handles. The "zz" line does not survive
    // the parser, so three windows are left before any close.
    QList<WindowInfo> open() const
    {
        QList<WindowInfo> windows;
        for (const WindowInfo &window : ZQPlatform::parseWindowListOutput(kRecorded)) {
            if (!closed.contains(window.handle))
                windows.append(window);
        }
        return windows;
    }

    // Returns the number first and emits the signal later, so the viewer knows the number of its
    // request before the matching answer arrives.
    int answerLater(const WindowListAnswer &answer)
    {
        const int request = ++requests;
        // The lambda holds its own copy of the answer, as the caller's is gone by then. With this
        // as context, the call is dropped if the source is destroyed first.
        QTimer::singleShot(0, this, [this, request, answer] { emit answered(request, answer); });
        return request;
    }

    QList<quint64> closed;
};

QTreeWidget *tree(QWidget *viewer)
{
    return child<QTreeWidget>(viewer, "windowTree");
}

QString label(QWidget *viewer, const char *name)
{
    return child<QLabel>(viewer, name)->text();
}

// Makes the row current as a click would. The rows stand in the order of the listing: 0 is the
// notepad, 1 the untitled window, 2 the one with the odd texts.
void selectRow(QWidget *viewer, int row)
{
    tree(viewer)->setCurrentItem(tree(viewer)->topLevelItem(row));
}

// Replaces the whole input before clicking, so nothing of an earlier query is left in it.
void query(QWidget *viewer, const QString &text)
{
    child<QLineEdit>(viewer, "handleEdit")->setText(text);
    click(viewer, QStringLiteral("查询"));
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

// Each test builds its own viewer and source, but the clipboard belongs to the application and
// keeps its content from one test to the next.
class TestWindowHandleViewer : public QObject
{
    Q_OBJECT

private slots:
    void refreshListsEveryWindow();
    void handleInput_data();
    void handleInput();
    void untitledWindow();
    void copyBeforeAnyWindow();
    void textsAreCopiedAsZppStrings();
    void closedWindow();
    void onlyTheLastChoiceIsShown();
    void listerUnavailable_data();
    void listerUnavailable();
};

void TestWindowHandleViewer::refreshListsEveryWindow()
{
    auto *source = new RecordedSource;
    WindowHandleViewer viewer(source);
    QCOMPARE(viewer.windowTitle(), QStringLiteral("窗口句柄查看器"));
    QCOMPARE(status(&viewer), QStringLiteral("就绪"));
    // Opening the viewer does not list anything by itself; the tree stays empty until the button
    // is clicked.
    QCOMPARE(tree(&viewer)->topLevelItemCount(), 0);
    QCOMPARE(label(&viewer, "classLabel"), QStringLiteral("-"));

    click(&viewer, QStringLiteral("刷新窗口列表"));
    // Read without waiting: the event loop has not turned since the click, so the answer cannot be
    // there yet, and the busy text and the disabled button must show.
    QCOMPARE(status(&viewer), QStringLiteral("正在枚举窗口..."));
    QVERIFY(!button(&viewer, QStringLiteral("刷新窗口列表"))->isEnabled());
    QTRY_COMPARE(status(&viewer), QStringLiteral("共找到 3 个窗口"));
    QVERIFY(button(&viewer, QStringLiteral("刷新窗口列表"))->isEnabled());

    QStringList rows;
    for (int i = 0; i < tree(&viewer)->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree(&viewer)->topLevelItem(i);
        rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
    }
    // Handles are shown with 0x and at least eight lower-case hex digits, so 1a2c becomes
    // 0x00001a2c. An empty title is replaced by a placeholder in the tree.
    QCOMPARE(rows,
             (QStringList {"无标题 - 记事本|0x00001a2c|notepad.exe",
                           "(无标题)|0x00000010|explorer.exe", kOddTitle + "|0x000003f0|未知"}));
    // The item also carries the handle as a number; the listing's 10 is hexadecimal, hence 16.
    QCOMPARE(tree(&viewer)->topLevelItem(1)->data(0, Qt::UserRole).toULongLong(), 16ULL);

    click(&viewer, QStringLiteral("刷新窗口列表")); // the tree is filled anew
    // The click has changed the status to the busy text, so the old result cannot satisfy this
    // wait. Rows added to the old ones would give six instead of three.
    QTRY_COMPARE(status(&viewer), QStringLiteral("共找到 3 个窗口"));
    QCOMPARE(tree(&viewer)->topLevelItemCount(), 3);
}

// The status column holds the complete expected text. The rows fall into found, empty input,
// malformed input and well-formed handles without a window.
void TestWindowHandleViewer::handleInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    const QString found = QStringLiteral("查询成功: 无标题 - 记事本");
    QTest::newRow("0x prefix") << "0x1A2C" << found;
    QTest::newRow("0X prefix, mixed case") << "0X1a2c" << found;
    QTest::newRow("no prefix") << "1a2c" << found;
    QTest::newRow("leading zeros") << "00001A2C" << found;
    QTest::newRow("surrounding blanks") << "  0x1a2c \t" << found;
    // Read as hexadecimal, so this is the window with the handle 16 and not one with the handle
    // 10.
    QTest::newRow("handle 16") << "0x10"
                               << "查询成功: (无标题)";
    QTest::newRow("empty") << "   "
                           << "请输入窗口句柄";
    QTest::newRow("prefix only") << "0x"
                                 << "无效的句柄格式";
    QTest::newRow("not a hex digit") << "12G4"
                                     << "无效的句柄格式";
    QTest::newRow("minus one") << "-1"
                               << "无效的句柄格式";
    // Number parsers often accept a sign, so the digits behind the prefix have to be checked as
    // well.
    QTest::newRow("sign after prefix") << "0x+1a2c"
                                       << "无效的句柄格式";
    QTest::newRow("inner blank") << "1a 2c"
                                 << "无效的句柄格式";
    // A one and sixteen zeros in hex are 2 to the power of 64, one more than the largest value a
    // 64-bit handle can hold.
    QTest::newRow("past 64 bits") << "0x10000000000000000"
                                  << "无效的句柄格式";
    QTest::newRow("no window") << "0xdead"
                               << "无效的窗口句柄";
    // Zero is well formed and therefore gets the answer for a missing window, not the one for a
    // wrong format.
    QTest::newRow("null handle") << "0"
                                 << "无效的窗口句柄";
}

void TestWindowHandleViewer::handleInput()
{
    QFETCH(QString, text);
    QFETCH(QString, status);
    auto *source = new RecordedSource;
    WindowHandleViewer viewer(source);
    query(&viewer, text);
    // The fetched variable hides the helper of the same name, hence the qualified call.
    QTRY_COMPARE(ToolDialogTest::status(&viewer), status);
    if (!status.startsWith(QStringLiteral("查询成功")))
        return;
    click(&viewer, QStringLiteral("复制句柄"));
    // The copied form does not depend on the spelling typed in: 1a2c, 0X1a2c and 00001A2C all end
    // as 0x00001a2c.
    QVERIFY(clipboardText() == "0x00001a2c" || clipboardText() == "0x00000010");
    QCOMPARE(ToolDialogTest::status(&viewer), QStringLiteral("已复制句柄: ") + clipboardText());
}

// Follows the empty title through the viewer: the status shows a placeholder, while the label, the
// generated code and the clipboard get the real, empty text.
void TestWindowHandleViewer::untitledWindow()
{
    WindowHandleViewer viewer(new RecordedSource);
    click(&viewer, QStringLiteral("刷新窗口列表"));
    QTRY_COMPARE(tree(&viewer)->topLevelItemCount(), 3);
    selectRow(&viewer, 1);
    QTRY_COMPARE(status(&viewer), QStringLiteral("已选择: (无标题)"));
    QCOMPARE(label(&viewer, "classLabel"), QStringLiteral("Progman"));
    QCOMPARE(label(&viewer, "titleLabel"), QString());
    QCOMPARE(label(&viewer, "processLabel"), QStringLiteral("explorer.exe (PID: 32)"));
    QCOMPARE(label(&viewer, "rectLabel"), QStringLiteral("(0, 0) 1024 x 768"));
    // Selecting a row leaves the input field alone; it holds only what the user typed.
    QCOMPARE(child<QLineEdit>(&viewer, "handleEdit")->text(), QString()); // not filled in

    click(&viewer, QStringLiteral("复制Z++格式"));
    QTRY_COMPARE(status(&viewer), QStringLiteral("已复制Z++格式代码"));
    QCOMPARE(clipboardText(),
             QStringLiteral("// 窗口信息\n"
                            "整数 窗口句柄 = 0x00000010\n"
                            "文本 窗口类名 = \"Progman\"\n"
                            "文本 窗口标题 = \"\"\n"
                            "整数 进程ID = 32\n"
                            "文本 进程名 = \"explorer.exe\"\n"
                            "整数 窗口左 = 0\n"
                            "整数 窗口顶 = 0\n"
                            "整数 窗口宽 = 1024\n"
                            "整数 窗口高 = 768\n"));
    click(&viewer, QStringLiteral("复制标题"));
    QTRY_COMPARE(status(&viewer), QStringLiteral("已复制标题"));
    // An empty title is copied as such and reported as copied; the placeholder must not reach the
    // clipboard.
    QCOMPARE(clipboardText(), QString());
}

// With no window remembered, the four copy buttons must ask for a query and leave the clipboard
// and the source alone.
void TestWindowHandleViewer::copyBeforeAnyWindow()
{
    auto *source = new RecordedSource;
    WindowHandleViewer viewer(source);
    QGuiApplication::clipboard()->setText(QStringLiteral("原来的"));
    for (const char *copy : {"复制句柄", "复制类名", "复制标题", "复制Z++格式"}) {
        // Cleared before each click, or the message of the previous button would satisfy the check
        // for the next one.
        child<QLabel>(&viewer, "statusLabel")->setText(QString());
        click(&viewer, QString::fromUtf8(copy));
        QCOMPARE(status(&viewer), QStringLiteral("请先查询窗口"));
    }
    // Gives anything queued by the clicks its turn, so that a late change of the clipboard or a
    // late request would be seen below.
    QCoreApplication::processEvents();
    QCOMPARE(clipboardText(), QStringLiteral("原来的"));
    QCOMPARE(source->requests, 0);
}

// Uses the window with awkward characters to tell the two kinds of copy apart: single texts go out
// as they are, the code form escapes them.
void TestWindowHandleViewer::textsAreCopiedAsZppStrings()
{
    WindowHandleViewer viewer(new RecordedSource);
    query(&viewer, QStringLiteral("3f0"));
    QTRY_COMPARE(status(&viewer), QStringLiteral("查询成功: ") + kOddTitle);
    QCOMPARE(label(&viewer, "titleLabel"), kOddTitle);
    // The listing gives left, top, right and bottom, so the width is 1288 - (-8) = 1296 and the
    // height 1008 - (-8) = 1016.
    QCOMPARE(label(&viewer, "rectLabel"), QStringLiteral("(-8, -8) 1296 x 1016"));
    QCOMPARE(label(&viewer, "processLabel"), QStringLiteral("未知 (PID: 1300)"));

    click(&viewer, QStringLiteral("复制标题"));
    QTRY_COMPARE(status(&viewer), QStringLiteral("已复制标题"));
    QCOMPARE(clipboardText(), kOddTitle); // the title itself
    click(&viewer, QStringLiteral("复制类名"));
    QTRY_COMPARE(status(&viewer), QStringLiteral("已复制类名: ZQ\tWnd"));
    // A real tab: the listing's escape has been undone by the parser.
    QCOMPARE(clipboardText(), QStringLiteral("ZQ\tWnd"));

    // In Z++ code the texts are string literals: escaped so that the code means the window's
    // texts and compiles.
    click(&viewer, QStringLiteral("复制Z++格式"));
    QTRY_COMPARE(status(&viewer), QStringLiteral("已复制Z++格式代码"));
    // The quote, the backslash and the tab each get a backslash escape, and the pair of carriage
    // return and line feed becomes a single \n. The numbers stand without quotes.
    QCOMPARE(clipboardText(),
             QStringLiteral("// 窗口信息\n"
                            "整数 窗口句柄 = 0x000003f0\n"
                            "文本 窗口类名 = \"ZQ\\tWnd\"\n"
                            "文本 窗口标题 = \"a\\\"b\\\\c\\n第二行\"\n"
                            "整数 进程ID = 1300\n"
                            "文本 进程名 = \"未知\"\n"
                            "整数 窗口左 = -8\n"
                            "整数 窗口顶 = -8\n"
                            "整数 窗口宽 = 1296\n"
                            "整数 窗口高 = 1016\n"));
}

// Selects a window that has closed since the listing and checks what the viewer still shows and
// what its copy buttons then deliver.
void TestWindowHandleViewer::closedWindow()
{
    auto *source = new RecordedSource;
    WindowHandleViewer viewer(source);
    click(&viewer, QStringLiteral("刷新窗口列表"));
    QTRY_COMPARE(tree(&viewer)->topLevelItemCount(), 3);
    // Another window is shown first, so that its labels can prove below that a failed selection
    // does not overwrite them.
    selectRow(&viewer, 1);
    QTRY_COMPARE(status(&viewer), QStringLiteral("已选择: (无标题)"));

    source->close(0x1a2c);
    // The tree was not refreshed, so the row of the closed window is still there to be selected.
    selectRow(&viewer, 0);
    QTRY_COMPARE(status(&viewer), QStringLiteral("无效的窗口句柄"));
    QCOMPARE(label(&viewer, "classLabel"), QStringLiteral("Progman")); // kept

    // The closed window stays remembered for the copy buttons.
    click(&viewer, QStringLiteral("复制句柄"));
    QCOMPARE(clipboardText(), QStringLiteral("0x00001a2c"));
    QCOMPARE(status(&viewer), QStringLiteral("已复制句柄: 0x00001a2c"));
    // The handle is known from the row, but no details ever came for it, so the class name is
    // empty although the label still shows the one of the window before.
    click(&viewer, QStringLiteral("复制类名"));
    QTRY_COMPARE(status(&viewer), QStringLiteral("已复制类名: "));
    QCOMPARE(clipboardText(), QString());
    click(&viewer, QStringLiteral("复制Z++格式"));
    QTRY_COMPARE(status(&viewer), QStringLiteral("已复制Z++格式代码"));
    // All details are at their defaults: empty texts, zeros and the word for an unknown process.
    // The code still has all its lines.
    QCOMPARE(clipboardText(),
             QStringLiteral("// 窗口信息\n"
                            "整数 窗口句柄 = 0x00001a2c\n"
                            "文本 窗口类名 = \"\"\n"
                            "文本 窗口标题 = \"\"\n"
                            "整数 进程ID = 0\n"
                            "文本 进程名 = \"未知\"\n"
                            "整数 窗口左 = 0\n"
                            "整数 窗口顶 = 0\n"
                            "整数 窗口宽 = 0\n"
                            "整数 窗口高 = 0\n"));

    // A query of no window leaves the remembered one.
    query(&viewer, QStringLiteral("0xdead"));
    // A failed query differs from a failed selection: the selection replaced the remembered
    // window, the query does not, so the handle copied next is still 0x00001a2c.
    QTRY_COMPARE(status(&viewer), QStringLiteral("无效的窗口句柄"));
    click(&viewer, QStringLiteral("复制句柄"));
    QCOMPARE(clipboardText(), QStringLiteral("0x00001a2c"));
}

void TestWindowHandleViewer::onlyTheLastChoiceIsShown()
{
    WindowHandleViewer viewer(new RecordedSource);
    click(&viewer, QStringLiteral("刷新窗口列表"));
    QTRY_COMPARE(tree(&viewer)->topLevelItemCount(), 3);
    selectRow(&viewer, 0);
    // The loop does not turn between the two selections, so both are made before an answer can
    // arrive. The answer for row 0 is then out of date and must not be shown.
    selectRow(&viewer, 2); // before the first answer arrives
    QTRY_COMPARE(status(&viewer), QStringLiteral("已选择: ") + kOddTitle);
    // Lets an answer still under way arrive, so that the checks below would catch it overwriting
    // the last choice.
    QCoreApplication::processEvents();
    QCOMPARE(label(&viewer, "classLabel"), QStringLiteral("ZQ\tWnd"));
    QCOMPARE(status(&viewer), QStringLiteral("已选择: ") + kOddTitle);
}

// Each row lacks one more thing than the next in the chain of tools, lister and prefix; the prefix
// is unusable in all three, so the order of the checks shows in the message.
void TestWindowHandleViewer::listerUnavailable_data()
{
    QTest::addColumn<bool>("tools");
    QTest::addColumn<bool>("lister");
    QTest::addColumn<QString>("status");
    QTest::newRow("no wine") << false << true
                             << "未找到 wine：setsid, wine, wineboot, wineserver, xvfb-run";
    QTest::newRow("no lister") << true << false
                               << "缺少 zq_winlist.exe（需要 MinGW 交叉编译器构建）";
    QTest::newRow("no prefix yet") << true << true << "wine 环境尚未建立（先运行一次程序）";
}

void TestWindowHandleViewer::listerUnavailable()
{
#ifdef Q_OS_WIN
    QSKIP("programs run without wine on Windows");
#endif
    QFETCH(bool, tools);
    QFETCH(bool, lister);
    QFETCH(QString, status);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The tools are looked up on PATH: a folder of stand-ins, or of nothing.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    // Made even if it stays empty, so that PATH names an existing folder in which nothing is
    // found.
    QVERIFY(QDir().mkpath(bin));
    if (tools) {
        for (const char *tool : {"setsid", "wine", "wineboot", "wineserver", "xvfb-run"}) {
            QFile stub(bin + QLatin1Char('/') + QLatin1String(tool));
            QVERIFY(stub.open(QIODevice::WriteOnly));
            // The lookup needs an executable file, not a working one; if a tool were run all the
            // same, it would fail at once.
            stub.write("#!/bin/sh\nexit 1\n");
            stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
    }
    const QString exe = dir.filePath(QStringLiteral("zq_winlist.exe"));
    if (lister)
        QVERIFY(ToolDialogTest::makeSparseFile(exe, 1024));
    const QString prefix = dir.filePath(QStringLiteral("prefix")); // never booted
    // The folder exists but is empty, as before the first start of a program under wine.
    QVERIFY(QDir().mkpath(prefix));

    // Puts PATH back on any way out of the function, including the early return of a failed check.
    // It saves the value when it is created, so it has to stand before the change.
    struct PathGuard
    {
        QByteArray saved = qgetenv("PATH");
        ~PathGuard() { qputenv("PATH", saved); }
    } guard;
    // Replaces PATH instead of extending it, so that a wine installed on the machine is not found.
    qputenv("PATH", bin.toLocal8Bit());
    // Created after the change, because the environment passed in is read at this point and must
    // already hold the new PATH.
    auto *source = new ZQPlatform::WineWindowListSource(exe, prefix,
                                                        QProcessEnvironment::systemEnvironment());
    WindowHandleViewer viewer(source);
    click(&viewer, QStringLiteral("刷新窗口列表"));
    QTRY_COMPARE(ToolDialogTest::status(&viewer), status);
    // A failed listing must enable the button again, or the user could not retry after installing
    // what was missing.
    QVERIFY(button(&viewer, QStringLiteral("刷新窗口列表"))->isEnabled());
    // The query is expected to give the same text as the refresh, so the old one is removed first.
    child<QLabel>(&viewer, "statusLabel")->clear();
    query(&viewer, QStringLiteral("0x10"));
    QTRY_COMPARE(ToolDialogTest::status(&viewer), status);
    // Asking for windows must not set up a wine environment as a side effect, so the folder is
    // still empty, hidden entries included.
    QVERIFY(QDir(prefix).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The viewer and the clipboard need an application object with GUI support, which this macro
// provides.
QTEST_MAIN(TestWindowHandleViewer)
#include "tst_window_handle_viewer.moc"
