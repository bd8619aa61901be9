/*
 * Drives an editor over real files in a temporary folder and checks three things: the text
 * gathered from neighbouring files, the symbols scanned from that text plus the document, and the
 * syntax findings. The side-text tests call autoIncludeText directly and use the cache's read
 * count to show when the disk was touched. The table-driven tests put each row's edits through
 * applyEdit, then compare the editor's state with a single pass over the whole text and with an
 * answer written out in the row. Project is declared ahead of Host, so the folder outlives the
 * editor using it.
 */
#include "autocompleter.h"
#include "editortestsupport.h"
#include "sidefiles.h"
#include "sourcecheck.h"
#include "sourcetext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using EditorTest::Host;

namespace {

// WriteOnly truncates, so writing a path a second time replaces its content, which the tests for
// changed files rely on. No text mode is set, so "\r\n" reaches the disk unchanged. A failing
// QVERIFY leaves only this helper; the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile::open does not create missing folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A project folder: source/ with the edited main.zc, the constants and globals files and a.zpp;
// b.zt (with a byte-order mark and a class shorthand) and a blank c.zpp in the project folder.
struct Project
{
    // Deletes the folder with everything in it when the Project goes out of scope.
    QTemporaryDir dir;

    explicit Project(const QString &sourceFolder = QStringLiteral("source"))
    {
        const QString source = dir.filePath(sourceFolder);
        writeFile(source + "/main.zc", "整数 主 = 1\n");
        // No line break at the end: the expected text still starts the globals on a line of their
        // own.
        writeFile(source + "/constants.zc", "常量 上限 = 10");
        // The "\r\n" becomes "\n" in the side text and one more "\n" follows the file, hence the
        // empty line after 全局数 in expectedSide.
        writeFile(source + "/globals.zc", "整数 全局数 = 2\r\n");
        writeFile(source + "/a.zpp", "函数 辅助(整数 x) {\n}");
        // The hex escape ends at P because P is no hex digit; a class name starting with A to F
        // would be swallowed by it.
        writeFile(dir.filePath("b.zt"), "\xEF\xBB\xBFPoint {\n}");
        writeFile(dir.filePath("c.zpp"), "  \n");
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }
};

// What main.zc of a default Project gets. The byte-order mark of b.zt is gone and its shorthand
// "Point {" reads "类 Point {". The blank c.zpp leaves no header line.
const QString expectedSide = QStringLiteral("常量 上限 = 10\n"
                                            "整数 全局数 = 2\n\n"
                                            "// ===== auto-include a.zpp =====\n"
                                            "函数 辅助(整数 x) {\n}\n"
                                            "// ===== auto-include b.zt =====\n"
                                            "类 Point {\n}\n");

} // namespace

// QtTest runs the private slots in the order declared here, with initTestCase first, and calls a
// slot's _data partner to fill its table before the slot runs once for each row.
class TestLiveCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sideTextInItsOrder();
    void folderNameIgnoresCase();
    void editedFileIsNotIncluded();
    void sideFilesMatchedByTheirSuffix();
    void cacheReadsOnlyChangedFiles();
    void oversizedSideFileSkipped();
    void noSideTextWithoutAFile();
    void scanUsesTheSideFilesAfterTyping();
    void checkReportsFindings();
    void checkOfAnUnsavedDocument();
    void editsMatchAWholeCheck_data();
    void editsMatchAWholeCheck();
    void symbolScanAfterEditsMatchesAWholeScan_data();
    void symbolScanAfterEditsMatchesAWholeScan();
    void changedSideFileReachesTheScan();
};

