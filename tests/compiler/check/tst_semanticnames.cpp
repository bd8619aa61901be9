// The name tables of the pre-generation check: the flat name index, the scope stack of the
// undeclared-name check and its suggestions, checked against plain scans of the same rules.

#include "semanticnames.h"
#include "semanticrun.h"
#include "semantictesting.h"
#include "testtree.h"

#include <QtTest>

#include <deque>

using namespace SemanticTesting;

namespace {

struct Facts
{
    int value = 0;
};

// The first global equal to `name` ignoring case, by the rule as written: compare every global
// in declaration order.
QString plainSuggestion(const QStringList &globals, const QString &name)
{
    for (const QString &global : globals) {
        if (global.compare(name, Qt::CaseInsensitive) == 0)
            return global;
    }
    return QString();
}

QString undeclaredMessage(int line, const QString &name, const QString &similar)
{
    const QString suggestion
        = similar.isEmpty() ? QString() : QStringLiteral("（是否指 %1？）").arg(similar);
    return QStringLiteral("第 %1 行：未声明的标识符 %2%3").arg(line).arg(name, suggestion);
}

// A copy of `root` made of heap nodes, allocated in the reverse of the order a walk visits them,
// so that their addresses descend where the parser's ascend.
Parser::ASTNode *reversedCopy(const Parser::ASTNode *root)
{
    std::vector<const Parser::ASTNode *> order;
    std::vector<const Parser::ASTNode *> pending {root};
    while (!pending.empty()) {
        const Parser::ASTNode *node = pending.back();
        pending.pop_back();
        order.push_back(node);
        for (int i = node->children.size() - 1; i >= 0; --i)
            pending.push_back(node->children.at(i));
    }
    QHash<const Parser::ASTNode *, Parser::ASTNode *> copies;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto *copy = new Parser::ASTNode((*it)->type, (*it)->text, (*it)->line);
        copy->column = (*it)->column;
        for (auto attribute = (*it)->attributes.cbegin(); attribute != (*it)->attributes.cend();
             ++attribute)
            copy->attributes.insert(attribute.key(), attribute.value());
        copies.insert(*it, copy);
    }
    for (const Parser::ASTNode *node : order) {
        for (const Parser::ASTNode *child : node->children)
            copies.value(node)->children.append(copies.value(child));
    }
    return copies.value(root);
}

} // namespace

class TestSemanticNames : public QObject
{
    Q_OBJECT

private slots:
    void indexNumbersEachTextOnce();
    void addAllTellsTextsBySizeAndCharacters();
    void largeIndexKeepsEveryName();
    void scopes_data();
    void scopes();
    void manyNamesMatchPlainScan();
    void nodesInAnyMemoryOrder();
    void foldingAgreesWithCaseInsensitiveComparison_data();
    void foldingAgreesWithCaseInsensitiveComparison();
};

void TestSemanticNames::indexNumbersEachTextOnce()
{
    // Enough names to grow the table several times and to fill several entry blocks; every name
    // is added twice, the second time as another string of the same text.
    Semantic::NameIndex<Facts> index;
    std::deque<QString> texts;
    std::deque<QString> copies;
    QHash<QString, int> reference;
    for (int i = 0; i < 9000; ++i) {
        texts.push_back(i % 3 == 0 ? QStringLiteral("名%1").arg(i) : QStringLiteral("n%1").arg(i));
        const int id = index.add(texts.back());
        QCOMPARE(id, index.size() - 1);
        index.facts(id).value = i * 7;
        QCOMPARE(index.find(texts.back()), id);
        reference.insert(texts.back(), id);
        if (i % 2 == 0)
            texts.push_back(texts.back().toUpper()); // case differs: another name
        else
            continue;
        reference.insert(texts.back(), index.add(texts.back()));
    }
    QCOMPARE(index.size(), reference.size());
    for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
        copies.push_back(QString(it.key().constData(), it.key().size())); // not shared
        QCOMPARE(index.find(copies.back()), it.value());
        QCOMPARE(index.add(copies.back()), it.value());
        QCOMPARE(index.text(it.value()), it.key());
    }
    QCOMPARE(index.size(), reference.size());
    QCOMPARE(index.facts(reference.value(QStringLiteral("n8999"))).value, 8999 * 7);
    QCOMPARE(index.facts(reference.value(QStringLiteral("名8997"))).value, 8997 * 7);
    QCOMPARE(index.find(QStringLiteral("n9000")), -1);
    QCOMPARE(index.find(QString()), -1);
    QCOMPARE(index.find(QStringLiteral("N1")), -1); // only even numbers have an upper-case twin
    QVERIFY(index.find(QStringLiteral("N2")) >= 0);
}

