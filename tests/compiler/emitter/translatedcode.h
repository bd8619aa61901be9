#pragma once

// Z++ text through the real lexer, parser and translator, for tests that compile or run what
// the translator writes against the runtime.

#include <QList>
#include <QString>

namespace RuntimeDriver {

// The statements of the first function of `source` as the translator writes them (declarations
// included, four spaces per level); the parser's and the translator's messages go to *problems,
// which stays empty for a clean source.
QString translateFunctionBody(const QString &source, QString *problems);

// The C++ expression the translator writes for one Z++ expression (a call, say).
QString translateZppExpression(const QString &expression, QString *problems);

// A driver check of a Z++ expression: the translation put into `cpp` ("%1" stands for it)
// is compared with `expected` (C++ text).
struct TranslatedCase
{
    QString name;
    QString expression;
    QString expected;
    QString cpp = QStringLiteral("%1");
};

// `static void ZQT_TranslatedCases()` holding one ZQT_CHECK per case, for
// Driver::setGeneratedText; a case that does not translate cleanly adds its reasons to *problems.
QString translatedCases(const QList<TranslatedCase> &cases, QString *problems);

} // namespace RuntimeDriver
