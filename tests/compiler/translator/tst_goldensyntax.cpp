// The golden loop, selection and declaration texts compile, for x86 and x64, each inside a
// function of its own against a header declaring the runtime names they use.

#include "crossbuild.h"
#include "statementgoldens.h"

#include <QTemporaryDir>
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
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << u("x86");
    QTest::newRow("x64") << u("x64");
}

void TestGoldenSyntax::goldensCompile()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);

    QString source = u("#include \"golden_runtime.h\"\n");
    int n = 0;
    for (const QVector<Golden> *table : {&loopGoldens(), &selectionGoldens(), &declarationGoldens()}) {
        for (const Golden &golden : *table) {
            source += u("\n// %1\nvoid golden_%2()\n{\n    %3\n").arg(u(golden.name)).arg(++n).arg(golden.prelude);
            source += golden.expected + u("}\n");
        }
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u("goldens.cpp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(source.toUtf8());
    file.close();

    const ZQTest::CrossBuild result = ZQTest::crossSyntaxCheck(
        {path}, arch, {u("-I") + QStringLiteral(ZQ_TEST_DATA_DIR), u("-Wall"), u("-Werror"),
                       u("-Wno-unused-variable"), u("-Wno-unused-but-set-variable")});
    QVERIFY2(result.ok, qPrintable(result.log + u("\n") + source));
}

QTEST_GUILESS_MAIN(TestGoldenSyntax)
#include "tst_goldensyntax.moc"
