// The syntax tree's own containers: attribute order and edits as QMap gives them, child list
// edits, and trees whose nodes come partly from a parse's arena and partly from the heap, edited
// after the parse and freed in any order (run under AddressSanitizer in CI).

#include "parser.h"
#include "parsertestutil.h"

#include <QtTest>

using namespace ParserTest;
using namespace TestTree;

namespace {

QString attributeText(const Parser::ASTNode *node)
{
    QStringList parts;
    for (auto it = node->attributes.constBegin(); it != node->attributes.constEnd(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value();
    return parts.join(QLatin1Char(' '));
}

QString childTexts(const Parser::ASTNode *node)
{
    QStringList parts;
    for (const Parser::ASTNode *child : node->children)
        parts << (child ? child->text : QStringLiteral("null"));
    return parts.join(QLatin1Char(' '));
}

// Applies edits written as "+key=value" (insert) or "-key" (remove).
void applyEdits(Parser::ASTNode *node, const QStringList &edits)
{
    for (const QString &edit : edits) {
        const QString body = edit.mid(1);
        if (edit.startsWith(QLatin1Char('+'))) {
            const int equals = body.indexOf(QLatin1Char('='));
            node->attributes.insert(body.left(equals), body.mid(equals + 1));
        } else {
            node->attributes.remove(body);
        }
    }
}

// Two parsed trees and the nodes a later stage would make, for the edits below. The tree of `a`
// is freed first, then `b`: a node of `b` moved into `a` goes with `a`.
struct TwoParses
{
    ParseResult a = parse(QStringLiteral("函数 f() {\n    g(1, 2)\n    h(3)\n}"));
    ParseResult b = parse(QStringLiteral("函数 k() {\n    m(4)\n}"));

    Parser::ASTNode *bodyA() const { return a.root->child(0)->child(0); }
    Parser::ASTNode *callA(int statement) const { return bodyA()->child(statement)->child(0); }
    Parser::ASTNode *bodyB() const { return b.root->child(0)->child(0); }
};

Parser::ASTNode *heapNode(int type, const char *text = "")
{
    return new Parser::ASTNode(type, QString::fromUtf8(text));
}

// Edits after the parse; each returns what a's function body then holds.
using TreeEdit = QString (*)(TwoParses &);

QString growDetachDelete(TwoParses &t)
{
    for (int i = 0; i < 40; ++i)
        t.callA(0)->children.append(heapNode(Parser::NodeLiteral, "0"));
    Parser::ASTNode::deleteNode(t.bodyA()->children.takeFirst());
    return compact(t.bodyA());
}

QString growDetachKeep(TwoParses &t)
{
    // Detached and never deleted: the parse's root still frees it and what it took.
    for (int i = 0; i < 40; ++i)
        t.callA(0)->children.append(heapNode(Parser::NodeLiteral, "0"));
    t.callA(0)->attributes.insert(QStringLiteral("note"), QStringLiteral("added"));
    t.bodyA()->children.takeFirst();
    return compact(t.bodyA());
}

QString parsedNodeIntoHeapTreeFreedFirst(TwoParses &t)
{
    Parser::ASTNode *wrapper = heapNode(Parser::NodeExpressionStatement);
    wrapper->children.append(t.bodyA()->child(0)->children.takeFirst());
    Parser::ASTNode::deleteNode(wrapper);
    return compact(t.bodyA());
}

QString heapNodeHoldingParsedNodes(TwoParses &t)
{
    Parser::ASTNode *wrapper = heapNode(Parser::NodeExpressionStatement, "w");
    wrapper->children.append(t.bodyA()->child(1)->children.takeFirst());
    wrapper->children.append(heapNode(Parser::NodeIdentifier, "x"));
    t.bodyA()->children.insert(1, wrapper);
    return compact(t.bodyA());
}

QString nodesOfTwoParsesInterleaved(TwoParses &t)
{
    // b's statement goes into a, and a's first call below it.
    Parser::ASTNode *statementB = t.bodyB()->children.takeFirst();
    statementB->children.append(t.bodyA()->child(0)->children.takeFirst());
    t.bodyA()->children.append(statementB);
    return compact(t.bodyA());
}

QString rootOfAnotherParse(TwoParses &t)
{
    t.bodyA()->children.append(t.b.root.release());
    return compact(t.bodyA());
}

QString childrenReplaced(TwoParses &t)
{
    Parser::ASTNode *callG = t.callA(0);
    Parser::ASTNode::deleteNode(callG->child(1));
    callG->children[1] = heapNode(Parser::NodeLiteral, "9");
    Parser::ASTNode *callH = t.callA(1);
    callH->children = QList<Parser::ASTNode *> {heapNode(Parser::NodeIdentifier, "x"),
                                                callH->child(0), callH->child(1)};
    return compact(t.bodyA());
}

} // namespace

Q_DECLARE_METATYPE(TreeEdit)

class TestSyntaxTreeStorage : public QObject
{
    Q_OBJECT

private slots:
    void attributeEdits_data();
    void attributeEdits();
    void childListEdits_data();
    void childListEdits();
    void parsedTreeEditedAfterTheParse();
    void copiesOutliveTheTree();
    void subtreeFreedBeforeItsRoot();
    void editedTreesFreed_data();
    void editedTreesFreed();
};

void TestSyntaxTreeStorage::attributeEdits_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("key order, not insertion order")
        << QStringList {"+varType=intptr_t", "+dimensions=2", "+lengthHint=5", "+className=学生",
                        "+cppClass=ZQ_User_学生_t"}
        << "className=学生 cppClass=ZQ_User_学生_t dimensions=2 lengthHint=5 varType=intptr_t";
    QTest::newRow("upper case before lower case, ASCII before Chinese")
        << QStringList {"+名字=1", "+a=2", "+Z=3", "+_=4"} << "Z=3 _=4 a=2 名字=1";
    QTest::newRow("a present key takes the new value in its place")
        << QStringList {"+b=1", "+a=2", "+c=3", "+b=9"} << "a=2 b=9 c=3";
    QTest::newRow("remove the first, a middle and a missing key")
        << QStringList {"+a=1", "+b=2", "+c=3", "+d=4", "-a", "-c", "-x"} << "b=2 d=4";
    QTest::newRow("remove all, then insert again")
        << QStringList {"+a=1", "+b=2", "-b", "-a", "+c=3"} << "c=3";
    QTest::newRow("an empty value is a value") << QStringList {"+isEmpty="} << "isEmpty=";
}

void TestSyntaxTreeStorage::attributeEdits()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, expected);

    // The same edits on a node of a parse (arena storage) and on a node made by hand (heap).
    const ParseResult parsed = parse(QStringLiteral("整数 a = 1"));
    Parser::ASTNode *arenaNode = parsed.root->child(0)->child(0);
    QVERIFY(arenaNode);
    arenaNode->attributes.clear();
    Tree heapNode(new Parser::ASTNode(Parser::NodeLiteral));
    applyEdits(arenaNode, edits);
    applyEdits(heapNode.get(), edits);

    QCOMPARE(attributeText(arenaNode), expected);
    QCOMPARE(attributeText(heapNode.get()), expected);
    QMap<QString, QString> asMap = heapNode->attributes;
    QCOMPARE(asMap.size(), heapNode->attributes.size());
    QCOMPARE(QStringList(asMap.keys()).join(QLatin1Char(' ')),
             heapNode->attributes.keys().join(QLatin1Char(' ')));
    for (const QString &key : asMap.keys()) {
        QVERIFY(arenaNode->attributes.contains(key));
        QCOMPARE(arenaNode->attributes.value(key), asMap.value(key));
    }
    QVERIFY(!arenaNode->attributes.contains(QStringLiteral("x")));
    QCOMPARE(arenaNode->attribute(QStringLiteral("x")), QString());
}

