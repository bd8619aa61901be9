#pragma once

// Compiling generated text in the translator tests: the two architectures as table rows, and one
// syntax check of a source against the headers in the test data folder.

#include "crossbuild.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace TranslatorTesting {

inline void addArchitectureRows()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << QStringLiteral("x86");
    QTest::newRow("x64") << QStringLiteral("x64");
}

// Writes `source` to a file of its own and checks its syntax for `arch` with `flags`: the
// compiler's log when that fails, "" when it passes.
inline QString syntaxProblems(const QString &source, const QString &arch,
                              const QStringList &flags = {})
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return QStringLiteral("no temporary folder");
    const QString path = dir.filePath(QStringLiteral("generated.cpp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + path;
    file.write(source.toUtf8());
    file.close();
    const ZQTest::CrossBuild result = ZQTest::crossSyntaxCheck({path}, arch, flags);
    return result.ok ? QString() : result.log;
}

// Checks that `source` compiles for `arch` with warnings as errors (unused locals aside, the
// texts declare what they use).
inline void checkCompiles(const QString &source, const QString &arch)
{
    const QString problems = syntaxProblems(
        source, arch,
        {QStringLiteral("-I" ZQ_TEST_DATA_DIR), QStringLiteral("-Wall"), QStringLiteral("-Werror"),
         QStringLiteral("-Wno-unused-variable"), QStringLiteral("-Wno-unused-but-set-variable")});
    QVERIFY2(problems.isEmpty(), qPrintable(problems + QLatin1Char('\n') + source));
}

} // namespace TranslatorTesting
