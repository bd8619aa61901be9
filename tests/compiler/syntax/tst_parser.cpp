// Parser core, file-scope rules, error reporting, expressions, nesting limit, class registry,
// pre-scan and the library class table.

#include "parser.h"
#include "parsertestutil.h"

#include <QtTest>

using namespace ParserTest;
using namespace TestTree;

namespace {

// The expression of the first statement in a function body.
QString firstExpression(const QString &statement, QStringList *errors = nullptr)
{
    const ParseResult result = parse(inFunction(statement));
    // The list is overwritten, not appended to, so one QStringList can serve several calls in a
    // row and holds only the errors of the last one.
    if (errors)
        *errors = result.errors;
    // Both pointers are borrowed from the tree that result owns. They are valid only while result
    // lives, which is why the helper returns text and not a node.
    const Parser::ASTNode *body = firstBody(result.root.get());
    const Parser::ASTNode *first = body ? body->child(0) : nullptr;
    // Only an expression statement is unwrapped, so expected strings can begin at the expression
    // itself. Any other kind of statement is printed whole.
    if (first && first->type == Parser::NodeExpressionStatement)
        first = first->child(0);
    return compact(first);
}

} // namespace

// Qt Test runs each private slot as one test, except that a slot whose name ends in _data supplies
// the rows for the slot of the same name without that ending. The two names must stay paired: a
// renamed data slot would no longer feed its test, and QFETCH would find no values.
class TestParser : public QObject
{
    Q_OBJECT

private slots:
    void emptyProgram();
    void nodeDefaultsAndCheckedChild();
    void deepTreeDestroysWithoutRecursion();
    void handBuiltTreeWithGaps();
    void fileScopeMessages_data();
    void fileScopeMessages();
    void fileScopeRecovery();
    void fileScopeDeclarationsAndAssignments();
    void plainErrorForm();
    void friendlyLayoutAtEndOfInput();
    void tokenListWithoutEndToken();

    void expressions_data();
    void expressions();
    void literalAttributes();
    void expressionMessages();
    void nestingBoundary_data();
    void nestingBoundary();
    void hostileNesting_data();
    void hostileNesting();

    void libraryClassCounts();
    void libraryClassRows_data();
    void libraryClassRows();
    void classNameLookup_data();
    void classNameLookup();
    void classNameOfOtherWidthInParse_data();
    void classNameOfOtherWidthInParse();
    void memberNameLookup();
    void memberAnnotations_data();
    void memberAnnotations();
    void preScan_data();
    void preScan();
    void preScanOfAnotherList();
    void classIndexesFromTheLexer();
    void registryAcrossBuilds_data();
    void registryAcrossBuilds();
    void stateDoesNotLeakAcrossParses();
    void metaTypes();
};

void TestParser::emptyProgram()
{
    const ParseResult result = parse(QString());
    // QVERIFY leaves the test function when it fails, so this check also guards the dereferences
    // below it. An empty source must still give a program node, never a null root.
    QVERIFY(result.root);
    // The node stores its type as a plain int while NodeProgram is an enumerator. The cast gives
    // both sides of QCOMPARE the same type.
    QCOMPARE(result.root->type, int(Parser::NodeProgram));
    QVERIFY(result.root->children.isEmpty());
    QVERIFY(result.errors.isEmpty());
}

void TestParser::nodeDefaultsAndCheckedChild()
{
    Parser::ASTNode node;
    QCOMPARE(node.type, 0);
    QCOMPARE(node.line, 0);
    QCOMPARE(node.column, 0);
    QVERIFY(node.text.isEmpty());
    QCOMPARE(node.child(0), nullptr);
    // The bounds check has to cover negative indexes as well as those past the end, so callers may
    // pass a computed index such as size - 1 on an empty list.
    QCOMPARE(node.child(-1), nullptr);
    node.children.append(new Parser::ASTNode(Parser::NodeLiteral, QStringLiteral("1")));
    QVERIFY(node.child(0));
    // With one child, 0 is the last valid index and 1 the first invalid one, so this pins the
    // exact edge of the check.
    QCOMPARE(node.child(1), nullptr);
    // A null QString equals an empty one in Qt, so this does not tell an absent attribute from one
    // stored with empty text.
    QCOMPARE(node.attribute(QStringLiteral("missing")), QString());
    // Nothing is asserted here: deleting null must simply do nothing, and a crash would be the
    // failure.
    Parser::ASTNode::deleteNode(nullptr);
}

// Trees built by hand, as the later stages' tests build them, may hold a null entry and a
// two-operand node with one operand: both print, and freeing them is safe.
void TestParser::handBuiltTreeWithGaps()
{
    Tree root(
        makeNode(Parser::NodeExpressionStatement, QString(), 3,
                 {makeNode(Parser::NodeBinary, QStringLiteral("+"), 0,
                           {makeNode(Parser::NodeIdentifier, QStringLiteral("a"), 3), nullptr}),
                  makeNode(Parser::NodeBinary, QStringLiteral("-"), 0,
                           {makeNode(Parser::NodeLiteral, QStringLiteral("1"), 0, {},
                                     {{QStringLiteral("literalType"), QStringLiteral("int")}})})}));
    // The two gaps print differently. A null entry in the child list appears as "null", while an
    // operand that was never added leaves no trace, so the second binary node shows one child. The
    // compact form drops lines and attributes.
    QCOMPARE(compact(root.get()), QStringLiteral("Stmt(Bin[+](Id[a] null) Bin[-](Lit[1]))"));
    QCOMPARE(dumpTree(root.get()),
             QStringLiteral("Stmt L3\n"
                            "  Bin \"+\"\n"
                            "    Id \"a\" L3\n"
                            "    null\n"
                            "  Bin \"-\"\n"
                            "    Lit \"1\" {literalType=int}"));
    // The minus node holds one child, so asking for its second operand goes through the checked
    // accessor and gives null. Code that walks such trees must test the result before using it.
    QCOMPARE(root->child(1)->child(1), nullptr);
}

void TestParser::deepTreeDestroysWithoutRecursion()
{
    // A chain far deeper than any stack could recurse through.
    auto *root = new Parser::ASTNode(Parser::NodeProgram);
    // Keeping the deepest node at hand makes each append constant work. Walking down from the root
    // each time would make building the chain quadratic.
    Parser::ASTNode *tip = root;
    // Even at 16 bytes of stack for a call, two million levels would need 32 MB, well above the
    // usual default stack of 1 to 8 MB. A recursive delete therefore fails here reliably and not
    // just on some machines.
    for (int i = 0; i < 2000000; ++i) {
        auto *child = new Parser::ASTNode(Parser::NodeUnary, QStringLiteral("-"));
        tip->children.append(child);
        tip = child;
    }
    // The test passes by getting past this call. Freeing has to walk the tree with its own list of
    // pending nodes or an equivalent loop; one recursive step per level would end the test
    // process.
    Parser::ASTNode::deleteNode(root);
}

