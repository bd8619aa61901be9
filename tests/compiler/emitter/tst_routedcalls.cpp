#include "catalogue.h"
#include "cataloguecalls.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "stdlibvalidate.h"
#include "tablefile.h"
#include "translatedcode.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Every plain built-in command the editor offers whose route is a row of the name table or an
// alias, called once as the first line of its catalogue syntax writes it (its required
// arguments), translated from Z++ and compiled against the whole runtime, once per
// architecture, the calls of each catalogue category in a function of their own. A call that
// does not compile names its command: the editor offers a command the build cannot take.
// Commands whose runtime function no runtime file defines yet are listed, not compiled.
class TestRoutedCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void callsCompile_data();
    void callsCompile();

private:
    struct Call
    {
        QString category;
        QString zpp;
    };
    QList<Call> calls;
    QSet<QString> pending; // "arch: call" that waits for a runtime file's overloads
    QHash<QString, QHash<QString, QString>> failures; // arch -> call -> compiler messages
    QStringList builtArchs;
};

namespace {

QHash<QString, QString> tableMap(const QString &path)
{
    QHash<QString, QString> map;
    bool ok = false;
    for (const QStringList &row : ZQ::readTableRows(path, &ok))
        map.insert(row.value(0), row.value(1));
    return map;
}

QString translatorTable(const char *name)
{
    return QStringLiteral(ZQ_SOURCE_DIR "/resources/compiler/") + QLatin1String(name);
}

} // namespace

void TestRoutedCalls::initTestCase()
{
    ZQ_REQUIRE_MINGW();
    bool listed = false;
    pending = CatalogueCalls::pendingCalls(
        QStringLiteral(ZQ_TEST_DATA_DIR "/routed_calls_pending.txt"), &listed);
    QVERIFY(listed);
    const QHash<QString, QString> nameTable = tableMap(translatorTable("name_table.tsv"));
    const QHash<QString, QString> aliases = tableMap(translatorTable("command_aliases.tsv"));
    bool ok = false;
    const QList<QStringList> builtin = ZQ::readTableRows(
        QStringLiteral(ZQ_SOURCE_DIR "/tests/library/data/catalogue_content/builtin_names.txt"),
        &ok);
    QVERIFY(ok);

    CodeGenerator translator;
    Win32Emitter::EmitRun run = DesignProgram::startRun(translator);
    const QString runtime = DesignProgram::programText(translator, run);
    QSet<QString> defined;
    for (const RuntimeSignature &s : parseRuntimeSignatures(runtime))
        defined.insert(s.name);

    // The records are pointed to while this function runs: the catalogue must outlive them.
    const BuiltinCommandCatalogue catalogue = builtinCommandCatalogue();
    QHash<QString, const BuiltinCommandRecord *> records;
    for (const BuiltinCommandRecord &record : catalogue.records)
        records.insert(record.writtenName.trimmed(), &record);

    QMap<QString, QStringList> waiting; // runtime function -> names
    for (const QStringList &row : builtin) {
        const QString name = row.value(0);
        if (name.startsWith(QLatin1Char('#')))
            continue;
        QString function = nameTable.value(name);
        if (function.isEmpty())
            function = nameTable.value(aliases.value(name));
        if (function.isEmpty())
            continue; // supplied by a module: the catalogue content test lists those
        const BuiltinCommandRecord *record = records.value(name);
        QVERIFY2(record, qPrintable(name));
        const QString form = record->info.syntax.section(QLatin1Char('\n'), 0, 0);
        // A constant's value is a runtime name too: it counts as written when the runtime has
        // the word at all.
        const bool written = defined.contains(function)
            || (!form.contains(QLatin1Char('('))
                && runtime.contains(QRegularExpression(
                    QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(function)))));
        if (function.startsWith(QLatin1String("ZQ_")) && !function.contains(QLatin1Char('('))
            && !written) {
            waiting[function].append(name);
            continue;
        }
        QString zpp;
        if (!form.contains(QLatin1Char('('))) {
            zpp = QStringLiteral("输出(%1)").arg(name);
        } else {
            bool open = false;
            const QList<CatalogueCalls::Parameter> parameters
                = CatalogueCalls::parametersOf(form, &open);
            zpp = CatalogueCalls::callText(name, parameters,
                                           CatalogueCalls::requiredCount(parameters), function);
        }
        calls.append({record->info.category, zpp});
    }
    QStringList listing;
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
        listing << it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('/'));
    qInfo("commands whose runtime function is not written yet (%d): %s", int(waiting.size()),
          qPrintable(listing.join(QLatin1Char(' '))));
    QVERIFY(calls.size() > 300);

    // One Z++ function per category; each translated call on a line of its own, so that a
    // compiler message names its call.
    QMap<QString, QList<int>> byCategory;
    for (int i = 0; i < calls.size(); ++i)
        byCategory[calls.at(i).category].append(i);
    // 回调, the user function the calls pass by address: without arguments, and of one value
    // (the array filter and map).
    QString cpp = runtime
        + QStringLiteral("\nvoid _u56de_u8c03() {}\n"
                         "ZQ_Any _u56de_u8c03(const ZQ_Any &value) { return value; }\n"
                         "#line 1 \"calls.cpp\"\n");
    int line = 1;
    QHash<int, int> callOfLine;
    int number = 0;
    for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it) {
        QString zpp = QStringLiteral("函数 被测() {\n") + CatalogueCalls::callVariables();
        for (int index : it.value())
            zpp += QStringLiteral("    ") + calls.at(index).zpp + QLatin1Char('\n');
        zpp += QStringLiteral("}\n");
        QString problems;
        const QString body = RuntimeDriver::translateFunctionBody(zpp, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(it.key() + QStringLiteral(": ") + problems));
        const QStringList lines = body.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == it.value().size() + 4, qPrintable(body));
        cpp += QStringLiteral("void zq_calls_%1()\n{\n").arg(++number);
        line += 2;
        for (int k = 0; k < lines.size(); ++k) {
            if (k >= 4)
                callOfLine.insert(line, it.value().at(k - 4));
            cpp += lines.at(k) + QLatin1Char('\n');
            ++line;
        }
        cpp += QStringLiteral("}\n");
        ++line;
    }

    failures = CatalogueCalls::compileCalls(
        cpp,
        [&](int fileLine) {
            const int index = callOfLine.value(fileLine, -1);
            return index >= 0 ? calls.at(index).zpp : QString();
        },
        &builtArchs);
}

void TestRoutedCalls::callsCompile_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("call");
    for (const QString &arch : qAsConst(builtArchs)) {
        for (const Call &call : qAsConst(calls))
            QTest::newRow(qPrintable(arch + QStringLiteral(": ") + call.category
                                     + QStringLiteral(": ") + call.zpp))
                << arch << call.zpp;
        QTest::newRow(qPrintable(arch + QStringLiteral(": the rest of the file")))
            << arch << CatalogueCalls::outsideTheCalls();
    }
}

void TestRoutedCalls::callsCompile()
{
    QFETCH(QString, arch);
    QFETCH(QString, call);
    const QString problem
        = CatalogueCalls::callProblem(call, failures.value(arch).value(call),
                                      pending.contains(arch + QStringLiteral(": ") + call),
                                      QStringLiteral("routed_calls_pending.txt"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestRoutedCalls)
#include "tst_routedcalls.moc"