void TestSyntaxTreeStorage::childListEdits_data()
{
    QTest::addColumn<bool>("fromParse");
    QTest::newRow("node of a parse") << true;
    QTest::newRow("node made by hand") << false;
}

void TestSyntaxTreeStorage::childListEdits()
{
    QFETCH(bool, fromParse);

    const ParseResult parsed = parse(QStringLiteral("函数 f() { }"));
    Tree handMade(new Parser::ASTNode(Parser::NodeBlock));
    Parser::ASTNode *node = fromParse ? parsed.root->child(0)->child(0) : handMade.get();
    QVERIFY(node);
    QCOMPARE(node->type, int(Parser::NodeBlock));
    const auto named = [](const char *name) {
        return new Parser::ASTNode(Parser::NodeIdentifier, QString::fromUtf8(name));
    };
    // Past the first capacities, so the list moves at least twice.
    for (const char *name : {"c", "d", "e", "f", "g"})
        node->children.append(named(name));
    node->children.insert(0, named("a"));
    node->children.insert(1, named("b"));
    node->children.insert(node->children.size(), named("h"));
    QCOMPARE(childTexts(node), QStringLiteral("a b c d e f g h"));

    Tree taken(node->children.takeAt(3));
    QCOMPARE(taken->text, QStringLiteral("d"));
    Tree last(node->children.takeLast());
    Tree first(node->children.takeFirst());
    QCOMPARE(childTexts(node), QStringLiteral("b c e f g"));
    QCOMPARE(node->children.indexOf(node->child(2)), 2);
    QCOMPARE(node->children.indexOf(taken.get()), -1);
    QCOMPARE(node->children.constLast()->text, QStringLiteral("g"));

    const QList<Parser::ASTNode *> asList = node->children;
    QCOMPARE(asList.size(), 5);
    QCOMPARE(asList.at(4), node->child(4));
    QCOMPARE(node->children.mid(1, 2).size(), 2);
    QCOMPARE(node->children.mid(1, 2).at(0)->text, QStringLiteral("c"));

    QStringList reversed;
    for (auto it = node->children.crbegin(); it != node->children.crend(); ++it)
        reversed << (*it)->text;
    QCOMPARE(reversed.join(QLatin1Char(' ')), QStringLiteral("g f e c b"));
    for (int i = 0; i < 3; ++i)
        node->children.append(QList<Parser::ASTNode *> {named("x"), named("y")});
    QCOMPARE(childTexts(node), QStringLiteral("b c e f g x y x y x y"));
}

