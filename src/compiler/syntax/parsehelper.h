#pragma once

// The parse service: runs the lexer and the parser for the build controller on the build worker
// thread and pre-registers the classes declared in a project's source files.
//
// Callers reach it only through its slots by name (QMetaObject::invokeMethod with
// Qt::DirectConnection on the worker thread), naming the results "Parser::ASTNode *",
// "QStringList", "ClassRegistryMap" and "VarTypesMap". The service owns one Lexer and one Parser
// and reuses both for every call; it is used by one thread at a time and has no lock.

#include "lexer.h"
#include "parser.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ParseHelper : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of both; either may be null, which turns the slots that need it into
    // no-ops with empty results.
    ParseHelper(Lexer *lexer, Parser *parser, QObject *parent = nullptr);
    ~ParseHelper() override;

    Lexer *lexer() const { return m_lexer; }
    Parser *parser() const { return m_parser; }

public slots:
    // Parses a whole source text; the caller owns the tree. Null without a lexer or parser.
    Parser::ASTNode *parseSource(const QString &sourceCode);
    // Parses a token list; the caller owns the tree. Null without a parser.
    Parser::ASTNode *parseTokens(const QList<Lexer::Token> &tokens);
    // Copies of the parser's error list (of the last parse), class registry and variable types.
    QStringList getParserErrors();
    ClassRegistryMap getClassRegistry();
    VarTypesMap getVarTypes();
    // Registers the classes of the project's ".zpp", ".zt", ".zd" and ".zc" files (in that
    // order), starting from the library classes alone so that deleted classes disappear.
    void preScanZppDir(const QString &projectPath);

private:
    void preScanText(const QString &text);
    // A project file's text; false (with a warning when it is too large) for a file that is
    // missing, not a regular file, or too large.
    static bool readSourceFile(const QString &path, QString &text);

    Lexer *m_lexer = nullptr;
    Parser *m_parser = nullptr;
};