void TestSemanticNames::addAllTellsTextsBySizeAndCharacters()
{
    // addAll remembers the texts it met last by where their characters lie: texts on the same
    // characters but of other lengths are other names, the same text repeated (shared or
    // copied) is one name, and thousands of names that take turns in its small table keep
    // their numbers.
    static const QChar letters[]
        = {QLatin1Char('a'), QLatin1Char('b'), QLatin1Char('c'), QLatin1Char('d')};
    std::vector<QString> texts;
    for (int round = 0; round < 3; ++round) {
        for (int size = 4; size >= 0; --size)
            texts.push_back(QString::fromRawData(letters, size));
    }
    const QString shared = QStringLiteral("共享");
    for (int i = 0; i < 5000; ++i) {
        texts.push_back(QStringLiteral("n%1").arg(i % 2500));
        texts.push_back(shared);
        texts.push_back(QString(shared.constData(), shared.size()));
    }
    Semantic::NameIndex<Facts> index;
    std::vector<int> numbers(texts.size(), -2);
    index.addAll(
        texts.size(), [&](size_t i) { return &texts[i]; },
        [&](size_t i, int id) { numbers[i] = id; }, [](size_t) {});
    QHash<QString, int> byText;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].isEmpty()) {
            QCOMPARE(numbers[i], -1);
            continue;
        }
        QVERIFY(numbers[i] >= 0);
        QCOMPARE(index.text(numbers[i]), texts[i]);
        const auto known = byText.constFind(texts[i]);
        if (known == byText.cend())
            byText.insert(texts[i], numbers[i]);
        else
            QCOMPARE(numbers[i], known.value());
    }
    // "abcd", "abc", "ab", "a", the 2,500 numbered names and 共享.
    QCOMPARE(index.size(), 4 + 2500 + 1);
    QCOMPARE(byText.size(), index.size());
}

void TestSemanticNames::largeIndexKeepsEveryName()
{
    // Past the size at which the table and the entry blocks are laid on huge pages: every name
    // keeps its number, text and facts through the growths.
    Semantic::NameIndex<Facts> index;
    std::vector<QString> texts;
    texts.reserve(150000);
    for (int i = 0; i < 150000; ++i) {
        texts.push_back(QStringLiteral("名字%1").arg(i));
        QCOMPARE(index.add(texts.back()), i);
        index.facts(i).value = i + 1;
    }
    for (int i = 0; i < 150000; i += 7) {
        QCOMPARE(index.find(QStringLiteral("名字%1").arg(i)), i);
        QCOMPARE(index.text(i), texts[size_t(i)]);
        QCOMPARE(index.facts(i).value, i + 1);
    }
    QCOMPARE(index.find(QStringLiteral("名字150000")), -1);
    QCOMPARE(index.size(), 150000);
}