void TestParser::fileScopeMessages_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");

    // The friendly form has two parts: the line number with the message, then an indented second
    // line naming the token near which it happened. Both are compared in full, so any change of
    // wording, quotes or line break shows up here.
    QTest::newRow("break") << "跳出"
                           << "第 1 行：文件作用域不允许 \"跳出\"，请将语句移到函数体内。\n"
                              "  └─ 在 \"跳出\" 附近";
    QTest::newRow("return") << "\n返回 1"
                            << "第 2 行：文件作用域不允许 \"返回\"，请将语句移到函数体内。\n"
                               "  └─ 在 \"返回\" 附近";
    QTest::newRow("if") << "如果 (a) { }"
                        << "第 1 行：文件作用域不允许流程控制语句，请将 \"如果\" 移到函数体内。\n"
                           "  └─ 在 \"如果\" 附近";
    QTest::newRow("counted loop") << "计次循环 (3) { }"
                                  << "第 1 行：文件作用域不允许流程控制语句，请将 \"计次循环\" "
                                     "移到函数体内。\n  └─ 在 \"计次循环\" 附近";
    QTest::newRow("bare block") << "{ }"
                                << "第 1 行：文件作用域不允许裸代码块 { }，请将代码放在函数体内。\n"
                                   "  └─ 在 \"{\" 附近";
    QTest::newRow("call")
        << "输出(1)"
        << "第 1 行：文件作用域只允许声明（变量、函数、类实例等），不允许可执行语句。"
           "请将 \"输出\" 等语句移到函数体内。\n  └─ 在 \"输出\" 附近";
    // A name after 全局 draws the longer message with two sample declarations. A number or the end
    // of input, as in the next two rows, draws the short one without samples.
    QTest::newRow("global then name")
        << "全局 计数"
        << "第 1 行：“全局” 后应为变量声明或类实例声明（如：全局 整数 "
           "计数 / 全局 定时器类 时钟）\n  └─ 在 \"计数\" 附近";
    QTest::newRow("global then number") << "全局 1"
                                        << "第 1 行：“全局” 后应为变量声明或类实例声明\n"
                                           "  └─ 在 \"1\" 附近";
    // The end token has no text of its own, so the friendly form names it 文件末尾. The plain form,
    // tested further down, writes EOF instead.
    QTest::newRow("global at end") << "全局"
                                   << "第 1 行：“全局” 后应为变量声明或类实例声明\n"
                                      "  └─ 在 \"文件末尾\" 附近";
    QTest::newRow("semicolon")
        << ";"
        << "第 1 行：文件作用域只允许声明，不允许可执行语句（如赋值、函数调用等）。"
           "请将语句移到函数体内。当前 token: \";\"\n  └─ 在 \";\" 附近";
    // The comma list is refused only behind 全局. Without that word, 整数 a = 1, b is accepted at file
    // scope and yields two declarations, as the declaration test below relies on.
    QTest::newRow("global comma")
        << "全局 整数 a, b"
        << "第 1 行：此处不支持用逗号一次声明多个变量，请拆成多条声明。\n  └─ 在 \",\" 附近";
    QTest::newRow("keyword as name")
        << "整数 ("
        << "第 1 行：'(' 是关键字，不可以作为变量名使用\n  └─ 在 \"(\" 附近";
}

void TestParser::fileScopeMessages()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    const ParseResult result = parse(source);
    // This must come before first(), which may not be called on an empty list.
    QVERIFY(!result.errors.isEmpty());
    // Only the first message is compared because recovery may add more. The source 整数 ( for
    // instance produces three, which the recovery test counts.
    QCOMPARE(result.errors.first(), message);
}

void TestParser::fileScopeRecovery()
{
    // The skipped tokens of a file-scope statement run up to the next place a declaration may
    // start; what follows parses as usual.
    ParseResult result = parse(QStringLiteral("跳出 a b c\n整数 x = 1"));
    QCOMPARE(result.errors.size(), 1);
    QCOMPARE(dumpTree(result.root.get()),
             QStringLiteral(
                 "Program\n  Decl \"x\" L2 {varType=intptr_t}\n    Lit \"1\" {literalType=int}"));

    // A failing type-word declaration is reported by the multi-name and the single attempt.
    // The "(" is then passed over and reported as a file-scope statement of its own.
    result = parse(QStringLiteral("整数 ("));
    QCOMPARE(result.errors.size(), 3);
    // The first two entries are the same text from the two attempts; the third belongs to the
    // bracket. Anything that shows the list to a user must expect repeated entries.
    QCOMPARE(result.errors.at(0), result.errors.at(1));

    // A stray "}" is reported once and passed over.
    result = parse(QStringLiteral("}\n整数 a"));
    QCOMPARE(result.errors.size(), 1);
    // The declaration after the stray brace is the only child, so passing over the brace leaves no
    // placeholder node in the program.
    QCOMPARE(result.root->children.size(), 1);
    QCOMPARE(result.root->child(0)->text, QStringLiteral("a"));
}

void TestParser::fileScopeDeclarationsAndAssignments()
{
    Parser parser;
    // The comma list becomes two sibling declarations, and b takes the type of a but not its
    // initial value. 整数 and 长整数 both map to intptr_t, while 单浮点 maps to float.
    ParseResult result
        = parseWith(parser, QStringLiteral("整数 a = 1, b\n单浮点 f\n长整数 g\nx = 2\ny += a"));
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
    // Assignments at file scope are kept as statements in source order among the declarations, and
    // a compound operator keeps its own spelling instead of being expanded to y = y + a.
    QCOMPARE(dumpTree(result.root.get()),
             QStringLiteral("Program\n"
                            "  Decl \"a\" L1 {varType=intptr_t}\n"
                            "    Lit \"1\" {literalType=int}\n"
                            "  Decl \"b\" L1 {varType=intptr_t}\n"
                            "  Decl \"f\" L2 {varType=float}\n"
                            "  Decl \"g\" L3 {varType=intptr_t}\n"
                            "  Stmt L4\n"
                            "    Assign \"=\"\n"
                            "      Id \"x\" L4\n"
                            "      Lit \"2\" {literalType=int}\n"
                            "  Stmt L5\n"
                            "    Assign \"+=\"\n"
                            "      Id \"y\" L5\n"
                            "      Id \"a\" L5"));
    // For built-in types the recorded value is the C++ type, not the word written in the source.
    // For class instances it is the class name instead, as the pre-scan test checks with 张三.
    QCOMPARE(parser.varTypes().value(QStringLiteral("a")), QStringLiteral("intptr_t"));
    QCOMPARE(parser.varTypes().value(QStringLiteral("b")), QStringLiteral("intptr_t"));
    QCOMPARE(parser.varTypes().value(QStringLiteral("f")), QStringLiteral("float"));

    // 全局 adds nothing to the node.
    result = parseWith(parser, QStringLiteral("全局 文本 名称 = \"x\""));
    QVERIFY(result.errors.isEmpty());
    QCOMPARE(dumpTree(result.root.get()),
             QStringLiteral("Program\n  Decl \"名称\" L1 {varType=wstring}\n"
                            "    Lit \"x\" {literalType=string}"));
}

void TestParser::plainErrorForm()
{
    const ParseResult result = parse(QStringLiteral("x = (1\n\n{"), false);
    QVERIFY(!result.errors.isEmpty());
    QCOMPARE(result.errors.first(), QStringLiteral("Line 3: Expected ')' (near '{')"));
    // At the end of input there is no offending token with text, so the message falls back to EOF
    // and gives the line on which the source ended.
    const ParseResult atEnd = parse(QStringLiteral("x = (1"), false);
    QCOMPARE(atEnd.errors.first(), QStringLiteral("Line 1: Expected ')' (near 'EOF')"));
}

void TestParser::friendlyLayoutAtEndOfInput()
{
    const ParseResult result = parse(QStringLiteral("x = {1"));
    // Comparing the whole list also proves that a single missing brace gives exactly one entry.
    // The hint is a third line inside that entry, so entries must not be counted by their line
    // breaks.
    QCOMPARE(result.errors,
             QStringList {QStringLiteral("第 1 行：语法错误 - 缺少右花括号 '}'\n"
                                         "  └─ 在 \"文件末尾\" 附近\n"
                                         "  💡 提示：请检查花括号是否配对")});
}

void TestParser::tokenListWithoutEndToken()
{
    Lexer::TokenList tokens = lex(QStringLiteral("x = 1"));
    // The last token of a lexed list is the end marker. Without it the parser has nothing to stop
    // at except the size of the list, so every look ahead must be bounded; the result must equal
    // that of the complete list.
    tokens.removeLast();
    Parser parser;
    Tree root(parser.parse(tokens));
    QVERIFY(parser.errorList().isEmpty());
    QCOMPARE(compact(root.get()), QStringLiteral("Program(Stmt(Assign[=](Id[x] Lit[1])))"));
    // A list with no tokens at all must still return a program node, since the next line
    // dereferences the root.
    Tree empty(parser.parse({}));
    QVERIFY(empty->children.isEmpty());
}

