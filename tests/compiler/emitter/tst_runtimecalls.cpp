#include "catalogue.h"
#include "cataloguecalls.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "programsections.h"
#include "runtimedriver.h"
#include "runtimefiles.h"
#include "stdlibvalidate.h"
#include "tablefile.h"
#include "translatedcode.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace Win32Emitter;

// Every built-in command whose function the sections of mathematics, date and time, files,
// arrays, random keys, system, processes, dialogs, network and input, clipboard, sound and
// registry define, called as its catalogue syntax allows it (the fewest and the
// most arguments of each written form), translated from Z++ by the translator and compiled
// against those sections, once per architecture. A call that does not compile names its
// command: the catalogue promises a call that the runtime cannot take.
class TestRuntimeCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void callsCompile_data();
    void callsCompile();

private:
    struct Call
    {
        QString command;
        QString zpp;
    };
    QList<Call> calls;
    QSet<QString> pending; // calls that wait for the translator's argument work
    QHash<QString, QHash<QString, QString>> failures; // arch -> command -> compiler messages
    QStringList builtArchs;
};

namespace {

const QSet<int> &checkedSections()
{
    static const QSet<int> sections = {25, 26, 27, 28, 30, 31, 32, 43, 44, 45, 46, 47, 48, 49};
    return sections;
}

// The runtime files the checked sections stand on, then the sections themselves.
QString runtimeText()
{
    // Sections 4 to 7 of a program without controls: the dialogs' owner is the main window.
    QString text
        = RuntimeDriver::runtimeBaseText() + DesignProgram::designSectionsWithoutControls();
    for (const char *file : {"console.cpp", "vtb_stubs.cpp", "control_text_read.cpp",
                             "control_text_set.cpp", "value_conversions.cpp"})
        text += runtimeFileText(QLatin1String(file));
    for (const ProgramSection &section : programSections()) {
        if (checkedSections().contains(section.number))
            text += sectionRuntimeText(section);
    }
    return text;
}

// The functions the checked sections define (file-local helpers are no command's function).
QSet<QString> definedFunctions()
{
    QString text;
    for (const ProgramSection &section : programSections()) {
        if (!checkedSections().contains(section.number))
            continue;
        for (const QString &line : sectionRuntimeText(section).split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QLatin1String("static ")))
                text += line + QLatin1Char('\n');
        }
    }
    QSet<QString> names;
    for (const RuntimeSignature &s : parseRuntimeSignatures(text))
        names.insert(s.name);
    return names;
}

} // namespace

void TestRuntimeCalls::initTestCase()
{
    ZQ_REQUIRE_MINGW();
    bool ok = false;
    pending = CatalogueCalls::pendingCalls(
        QStringLiteral(ZQ_TEST_DATA_DIR "/runtime_calls_pending.txt"), &ok);
    QVERIFY(ok);

    const QSet<QString> defined = definedFunctions();
    for (const BuiltinCommandRecord &record : builtinCommandCatalogue().records) {
        if (!defined.contains(record.cppFunction) || record.type == QLatin1String("constant"))
            continue;
        const QString name = record.writtenName.trimmed();
        QSet<QString> seen;
        for (const QString &form : record.info.syntax.split(QLatin1Char('\n'))) {
            bool open = false;
            const QList<CatalogueCalls::Parameter> parameters
                = CatalogueCalls::parametersOf(form, &open);
            const int required = CatalogueCalls::requiredCount(parameters);
            // An open list gets two arguments more than it names.
            const int most = parameters.size() + (open ? 2 : 0);
            for (int count : {required, most}) {
                const QString zpp
                    = CatalogueCalls::callText(name, parameters, count, record.cppFunction);
                if (!seen.contains(zpp))
                    calls.append({name, zpp});
                seen.insert(zpp);
            }
        }
    }
    QVERIFY(calls.size() > 200);

    // One function of Z++ text: the variables the calls take, then one call a line.
    QString zpp = QStringLiteral("函数 被测() {\n") + CatalogueCalls::callVariables();
    for (const Call &call : qAsConst(calls))
        zpp += QStringLiteral("    ") + call.zpp + QLatin1Char('\n');
    zpp += QStringLiteral("}\n");
    QString problems;
    const QString body = RuntimeDriver::translateFunctionBody(zpp, &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // Each translated call on a line of its own, so that a compiler message names its call.
    QString cpp = runtimeText();
    // 回调, the callbacks' function: without arguments, and of one value (the array filter and
    // map).
    cpp += QStringLiteral("\nvoid _u56de_u8c03() {}\n"
                          "ZQ_Any _u56de_u8c03(const ZQ_Any &value) { return value; }\n");
    cpp += QStringLiteral("\n#line 1 \"calls.cpp\"\nvoid zq_calls()\n{\n");
    const QStringList lines = body.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == calls.size() + 4, qPrintable(body));
    for (const QString &line : lines)
        cpp += line + QLatin1Char('\n');
    cpp += QStringLiteral("}\n");

    // Lines 1 and 2 open the function, lines 3 to 6 declare the variables.
    failures = CatalogueCalls::compileCalls(
        cpp,
        [this](int line) {
            const int index = line - 7;
            return index >= 0 && index < calls.size() ? calls.at(index).zpp : QString();
        },
        &builtArchs);
}

void TestRuntimeCalls::callsCompile_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("call");
    for (const QString &arch : qAsConst(builtArchs)) {
        for (const Call &call : qAsConst(calls))
            QTest::newRow(qPrintable(arch + QStringLiteral(": ") + call.zpp)) << arch << call.zpp;
        QTest::newRow(qPrintable(arch + QStringLiteral(": the rest of the file")))
            << arch << CatalogueCalls::outsideTheCalls();
    }
}

void TestRuntimeCalls::callsCompile()
{
    QFETCH(QString, arch);
    QFETCH(QString, call);
    const QString problem = CatalogueCalls::callProblem(
        call, failures.value(arch).value(call), pending.contains(call),
        QStringLiteral("runtime_calls_pending.txt"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestRuntimeCalls)
#include "tst_runtimecalls.moc"
