// Long left-deep chains: as deep as the check lets them through, they translate on a small
// stack; deeper ones give the check's one message.

#include "codegenerator.h"
#include "lexer.h"
#include "semanticcheck.h"
#include "translatortesting.h"

#include <QThread>
#include <QtTest>

#include <memory>
#include <mutex>

using namespace TranslatorTesting;

namespace {

constexpr int allowedDepth = 9999;

// x + 1 + 1 ... with `levels` operators, each the left operand of the next.
Node *sumChain(int levels)
{
    Node *chain = id("x");
    for (int i = 0; i < levels; ++i)
        chain = bin("+", chain, num("1"));
    return chain;
}

// a.m.m ... with `levels` member accesses.
Node *memberChain(int levels)
{
    Node *chain = id("a");
    for (int i = 0; i < levels; ++i)
        chain = member(chain, "m");
    return chain;
}

// a = 1 && a = 1 ... with `levels` logical operators.
Node *conditionChain(int levels)
{
    Node *chain = assign(id("a"), num("1"));
    for (int i = 0; i < levels; ++i)
        chain = bin("&&", chain, assign(id("a"), num("1")));
    return chain;
}

// a.f().f() ... with `levels` method calls, each on the result of the one before.
Node *methodChain(int levels)
{
    Node *chain = id("a");
    for (int i = 0; i < levels; ++i)
        chain = call(member(chain, "f"));
    return chain;
}

// Runs `work` on a thread with a 1 MB stack, as small as a worker thread's stack gets.
void onSmallStack(const std::function<void()> &work)
{
    // The work runs under a standard mutex taken again after the wait: QThread::wait is inside
    // the uninstrumented Qt, so the thread sanitizer would not see the results handed over.
    std::mutex finished;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        const std::lock_guard<std::mutex> guard(finished);
        work();
    }));
    thread->setStackSize(1024 * 1024);
    thread->start();
    // Generous: under the address sanitizer on a busy machine these chains take minutes.
    QVERIFY(thread->wait(900000));
    const std::lock_guard<std::mutex> guard(finished);
}

QString repeated(const QString &piece, int count)
{
    return piece.repeated(count);
}

} // namespace

class TestExpressionDepth : public QObject
{
    Q_OBJECT

private slots:
    void deepChainsOnASmallStack();
    void parsedChainOnASmallStack();
    void methodChainOnASmallStack();
    void nestedCallsAsTheParserBoundsThem();
    void tooDeepGivesOneMessage();
};

void TestExpressionDepth::deepChainsOnASmallStack()
{
    CodeGenerator translator;
    const Tree sum(sumChain(allowedDepth));
    const Tree members(memberChain(allowedDepth));
    const Tree condition(conditionChain(allowedDepth));
    const Tree declaration(decl("y", "intptr_t", sumChain(allowedDepth), 4));
    QString sumText, memberText, conditionText, declarationText, type;
    onSmallStack([&] {
        sumText = translator.translateExpression(sum.get());
        memberText = translator.translateExpression(members.get());
        conditionText = translator.translateCondition(condition.get());
        declarationText = translator.translateStatement(declaration.get(), 0);
        type = translator.inferExpressionType(sum.get());
    });
    QCOMPARE(sumText,
             repeated(u("("), allowedDepth) + u("zu_x") + repeated(u(" + 1)"), allowedDepth));
    QCOMPARE(memberText, u("zu_a") + repeated(u(".zu_m"), allowedDepth));
    QCOMPARE(conditionText,
             repeated(u("("), allowedDepth) + u("zu_a == 1")
                 + repeated(u(" && zu_a == 1)"), allowedDepth));
    QCOMPARE(declarationText, u("intptr_t zu_y = ") + sumText + u("; // ZQ_LINE:4\n"));
    QCOMPARE(type, u("通用"));
    QCOMPARE(translator.errors, QStringList());
}

