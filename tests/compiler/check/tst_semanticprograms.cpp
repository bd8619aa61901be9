// Whole example programs through the real lexer, parser and pre-generation check: valid Z++
// must come out of the check without a single error, with the test catalogue and with the one
// the program ships.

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
    const QStringList programs {QStringLiteral("class_with_method"),
                                QStringLiteral("nested_control"), QStringLiteral("switch_labels")};
    for (const QString &program : programs) {
        const QString file = QStringLiteral("syntax/data/parser/") + program + QStringLiteral(".zc");
        QTest::addRow("%s, test catalogue", qPrintable(program)) << file << false;
        QTest::addRow("%s, shipped catalogue", qPrintable(program)) << file << true;
    }
}

void TestSemanticPrograms::validProgramsPass()
{
    QFETCH(QString, file);
    QFETCH(bool, shippedCatalogue);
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
}

QTEST_GUILESS_MAIN(TestSemanticPrograms)
#include "tst_semanticprograms.moc"
