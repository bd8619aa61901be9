/*
 * Checks the outline the editor reads from its text: function names, parameter lists, local and
 * global variables, and the function around the caret. The tests call parseCurrentDocument by name
 * through Host and then read the editor's fields directly. The table tests compare small texts
 * with written-out results. The edit test changes a fixture step by step and demands the same
 * outline as a new editor given the final text, so that whatever is kept from one read to the next
 * cannot go stale unnoticed.
 */
#include "editortestsupport.h"

using EditorTest::Host;

class TestOutline : public QObject
{
    Q_OBJECT

private slots:
    void example();
    void headers_data();
    void headers();
    void scopes_data();
    void scopes();
    void emptiesTheNormaliserCache();
    void editsMatchAFreshOutline_data();
    void editsMatchAFreshOutline();
    void lineSeparatorsAndNoBreakSpaces();
};

namespace {

// One edit of the text: `removed` characters replaced by `added`, at the first occurrence of
// `anchor` (plus `offset`), or an undo of the last edit when `anchor` is empty.
struct Edit
{
    QString anchor;
    // Counts from the start of the anchor, so an anchor can be long enough to be unique while the
    // edit touches only part of it.
    int offset = 0;
    int removed = 0;
    QString added;
};

// Holds a global before and after the functions, a nested block, and a header inside a comment
// that must not count. The bytes are UTF-8, so convert with fromUtf8 before measuring or
// searching: offsets in the edits count characters.
const char outlineFixture[] = "整数 全局 = 1\n"
                              "函数 甲(整数 a) {\n"
                              "    整数 x = 1\n"
                              "    如果 (a > 0) {\n"
                              "        整数 y = 2\n"
                              "    }\n"
                              "}\n"
                              "函数 乙(文本 s) {\n"
                              "    文本 t = s\n"
                              "}\n"
                              "// 函数 注释()\n"
                              "整数 尾 = 3";

// Replacing a selection with insertText is one undo step, so an empty edit takes back the whole
// edit before it. An anchor that is not in the text fails the test, but the failure returns only
// from this function.
void applyEdit(CodeEditor *editor, const Edit &edit)
{
    if (edit.anchor.isEmpty()) {
        editor->document()->undo();
        return;
    }
    const int at = editor->toPlainText().indexOf(edit.anchor);
    QVERIFY2(at >= 0, qPrintable(edit.anchor));
    QTextCursor cursor(editor->document());
    cursor.setPosition(at + edit.offset);
    cursor.setPosition(at + edit.offset + edit.removed, QTextCursor::KeepAnchor);
    cursor.insertText(edit.added);
}

// Writes the five outline fields as one string, so a single comparison covers them all. For a
// function 甲 with one parameter the overload row reads "甲:整数 a last 整数 a"; the part after "last"
// is the entry in userFunctionParams.
QString outlineRows(const CodeEditor *e)
{
    QStringList rows {e->userFunctionNames.join('|'), e->globalVariables.join('|')};
    for (auto it = e->functionLocals.cbegin(); it != e->functionLocals.cend(); ++it)
        rows << it.key() + '=' + it.value().join('|');
    for (auto it = e->userFunctionOverloads.cbegin(); it != e->userFunctionOverloads.cend(); ++it) {
        QStringList overloads;
        for (const QStringList &overload : it.value())
            overloads << overload.join('|');
        rows << it.key() + ':' + overloads.join(" / ") + " last "
                + e->userFunctionParams.value(it.key()).join('|');
    }
    return rows.join('\n');
}

// The caret's function on every line, from the editor as it stands.
QStringList enclosingPerLine(CodeEditor *editor)
{
    QStringList names;
    for (QTextBlock block = editor->document()->firstBlock(); block.isValid();
         block = block.next()) {
        // A cursor made from a block stands at its start, so the function is asked for at the
        // beginning of each line. This moves the editor's own caret and leaves it on the last
        // line.
        QTextCursor cursor(block);
        editor->setTextCursor(cursor);
        names << editor->enclosingFunctionName();
    }
    return names;
}

} // namespace