void TestExpressionDepth::parsedChainOnASmallStack()
{
    // 5,000 terms as the parser reads them: a 4,999-level chain.
    QString source = u("整数 合计 = 1");
    for (int i = 1; i < 5000; ++i)
        source += u(" + 1");
    Lexer lexer;
    lexer.setSource(source + QLatin1Char('\n'));
    Parser parser;
    const Tree root(parser.parse(lexer.tokenize()));
    QCOMPARE(parser.errorList(), QStringList());
    CodeGenerator translator;
    translator.setProgramRoot(root.get());
    QString text;
    onSmallStack([&] { text = translator.translateStatementList(root.get(), 0); });
    QVERIFY(text.startsWith(u("intptr_t _u5408_u8ba1 = ") + repeated(u("("), 4999)
                            + u("(intptr_t)1 + 1)")));
    QCOMPARE(translator.errors, QStringList());
}

void TestExpressionDepth::methodChainOnASmallStack()
{
    CodeGenerator translator;
    const Tree chain(methodChain(allowedDepth));
    QString text;
    onSmallStack([&] { text = translator.translateExpression(chain.get()); });
    QCOMPARE(text, u("zu_a") + repeated(u(".zu_f()"), allowedDepth));
    QCOMPARE(translator.errors, QStringList());
}

void TestExpressionDepth::nestedCallsAsTheParserBoundsThem()
{
    // f(f(...(1)...)) 511 deep, the deepest the parser reads, translates on the default stack.
    const int depth = 511;
    const QString source
        = u("整数 y = ") + u("f(").repeated(depth) + u("1") + u(")").repeated(depth) + u("\n");
    Lexer lexer;
    lexer.setSource(source);
    Parser parser;
    const Tree root(parser.parse(lexer.tokenize()));
    QCOMPARE(parser.errorList(), QStringList());
    CodeGenerator translator;
    UserFunctionParam x;
    x.name = u("x");
    x.cppType = u("intptr_t");
    translator.userFunctionParams.insert(u("f"), {x});
    const QString text = translator.translateStatementList(root.get(), 0);
    QCOMPARE(text,
             u("intptr_t zu_y = ") + u("zu_f(").repeated(depth) + u("1") + u(")").repeated(depth)
                 + u("; // ZQ_LINE:1\n"));
    QCOMPARE(translator.errors, QStringList());
}

void TestExpressionDepth::tooDeepGivesOneMessage()
{
    const QString message = Semantic::expressionTooDeepMessage(0);
    QVERIFY(message.startsWith(u("表达式嵌套过深（超过 10000 层）")));
    QCOMPARE(Semantic::expressionTooDeepMessage(7), u("第 7 行：") + message);

    CodeGenerator translator;
    const Tree sum(sumChain(20000));
    QCOMPARE(translator.translateExpression(sum.get()), QString());
    QCOMPARE(translator.errors, QStringList {message});

    // Inference and translation of one declaration meet the chain twice: still one message, on
    // the line of the chain's first operand.
    CodeGenerator again;
    Node *chain = sumChain(20000);
    Node *first = chain;
    while (first->type == Parser::NodeBinary)
        first = first->child(0);
    first->line = 9;
    const Tree declaration(decl("y", "intptr_t", chain));
    again.translateDeclaration(declaration.get(), 0);
    QCOMPARE(again.errors, QStringList {Semantic::expressionTooDeepMessage(9)});

    CodeGenerator members;
    const Tree chainOfMembers(memberChain(20000));
    const Tree chainOfMethods(methodChain(20000));
    QCOMPARE(members.translateExpression(chainOfMethods.get()), QString());
    const Tree condition(conditionChain(20000));
    QCOMPARE(members.translateExpression(chainOfMembers.get()), QString());
    QCOMPARE(members.translateCondition(condition.get()), QString());
    QCOMPARE(members.errors, QStringList {message});
}

QTEST_GUILESS_MAIN(TestExpressionDepth)
#include "tst_expressiondepth.moc"