// Later stages hang nodes of their own into a parsed tree, move parsed nodes below them and
// grow parsed nodes' lists and maps after the parse; one deletion of the root frees it all.
void TestSyntaxTreeStorage::parsedTreeEditedAfterTheParse()
{
    ParseResult parsed = parse(QStringLiteral("函数 f() {\n    g(1, 2)\n}"));
    QVERIFY(parsed.errors.isEmpty());
    Parser::ASTNode *body = parsed.root->child(0)->child(0);
    Parser::ASTNode *call = body->child(0)->child(0);
    QCOMPARE(call->type, int(Parser::NodeCall));

    // A hand-made wrapper between the statement and the parsed call.
    auto *wrapper = new Parser::ASTNode(Parser::NodeExpressionStatement, QString(), 7);
    wrapper->children.append(body->child(0)->children.takeFirst());
    body->children.append(wrapper);
    for (int i = 0; i < 40; ++i)
        call->children.append(new Parser::ASTNode(Parser::NodeLiteral, QString::number(i)));
    call->attributes.insert(QStringLiteral("note"), QStringLiteral("added"));
    wrapper->attributes.insert(QStringLiteral("note"), QStringLiteral("hand"));

    QCOMPARE(call->children.size(), 43);
    QCOMPARE(call->child(42)->text, QStringLiteral("39"));
    const QString dump = dumpTree(body);
    QVERIFY2(dump.startsWith(QStringLiteral("Block L1\n"
                                            "  Stmt L2\n"
                                            "  Stmt L7 {note=hand}\n"
                                            "    Call L2 {note=added}\n"
                                            "      Id \"g\" L2\n"
                                            "      Lit \"1\" {literalType=int}\n"
                                            "      Lit \"2\" {literalType=int}\n"
                                            "      Lit \"0\"\n")),
             qPrintable(dump));
    parsed.root.reset();
}

void TestSyntaxTreeStorage::copiesOutliveTheTree()
{
    ParseResult parsed = parse(QStringLiteral("数组 列表[5] = [1, 2]"));
    const Parser::ASTNode *declaration = parsed.root->child(0);
    const SyntaxTreeStorage::AttributeMap attributes = declaration->attributes;
    const QMap<QString, QString> asMap = declaration->attributes;
    const SyntaxTreeStorage::NodeList<Parser::ASTNode> children = declaration->children;
    parsed.root.reset();

    QCOMPARE(attributes.value(QStringLiteral("lengthHint")), QStringLiteral("5"));
    QCOMPARE(attributes.keys().join(QLatin1Char(' ')),
             QStringLiteral("dimensions lengthHint varType"));
    QCOMPARE(asMap.value(QStringLiteral("varType")), QStringLiteral("array"));
    QCOMPARE(children.size(), 1);
}