void TestParser::expressions_data()
{
    // Sources are parsed as the first statement of a function body and trees are given in compact
    // form: node kind, text in square brackets, children in parentheses. Parentheses of the source
    // leave no node, they only shape the tree.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("tree");

    QTest::newRow("assignment groups right") << "a = b = c"
                                             << "Assign[=](Id[a] Assign[=](Id[b] Id[c]))";
    QTest::newRow("compound assignment") << "a -= b *= 2"
                                         << "Assign[-=](Id[a] Assign[*=](Id[b] Lit[2]))";
    // Grouping matters for the value: 5 - 3 - 1 must mean (5 - 3) - 1 = 1, whereas grouping to the
    // right would give 5 - (3 - 1) = 3.
    QTest::newRow("minus groups left") << "a - b - c"
                                       << "Bin[-](Bin[-](Id[a] Id[b]) Id[c])";
    // The product sits below the sum, so the value is 1 + 6 = 7. The next row forces the other
    // shape with parentheses and gives 3 * 3 = 9.
    QTest::newRow("precedence") << "1 + 2 * 3"
                                << "Bin[+](Lit[1] Bin[*](Lit[2] Lit[3]))";
    QTest::newRow("parentheses") << "(1 + 2) * 3"
                                 << "Bin[*](Bin[+](Lit[1] Lit[2]) Lit[3])";
    // × and ÷ are stored as * and /, so later code meets one spelling only. All three operators
    // share one level and group left: ((3 % 2) * 4) / 5.
    QTest::newRow("multiplicative spellings")
        << "x = 3 % 2 × 4 ÷ 5"
        << "Assign[=](Id[x] Bin[/](Bin[*](Bin[%](Lit[3] Lit[2]) Lit[4]) Lit[5]))";
    // The words become || and && in the tree, and "and" binds tighter than "or", so b 并且 c is
    // grouped first although it stands second. The one-character words in the next row give the
    // same tree.
    QTest::newRow("or and words") << "a 或者 b 并且 c"
                                  << "Bin[||](Id[a] Bin[&&](Id[b] Id[c]))";
    QTest::newRow("short words") << "a 或 b 且 c"
                                 << "Bin[||](Id[a] Bin[&&](Id[b] Id[c]))";
    QTest::newRow("equality chain") << "a == b != c"
                                    << "Bin[!=](Bin[==](Id[a] Id[b]) Id[c])";
    // Both comparisons are finished before the equality is built, giving (a < b) == (c >= d). The
    // sign ≥ is stored as >=.
    QTest::newRow("comparison below equality")
        << "a < b == c ≥ d"
        << "Bin[==](Bin[<](Id[a] Id[b]) Bin[>=](Id[c] Id[d]))";
    // The second conditional becomes the third operand of the first. Grouping to the left would
    // use the result of the first conditional as the condition of the second.
    QTest::newRow("conditional nests right") << "a ? b : c ? d : e"
                                             << "Cond[?:](Id[a] Id[b] Cond[?:](Id[c] Id[d] Id[e]))";
    // The middle operand is parsed as a full expression, assignment included, since the colon
    // marks its end.
    QTest::newRow("assignment in middle") << "a ? b = 1 : c"
                                          << "Cond[?:](Id[a] Assign[=](Id[b] Lit[1]) Id[c])";
    QTest::newRow("conditional over or") << "a || b ? c : d"
                                         << "Cond[?:](Bin[||](Id[a] Id[b]) Id[c] Id[d])";
    QTest::newRow("full-width colon") << "a ? b ： c"
                                      << "Cond[?:](Id[a] Id[b] Id[c])";
    // The space keeps the two signs apart. Written together they form the single operator that the
    // postfix decrement row uses.
    QTest::newRow("double negation") << "- - x"
                                     << "Unary[-](Unary[-](Id[x]))";
    // The word 非 stays as it is in the node text, unlike 或者 and 并且, while the full-width ！ of the
    // next row becomes a plain exclamation mark. Code that reads unary nodes has to accept both 非
    // and !.
    QTest::newRow("double not word") << "非 非 x"
                                     << "Unary[非](Unary[非](Id[x]))";
    QTest::newRow("full-width not") << "！x"
                                    << "Unary[!](Id[x])";
    QTest::newRow("unary binds tighter") << "-a * b"
                                         << "Bin[*](Unary[-](Id[a]) Id[b])";
    // Postfix parts wrap what stands to their left, so the last one in the source is the outermost
    // node. The object is the first child of a call, member or index node, and call arguments
    // follow it.
    QTest::newRow("postfix chain")
        << "obj.取值(1).数据[2]++"
        << "Unary[++](Index(Member[数据](Call(Member[取值](Id[obj]) Lit[1])) Lit[2]))";
    QTest::newRow("postfix decrement") << "i--"
                                       << "Unary[--](Id[i])";
    // An omitted argument keeps its place as a literal without text, so 2 stays the third
    // argument. Dropping it would shift the later arguments to the wrong parameters.
    QTest::newRow("empty argument") << "f(1,,2)"
                                    << "Call(Id[f] Lit[1] Lit Lit[2])";
    // A comma before the closing bracket adds no placeholder, so this call has one argument. Only
    // a gap that is followed by another comma or by an argument counts as omitted.
    QTest::newRow("trailing comma") << "f(1,)"
                                    << "Call(Id[f] Lit[1])";
    QTest::newRow("leading empty argument") << "f(,1)"
                                            << "Call(Id[f] Lit Lit[1])";
    QTest::newRow("no arguments") << "f()"
                                  << "Call(Id[f])";
    QTest::newRow("type word member") << "x.文本"
                                      << "Member[文本](Id[x])";
    // A type word such as 文本 is accepted as a member name, but the keyword 方法 is not: the member
    // node is still built around x and carries no text.
    QTest::newRow("keyword after dot") << "x.方法"
                                       << "Member(Id[x])";
    QTest::newRow("type word as callee") << "y = 整数(x)"
                                         << "Assign[=](Id[y] Call(Id[整数] Id[x]))";
    // The mark itself leaves no node. It survives only as an attribute on the name, which the
    // compact form hides and the attribute test below checks.
    QTest::newRow("callback mark") << "启动线程(&任务)"
                                   << "Call(Id[启动线程] Id[任务])";
    // The comma before the closing bracket adds no element, so the outer array has two entries:
    // the literal 1 and the inner array.
    QTest::newRow("nested array literal") << "[1, [2, 3], ]"
                                          << "Array(Lit[1] Array(Lit[2] Lit[3]))";
    QTest::newRow("brace literal") << "x = {1, 2}"
                                   << "Assign[=](Id[x] Array(Lit[1] Lit[2]))";
    QTest::newRow("booleans") << "x = 真 || 假"
                              << "Assign[=](Id[x] Bin[||](Lit[true] Lit[false]))";
    // The text of the node is already decimal: 0xFF is 15 * 16 + 15 = 255. The hexadecimal
    // spelling cannot be recovered from the tree.
    QTest::newRow("hex literal converted") << "x = 0xFF"
                                           << "Assign[=](Id[x] Lit[255])";
    QTest::newRow("full-width number") << "x = １２ + ３.５"
                                       << "Assign[=](Id[x] Bin[+](Lit[12] Lit[3.5]))";
    QTest::newRow("index of call") << "取(1)[0]"
                                   << "Index(Call(Id[取] Lit[1]) Lit[0])";
}

// Only the tree is compared here. A row that also produced messages would still pass, so anything
// about errors belongs in the message tests.
void TestParser::expressions()
{
    QFETCH(QString, source);
    QFETCH(QString, tree);
    QCOMPARE(firstExpression(source), tree);
}

void TestParser::literalAttributes()
{
    const ParseResult result
        = parse(inFunction(QStringLiteral("f(1, 2.5, \"s\", 真, , &g, 整数)")));
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
    // This dump fixes what the compact form leaves out. The omitted argument is marked isEmpty
    // with the literal type empty, so it can be told from an empty string, which would have the
    // type string. Literals have no line of their own, and neither has the identifier made from a
    // type word.
    QCOMPARE(dumpTree(firstBody(result.root.get())->child(0)),
             QStringLiteral("Stmt L2\n"
                            "  Call L2\n"
                            "    Id \"f\" L2\n"
                            "    Lit \"1\" {literalType=int}\n"
                            "    Lit \"2.5\" {literalType=double}\n"
                            "    Lit \"s\" {literalType=string}\n"
                            "    Lit \"true\" {literalType=bool}\n"
                            "    Lit {isEmpty=true literalType=empty}\n"
                            "    Id \"g\" L2 {callbackRef=true}\n"
                            "    Id \"整数\""));
}