namespace {

// One edit: `removed` characters at the first `anchor` replaced by `added`; an empty anchor
// undoes the last edit. `check` runs the live check after it.
struct Edit
{
    QString anchor;
    int removed = 0;
    QString added;
    // False lets this edit pile up with the next one, so that one check has to cope with both.
    // Only editsMatchAWholeCheck looks at it; the symbol test runs every row both ways instead.
    bool check = true;
};

// The offset found in host.text() is used as a document position as it is, so the two must agree
// character for character. An anchor that is not found fails the test but returns only from here.
void applyEdit(Host &host, const Edit &edit)
{
    if (edit.anchor.isEmpty()) {
        // insertText replaces a selection as one undo step, so a single undo brings the removed
        // text back as well.
        host.editor->document()->undo();
        return;
    }
    const int at = host.text().indexOf(edit.anchor);
    QVERIFY2(at >= 0, qPrintable(edit.anchor));
    QTextCursor cursor(host.editor->document());
    cursor.setPosition(at);
    cursor.setPosition(at + edit.removed, QTextCursor::KeepAnchor);
    cursor.insertText(edit.added);
}

// Turns findings into strings such as "4:1 message", so that QCOMPARE can show the first row that
// differs. The message is filled in last, so a "%1" inside it is not taken for a place marker.
QStringList issueRows(const QList<ZqSyntaxIssue> &issues)
{
    QStringList rows;
    for (const ZqSyntaxIssue &issue : issues)
        rows << QStringLiteral("%1:%2 %3").arg(issue.line).arg(issue.column).arg(issue.message);
    return rows;
}

} // namespace

// addColumn and QFETCH pass the edits through Qt's meta-type system, which needs this declaration.
// The macro specializes a Qt template and so has to stand outside any namespace, after Edit is
// complete.
Q_DECLARE_METATYPE(QVector<Edit>)

void TestLiveCheck::initTestCase()
{
    // This name is what lets 库命令() pass without a finding in checkOfAnUnsavedDocument and in the
    // row with overlapping edits.
    setSupportLibraryCommandNamesProvider([] { return QStringList {QStringLiteral("库命令")}; });
    resetSourceCheckerTablesForTests();
}

void TestLiveCheck::sideTextInItsOrder()
{
    Project project;
    SideFileCache cache;
    QCOMPARE(autoIncludeText(project.path("source/main.zc"), cache), expectedSide);
}

void TestLiveCheck::folderNameIgnoresCase()
{
    // b.zt lies one folder above the edited file. It is picked up from there when the file's own
    // folder is called source in any case, and not when it is called src.
    Project project(QStringLiteral("SOURCE"));
    SideFileCache cache;
    QVERIFY(autoIncludeText(project.path("SOURCE/main.zc"), cache)
                .contains(QStringLiteral("auto-include b.zt")));
    Project plain(QStringLiteral("src"));
    QVERIFY(!autoIncludeText(plain.path("src/main.zc"), cache)
                 .contains(QStringLiteral("auto-include b.zt")));
}

void TestLiveCheck::editedFileIsNotIncluded()
{
    // The scan reads the side text and the document together, so a file that included itself would
    // be counted twice.
    Project project;
    SideFileCache cache;
    // Reached through a path written differently: compared as canonical paths.
    const QString edited = project.path("source/../source/a.zpp");
    const QString side = autoIncludeText(edited, cache);
    QVERIFY(!side.contains(QStringLiteral("auto-include a.zpp")));
    QVERIFY(side.contains(QStringLiteral("auto-include b.zt")));
}

void TestLiveCheck::sideFilesMatchedByTheirSuffix()
{
    // Here the files lie next to main.zc. The two that match differ from .zpp and .zt only in
    // case; the longer suffix, the .bak copy, the dot file and the folder must stay out. The .zpp
    // file comes before the .zt file although "types" sorts before "upper".
    QTemporaryDir dir;
    writeFile(dir.filePath("main.zc"), "整数 主 = 1\n");
    writeFile(dir.filePath("upper.ZPP"), "函数 大写() {\n}");
    writeFile(dir.filePath("types.Zt"), "类 大写类 {\n}");
    writeFile(dir.filePath("other.zppx"), "函数 不算() {\n}");
    writeFile(dir.filePath("backup.zt.bak"), "类 不算类 {\n}");
    writeFile(dir.filePath(".hidden.zpp"), "函数 隐藏() {\n}");
    QDir(dir.path()).mkdir(QStringLiteral("folder.zpp"));
    SideFileCache cache;
    QCOMPARE(autoIncludeText(dir.filePath("main.zc"), cache),
             QStringLiteral("// ===== auto-include upper.ZPP =====\n函数 大写() {\n}\n"
                            "// ===== auto-include types.Zt =====\n类 大写类 {\n}\n"));
}

