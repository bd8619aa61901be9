#pragma once

// Z++ programs in translator tests: parsed as the build parses them and handed to a translator
// the way the build controller and the Win32 emitter do.

#include "codegenerator.h"
#include "lexer.h"
#include "testtree.h"

#include <QString>
#include <QStringList>

namespace TranslatorTesting {

struct ParsedProgram
{
    TestTree::Tree root;
    QStringList parseErrors;
};

// Parses `source`, stores it as the build's source, hands over the class registry (which runs
// the class scan) and the variable types, sets the program root, and collects what the emitter
// collects before the user code: global class instances, function signatures.
inline ParsedProgram parseInto(CodeGenerator &translator, const QString &source)
{
    Lexer lexer;
    lexer.setSource(source);
    Parser parser;
    ParsedProgram program;
    program.root.reset(parser.parse(lexer.tokenize()));
    program.parseErrors = parser.errorList();
    translator.sourceText = source;
    translator.setClassRegistry(parser.classRegistry());
    translator.setVarTypes(parser.varTypes());
    translator.setProgramRoot(program.root.get());
    translator.errors.clear();
    translator.classInstanceTypes.clear();
    translator.collectGlobalClassInstances(program.root.get());
    translator.collectUserFunctionSignatures(program.root.get());
    return program;
}

// The C++ text of the last statement of a handler of 主窗口 whose body is `statements` (Z++
// lines), when that statement is an expression; the parser's and the translator's messages go
// to *messages. The translator holds the design to translate against.
inline QString translatedLastExpression(CodeGenerator &translator, const QString &statements,
                                        QStringList *messages)
{
    const ParsedProgram program = parseInto(translator,
                                            QStringLiteral("函数 主窗口.创建完毕() {\n")
                                                + statements + QStringLiteral("\n}\n"));
    *messages = program.parseErrors;
    const Parser::ASTNode *function = program.root ? program.root->child(0) : nullptr;
    const Parser::ASTNode *body = function ? functionBody(function) : nullptr;
    const Parser::ASTNode *last
        = body && !body->children.isEmpty() ? body->children.last() : nullptr;
    if (!last || last->type != Parser::NodeExpressionStatement) {
        *messages << QStringLiteral("the last statement is no expression");
        return QString();
    }
    const QString text = translator.translateExpression(last->child(0));
    *messages << translator.errors;
    return text;
}

} // namespace TranslatorTesting

// Fails the test with the parser's messages when the program did not parse cleanly.
#define VERIFY_PARSED(program)                                                                     \
    QVERIFY2((program).parseErrors.isEmpty(),                                                      \
             qPrintable((program).parseErrors.join(QLatin1Char('\n'))))