// Needed to use a list of edits as a table column and to fetch it again. The macro has to stand at
// global scope, outside the unnamed namespace that holds Edit.
Q_DECLARE_METATYPE(QVector<Edit>)

void TestOutline::example()
{
    Host host(QStringLiteral(
        "函数 求和(整数 a, 小数 b = 1.5, c) 整数 {\n    整数 和 = 0\n}\n文本 标题 = 1"));
    host.call("parseCurrentDocument");
    CodeEditor *e = host.editor;
    QCOMPARE(e->userFunctionNames, QStringList {"求和"});
    // A parameter with a default is put in square brackets together with it, and one without a
    // type gets 通用 in front.
    QCOMPARE(e->userFunctionParams.value("求和"),
             (QStringList {"整数 a", "[小数 b = 1.5]", "通用 c"}));
    QCOMPARE(e->userFunctionOverloads.value("求和"),
             (QList<QStringList> {{"整数 a", "[小数 b = 1.5]", "通用 c"}}));
    // The locals are the bare parameter names, in order, followed by what the body declares.
    QCOMPARE(e->functionLocals.value("求和"), (QStringList {"a", "b", "c", "和"}));
    QCOMPARE(e->globalVariables, QStringList {"标题"});
}

void TestOutline::headers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("params"); // name=descriptors|... ; overloads joined by " / "
    QTest::addColumn<QString>("locals");

    QTest::newRow("comment header") << "// 函数 f()" << QStringList {} << ""
                                    << "";
    QTest::newRow("no blank after the keyword") << "函数f()" << QStringList {} << ""
                                                << "";
    QTest::newRow("indented, tab") << "    函数\tg(整数 x)" << QStringList {"g"} << "g=整数 x"
                                   << "g=x";
    // The name may contain a dot. An empty parameter list still gives one overload, an empty one,
    // hence the row ending in the equals sign.
    QTest::newRow("event handler")
        << "函数 组件名.单击() {" << QStringList {"组件名.单击"} << "组件名.单击="
        << "组件名.单击=";
    // Both parameter lists are kept as overloads under one name, and the locals of both bodies run
    // together in a single list.
    QTest::newRow("two headers of one name") << "函数 f(整数 a) {\n}\n函数 f(文本 s, 逻辑 b) {\n}"
                                             << QStringList {"f"} << "f=整数 a / 文本 s|逻辑 b"
                                             << "f=a|s|b";
    // Without parentheses the name counts and gets an empty list of locals, but there is no
    // overload entry; compare the event handler above, which has one.
    QTest::newRow("without parentheses") << "函数 f" << QStringList {"f"} << ""
                                         << "f=";
    QTest::newRow("parenthesis first") << "函数 (x)" << QStringList {} << ""
                                       << "";
    // In "f==5" the first equals sign is the separator of this table and the second belongs to the
    // local, whose name is read as "=5". The second parameter is only a keyword and gives no
    // local.
    QTest::newRow("bare default and keyword")
        << "函数 f(=5, 整数)" << QStringList {"f"} << "f=通用 =5|通用 整数"
        << "f==5";
    QTest::newRow("empty piece") << "函数 f(整数 a,, 整数 b)" << QStringList {"f"}
                                 << "f=整数 a|整数 b"
                                 << "f=a|b";
    // The brackets stay part of the local's name here, unlike in a declaration, where scopes_data
    // expects them to be dropped.
    QTest::newRow("array parameter")
        << "函数 f(数组 列表[])" << QStringList {"f"} << "f=数组 列表[]"
        << "f=列表[]";
}

void TestOutline::headers()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QString, params);
    QFETCH(QString, locals);
    Host host(text);
    host.call("parseCurrentDocument");
    CodeEditor *e = host.editor;
    QCOMPARE(e->userFunctionNames, names);
    QStringList paramRows;
    for (auto it = e->userFunctionOverloads.cbegin(); it != e->userFunctionOverloads.cend(); ++it) {
        QStringList overloads;
        for (const QStringList &overload : it.value())
            overloads.append(overload.join(QLatin1Char('|')));
        paramRows.append(it.key() + QLatin1Char('=') + overloads.join(QStringLiteral(" / ")));
        // With several headers of one name, userFunctionParams holds the list of the last one.
        QCOMPARE(e->userFunctionParams.value(it.key()), it.value().last());
    }
    QCOMPARE(paramRows.join(QLatin1Char(';')), params);
    // Both maps must know the same functions, so a name found in one can be looked up in the
    // other.
    QCOMPARE(e->userFunctionParams.keys(), e->userFunctionOverloads.keys());
    QStringList localRows;
    for (auto it = e->functionLocals.cbegin(); it != e->functionLocals.cend(); ++it)
        localRows.append(it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('|')));
    QCOMPARE(localRows.join(QLatin1Char(';')), locals);
}

