// The golden loop, selection and declaration texts compile, for x86 and x64, each inside a
// function of its own against a header declaring the runtime names they use.

#include "statementgoldens.h"
#include "syntaxcheck.h"

#include <QtTest>

using namespace TranslatorTesting;

class TestGoldenSyntax : public QObject
{
    Q_OBJECT

private slots:
    void goldensCompile_data();
    void goldensCompile();
};

void TestGoldenSyntax::goldensCompile_data()
{
    addArchitectureRows();
}

void TestGoldenSyntax::goldensCompile()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);

    QString source = u("#include \"golden_runtime.h\"\n");
    int n = 0;
    for (const QVector<Golden> *table :
         {&loopGoldens(), &selectionGoldens(), &declarationGoldens()}) {
        for (const Golden &golden : *table) {
            source += u("\n// %1\nvoid golden_%2()\n{\n    %3\n")
                          .arg(u(golden.name))
                          .arg(++n)
                          .arg(golden.prelude);
            source += golden.expected + u("}\n");
        }
    }

    checkCompiles(source, arch);
}

QTEST_GUILESS_MAIN(TestGoldenSyntax)
#include "tst_goldensyntax.moc"