void TestLiveCheck::cacheReadsOnlyChangedFiles()
{
    Project project;
    SideFileCache cache;
    autoIncludeText(project.path("source/main.zc"), cache);
    const int reads = cache.fileReads();
    // The blank c.zpp adds nothing to the text but still has to be read once to find that out.
    QCOMPARE(reads, 5); // constants, globals, a.zpp, c.zpp, b.zt
    QCOMPARE(autoIncludeText(project.path("source/main.zc"), cache), expectedSide);
    QCOMPARE(cache.fileReads(), reads);
    // 19 bytes instead of 27, so the size differs even if both writes get the same time stamp.
    writeFile(project.path("source/a.zpp"), "函数 改过() {\n}");
    QVERIFY(autoIncludeText(project.path("source/main.zc"), cache)
                .contains(QStringLiteral("函数 改过()")));
    // Just one more read: the other four files still come from the cache.
    QCOMPARE(cache.fileReads(), reads + 1);
}

void TestLiveCheck::oversizedSideFileSkipped()
{
    // One byte over the limit is enough to be skipped. The read count stays at five, so big.zpp is
    // turned away before it is read, not after.
    Project project;
    QFile big(project.path("source/big.zpp"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(maxSourceFileBytes + 1)); // sparse: nothing is written
    big.close();
    SideFileCache cache;
    QCOMPARE(autoIncludeText(project.path("source/main.zc"), cache), expectedSide);
    QCOMPARE(cache.fileReads(), 5);
}

void TestLiveCheck::noSideTextWithoutAFile()
{
    Project project;
    SideFileCache cache;
    QVERIFY(autoIncludeText(QString(), cache).isEmpty());
    // The folder of missing.zc does hold side files, so it is the absence of the edited file
    // itself that yields nothing. The next line passes a folder as the path.
    QVERIFY(autoIncludeText(project.path("source/missing.zc"), cache).isEmpty());
    QVERIFY(autoIncludeText(project.path("source"), cache).isEmpty());
    QCOMPARE(cache.fileReads(), 0);
}

void TestLiveCheck::scanUsesTheSideFilesAfterTyping()
{
    Project project;
    Host host(QStringLiteral("整数 主 = 1\n"));
    host.editor->setFilePath(project.path("source/main.zc"));
    host.caretToEnd();
    EditorTest::typeInto(host.editor, QStringLiteral("文本 新 = \"\""));
    AutoCompleter *engine = host.editor->autoCompleter;
    // The scan runs from a timer, so this waits for it; the two comparisons below then read the
    // result of the same scan. 全局数 stands only in globals.zc and 辅助 only in a.zpp.
    QTRY_COMPARE(engine->symbolTypeOf(QStringLiteral("全局数")), QStringLiteral("整数"));
    QCOMPARE(engine->symbolTypeOf(QStringLiteral("新")), QStringLiteral("文本"));
    QVERIFY(engine->userFunctions.contains(QStringLiteral("辅助")));
    // Typing on: the scan runs again, and no side file is read again.
    const int reads = host.editor->sideFiles.fileReads();
    // Emptied so that only a new scan can bring 全局数 back; otherwise the wait below would succeed
    // at once on the old entry.
    engine->variables.clear();
    EditorTest::typeInto(host.editor, QStringLiteral("1"));
    QTRY_COMPARE(engine->symbolTypeOf(QStringLiteral("全局数")), QStringLiteral("整数"));
    QCOMPARE(host.editor->sideFiles.fileReads(), reads);
}

void TestLiveCheck::checkReportsFindings()
{
    Project project;
    Host host(QStringLiteral("整数 a = 1\n输出(a\n"));
    host.editor->setFilePath(project.path("source/main.zc"));
    QSignalSpy spy(host.editor, &CodeEditor::editorSyntaxDiagnostics);
    // Block number 1 is the second line, counted from 0, and 4 is the length of "输出(a", which puts
    // the caret at its end. Findings count lines from 1, so the same line is 2 below.
    host.setCaret(host.editor->document()->findBlockByNumber(1).position() + 4);
    QTest::keyClick(host.editor, Qt::Key_End);
    QTest::keyClick(host.editor, Qt::Key_Return);
    // End and Return together must give one report, not one for each key.
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toString(), project.path("source/main.zc"));
    const auto issues = spy.first().at(1).value<QList<ZqSyntaxIssue>>();
    QVERIFY(!issues.isEmpty());
    QCOMPARE(issues.first().line, 2);
    QVERIFY(issues.first().message.contains(QStringLiteral("括号")));
    QVERIFY(host.editor->syntaxIssueLines.contains(2));
    // The next keystroke clears the marks again.
    EditorTest::typeInto(host.editor, QStringLiteral("x"));
    QVERIFY(host.editor->syntaxIssueLines.isEmpty());
}