void TestOutline::scopes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("globals");
    QTest::addColumn<QStringList>("localsOfF");
    QTest::newRow("keyword names")
        << "整数 如果 = 1\n变量 整数 x" << QStringList {} << QStringList {};
    // The same name may be local to f and global after the closing brace. Of "整数 a, b" only the
    // first name is listed.
    QTest::newRow("inside and after a body") << "函数 f() {\n整数 x = 1\n}\n整数 x = 2\n整数 a, b"
                                             << QStringList {"x", "a"} << QStringList {"x"};
    // A body closed on its own header line still takes in the lines below, up to the next line
    // with a closing brace: y belongs to f, and z is global again.
    QTest::newRow("body on one line")
        << "函数 f() { }\n整数 y = 1\n}\n整数 z" << QStringList {"z"} << QStringList {"y"};
    // No function header comes before this brace, so k is listed as a global in spite of it.
    QTest::newRow("a brace in a string opens a body")
        << "文本 s = \"{\"\n整数 k\n}\n整数 m" << QStringList {"s", "k", "m"} << QStringList {};
    QTest::newRow("comment closes nothing")
        << "函数 f() {\n// }\n整数 q\n}" << QStringList {} << QStringList {"q"};
    QTest::newRow("array declaration")
        << "数组 数组名[] = []" << QStringList {"数组名"} << QStringList {};
}

void TestOutline::scopes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, globals);
    QFETCH(QStringList, localsOfF);
    Host host(text);
    host.call("parseCurrentDocument");
    QCOMPARE(host.editor->globalVariables, globals);
    // For a text without f, value() gives an empty list, which is what those rows expect.
    QCOMPARE(host.editor->functionLocals.value(QStringLiteral("f")), localsOfF);
}

void TestOutline::emptiesTheNormaliserCache()
{
    Host host(QStringLiteral("整数 a"));
    host.editor->normalizedLineCache.insert(0, QStringLiteral("x"));
    host.call("parseCurrentDocument");
    QVERIFY(host.editor->normalizedLineCache.isEmpty());
}

