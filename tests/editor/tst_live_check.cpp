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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A project folder: source/ with the edited main.zc, the constants and globals files and a.zpp;
// b.zt (with a byte-order mark and a class shorthand) and a blank c.zpp in the project folder.
struct Project
{
    QTemporaryDir dir;

    explicit Project(const QString &sourceFolder = QStringLiteral("source"))
    {
        const QString source = dir.filePath(sourceFolder);
        writeFile(source + "/main.zc", "整数 主 = 1\n");
        writeFile(source + "/constants.zc", "常量 上限 = 10");
        writeFile(source + "/globals.zc", "整数 全局数 = 2\r\n");
        writeFile(source + "/a.zpp", "函数 辅助(整数 x) {\n}");
        writeFile(dir.filePath("b.zt"), "\xEF\xBB\xBFPoint {\n}");
        writeFile(dir.filePath("c.zpp"), "  \n");
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }
};

const QString expectedSide = QStringLiteral("常量 上限 = 10\n"
                                            "整数 全局数 = 2\n\n"
                                            "// ===== auto-include a.zpp =====\n"
                                            "函数 辅助(整数 x) {\n}\n"
                                            "// ===== auto-include b.zt =====\n"
                                            "类 Point {\n}\n");

} // namespace

class TestLiveCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sideTextInItsOrder();
    void folderNameIgnoresCase();
    void editedFileIsNotIncluded();
    void cacheReadsOnlyChangedFiles();
    void oversizedSideFileSkipped();
    void noSideTextWithoutAFile();
    void scanUsesTheSideFilesAfterTyping();
    void checkReportsFindings();
    void checkOfAnUnsavedDocument();
};

void TestLiveCheck::initTestCase()
{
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
    Project project;
    SideFileCache cache;
    // Reached through a path written differently: compared as canonical paths.
    const QString edited = project.path("source/../source/a.zpp");
    const QString side = autoIncludeText(edited, cache);
    QVERIFY(!side.contains(QStringLiteral("auto-include a.zpp")));
    QVERIFY(side.contains(QStringLiteral("auto-include b.zt")));
}

void TestLiveCheck::cacheReadsOnlyChangedFiles()
{
    Project project;
    SideFileCache cache;
    autoIncludeText(project.path("source/main.zc"), cache);
    const int reads = cache.fileReads();
    QCOMPARE(reads, 5); // constants, globals, a.zpp, c.zpp, b.zt
    QCOMPARE(autoIncludeText(project.path("source/main.zc"), cache), expectedSide);
    QCOMPARE(cache.fileReads(), reads);
    writeFile(project.path("source/a.zpp"), "函数 改过() {\n}");
    QVERIFY(autoIncludeText(project.path("source/main.zc"), cache)
                .contains(QStringLiteral("函数 改过()")));
    QCOMPARE(cache.fileReads(), reads + 1);
}

void TestLiveCheck::oversizedSideFileSkipped()
{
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
    QTRY_COMPARE(engine->symbolTypeOf(QStringLiteral("全局数")), QStringLiteral("整数"));
    QCOMPARE(engine->symbolTypeOf(QStringLiteral("新")), QStringLiteral("文本"));
    QVERIFY(engine->userFunctions.contains(QStringLiteral("辅助")));
    // Typing on: the scan runs again, and no side file is read again.
    const int reads = host.editor->sideFiles.fileReads();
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
    host.setCaret(host.editor->document()->findBlockByNumber(1).position() + 4);
    QTest::keyClick(host.editor, Qt::Key_End);
    QTest::keyClick(host.editor, Qt::Key_Return);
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

QTEST_MAIN(TestLiveCheck)
#include "tst_live_check.moc"
