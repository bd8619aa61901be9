// Declarations of the user functions ahead of their first use, with forward declarations of the
// user structures they name. The forward declarations are sorted, so the text is the same on
// every run (the build's hash gates compare it).

#include "codegenerator.h"

#include "identifiers.h"
#include "typemapping.h"

#include <QSet>

QString CodeGenerator::generateUserFunctionPrototypes(const Parser::ASTNode *root) const
{
    if (!root)
        return QString();
    QString text;
    QSet<QString> structs;
    const auto noteStruct = [&](const QString &word) {
        if (word.startsWith(QLatin1String("ZQ_User_")))
            structs.insert(typeWordToCpp(userTypeWord(word)));
    };
    for (const Parser::ASTNode *function : root->children) {
        if (!function || function->type != Parser::NodeFunction
            || function->text.contains(QLatin1Char('.'))
            || function->hasFlag(QStringLiteral("classMethod")))
            continue;
        noteStruct(function->attribute(QStringLiteral("returnType")));
        for (const Parser::ASTNode *parameter : function->children) {
            if (parameter && parameter->type == Parser::NodeIdentifier)
                noteStruct(parameter->attribute(QStringLiteral("paramType")));
        }
        text += functionResultCppType(function) + QLatin1Char(' ')
            + sanitizeIdentifier(function->text) + QLatin1Char('(')
            + userFunctionParameterList(function).join(QStringLiteral(", "))
            + QStringLiteral(");\n");
    }
    if (structs.isEmpty())
        return text;
    QStringList names(structs.cbegin(), structs.cend());
    names.sort();
    QString declarations;
    for (const QString &name : qAsConst(names))
        declarations += QStringLiteral("struct ") + name + QStringLiteral(";\n");
    return declarations + QLatin1Char('\n') + text;
}