void TestOutline::editsMatchAFreshOutline_data()
{
    QTest::addColumn<QVector<Edit>>("edits");
    QTest::addColumn<QString>("functions"); // written out: what the edited text declares

    // Makes 40 functions of three lines each, 120 lines in one edit. arg() replaces every %1 in
    // the pattern, so the names of function, parameter and variable all carry the number.
    QString pasted;
    for (int i = 0; i < 40; ++i)
        pasted += QStringLiteral("函数 贴%1(整数 p%1) {\n    整数 v%1 = %1\n}\n").arg(i);

    QTest::newRow("line inserted in a body")
        << QVector<Edit> {{"    整数 x", 0, 0, "    整数 新 = 0\n"}} << "甲|乙";
    QTest::newRow("line deleted") << QVector<Edit> {{"    整数 x = 1\n", 0, 14, ""}} << "甲|乙";
    // Takes away the brace that ends 甲 and its line break. 乙 then starts while the body of 甲 is
    // still open and must be listed all the same.
    QTest::newRow("closing brace removed") << QVector<Edit> {{"}\n函数 乙", 0, 2, ""}} << "甲|乙";
    QTest::newRow("brace opened before the last line")
        << QVector<Edit> {{"整数 尾", 0, 0, "函数 丙() {\n"}} << "甲|乙|丙";
    QTest::newRow("one-line function")
        << QVector<Edit> {{"函数 乙", 0, 0, "函数 丁() { }\n"}} << "甲|丁|乙";
    QTest::newRow("function renamed") << QVector<Edit> {{"甲(", 0, 1, "戊"}} << "戊|乙";
    QTest::newRow("comment mark removed") << QVector<Edit> {{"// 函数", 0, 3, ""}} << "甲|乙|注释";
    QTest::newRow("many lines pasted")
        << QVector<Edit> {{"函数 乙", 0, 0, pasted}}
        << "甲|贴0|贴1|贴2|贴3|贴4|贴5|贴6|贴7|贴8|贴9|贴10|贴11|贴12|"
           "贴13|贴14|贴15|贴16|贴17|贴18|贴19|贴20|贴21|贴22|贴23|"
           "贴24|贴25|贴26|贴27|贴28|贴29|贴30|贴31|贴32|贴33|贴34|"
           "贴35|贴36|贴37|贴38|贴39|乙";
    // The empty second edit is an undo, so the outline must return to the names it had before the
    // rename.
    QTest::newRow("rename undone") << QVector<Edit> {{"甲(", 0, 1, "戊"}, {}} << "甲|乙";
    QTest::newRow("brace removal undone")
        << QVector<Edit> {{"}\n函数 乙", 0, 2, ""}, {}} << "甲|乙";
    // The 23 characters run from the indentation of the y line through the inner closing brace and
    // its line break. The new text therefore lands directly before the next brace and gives the
    // line "整数 合并}".
    QTest::newRow("lines joined with a closing brace")
        << QVector<Edit> {{"        整数 y", 0, 23, "整数 合并"}} << "甲|乙";
    QTest::newRow("everything replaced")
        << QVector<Edit> {{"整数 全局", 0, int(QString::fromUtf8(outlineFixture).size()),
                           "函数 新(整数 q) {\n整数 w\n}"}}
        << "新";
    // Offset 3 skips "函数 " and replaces the one character of the name. Two headers are then called
    // 甲, and the name is listed once.
    QTest::newRow("second header of one name")
        << QVector<Edit> {{"函数 乙(文本 s)", 3, 1, "甲"}} << "甲";
}

void TestOutline::editsMatchAFreshOutline()
{
    QFETCH(QVector<Edit>, edits);
    QFETCH(QString, functions);
    // Every edit is applied both with the outline read in between and all at once.
    for (const bool readBetween : {true, false}) {
        Host host(QString::fromUtf8(outlineFixture));
        host.call("parseCurrentDocument");
        for (const Edit &edit : qAsConst(edits)) {
            applyEdit(host.editor, edit);
            if (readBetween)
                host.call("parseCurrentDocument");
        }
        // When the outline was already read after the last edit, this reads an unchanged text
        // again, which must not alter the result.
        host.call("parseCurrentDocument");
        QCOMPARE(host.editor->userFunctionNames.join('|'), functions);

        Host fresh(host.text());
        // Taken before this test has the new editor parse, so finding the function around the
        // caret must not depend on that call. The edited editor is asked after several parses and
        // has to give the same answers.
        const QStringList freshEnclosing = enclosingPerLine(fresh.editor);
        fresh.call("parseCurrentDocument");
        QCOMPARE(outlineRows(host.editor), outlineRows(fresh.editor));
        QCOMPARE(enclosingPerLine(host.editor), freshEnclosing);
    }
}

// The outline reads a block as the plain text has it: a line separator inside a block breaks the
// line and a no-break space reads as a blank; also when the whole document is read at once.
void TestOutline::lineSeparatorsAndNoBreakSpaces()
{
    Host host(QStringLiteral("函数 甲(整数 a) {\u2028整数\u00A0x = 1\n}\u2028文本 t"));
    // Both line separators stay inside their blocks, so four lines of text make two blocks.
    // Reading block by block without splitting them would miss that 文本 t starts a line of its own
    // after the closing brace.
    QCOMPARE(host.editor->document()->blockCount(), 2);
    host.call("parseCurrentDocument");
    QCOMPARE(host.editor->functionLocals.value(QStringLiteral("甲")),
             (QStringList {QStringLiteral("a"), QStringLiteral("x")}));
    QCOMPARE(host.editor->globalVariables, QStringList {QStringLiteral("t")});
}

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
