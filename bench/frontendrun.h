#pragma once

// The front end as a build runs it before translation: lexing, parsing and the checks.

#include "checkservices.h"
#include "lexer.h"
#include "parser.h"
#include "semanticcheck.h"

#include <QStringList>

#include <memory>

// Parses `source` with `parser` and runs the checks on the tree; their errors are added to
// `errors` when given.
inline std::unique_ptr<Parser::ASTNode> parseAndCheck(const QString &source, Parser &parser,
                                                      QStringList *errors = nullptr)
{
    Lexer lexer;
    lexer.setSource(source);
    std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
    ValueCheckServices services;
    services.ownRegistry = parser.classRegistry();
    services.varTypes = parser.varTypes();
    QStringList warnings;
    const QStringList found = Semantic::runSemanticChecks(root.get(), &warnings, services);
    if (errors)
        *errors += found;
    return root;
}