void TestLiveCheck::checkOfAnUnsavedDocument()
{
    // No file path is set, so no side files come in: f can be known only from the document itself,
    // and 库命令 only from the provider set in initTestCase.
    Host host(QStringLiteral("函数 f() {\n}\nf()\n库命令()"));
    QSignalSpy spy(host.editor, &CodeEditor::editorSyntaxDiagnostics);
    host.caretToEnd();
    QTest::keyClick(host.editor, Qt::Key_Return);
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toString(), QStringLiteral("(未保存)"));
    // The document's own function and the library command are known: nothing to report, and
    // the signal still comes.
    QVERIFY(spy.first().at(1).value<QList<ZqSyntaxIssue>>().isEmpty());
    QVERIFY(host.editor->syntaxIssueLines.isEmpty());
}

void TestLiveCheck::editsMatchAWholeCheck_data()
{
    QTest::addColumn<QVector<Edit>>("edits");
    QTest::addColumn<QStringList>("lines"); // the lines with findings at the end

    QString pasted;
    for (int i = 0; i < 30; ++i)
        pasted += QStringLiteral("甲(%1)\n输出(\"行%1\")\n").arg(i);

    QTest::newRow("unknown call typed")
        << QVector<Edit> {{"输出(1)", 0, "未知令()\n"}} << QStringList {"4"};
    // The second anchor is the six characters the first edit leaves, "(输出(1)", replaced by the
    // same text with its closing bracket.
    QTest::newRow("bracket opened then closed")
        << QVector<Edit> {{"输出(1)", 0, "("}, {"(输出(1)", 6, "(输出(1))"}} << QStringList {};
    QTest::newRow("bracket left open")
        << QVector<Edit> {{"输出(1)", 6, "输出(1"}} << QStringList {"4"};
    QTest::newRow("function renamed") << QVector<Edit> {{"甲(整数", 1, "丙"}} << QStringList {"5"};
    QTest::newRow("rename undone") << QVector<Edit> {{"甲(整数", 1, "丙"}, {}} << QStringList {};
    QTest::newRow("string opened over lines")
        << QVector<Edit> {{"输出(1)", 0, "\""}} << QStringList {"6"};
    QTest::newRow("two edits before one check, later one first")
        << QVector<Edit> {{"甲(2)", 0, "未知乙()\n", false}, {"输出(1)", 0, "未知甲()\n"}}
        << QStringList {"4", "6"};
    QTest::newRow("two edits before one check, earlier one first")
        << QVector<Edit> {{"输出(1)", 0, "未知甲()\n", false}, {"甲(2)", 0, "未知乙()\n"}}
        << QStringList {"4", "6"};
    // 输出(1) becomes 未知(1) and then 库命令(1). The unknown name is gone before the check runs and must
    // leave no finding behind.
    QTest::newRow("overlapping edits before one check")
        << QVector<Edit> {{"输出(1)", 3, "未知(", false}, {"未知(", 2, "库命令"}} << QStringList {};
    QTest::newRow("many lines pasted") << QVector<Edit> {{"甲(2)", 0, pasted}} << QStringList {};
    QTest::newRow("line deleted") << QVector<Edit> {{"输出(1)\n", 6, ""}} << QStringList {};
}