void TestParser::expressionMessages()
{
    QStringList errors;
    // When the colon is missing, the conditional is given up and only its condition a stays as the
    // assigned value. This message carries no line number and no second line, unlike the others in
    // this test.
    QCOMPARE(firstExpression(QStringLiteral("x = a ? b"), &errors),
             QStringLiteral("Assign[=](Id[x] Id[a])"));
    QCOMPARE(errors, QStringList {QStringLiteral("三目运算符缺少 ':'")});

    QCOMPARE(firstExpression(QStringLiteral("\n&(a + b)"), &errors),
             QStringLiteral("Bin[+](Id[a] Id[b])"));
    QCOMPARE(errors,
             QStringList {QStringLiteral(
                 "第 3 行：「&」仅用于标出回调函数名（例如 启动线程(&某函数)），请紧跟函数名，"
                 "不要用于其它表达式。")});

    QCOMPARE(firstExpression(QStringLiteral("(1, 2)"), &errors), QStringLiteral("Lit[1]"));
    QVERIFY(!errors.isEmpty());
    // Further messages may follow once the bracket fails to close at the comma, so only the first
    // one is fixed.
    QCOMPARE(errors.first(), QStringLiteral("第 2 行：Expected ')'\n  └─ 在 \",\" 附近"));
}

void TestParser::nestingBoundary_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("tooDeep");
    // The two depths are neighbours on either side of the limit: 511 brackets parse, one more does
    // not. They are written as numbers and not derived from Parser::maxNestingDepth, so a change
    // of that limit means adjusting them.
    QTest::newRow("511") << 511 << false;
    QTest::newRow("512") << 512 << true;
}

void TestParser::nestingBoundary()
{
    QFETCH(int, depth);
    QFETCH(bool, tooDeep);
    const QString statement = repeated(QStringLiteral("("), depth) + QStringLiteral("1")
        + repeated(QStringLiteral(")"), depth);
    // The same brackets are tried inside a function body and as a file-scope assignment. Both must
    // switch at the same depth, so the surrounding construct may not use up part of the allowance.
    for (const QString &source : {inFunction(statement), QStringLiteral("x = ") + statement}) {
        const ParseResult result = parse(source);
        if (!tooDeep) {
            // The description may be evaluated even when the check holds. value(0) then returns an
            // empty string for the empty list, where first() would not be allowed.
            QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.value(0)));
            continue;
        }
        // One message: the too-deep part is stepped over and the outer levels close normally.
        QCOMPARE(result.errors.size(), 1);
        // The line and the nearby token depend on the source form, so only the fixed part of the
        // text is searched for.
        QVERIFY(result.errors.first().contains(QStringLiteral("表达式或语句嵌套过深，请简化代码")));
    }
}

void TestParser::hostileNesting_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("fewMessages");
    // This is hundreds of times the accepted depth, so a rule that recurses without counting its
    // level will most likely exhaust the stack. It also makes quadratic work in skipping or
    // recovery show up as a test that hardly ends.
    const int n = 200000;
    QTest::newRow("parentheses") << inFunction(
        repeated(QStringLiteral("("), n) + QStringLiteral("1") + repeated(QStringLiteral(")"), n))
                                 << true;
    QTest::newRow("unclosed parentheses") << inFunction(repeated(QStringLiteral("("), n)) << true;
    // The spaces matter: without them the signs would pair up into decrement operators and the
    // chain would test something else.
    QTest::newRow("minus chain") << inFunction(repeated(QStringLiteral("- "), n)
                                               + QStringLiteral("x"))
                                 << true;
    QTest::newRow("not chain") << inFunction(repeated(QStringLiteral("非 "), n)
                                             + QStringLiteral("x"))
                               << true;
    // No brackets are involved here. Because assignment groups right, each "a = " opens one more
    // level, so the limit has to be counted in the operator rules too. The conditional chain below
    // does the same through its third operand.
    QTest::newRow("assignment chain")
        << inFunction(repeated(QStringLiteral("a = "), n) + QStringLiteral("1")) << true;
    QTest::newRow("conditional chain")
        << inFunction(repeated(QStringLiteral("a ? b : "), n) + QStringLiteral("c")) << true;
    QTest::newRow("brackets") << inFunction(QStringLiteral("x = ")
                                            + repeated(QStringLiteral("["), n))
                              << true;
    QTest::newRow("braces in expression")
        << QStringLiteral("x = ") + repeated(QStringLiteral("{"), n) << true;
    // The variable declares 1000 dimensions while the literal opens 200000 brackets, so both the
    // dimension list and the literal go past the accepted expression depth. This reaches array
    // literals through a declaration instead of an ordinary expression.
    QTest::newRow("array literal dimensions") << QStringLiteral("数组 a")
            + repeated(QStringLiteral("[]"), 1000) + QStringLiteral(" = ")
            + repeated(QStringLiteral("["), n) << true;
    QTest::newRow("call chain") << inFunction(QStringLiteral("f")
                                              + repeated(QStringLiteral("(f"), n))
                                << true;
    // These classes stand side by side rather than inside each other, so the nesting limit puts no
    // cap on their messages. The row, like the loop row after it, therefore only demands that
    // parsing ends and returns a tree.
    QTest::newRow("many classes without braces") << repeated(QStringLiteral("类 a "), n) << false;
    QTest::newRow("many loops without close")
        << inFunction(repeated(QStringLiteral("循环 ( a "), n)) << false;
}

void TestParser::hostileNesting()
{
    // None of these may overflow the stack, hang, or flood the error list.
    QFETCH(QString, source);
    // The flag turns on the cap on the error list. Rows without it still have to return normally,
    // which is the main check of this test.
    QFETCH(bool, fewMessages);
    const ParseResult result = parse(source);
    // Even for input that is given up on, the caller receives a program node and need not handle a
    // null root.
    QVERIFY(result.root);
    // Unclosed brackets each draw their own message, but never more than the nesting limit.
    if (fewMessages)
        QVERIFY2(result.errors.size() <= Parser::maxNestingDepth + 4,
                 qPrintable(QString::number(result.errors.size())));
}

