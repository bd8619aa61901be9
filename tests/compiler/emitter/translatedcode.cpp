#include "translatedcode.h"

#include "codegenerator.h"
#include "lexer.h"
#include "parser.h"
#include "testtree.h"

#include <QStringList>

namespace RuntimeDriver {

namespace {

// The body block of the first function of a parsed program, or null.
const Parser::ASTNode *firstFunctionBody(const Parser::ASTNode *root)
{
    for (const Parser::ASTNode *item : root->children) {
        if (item->type != Parser::NodeFunction)
            continue;
        for (const Parser::ASTNode *part : item->children) {
            if (part->type == Parser::NodeBlock)
                return part;
        }
    }
    return nullptr;
}

QString wrapped(const QString &statements)
{
    return QStringLiteral("函数 被测() {\n") + statements + QStringLiteral("\n}\n");
}

} // namespace

QString translateFunctionBody(const QString &source, QString *problems)
{
    Lexer lexer;
    lexer.setSource(source);
    Parser parser;
    const TestTree::Tree root(parser.parse(lexer.tokenize()));
    QStringList found = parser.errorList();
    const Parser::ASTNode *body = firstFunctionBody(root.get());
    QString text;
    if (!body) {
        found << QStringLiteral("no function body");
    } else {
        CodeGenerator translator;
        // The library and user classes the parser knows, as a build hands them over.
        translator.setClassRegistry(parser.classRegistry());
        text = translator.translateStatementList(body, 1);
        found << translator.errors;
    }
    *problems = found.join(QLatin1Char('\n'));
    return text;
}

QString translateZppExpression(const QString &expression, QString *problems)
{
    Lexer lexer;
    lexer.setSource(wrapped(expression));
    Parser parser;
    const TestTree::Tree root(parser.parse(lexer.tokenize()));
    QStringList found = parser.errorList();
    const Parser::ASTNode *body = firstFunctionBody(root.get());
    const Parser::ASTNode *statement = body ? body->child(0) : nullptr;
    QString text;
    if (!statement || statement->type != Parser::NodeExpressionStatement || !statement->child(0)) {
        found << QStringLiteral("%1 is no expression statement").arg(expression);
    } else {
        CodeGenerator translator;
        text = translator.translateExpression(statement->child(0));
        found << translator.errors;
        if (text.isEmpty())
            found << QStringLiteral("%1 translated to nothing").arg(expression);
    }
    *problems = found.join(QLatin1Char('\n'));
    return text;
}

QString translatedCases(const QList<TranslatedCase> &cases, QString *problems)
{
    QString text = QStringLiteral("static void ZQT_TranslatedCases()\n{\n");
    for (const TranslatedCase &c : cases) {
        QString found;
        const QString cpp = translateZppExpression(c.expression, &found);
        if (!found.isEmpty())
            *problems += found + QLatin1Char('\n');
        else
            text += QStringLiteral("    ZQT_CHECK(\"%1\", %2, %3);\n")
                        .arg(c.name, c.cpp.arg(cpp), c.expected);
    }
    return text + QStringLiteral("}\n");
}

} // namespace RuntimeDriver
