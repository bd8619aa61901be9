#include "programsections.h"
#include "stdlibvalidate.h"
#include "tablefile.h"

#include <QHash>
#include <QSet>
#include <QtTest>

using namespace Win32Emitter;

// The catalogue's argument-count checks read how many arguments each runtime function takes from
// a hand-made table (tests/library/data/catalogue_content/runtime_arity.tsv). Every function the
// runtime files define must have its row there, and the row must say what the definitions say:
// the fewest arguments of any overload and the most. File-local (static) helpers are no command's
// function and have no row.
class TestRuntimeArity : public QObject
{
    Q_OBJECT

private slots:
    void rowsAgreeWithDefinitions_data();
    void rowsAgreeWithDefinitions();
};

void TestRuntimeArity::rowsAgreeWithDefinitions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("row"); // "fewest most" of the table, empty when missing
    QTest::addColumn<QString>("defined"); // "fewest most" of the runtime files

    bool ok = false;
    const QList<QStringList> rows = ZQ::readTableRows(
        QStringLiteral(ZQ_SOURCE_DIR "/tests/library/data/catalogue_content/runtime_arity.tsv"),
        &ok);
    QVERIFY(ok);
    QHash<QString, QString> table;
    for (const QStringList &row : rows)
        table.insert(row.value(0), row.value(1) + QLatin1Char(' ') + row.value(2));

    // The sections whose runtime files are complete; a section joins when its files are. Files
    // still growing (printing, value conversions, control text) would fail rows that already
    // describe the finished function.
    const QSet<int> checked = {25, 26, 27, 28, 30, 31, 32, 43, 44, 45, 46, 47, 48, 49};
    QString runtime;
    for (const ProgramSection &section : programSections()) {
        if (!checked.contains(section.number))
            continue;
        // A static head no longer reads as one.
        for (const QString &line : sectionRuntimeText(section).split(QLatin1Char('\n'))) {
            const bool local = line.trimmed().startsWith(QLatin1String("static "));
            runtime += (local ? QStringLiteral("#") : QString()) + line + QLatin1Char('\n');
        }
    }
    QMap<QString, QPair<int, int>> defined;
    for (const RuntimeSignature &s : parseRuntimeSignatures(runtime)) {
        auto it = defined.find(s.name);
        if (it == defined.end())
            defined.insert(s.name, {s.minArgs, s.maxArgs});
        else
            *it = {qMin(it->first, s.minArgs), qMax(it->second, s.maxArgs)};
    }
    QVERIFY(defined.size() > 150);
    for (auto it = defined.cbegin(); it != defined.cend(); ++it)
        QTest::newRow(qPrintable(it.key()))
            << it.key() << table.value(it.key())
            << QStringLiteral("%1 %2").arg(it->first).arg(it->second);
}

void TestRuntimeArity::rowsAgreeWithDefinitions()
{
    QFETCH(QString, name);
    QFETCH(QString, row);
    QFETCH(QString, defined);
    QVERIFY2(
        !row.isEmpty(),
        qPrintable(QStringLiteral("no row for %1 (defined with %2 arguments)").arg(name, defined)));
    QCOMPARE(row, defined);
}

QTEST_GUILESS_MAIN(TestRuntimeArity)
#include "tst_runtime_arity.moc"