void TestParser::libraryClassCounts()
{
    Parser parser;
    const ClassRegistryMap &registry = parser.classRegistry();
    const QStringList expected = {
        QStringLiteral("HTTP类"),   QStringLiteral("JSON类"),      QStringLiteral("TCP类"),
        QStringLiteral("UDP类"),    QStringLiteral("WebSocket类"), QStringLiteral("对象类"),
        QStringLiteral("定时器类"), QStringLiteral("拖放类"),      QStringLiteral("HTTP请求配置类"),
        QStringLiteral("JS引擎类"), QStringLiteral("JS_ES引擎类")};
    QStringList keys = registry.keys();
    QStringList sortedExpected = expected;
    // Both lists are sorted so that the comparison concerns the set of names alone and does not
    // depend on the order in which the table was filled.
    std::sort(keys.begin(), keys.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    QCOMPARE(keys, sortedExpected);

    int methods = 0;
    int properties = 0;
    for (auto entry = registry.constBegin(); entry != registry.constEnd(); ++entry) {
        const Parser::ClassInfo &info = entry.value();
        methods += info.methods.size();
        properties += info.properties.size();
        // Lookups hand back map keys while other code reads the name stored in the entry. The two
        // must agree here and for each member, or a class would be found under one name and
        // described by another.
        QCOMPARE(info.name, entry.key());
        for (auto it = info.methods.constBegin(); it != info.methods.constEnd(); ++it)
            QCOMPARE(it->name, it.key());
        for (auto it = info.properties.constBegin(); it != info.properties.constEnd(); ++it)
            QCOMPARE(it->name, it.key());
    }
    // The totals are the sums of the per-class figures below: 14+15+13+9+15+7+2+10+11+9+22 = 127
    // methods and 9+3+6+4+4+2+1+0+8+4+4 = 45 properties. Adding a library member means changing
    // both its class figure and the total.
    QCOMPARE(methods, 127);
    QCOMPARE(properties, 45);

    const QList<QPair<QString, QPair<int, int>>> perClass
        = {{QStringLiteral("HTTP类"), {14, 9}},         {QStringLiteral("JSON类"), {15, 3}},
           {QStringLiteral("TCP类"), {13, 6}},          {QStringLiteral("UDP类"), {9, 4}},
           {QStringLiteral("WebSocket类"), {15, 4}},    {QStringLiteral("对象类"), {7, 2}},
           {QStringLiteral("定时器类"), {2, 1}},        {QStringLiteral("拖放类"), {10, 0}},
           {QStringLiteral("HTTP请求配置类"), {11, 8}}, {QStringLiteral("JS引擎类"), {9, 4}},
           {QStringLiteral("JS_ES引擎类"), {22, 4}}};
    for (const auto &entry : perClass) {
        // value() returns a default entry for an unknown key, which would look like a class with
        // no members. The comparison of the key lists above rules that out first.
        QCOMPARE(registry.value(entry.first).methods.size(), entry.second.first);
        QCOMPARE(registry.value(entry.first).properties.size(), entry.second.second);
    }
}

void TestParser::libraryClassRows_data()
{
    // Each row fixes one entry: the class, its C++ class, the member as written in source, whether
    // it is a method, its C++ name and its type. Types of library members are words of the source
    // language, whereas members found by the pre-scan carry C++ types such as wstring.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("cppClass");
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("isMethod");
    QTest::addColumn<QString>("cppMember");
    QTest::addColumn<QString>("type");

    QTest::newRow("http get") << "HTTP类"
                              << "ZQ_HttpClass"
                              << "GET" << true << "get"
                              << "文本";
    QTest::newRow("http post") << "HTTP类"
                               << "ZQ_HttpClass"
                               << "POST" << true << "post"
                               << "文本";
    // The type is the class itself, so a further member can be looked up on the result of the
    // call. The same member name has the type 逻辑 in TCP类 and 无 in JS_ES引擎类, so types must be
    // looked up per class.
    QTest::newRow("http chained") << "HTTP类"
                                  << "ZQ_HttpClass"
                                  << "设置超时" << true << "setTimeout"
                                  << "HTTP类";
    QTest::newRow("http cookie") << "HTTP类"
                                 << "ZQ_HttpClass"
                                 << "Cookie" << false << "getCookies"
                                 << "文本";
    // Two source names may share one C++ function: Cookie and Cookies both read getCookies. A
    // search from the C++ name back to the source name is therefore not unique.
    QTest::newRow("http cookies") << "HTTP类"
                                  << "ZQ_HttpClass"
                                  << "Cookies" << false << "getCookies"
                                  << "文本";
    QTest::newRow("http speed") << "HTTP类"
                                << "ZQ_HttpClass"
                                << "下载速度" << false << "getDownloadSpeed"
                                << "小数";
    QTest::newRow("http clear") << "HTTP类"
                                << "ZQ_HttpClass"
                                << "清空" << true << "clear"
                                << "无";
    QTest::newRow("json setter") << "JSON类"
                                 << "ZQ_JsonClass"
                                 << "设逻辑" << true << "setBool"
                                 << "JSON类";
    // 启动 leads to a different C++ function in each network class: startListen here, bind for UDP类
    // and listen for WebSocket类. In this class 监听 is a separate entry that leads to listen.
    QTest::newRow("tcp start") << "TCP类"
                               << "ZQ_TcpClass"
                               << "启动" << true << "startListen"
                               << "逻辑";
    QTest::newRow("tcp listen") << "TCP类"
                                << "ZQ_TcpClass"
                                << "监听" << true << "listen"
                                << "逻辑";
    QTest::newRow("tcp stop") << "TCP类"
                              << "ZQ_TcpClass"
                              << "停止" << true << "close"
                              << "无";
    QTest::newRow("tcp accept") << "TCP类"
                                << "ZQ_TcpClass"
                                << "等待连接" << true << "accept"
                                << "TCP类";
    QTest::newRow("tcp timeout") << "TCP类"
                                 << "ZQ_TcpClass"
                                 << "设置超时" << true << "setTimeout"
                                 << "逻辑";
    QTest::newRow("udp start") << "UDP类"
                               << "ZQ_UdpClass"
                               << "启动" << true << "bind"
                               << "逻辑";
    QTest::newRow("udp listen") << "UDP类"
                                << "ZQ_UdpClass"
                                << "监听" << true << "bind"
                                << "逻辑";
    QTest::newRow("udp bind") << "UDP类"
                              << "ZQ_UdpClass"
                              << "绑定" << true << "bind"
                              << "逻辑";
    QTest::newRow("ws start") << "WebSocket类"
                              << "ZQ_WebSocketClass"
                              << "启动" << true << "listen"
                              << "逻辑";
    QTest::newRow("ws accept") << "WebSocket类"
                               << "ZQ_WebSocketClass"
                               << "尝试接受连接" << true << "tryAcceptWebSocket"
                               << "WebSocket类";
    QTest::newRow("ws header") << "WebSocket类"
                               << "ZQ_WebSocketClass"
                               << "设置协议头" << true << "setHeader"
                               << "WebSocket类";
    QTest::newRow("com object") << "对象类"
                                << "ZQ_ComObject"
                                << "取对象" << true << "getObject"
                                << "对象类";
    QTest::newRow("timer running") << "定时器类"
                                   << "ZQ_TimerClass"
                                   << "是否运行" << false << "isRunning"
                                   << "逻辑";
    QTest::newRow("drop list") << "拖放类"
                               << "ZQ_DragDropClass"
                               << "取拖入路径列表" << true << "getFilePaths"
                               << "数组";
    QTest::newRow("config error") << "HTTP请求配置类"
                                  << "ZQ_HttpRequestConfig"
                                  << "错误信息" << false << "getErrorMessage"
                                  << "文本";
    // The property has the same name and getter as in HTTP类, but its type here is 整数 and not 小数.
    QTest::newRow("config speed") << "HTTP请求配置类"
                                  << "ZQ_HttpRequestConfig"
                                  << "下载速度" << false << "getDownloadSpeed"
                                  << "整数";
    // The capital S is part of the expected C++ name. Names are compared exactly, so it may not be
    // adjusted to the lower-case style of the other rows.
    QTest::newRow("config cookie") << "HTTP请求配置类"
                                   << "ZQ_HttpRequestConfig"
                                   << "设置Cookie字符串" << true << "SetCookieString"
                                   << "HTTP请求配置类";
    QTest::newRow("js memory") << "JS引擎类"
                               << "ZQ_JSEngine"
                               << "内存使用" << false << "getMemoryUsage"
                               << "整数";
    QTest::newRow("jses promise") << "JS_ES引擎类"
                                  << "ZQ_JSES_Engine"
                                  << "执行Promise任务" << true << "runPromiseJobs"
                                  << "整数";
    QTest::newRow("jses all promise") << "JS_ES引擎类"
                                      << "ZQ_JSES_Engine"
                                      << "执行所有Promise任务" << true << "runPromiseJobs"
                                      << "整数";
    QTest::newRow("jses timeout") << "JS_ES引擎类"
                                  << "ZQ_JSES_Engine"
                                  << "设置超时" << true << "setTimeout"
                                  << "无";
    QTest::newRow("jses global double") << "JS_ES引擎类"
                                        << "ZQ_JSES_Engine"
                                        << "取全局小数" << true << "getGlobalDouble"
                                        << "小数";
}

void TestParser::libraryClassRows()
{
    QFETCH(QString, className);
    QFETCH(QString, cppClass);
    QFETCH(QString, member);
    QFETCH(bool, isMethod);
    QFETCH(QString, cppMember);
    QFETCH(QString, type);
    Parser parser;
    // Checked first because value() below would quietly return an empty entry for a missing class,
    // and the failure would then appear as a wrong C++ name.
    QVERIFY(parser.classRegistry().contains(className));
    const Parser::ClassInfo info = parser.classRegistry().value(className);
    QCOMPARE(info.cppName, cppClass);
    // Both branches are maps inside the local copy info, so the reference stays valid for the rest
    // of the function and no map is copied.
    const QMap<QString, Parser::MemberInfo> &members = isMethod ? info.methods : info.properties;
    QVERIFY2(members.contains(member), qPrintable(member));
    QCOMPARE(members.value(member).cppName, cppMember);
    QCOMPARE(members.value(member).type, type);
}

void TestParser::classNameLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("exact") << "HTTP类"
                           << "HTTP类";
    // Full-width letters are matched to their half-width forms, and the answer is the key as
    // stored, not the name as written. The same holds for the full-width underscore in the next
    // row.
    QTest::newRow("full-width latin") << "ＨＴＴＰ类"
                                      << "HTTP类";
    QTest::newRow("full-width underscore") << "JS＿ES引擎类"
                                           << "JS_ES引擎类";
    QTest::newRow("unknown") << "未知类"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestParser::classNameLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    // No source has been parsed or pre-scanned, so this covers the lookups as they work on a fresh
    // parser with the library classes only.
    Parser parser;
    QCOMPARE(parser.resolveClassName(name), key);
    // The two functions must agree: a name is a class name exactly when it resolves to a non-empty
    // key. The empty name resolves to nothing and so is not a class.
    QCOMPARE(parser.isClassName(name), !key.isEmpty());
}