void TestLiveCheck::editsMatchAWholeCheck()
{
    QFETCH(QVector<Edit>, edits);
    QFETCH(QStringList, lines);
    Project project;
    const QString file = project.path("source/main.zc");
    Host host(QStringLiteral("函数 甲(整数 a) {\n    输出(a)\n}\n输出(1)\n甲(2)\n"));
    host.editor->setFilePath(file);
    QSignalSpy spy(host.editor, &CodeEditor::editorSyntaxDiagnostics);
    // Checks the unedited text first, so that the edits below meet an editor that already holds a
    // result.
    host.call("runSyntaxCheck");
    for (const Edit &edit : qAsConst(edits)) {
        applyEdit(host, edit);
        if (edit.check)
            host.call("runSyntaxCheck");
    }
    const auto issues = spy.last().at(1).value<QList<ZqSyntaxIssue>>();
    // The whole text checked at once must give the same lines, columns and messages in the same
    // order. The line list compared at the end is written by hand and catches the case where both
    // checks are wrong in the same way.
    QCOMPARE(issueRows(issues),
             issueRows(checkSource(host.editor->userFunctionNames, file, host.text())));
    QStringList issueLines;
    for (const ZqSyntaxIssue &issue : issues)
        issueLines << QString::number(issue.line);
    QCOMPARE(issueLines, lines);
}

namespace {

const char symbolFixture[] = "类 学生 {\n"
                             "    属性 整数 年龄\n"
                             "}\n"
                             "学生 小明\n"
                             "整数 计数 = 1\n"
                             "函数 求和(整数 a, 小数 b) {\n"
                             "    整数 和 = a + b\n"
                             "}\n"
                             "文本 标题 = \"x\"\n"
                             // A line separator breaks the line, a no-break space reads as
                             // a blank.
                             "小数 分\u2028整数\u00A0秒 = 1\n";

// The engine's variables and functions as "name:type" and "name=signature", in key order.
QString symbolRows(const AutoCompleter &engine)
{
    // The engine's types are not among the rows; the test that compares two engines copies them
    // across beforehand.
    QStringList rows;
    for (auto it = engine.variables.cbegin(); it != engine.variables.cend(); ++it)
        rows << it.key() + QLatin1Char(':') + it.value();
    for (auto it = engine.userFunctions.cbegin(); it != engine.userFunctions.cend(); ++it)
        rows << it.key() + QLatin1Char('=') + it.value();
    return rows.join(QLatin1Char(' '));
}

// Waits until the scan the last edit started has run.
void waitForSymbolScan(CodeEditor *editor)
{
    // Returns at once when the timer is not running, so call it after the edit that starts the
    // timer.
    QTRY_VERIFY(!editor->symbolScanTimer->isActive());
}

} // namespace

void TestLiveCheck::symbolScanAfterEditsMatchesAWholeScan_data()
{
    // An empty type in a row means that the name must no longer be known after the edits.
    QTest::addColumn<QVector<Edit>>("edits");
    QTest::addColumn<QString>("symbol"); // a name and the type the edits leave it, written out
    QTest::addColumn<QString>("type");

    QString pasted;
    for (int i = 0; i < 30; ++i)
        pasted += QStringLiteral("函数 贴%1(文本 p%1) {\n    小数 v%1 = %1\n}\n").arg(i);

    // The four characters removed are "计数 =", so the old line keeps only 整数 and the new one reads
    // "整数 新数 = 2 1".
    QTest::newRow("line separator typed")
        << QVector<Edit> {{"计数 = 1", 4, "\u2028整数 新数 = 2"}} << "新数"
        << "整数";
    QTest::newRow("declaration typed in the middle")
        << QVector<Edit> {{"文本 标题", 0, "小数 比例 = 0.5\n"}} << "比例"
        << "小数";
    QTest::newRow("variable renamed") << QVector<Edit> {{"计数", 2, "次数"}} << "计数"
                                      << "";
    // 19 characters are the header without its line break. The body stays, but the parameter b has
    // to go.
    QTest::newRow("function header removed")
        << QVector<Edit> {{"函数 求和(整数 a, 小数 b) {\n", 19, ""}} << "b"
        << "";
    // When 王老师 is scanned, 老师 is not a type yet. Declaring the class further down must make the
    // earlier line count, though that line itself is not edited again.
    QTest::newRow("type declared after its use")
        << QVector<Edit> {{"类 学生", 0, "老师 王老师\n"}, {"文本 标题", 0, "类 老师 {\n}\n"}}
        << "王老师"
        << "老师";
    QTest::newRow("a later declaration of a name wins")
        << QVector<Edit> {{"文本 标题", 0, "文本 计数 = \"\"\n"}} << "计数"
        << "文本";
    // The undo takes out the later 文本 计数, so the type has to fall back to the 整数 of the earlier
    // line.
    QTest::newRow("the later declaration removed again")
        << QVector<Edit> {{"文本 标题", 0, "文本 计数 = \"\"\n"}, {}} << "计数"
        << "整数";
    QTest::newRow("brace opened before the class")
        << QVector<Edit> {{"类 学生", 0, "如果 (真) {\n"}} << "小明"
        << "学生";
    QTest::newRow("many lines pasted") << QVector<Edit> {{"文本 标题", 0, pasted}} << "v7"
                                       << "小数";
    // "整数 计数 = 1" with its break is 10 characters and the function header with its break 20. The
    // body and its closing brace are left without a function.
    QTest::newRow("lines deleted across a function") << QVector<Edit> {{"整数 计数", 30, ""}} << "a"
                                                     << "";
    QTest::newRow("everything replaced")
        << QVector<Edit> {{"类 学生", int(QString::fromUtf8(symbolFixture).size()),
                           "函数 新(逻辑 q) {\n}"}}
        << "q"
        << "逻辑";
}

