// Whole example programs through the real lexer, parser and pre-generation check: valid Z++
// must come out of the check without a single error, with the test catalogue and with the one
// the program ships, and with exactly the warnings it deserves.

#include "semantictesting.h"

#include <QtTest>

using namespace SemanticTesting;

class TestSemanticPrograms : public QObject
{
    Q_OBJECT

private slots:
    void validProgramsPass_data();
    void validProgramsPass();
};

void TestSemanticPrograms::validProgramsPass_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("shippedCatalogue");
    QTest::addColumn<QStringList>("expectedWarnings");
    const struct
    {
        const char *file;
        QStringList warnings;
    } programs[] = {
        {"syntax/data/parser/class_with_method.zc",
         {QStringLiteral("第 9 行：参数 提醒 已声明但未使用"),
          QStringLiteral("第 18 行：变量 简介 已声明但未使用")}},
        {"syntax/data/parser/nested_control.zc", {}},
        {"syntax/data/parser/switch_labels.zc", {}},
        // A local and a global pair used only as the index and element of 遍历 headers.
        {"check/data/semantic/program_foreach_header.zc", {}},
    };
    for (const auto &program : programs) {
        QTest::addRow("%s, test catalogue", program.file)
            << program.file << false << program.warnings;
        QTest::addRow("%s, shipped catalogue", program.file)
            << program.file << true << program.warnings;
    }
    // The catalogue documents every form the translator takes (the test catalogue knows none).
    QTest::addRow("program_rounding.zc, shipped catalogue")
        << QStringLiteral("check/data/semantic/program_rounding.zc") << true << QStringList();
}

void TestSemanticPrograms::validProgramsPass()
{
    QFETCH(QString, file);
    QFETCH(bool, shippedCatalogue);
    QFETCH(QStringList, expectedWarnings);
    const QString source = readFixture(file);
    QVERIFY2(!source.isEmpty(), qPrintable(file));

    const ParsedProgram program(source);
    QVERIFY2(program.parseErrors().isEmpty(), qPrintable(program.parseErrors().join('\n')));
    QVERIFY(program.root);

    QStringList warnings;
    const QStringList errors = shippedCatalogue
        ? Semantic::runSemanticChecks(program.root.get(), &warnings, program.services)
        : program.check(&warnings);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(warnings, expectedWarnings);
}

QTEST_GUILESS_MAIN(TestSemanticPrograms)
#include "tst_semanticprograms.moc"