// Inside a parse the class look-ups go through the parser's own indexes: a name written in the
// other width of a user class's key (or of a library class's) still finds that key, also when
// every other key of the registry is its own normal form.
void TestParser::classNameOfOtherWidthInParse_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("item"); // the file-scope item to compare
    QTest::addColumn<QString>("declaration");

    // The declaration reports the key as the class was declared, not as it was used, and the C++
    // name is formed from that key. The class takes item 0 of the program, so the variable is item
    // 1.
    QTest::newRow("full-width key, half-width use")
        << "类 ＡＢ类 { 属性 整数 值 }\nAB类 甲" << 1
        << "Decl \"甲\" L2 C1 {className=ＡＢ类 cppClass=ZQ_User_ＡＢ_t isClassInstance=true}";
    QTest::newRow("half-width key, full-width use")
        << "类 AB类 { 属性 整数 值 }\nＡＢ类 甲" << 1
        << "Decl \"甲\" L2 C1 {className=AB类 cppClass=ZQ_User_AB_t isClassInstance=true}";
    // The variable comes first and is item 0. It can be resolved only because the classes of the
    // whole source are registered before the declarations are parsed.
    QTest::newRow("full-width key used before its declaration")
        << "AB类 甲\n类 ＡＢ类 { }" << 0
        << "Decl \"甲\" L1 C1 {className=ＡＢ类 cppClass=ZQ_User_ＡＢ_t isClassInstance=true}";
    // The user class 学生 puts a further key into the registry, and the full-width library name
    // still has to be found next to it.
    QTest::newRow("library class, full-width use")
        << "类 学生 { }\nＨＴＴＰ类 网" << 1
        << "Decl \"网\" L2 C1 {className=HTTP类 cppClass=ZQ_HttpClass isClassInstance=true}";
}

void TestParser::classNameOfOtherWidthInParse()
{
    QFETCH(QString, source);
    QFETCH(int, item);
    QFETCH(QString, declaration);
    const ParseResult result = parse(source);
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
    QCOMPARE(nodeLine(result.root->child(item)), declaration);
}

void TestParser::memberNameLookup()
{
    Parser parser;
    const Parser::ClassInfo http = parser.classRegistry().value(QStringLiteral("HTTP类"));
    QCOMPARE(resolveClassMemberName(http, QStringLiteral("GET")), QStringLiteral("GET"));
    QCOMPARE(resolveClassMemberName(http, QStringLiteral("ＧＥＴ")), QStringLiteral("GET"));
    QCOMPARE(resolveClassMemberName(http, QStringLiteral("状态码")), QStringLiteral("状态码"));
    QCOMPARE(resolveClassMemberName(http, QStringLiteral("不存在")), QString());

    // A decomposed spelling meets the composed key.
    Parser::ClassInfo info;
    // The stored key uses the single character é, four characters in all. The lookup below writes
    // e followed by a combining accent, five characters, so a plain map lookup would miss it.
    info.properties.insert(QStringLiteral("caf\u00e9"),
                           {QStringLiteral("caf\u00e9"), QStringLiteral("c"), QString()});
    // Here it is the stored key that is not in normal form. Normalising only the name asked for
    // would turn "run" into itself and never meet this key, so the keys must be normalised for the
    // comparison as well.
    info.methods.insert(QStringLiteral("ｒｕｎ"),
                        {QStringLiteral("ｒｕｎ"), QStringLiteral("r"), QString()});
    QCOMPARE(resolveClassMemberName(info, QStringLiteral("cafe\u0301")),
             QStringLiteral("caf\u00e9"));
    // A full-width stored key is found from its half-width spelling.
    QCOMPARE(resolveClassMemberName(info, QStringLiteral("run")), QStringLiteral("ｒｕｎ"));
}

void TestParser::memberAnnotations_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("member"); // the first member node of the last statement

    QTest::newRow("user method call")
        << "类 学生 { 方法 说话() { } }\n函数 f() {\n学生 张三\n张三.说话()\n}"
        << "Member \"说话\" L4 {className=学生 cppMethod=说话 isClassMethod=true}";
    // Read without brackets, a property is marked isClassProperty and gets its C++ function under
    // cppGetter.
    QTest::newRow("library property")
        << "HTTP类 网\n函数 f() {\nx = 网.状态码\n}"
        << "Member \"状态码\" L3 {className=HTTP类 cppGetter=getStatusCode isClassProperty=true}";
    // The node keeps the spelling of the source, here full-width, while the attributes come from
    // the entry it resolves to. Generated code has to use cppMethod and not the node text.
    QTest::newRow("library method full-width")
        << "HTTP类 网\n函数 f() {\n网.ＧＥＴ(\"u\")\n}"
        << "Member \"ＧＥＴ\" L3 {className=HTTP类 cppMethod=get isClassMethod=true}";
    // With brackets after it the same property is marked as a method, and its getter moves from
    // cppGetter to cppMethod. Which attribute is present thus depends on the form of use, not on
    // how the member was declared.
    QTest::newRow("property used as call")
        << "HTTP类 网\n函数 f() {\n网.状态码()\n}"
        << "Member \"状态码\" L3 {className=HTTP类 cppMethod=getStatusCode isClassMethod=true}";
    // An unknown member draws no parse error. It is marked as a property of the class but has no
    // cppGetter, and that absence is how later code can notice it.
    QTest::newRow("unknown member")
        << "定时器类 钟\n函数 f() {\nx = 钟.不存在\n}"
        << "Member \"不存在\" L3 {className=定时器类 isClassProperty=true}";
    // For a variable of a built-in type className holds its C++ type, so the attribute alone does
    // not show that a class is meant; the isClass attributes do. A name with no recorded type, as
    // in the next row, gets no attributes.
    QTest::newRow("plain variable") << "整数 n\n函数 f() {\nx = n.长度\n}"
                                    << "Member \"长度\" L3 {className=intptr_t}";
    QTest::newRow("unrecorded name") << "函数 f() {\nx = m.长度\n}"
                                     << "Member \"长度\" L2";
    QTest::newRow("class-typed parameter")
        << "类 学生 { 属性 文本 名字 }\n函数 f(学生 s) {\nx = s.名字\n}"
        << "Member \"名字\" L3 {className=学生 cppGetter=名字 isClassProperty=true}";
}

void TestParser::memberAnnotations()
{
    QFETCH(QString, source);
    QFETCH(QString, member);
    const ParseResult result = parse(source);
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
    // The function is written last in each source, and its body is its last child because
    // parameters come before it. New rows have to keep that order.
    const Parser::ASTNode *function = result.root->child(result.root->children.size() - 1);
    const Parser::ASTNode *body = function->child(function->children.size() - 1);
    // Find the first member node below the last statement.
    QList<const Parser::ASTNode *> pending {body->child(body->children.size() - 1)};
    const Parser::ASTNode *found = nullptr;
    // Nodes are taken from the front and children added at the back, so the search goes level by
    // level and finds the member nearest to the statement first.
    while (!pending.isEmpty() && !found) {
        const Parser::ASTNode *node = pending.takeFirst();
        if (node->type == Parser::NodeMember)
            found = node;
        for (const Parser::ASTNode *child : node->children)
            pending << child;
    }
    QVERIFY(found);
    QCOMPARE(nodeLine(found), member);
}