void TestLiveCheck::symbolScanAfterEditsMatchesAWholeScan()
{
    QFETCH(QVector<Edit>, edits);
    QFETCH(QString, symbol);
    QFETCH(QString, type);
    // Each edit scanned on its own, and all of them in one scan.
    for (const bool scanBetween : {true, false}) {
        Project project;
        const QString file = project.path("source/main.zc");
        Host host(QString::fromUtf8(symbolFixture));
        host.editor->setFilePath(file);
        // Typing a blank starts a first scan of the fixture, so that the edits are then made
        // against known symbols.
        host.type(QStringLiteral(" "));
        waitForSymbolScan(host.editor);
        QCOMPARE(host.editor->autoCompleter->symbolTypeOf(QStringLiteral("秒")),
                 QStringLiteral("整数"));
        for (const Edit &edit : qAsConst(edits)) {
            applyEdit(host, edit);
            if (scanBetween)
                waitForSymbolScan(host.editor);
        }
        waitForSymbolScan(host.editor);
        const AutoCompleter &engine = *host.editor->autoCompleter;
        // The whole scan text read at once, with the types the editor's engine knows by now
        // (types stay once found, and a type found late changes how the lines before it read).
        AutoCompleter whole;
        whole.types = engine.types;
        SideFileCache cache;
        // Side text first, document after it: where both declare a name, the order decides which
        // one wins.
        whole.scanDocumentSymbols(autoIncludeText(file, cache) + host.text());
        QCOMPARE(symbolRows(engine), symbolRows(whole));
        QCOMPARE(engine.symbolTypeOf(symbol), type);
        // The side files are read as well.
        QCOMPARE(engine.symbolTypeOf(QStringLiteral("全局数")), QStringLiteral("整数"));
    }
}

void TestLiveCheck::changedSideFileReachesTheScan()
{
    Project project;
    Host host(QString::fromUtf8(symbolFixture));
    host.editor->setFilePath(project.path("source/main.zc"));
    host.type(QStringLiteral(" "));
    waitForSymbolScan(host.editor);
    AutoCompleter *engine = host.editor->autoCompleter;
    QCOMPARE(engine->symbolTypeOf(QStringLiteral("全局数")), QStringLiteral("整数"));
    // Changes the type of a known name and adds a function. A change on disk alone is not what the
    // test waits for: the blank typed next starts the scan that has to notice it.
    writeFile(project.path("source/globals.zc"), "小数 全局数 = 2.5\n函数 另一个(文本 t) {\n}\n");
    host.type(QStringLiteral(" "));
    waitForSymbolScan(host.editor);
    QCOMPARE(engine->symbolTypeOf(QStringLiteral("全局数")), QStringLiteral("小数"));
    QCOMPARE(engine->userFunctions.value(QStringLiteral("另一个")),
             QStringLiteral("另一个(文本 t)"));
    // A symbol from the document itself must survive the new side text.
    QCOMPARE(engine->symbolTypeOf(QStringLiteral("小明")), QStringLiteral("学生"));
}

// The Q_OBJECT class is defined in this .cpp, so moc's output has to be included at the end.
QTEST_MAIN(TestLiveCheck)
#include "tst_live_check.moc"