// Deleting a detached part of a parsed tree first, then the root: each node is destroyed once.
void TestSyntaxTreeStorage::subtreeFreedBeforeItsRoot()
{
    ParseResult parsed = parse(QStringLiteral("函数 f() {\n    整数 x = 1 + 2\n    返回 x\n}"));
    Parser::ASTNode *body = parsed.root->child(0)->child(0);
    QCOMPARE(body->children.size(), 2);
    Parser::ASTNode::deleteNode(body->children.takeFirst());
    QCOMPARE(dumpTree(parsed.root.get()),
             QStringLiteral("Program\n"
                            "  Func \"f\" L1 {returnType=void}\n"
                            "    Block L1\n"
                            "      Return L3\n"
                            "        Id \"x\" L3"));
    parsed.root.reset();
    // A parse after the freed one reuses its memory and still builds a whole tree.
    const ParseResult again = parse(QStringLiteral("整数 y = 3"));
    QCOMPARE(dumpTree(again.root.get()),
             QStringLiteral("Program\n"
                            "  Decl \"y\" L1 {varType=intptr_t}\n"
                            "    Lit \"3\" {literalType=int}"));
}

// Trees edited after their parse as later stages edit them, then freed (a first, then b): every
// node is destroyed once and nothing is left (AddressSanitizer and LeakSanitizer in CI).
void TestSyntaxTreeStorage::editedTreesFreed_data()
{
    QTest::addColumn<TreeEdit>("edit");
    QTest::addColumn<QString>("expected");

    QTest::newRow("list grown after the parse, node detached and deleted before the root")
        << TreeEdit(growDetachDelete) << "Block(Stmt(Call(Id[h] Lit[3])))";
    QTest::newRow("list grown after the parse, node detached and never deleted")
        << TreeEdit(growDetachKeep) << "Block(Stmt(Call(Id[h] Lit[3])))";
    QTest::newRow("parsed node moved into a heap tree that is freed first")
        << TreeEdit(parsedNodeIntoHeapTreeFreedFirst) << "Block(Stmt Stmt(Call(Id[h] Lit[3])))";
    QTest::newRow("heap node holding parsed and heap nodes hung into the tree")
        << TreeEdit(heapNodeHoldingParsedNodes)
        << "Block(Stmt(Call(Id[g] Lit[1] Lit[2])) Stmt[w](Call(Id[h] Lit[3]) Id[x]) Stmt)";
    QTest::newRow("node of another parse holding a node of this one")
        << TreeEdit(nodesOfTwoParsesInterleaved)
        << "Block(Stmt Stmt(Call(Id[h] Lit[3])) Stmt(Call(Id[m] Lit[4]) Call(Id[g] Lit[1] "
           "Lit[2])))";
    QTest::newRow("root of another parse hung into the tree")
        << TreeEdit(rootOfAnotherParse)
        << "Block(Stmt(Call(Id[g] Lit[1] Lit[2])) Stmt(Call(Id[h] Lit[3])) "
           "Program(Func[k](Block(Stmt(Call(Id[m] Lit[4]))))))";
    QTest::newRow("children replaced in place and by assignment")
        << TreeEdit(childrenReplaced)
        << "Block(Stmt(Call(Id[g] Lit[9] Lit[2])) Stmt(Call(Id[x] Id[h] Lit[3])))";
}

void TestSyntaxTreeStorage::editedTreesFreed()
{
    QFETCH(TreeEdit, edit);
    QFETCH(QString, expected);

    TwoParses trees;
    QVERIFY(trees.a.errors.isEmpty());
    QVERIFY(trees.b.errors.isEmpty());
    QCOMPARE(edit(trees), expected);
    trees.a.root.reset();
    trees.b.root.reset();
    // The thread's next parse takes the freed memory again and builds a whole tree.
    const ParseResult again = parse(QStringLiteral("整数 y = 3"));
    QCOMPARE(compact(again.root.get()), QStringLiteral("Program(Decl[y](Lit[3]))"));
}

QTEST_GUILESS_MAIN(TestSyntaxTreeStorage)
#include "tst_syntaxtreestorage.moc"