void TestParser::preScan_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("cppName");
    // Members are listed in the sorted order of the map, not in source order. That is why 乙 stands
    // before 甲 in the rows that declare 甲 first.
    QTest::addColumn<QString>("methods"); // name:type, comma separated
    QTest::addColumn<QString>("properties"); // name:type, comma separated

    QTest::newRow("empty class") << "类 学生 { }"
                                 << "学生"
                                 << "ZQ_User_学生_t"
                                 << ""
                                 << "";
    // The final 类 is dropped from the C++ name but kept in the key. The classes 学生 and 学生类
    // therefore have different keys and the same C++ name.
    QTest::newRow("class word dropped") << "类 学生类 { }"
                                        << "学生类"
                                        << "ZQ_User_学生_t"
                                        << ""
                                        << "";
    // The words before the brace are joined with one space, and that space also goes into the C++
    // name. Parsing the same declaration reports an error, as a later test shows.
    QTest::newRow("two words") << "类 我的 学生 { }"
                               << "我的 学生"
                               << "ZQ_User_我的 学生_t"
                               << ""
                               << "";
    // Every member is recorded, and a method's typed parameters are none of the class's
    // properties. (Deliberately mended: the scan used to stop after the first property-like
    // member, which left classes that are only pre-scanned with one field, and took a method's
    // first parameter for a property.)
    QTest::newRow("every member") << "类 人 { 属性 文本 名字 属性 整数 年龄 方法 说话() { } }"
                                  << "人"
                                  << "ZQ_User_人_t"
                                  << "说话:void"
                                  << "名字:wstring,年龄:intptr_t";
    QTest::newRow("method then typed parameter")
        << "类 人 { 方法 设置(整数 值) { } 属性 文本 名字 }"
        << "人"
        << "ZQ_User_人_t"
        << "设置:void"
        << "名字:wstring";
    // Everything between the braces of a method body is skipped, so 内 and 乙 are not recorded. The
    // scan goes on after the brace, past the initial value of 开, and also takes 丙, which has
    // neither brackets nor body. A type after the brackets without 返回 leaves the method at void.
    QTest::newRow("member keywords inside a method body")
        << "类 人 { 方法 甲(文本 t) 整数 { 属性 整数 内 方法 乙 } 属性 逻辑 开 = (1 > 0) 方法 丙 }"
        << "人"
        << "ZQ_User_人_t"
        << "丙:void,甲:void"
        << "开:bool";
    // A member line may begin with its type, without 属性. The initial value is passed over as a
    // unit, so the comma in [1, 2] does not start another member.
    QTest::newRow("plain member lines") << "类 人 { 整数 a = [1, 2] 属性 小数 b }"
                                        << "人"
                                        << "ZQ_User_人_t"
                                        << ""
                                        << "a:intptr_t,b:double";
    // The registry records 单浮点 as double, while a file-scope variable of the same type word is
    // recorded as float.
    QTest::newRow("methods before property") << "类 人 { 方法 甲() 方法 乙() 属性 单浮点 x }"
                                             << "人"
                                             << "ZQ_User_人_t"
                                             << "乙:void,甲:void"
                                             << "x:double";
    // A class-typed property is stored under the C++ name of its class, so 定时器类 becomes
    // ZQ_TimerClass. A name that is no known class falls back to ZQ_Any, as in the next row.
    QTest::newRow("class-typed property") << "类 人 { 属性 定时器类 钟 }"
                                          << "人"
                                          << "ZQ_User_人_t"
                                          << ""
                                          << "钟:ZQ_TimerClass";
    QTest::newRow("unknown class property") << "类 人 { 属性 未知 钟 }"
                                            << "人"
                                            << "ZQ_User_人_t"
                                            << ""
                                            << "钟:ZQ_Any";
    QTest::newRow("property without type word") << "类 人 { 数组 表 }"
                                                << "人"
                                                << "ZQ_User_人_t"
                                                << ""
                                                << "表:ZQ_Array";
}

void TestParser::preScan()
{
    QFETCH(QString, source);
    QFETCH(QString, key);
    QFETCH(QString, cppName);
    QFETCH(QString, methods);
    QFETCH(QString, properties);
    Parser parser;
    // Only the pre-scan runs here, so the entries checked below owe nothing to the parse of the
    // class declaration itself.
    parser.preScanClasses(lex(source));
    QVERIFY2(parser.classRegistry().contains(key),
             qPrintable(parser.classRegistry().keys().join(',')));
    const Parser::ClassInfo info = parser.classRegistry().value(key);
    QCOMPARE(info.name, key);
    QCOMPARE(info.cppName, cppName);
    const auto describe = [](const QMap<QString, Parser::MemberInfo> &members) {
        QStringList out;
        for (const Parser::MemberInfo &member : members)
            out << member.name + QLatin1Char(':') + member.type;
        return out.join(QLatin1Char(','));
    };
    QCOMPARE(describe(info.methods), methods);
    QCOMPARE(describe(info.properties), properties);
    // Eleven library classes plus the one in the source. This also catches a scan that registers a
    // class twice or takes a member for a class.
    QCOMPARE(parser.classRegistry().size(), 12);
}

void TestParser::preScanOfAnotherList()
{
    Parser parser;
    parser.preScanClasses(lex(QStringLiteral("类 A")));
    QCOMPARE(parser.classRegistry().size(), 11); // no "{": nothing registered

    // The scanned list and the parsed list are different sources. Classes of one file thus become
    // known to the parse of another, provided the pre-scan comes first on the same parser.
    parser.preScanClasses(lex(QStringLiteral("类 学生 { 属性 文本 名字 }")));
    ParseResult result = parseWith(parser, QStringLiteral("学生 张三"));
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
    QCOMPARE(dumpTree(result.root.get()),
             QStringLiteral(
                 "Decl"
                 " \"张三\" L1 C1 {className=学生 cppClass=ZQ_User_学生_t isClassInstance=true}")
                 .prepend(QStringLiteral("Program\n  ")));
    // For an instance the variable is recorded under the class name as stored in the registry, not
    // under the C++ class, so the value can be used directly as a key for member lookups.
    QCOMPARE(parser.varTypes().value(QStringLiteral("张三")), QStringLiteral("学生"));

    // A class is usable before its declaration in the same source.
    result = parse(QStringLiteral("学生 李四\n类 学生 { }"));
    QVERIFY(result.errors.isEmpty());
    QCOMPARE(result.root->child(0)->attribute(QStringLiteral("isClassInstance")),
             QStringLiteral("true"));

    // The two-word header registers, the declaration itself then misses its "{".
    result = parse(QStringLiteral("类 我的 学生 { }"));
    QVERIFY(!result.errors.isEmpty());
    QVERIFY(result.errors.first().contains(QStringLiteral("缺少左花括号")));
}

void TestParser::classIndexesFromTheLexer()
{
    // The lexer gives the 类 token indexes of the list it has just made, once, and only for that
    // very list.
    const Lexer::TokenList earlier = lex(QStringLiteral("类 丙 { }"));
    Lexer lexer;
    lexer.setSource(QStringLiteral("类 甲 { }\n整数 x\n类 乙 { 属性 整数 y }"));
    const Lexer::TokenList tokens = lexer.tokenize();
    std::vector<int> indexes;
    // A refusal must leave the stored indexes in place: the list that was lexed last is still
    // accepted on the next line. Asking with the right list takes them away, so the repeat further
    // down fails.
    QVERIFY(!Lexer::takeClassKeywordIndexes(earlier, &indexes));
    QVERIFY(Lexer::takeClassKeywordIndexes(tokens, &indexes));
    // Counted by hand: 类 甲 { } are tokens 0 to 3, 整数 x are 4 and 5, and the second 类 is 6. Line
    // breaks produce no tokens.
    QCOMPARE(indexes, (std::vector<int> {0, 6}));
    QVERIFY(!Lexer::takeClassKeywordIndexes(tokens, &indexes));

    // A list changed after lexing is scanned afresh: a 类 turned into a name registers nothing,
    // a name turned into 类 registers its class.
    lexer.setSource(QStringLiteral("类 甲 { }\n某 乙 { }"));
    Lexer::TokenList edited = lexer.tokenize();
    // The list has the same size as the one just lexed, so comparing lengths would not reveal the
    // change. Using the stored index 0 would register 甲, and 乙 at token 4 would be missed.
    edited[0].type = Lexer::Identifier;
    edited[4].type = Lexer::KeywordClass;
    Parser parser;
    std::unique_ptr<Parser::ASTNode> root(parser.parse(edited));
    QVERIFY(!parser.classRegistry().contains(QStringLiteral("甲")));
    QVERIFY(parser.classRegistry().contains(QStringLiteral("乙")));

    // The list as lexed, parsed twice: both parses register its classes.
    lexer.setSource(QStringLiteral("类 甲 { 方法 说() { } }"));
    const Lexer::TokenList again = lexer.tokenize();
    // The indexes can be taken only once, so the second round has to find the class by scanning
    // the list itself and must reach the same registry.
    for (int round = 0; round < 2; ++round) {
        root.reset(parser.parse(again));
        QCOMPARE(parser.classRegistry().value(QStringLiteral("甲")).methods.keys(),
                 QStringList {QStringLiteral("说")});
    }
}