void TestSemanticNames::scopes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a block's names end with the block")
        << QStringLiteral("函数 f() {\n 如果 (真) {\n  整数 x = 1\n  输出(x)\n }\n 输出(x)\n}")
        << QStringList {QStringLiteral("第 6 行：未声明的标识符 x")};
    QTest::newRow("an inner declaration of an outer name leaves the outer one declared")
        << QStringLiteral("函数 f() {\n 整数 x = 1\n 如果 (真) {\n  整数 x = 2\n  输出(x)\n }\n"
                          " 输出(x)\n 整数 x = 3\n}")
        << QStringList {QStringLiteral("第 2 行：变量「x」在同一作用域内重复声明。\n💡 提示："
                                       "请删除多余的声明，或改用其他变量名。"),
                        QStringLiteral("第 8 行：变量「x」在同一作用域内重复声明。\n💡 提示："
                                       "请删除多余的声明，或改用其他变量名。")};
    QTest::newRow("sibling blocks each declare their own")
        << QStringLiteral("函数 f() {\n 如果 (真) {\n  整数 x = 1\n }\n 如果 (真) {\n"
                          "  整数 x = 2\n  输出(x)\n }\n}")
        << QStringList();
    QTest::newRow("a parameter is no earlier declaration of a local")
        << QStringLiteral("函数 f(整数 a) {\n 整数 a = 1\n 输出(a)\n}") << QStringList();
    QTest::newRow("suggestion from the outermost scope that has the form")
        << QStringLiteral("函数 f() {\n 整数 Count = 1\n 如果 (真) {\n  整数 COUNT = 2\n"
                          "  输出(count, Count, COUNT)\n }\n 输出(count)\n}")
        << QStringList {QStringLiteral("第 5 行：未声明的标识符 count（是否指 Count？）"),
                        QStringLiteral("第 7 行：未声明的标识符 count（是否指 Count？）")};
    QTest::newRow("suggestion from an inner scope ends with it")
        << QStringLiteral("函数 f() {\n 如果 (真) {\n  整数 Total = 1\n  输出(TOTAL)\n }\n"
                          " 输出(TOTAL)\n}")
        << QStringList {QStringLiteral("第 4 行：未声明的标识符 TOTAL（是否指 Total？）"),
                        QStringLiteral("第 6 行：未声明的标识符 TOTAL")};
    QTest::newRow("a global comes before every scope, the first of a form")
        << QStringLiteral("整数 value = 1\n整数 VALUE = 2\n函数 f() {\n 整数 Value = 3\n"
                          " 输出(vaLue)\n}")
        << QStringList {QStringLiteral("第 5 行：未声明的标识符 vaLue（是否指 value？）")};
    QTest::newRow("the same undeclared name twice is reported twice")
        << QStringLiteral("函数 f() {\n 输出(缺)\n 输出(缺)\n}")
        << QStringList {QStringLiteral("第 2 行：未声明的标识符 缺"),
                        QStringLiteral("第 3 行：未声明的标识符 缺")};
}

void TestSemanticNames::scopes()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    ParsedProgram program(source);
    QCOMPARE(program.parseErrors(), QStringList());
    // The parser's variable types would declare every local for the whole program: without
    // them only the scopes do.
    program.services.varTypes.clear();
    QCOMPARE(program.check(), expected);
}

void TestSemanticNames::manyNamesMatchPlainScan()
{
    // Thousands of globals, several of them folding alike, used as written, in other letter
    // case and not at all, inside nested scopes that declare names of their own: the messages
    // are those of a plain scan, in the order the names are used.
    QStringList globals;
    QString source;
    for (int i = 0; i < 3000; ++i) {
        QString name = QStringLiteral("g%1x").arg(i);
        if (i % 5 == 0)
            name = name.toUpper();
        globals.append(name);
        source += QStringLiteral("整数 %1 = %2\n").arg(name).arg(i);
        if (i % 7 == 0) {
            // A second global of the same form, declared later: never the suggestion.
            const QString twin = name.left(1).toLower() + name.mid(1).toUpper();
            if (twin != name) {
                globals.append(twin);
                source += QStringLiteral("整数 %1 = 0\n").arg(twin);
            }
        }
    }
    int line = source.count(QLatin1Char('\n')) + 1;
    source += QStringLiteral("函数 f(整数 p) {\n");
    ++line;
    QStringList expected;
    for (int i = 0; i < 3000; i += 3) {
        const QString written
            = i % 2 ? QStringLiteral("G%1X").arg(i) : QStringLiteral("g%1x").arg(i);
        const QString local = QStringLiteral("Loc%1").arg(i);
        source
            += QStringLiteral(" 如果 (p > %1) {\n  整数 %2 = 1\n  输出(%3, %2, loc%1, 无%1)\n }\n")
                   .arg(i)
                   .arg(local, written);
        const int useLine = line + 2;
        if (!globals.contains(written))
            expected.append(undeclaredMessage(useLine, written, plainSuggestion(globals, written)));
        expected.append(undeclaredMessage(useLine, QStringLiteral("loc%1").arg(i), local));
        expected.append(undeclaredMessage(useLine, QStringLiteral("无%1").arg(i), QString()));
        line += 4;
    }
    source += QStringLiteral("}\n");
    ParsedProgram program(source);
    QCOMPARE(program.parseErrors(), QStringList());
    QCOMPARE(program.check(), expected);
    // The same with the locals and the parameter declared only by their scopes.
    program.services.varTypes.clear();
    QCOMPARE(program.check(), expected);
}

