#pragma once

// Shared set-up of the semantic-check tests: parse a Z++ text with the real lexer and parser and
// run the check with the fixture catalogue of tests/compiler/check/data/semantic.

#include "checkservices.h"
#include "lexer.h"
#include "parser.h"
#include "semanticcheck.h"
#include "testtree.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace SemanticTesting {

inline QString fixtureCatalogue()
{
    return QStringLiteral(ZQ_SOURCE_DIR "/tests/compiler/check/data/semantic/commands.json");
}

// relativePath is relative to tests/compiler, so that every part's tests can read the fixtures
// of the others (for example "syntax/data/parser/class_with_method.zc").
inline QString readFixture(const QString &relativePath)
{
    QFile file(QStringLiteral(ZQ_SOURCE_DIR "/tests/compiler/") + relativePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// One parsed program with the services a build controller would give for it.
struct ParsedProgram
{
    Parser parser;
    TestTree::Tree root;
    ValueCheckServices services;

    explicit ParsedProgram(const QString &source)
    {
        Lexer lexer;
        lexer.setSource(source);
        root.reset(parser.parse(lexer.tokenize()));
        services.ownRegistry = parser.classRegistry();
        services.varTypes = parser.varTypes();
    }

    QStringList parseErrors() const { return parser.errorList(); }

    QStringList check(QStringList *warnings = nullptr) const
    {
        return Semantic::runSemanticChecks(root.get(), warnings, services, fixtureCatalogue());
    }
};

// Errors of a source that must parse cleanly.
inline QStringList checkSource(const QString &source, QStringList *warnings = nullptr)
{
    ParsedProgram program(source);
    if (!program.parseErrors().isEmpty())
        qWarning().noquote() << "parse errors:" << program.parseErrors();
    return program.check(warnings);
}

} // namespace SemanticTesting