namespace {
// A class of the registry as "cppName; methods name:cppName:type; properties ...".
QString describeClass(const Parser::ClassInfo &info)
{
    // QMap iterates in key order, so equal entries always give equal text whatever the order of
    // declaration in the source.
    const auto members = [](const QMap<QString, Parser::MemberInfo> &map) {
        QStringList out;
        for (const Parser::MemberInfo &m : map)
            out << m.name + ':' + m.cppName + ':' + m.type;
        return out.join(' ');
    };
    return info.cppName + QStringLiteral("; ") + members(info.methods) + QStringLiteral("; ")
        + members(info.properties);
}
} // namespace

void TestParser::registryAcrossBuilds_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected"); // class 甲 after the second build

    // With identical sources the entry may be taken over from the previous build, and the result
    // must look exactly like a fresh scan. The type after 返回 is recorded for the method, here
    // wstring.
    QTest::newRow("unchanged") << QStringLiteral("类 甲 { 属性 整数 x 方法 说() 返回 文本 { } }")
                               << QStringLiteral("类 甲 { 属性 整数 x 方法 说() 返回 文本 { } }")
                               << QStringLiteral("ZQ_User_甲_t; 说:说:wstring; x:x:intptr_t");
    QTest::newRow("property type")
        << QStringLiteral("类 甲 { 属性 整数 x }") << QStringLiteral("类 甲 { 属性 文本 x }")
        << QStringLiteral("ZQ_User_甲_t; ; x:x:wstring");
    QTest::newRow("method added") << QStringLiteral("类 甲 { 属性 整数 x }")
                                  << QStringLiteral("类 甲 { 属性 整数 x 方法 跑() { } }")
                                  << QStringLiteral("ZQ_User_甲_t; 跑:跑:void; x:x:intptr_t");
    QTest::newRow("result type") << QStringLiteral("类 甲 { 方法 说() 返回 文本 { } }")
                                 << QStringLiteral("类 甲 { 方法 说() 返回 整数 { } }")
                                 << QStringLiteral("ZQ_User_甲_t; 说:说:intptr_t; ");
    QTest::newRow("member renamed")
        << QStringLiteral("类 甲 { 属性 整数 x }") << QStringLiteral("类 甲 { 属性 整数 y }")
        << QStringLiteral("ZQ_User_甲_t; ; y:y:intptr_t");
    // The class of the property is renamed between the builds, yet both names give ZQ_User_乙_t
    // because the final 类 is dropped. The entry of 甲 comes out the same although its source and
    // the class it refers to have changed.
    QTest::newRow("class of a property") << QStringLiteral("类 乙 { }\n类 甲 { 属性 乙 x }")
                                         << QStringLiteral("类 乙类 { }\n类 甲 { 属性 乙类 x }")
                                         << QStringLiteral("ZQ_User_甲_t; ; x:x:ZQ_User_乙_t");
}

void TestParser::registryAcrossBuilds()
{
    // A build takes over the previous build's entries where they are equal; every difference
    // must still reach the registry, with a copy of the old registry held meanwhile.
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);
    Parser parser;
    std::unique_ptr<Parser::ASTNode> root(parser.parse(lex(first)));
    // Holding this copy keeps the old data shared while the second build runs, so a change made in
    // place would show up in it. The size check at the end confirms that the copy still has its
    // own classes.
    const ClassRegistryMap held = parser.classRegistry();
    root.reset(parser.parse(lex(second)));
    QVERIFY2(parser.errorList().isEmpty(), qPrintable(parser.errorList().join('\n')));
    QCOMPARE(describeClass(parser.classRegistry().value(QStringLiteral("甲"))), expected);
    // A third build of the same source as the second takes the path where everything is equal, now
    // starting from entries that may themselves have been taken over.
    root.reset(parser.parse(lex(second)));
    QCOMPARE(describeClass(parser.classRegistry().value(QStringLiteral("甲"))), expected);
    // Twelve is the eleven library classes plus 甲. The row with a line break in its first source
    // declares 乙 as well, which makes 13.
    QCOMPARE(held.size(), 12 + first.count(QStringLiteral("\n")));
}

void TestParser::stateDoesNotLeakAcrossParses()
{
    Parser parser;
    ParseResult result
        = parseWith(parser, QStringLiteral("类 甲 { }\n整数 旧变量\n类 定时器类 { 属性 整数 x }"));
    QVERIFY(result.errors.isEmpty());
    QVERIFY(parser.classRegistry().contains(QStringLiteral("甲")));
    // A user class with the name of a library class takes its place for this build, C++ name
    // included. The library entry must be kept somewhere to be restored, which the second parse
    // checks.
    QCOMPARE(parser.classRegistry().value(QStringLiteral("定时器类")).cppName,
             QStringLiteral("ZQ_User_定时器_t"));
    QVERIFY(parser.varTypes().contains(QStringLiteral("旧变量")));

    // Next build: the class was deleted from the project and the variable is gone.
    result = parseWith(parser, QStringLiteral("甲 x"));
    // The name 甲 is no class any more, so this line cannot be read as a declaration. Were the old
    // class still registered, it would parse without a message and hide the deletion.
    QVERIFY(!result.errors.isEmpty());
    QVERIFY(!parser.classRegistry().contains(QStringLiteral("甲")));
    QVERIFY(!parser.varTypes().contains(QStringLiteral("旧变量")));
    // The library entry that the user class had replaced is back.
    QCOMPARE(parser.classRegistry().value(QStringLiteral("定时器类")).cppName,
             QStringLiteral("ZQ_TimerClass"));
    QCOMPARE(parser.classRegistry().size(), 11);

    // Pre-scans of one build accumulate and survive into its parse; the next build starts anew.
    parser.preScanClasses(lex(QStringLiteral("类 乙 { }")));
    parser.preScanClasses(lex(QStringLiteral("类 丙 { }")));
    result = parseWith(parser, QStringLiteral("乙 y\n丙 z"));
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
    QVERIFY(parser.classRegistry().contains(QStringLiteral("乙")));
    // This is the first pre-scan after a parse, so it opens a new build and drops 乙 and 丙. The two
    // pre-scans above had no parse between them and therefore added up.
    parser.preScanClasses(lex(QStringLiteral("类 丁 { }")));
    QVERIFY(!parser.classRegistry().contains(QStringLiteral("乙")));
    QVERIFY(parser.classRegistry().contains(QStringLiteral("丁")));
    // The error list belongs to the last parse and survives a pre-scan.
    QVERIFY(parser.errorList().isEmpty());

    // An explicit reset leaves the library classes exactly as a new parser has them, also one
    // that a user class had extended.
    parser.preScanClasses(lex(QStringLiteral("类 HTTP类 { 属性 整数 额外 }")));
    QVERIFY(parser.classRegistry()
                .value(QStringLiteral("HTTP类"))
                .properties.contains(QStringLiteral("额外")));
    parser.resetUserClasses();
    // A newly made parser serves as the reference, so this comparison needs no change when library
    // classes are added. It covers the class names; the property check below covers the contents
    // of an entry.
    QCOMPARE(parser.classRegistry().keys(), Parser().classRegistry().keys());
    QVERIFY(!parser.classRegistry()
                 .value(QStringLiteral("HTTP类"))
                 .properties.contains(QStringLiteral("额外")));
    QVERIFY(!parser.isClassName(QStringLiteral("丁")));
    // Lookups by the other width must still work after the reset, so whatever index serves them
    // has to match the restored registry and not the one just cleared.
    QVERIFY(parser.isClassName(QStringLiteral("ＨＴＴＰ类")));
}

void TestParser::metaTypes()
{
    Parser parser;
    // Looking a type up by name succeeds only once it has been registered under exactly that text.
    // The strings here must match the registered names letter for letter, including the star and
    // the alias names of the two maps.
    QVERIFY(QMetaType::type("Parser::ASTNode*") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("ClassRegistryMap") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("VarTypesMap") != QMetaType::UnknownType);
    const QVariant registry = QVariant::fromValue(parser.classRegistry());
    // value() returns a default map when the stored type does not match, which would have size 0.
    // Eleven entries therefore show that the registry really passed through the QVariant.
    QCOMPARE(registry.value<ClassRegistryMap>().size(), 11);
}

// This main function creates a QCoreApplication, so the tests run without a display. The moc file
// is included after it because the class with Q_OBJECT is declared in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"