void TestSemanticNames::nodesInAnyMemoryOrder()
{
    // The check numbers identifiers ahead of its walks and finds them again near the last one
    // found: a tree made by hand, whose nodes lie in no useful order, gives the same messages as
    // the parsed one.
    QString source
        = QStringLiteral("整数 总数 = 1\n整数 Count = 2\n整数 闲置 = 3\n函数 f(整数 p) {\n"
                         " 整数 局部 = p\n");
    QStringList expected;
    for (int i = 0; i < 60; ++i) {
        source += QStringLiteral(" 输出(总数, COUNT, 局部, 缺失%1, p)\n").arg(i);
        expected << undeclaredMessage(6 + i, QStringLiteral("COUNT"), QStringLiteral("Count"))
                 << undeclaredMessage(6 + i, QStringLiteral("缺失%1").arg(i), QString());
    }
    source += QStringLiteral("}\n");
    ParsedProgram program(source);
    QCOMPARE(program.parseErrors(), QStringList());
    QStringList warnings;
    QCOMPARE(program.check(&warnings), expected);
    // COUNT is no use of Count.
    QCOMPARE(warnings,
             QStringList({QStringLiteral("第 2 行：全局变量 Count 已声明但未使用"),
                          QStringLiteral("第 3 行：全局变量 闲置 已声明但未使用")}));

    const TestTree::Tree copy(reversedCopy(program.root.get()));
    QStringList copyWarnings;
    QCOMPARE(Semantic::runSemanticChecks(copy.get(), &copyWarnings, program.services,
                                         fixtureCatalogue()),
             expected);
    QCOMPARE(copyWarnings, warnings);
}

void TestSemanticNames::foldingAgreesWithCaseInsensitiveComparison_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("ascii") << QStringLiteral("Total_1") << QStringLiteral("tOTAL_1");
    QTest::newRow("ascii, other digit") << QStringLiteral("total1") << QStringLiteral("TOTAL2");
    QTest::newRow("ideographs and a capital") << QStringLiteral("计算A") << QStringLiteral("计算a");
    QTest::newRow("other ideographs") << QStringLiteral("计算") << QStringLiteral("计数");
    QTest::newRow("full-width letters") << QStringLiteral("ＡＢ") << QStringLiteral("ａｂ");
    QTest::newRow("final sigma") << QStringLiteral("ΣΑΣ") << QStringLiteral("σας");
    QTest::newRow("kelvin sign") << QStringLiteral("温度\u212A") << QStringLiteral("温度k");
    QTest::newRow("roman numeral") << QStringLiteral("\u2160号") << QStringLiteral("\u2170号");
    QTest::newRow("circled letter") << QStringLiteral("\u24B6") << QStringLiteral("\u24D0");
    QTest::newRow("beside the ideographs")
        << QStringLiteral("\u33FF\uA000") << QStringLiteral("\u33FF\uA000");
    QTest::newRow("surrogate pair")
        << QString::fromUcs4(U"\U00010400x") << QString::fromUcs4(U"\U00010428X");
}

void TestSemanticNames::foldingAgreesWithCaseInsensitiveComparison()
{
    // The suggestion finds names by their folded forms: two names must fold alike exactly when
    // Qt's comparison ignoring case calls them equal.
    QFETCH(QString, a);
    QFETCH(QString, b);
    // A null answer means the name folds to itself; a change is never the name itself.
    const QString changeA = Semantic::caseFoldedChange(a);
    const QString changeB = Semantic::caseFoldedChange(b);
    QVERIFY(changeA.isNull() || changeA != a);
    QVERIFY(changeB.isNull() || changeB != b);
    const QString foldedA = changeA.isNull() ? a : changeA;
    const QString foldedB = changeB.isNull() ? b : changeB;
    const bool equal = a.compare(b, Qt::CaseInsensitive) == 0;
    QCOMPARE(foldedA == foldedB, equal);
    QCOMPARE(foldedA.compare(a, Qt::CaseInsensitive), 0);
}

QTEST_GUILESS_MAIN(TestSemanticNames)
#include "tst_semanticnames.moc"
