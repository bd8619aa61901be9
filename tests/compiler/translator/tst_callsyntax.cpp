// A Z++ function of common calls translates into C++ that compiles, for x86 and x64, against a
// header declaring the runtime names it uses.

#include "codegenerator.h"
#include "lexer.h"
#include "syntaxcheck.h"
#include "translatortesting.h"

#include <QFile>
#include <QtTest>

using namespace TranslatorTesting;

class TestCallSyntax : public QObject
{
    Q_OBJECT

private slots:
    void fixtureCompiles_data();
    void fixtureCompiles();
};

void TestCallSyntax::fixtureCompiles_data()
{
    addArchitectureRows();
}

void TestCallSyntax::fixtureCompiles()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);

    QFile fixture(QStringLiteral(ZQ_TEST_DATA_DIR "/calls.zc"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    Lexer lexer;
    lexer.setSource(QString::fromUtf8(fixture.readAll()));
    Parser parser;
    const Tree root(parser.parse(lexer.tokenize()));
    QCOMPARE(parser.errorList(), QStringList());
    const Node *function = root->child(0);
    QVERIFY(function && function->type == Parser::NodeFunction);

    CodeGenerator translator;
    translator.setMainWindowComponents({component(ZQ::TextBox, u("编辑框1"))});
    translator.setVarTypes(parser.varTypes());
    translator.setProgramRoot(root.get());
    const QString body
        = translator.translateStatementList(function->child(function->children.size() - 1), 1);
    QCOMPARE(translator.errors, QStringList());
    QVERIFY(body.contains(
        u("ZQ_Print(ZQ_ToOutputStr(ZQ_StrLen(ZQ_GetText(hwnd_u7f16_u8f91_u68461), true)))")));

    const QString source
        = u("#include \"calls_runtime.h\"\n\nvoid example()\n{\n") + body + u("}\n");
    checkCompiles(source, arch);
}

QTEST_GUILESS_MAIN(TestCallSyntax)
#include "tst_callsyntax.moc"
