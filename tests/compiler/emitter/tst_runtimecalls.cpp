#include "catalogue.h"
#include "crossbuild.h"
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
// arrays and random keys define, called as its catalogue syntax allows it (the fewest and the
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
    static const QSet<int> sections = {25, 26, 27, 28, 44, 45, 48};
    return sections;
}

// The runtime files the checked sections stand on, then the sections themselves.
QString runtimeText()
{
    QString text = RuntimeDriver::runtimeBaseText();
    for (const char *file :
         {"constants.cpp", "console.cpp", "vtb_stubs.cpp", "control_text_read.cpp",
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

// A Z++ argument of a parameter type of the catalogue ("整数", "文本", "整数/文本" ...). Arrays
// are the variables the calls' function declares: the first array of a two- or
// three-dimensional command is one of that rank.
QString argumentFor(const QString &type, const QString &cppFunction, bool firstArray)
{
    const QString word = type.section(QLatin1Char('/'), 0, 0);
    if (word == QStringLiteral("文本"))
        return QStringLiteral("\"a\"");
    if (word == QStringLiteral("日期时间"))
        return QStringLiteral("\"2024-03-05 10:00:00\"");
    if (word == QStringLiteral("小数") || word == QStringLiteral("双浮点")
        || word == QStringLiteral("单浮点"))
        return QStringLiteral("1.5");
    if (word == QStringLiteral("逻辑"))
        return QStringLiteral("真");
    if (word == QStringLiteral("字节集"))
        return QStringLiteral("字节");
    if (word == QStringLiteral("数组")) {
        if (firstArray && cppFunction.contains(QLatin1String("2D")))
            return QStringLiteral("表格");
        if (firstArray && cppFunction.contains(QLatin1String("3D")))
            return QStringLiteral("立体");
        return QStringLiteral("列表");
    }
    if (word == QStringLiteral("句柄"))
        return QStringLiteral("0");
    return QStringLiteral("1"); // 整数, 长整数, 通用
}

struct Parameter
{
    QString type;
    bool optional = false;
};

// The parameters of one written form "名称(类型 名, [类型 名 = 默认], ...)"; *open tells a
// trailing "...".
QList<Parameter> parametersOf(const QString &form, bool *open)
{
    *open = false;
    QList<Parameter> parameters;
    const int from = form.indexOf(QLatin1Char('('));
    const int to = form.lastIndexOf(QLatin1Char(')'));
    if (from < 0 || to <= from)
        return parameters;
    for (QString piece : splitTopLevelCommas(form.mid(from + 1, to - from - 1))) {
        if (piece == QLatin1String("...")) {
            *open = true;
            continue;
        }
        Parameter p;
        if (piece.startsWith(QLatin1Char('['))) {
            p.optional = true;
            piece = piece.mid(1, piece.size() - 2).trimmed();
        }
        p.type = piece.section(QLatin1Char(' '), 0, 0);
        parameters.append(p);
    }
    return parameters;
}

QString callText(const QString &name, const QList<Parameter> &parameters, int count,
                 const QString &cppFunction)
{
    QStringList arguments;
    bool firstArray = true;
    for (int i = 0; i < count; ++i) {
        const Parameter &p = parameters.at(qMin(i, parameters.size() - 1));
        arguments << argumentFor(p.type, cppFunction, firstArray);
        if (p.type.startsWith(QStringLiteral("数组")))
            firstArray = false;
    }
    return name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

void TestRuntimeCalls::initTestCase()
{
    ZQ_REQUIRE_MINGW();
    bool ok = false;
    for (const QStringList &row :
         ZQ::readTableRows(QStringLiteral(ZQ_TEST_DATA_DIR "/runtime_calls_pending.txt"), &ok))
        pending.insert(row.value(0));
    QVERIFY(ok);

    const QSet<QString> defined = definedFunctions();
    for (const BuiltinCommandRecord &record : builtinCommandCatalogue().records) {
        if (!defined.contains(record.cppFunction) || record.type == QLatin1String("constant"))
            continue;
        const QString name = record.writtenName.trimmed();
        QSet<QString> seen;
        for (const QString &form : record.info.syntax.split(QLatin1Char('\n'))) {
            bool open = false;
            const QList<Parameter> parameters = parametersOf(form, &open);
            int required = 0;
            for (const Parameter &p : parameters)
                required += p.optional ? 0 : 1;
            // An open list gets two arguments more than it names.
            const int most = parameters.size() + (open ? 2 : 0);
            for (int count : {required, most}) {
                const QString zpp = callText(name, parameters, count, record.cppFunction);
                if (!seen.contains(zpp))
                    calls.append({name, zpp});
                seen.insert(zpp);
            }
        }
    }
    QVERIFY(calls.size() > 200);

    // One function of Z++ text: the variables the calls take, then one call a line.
    QString zpp = QStringLiteral("函数 被测() {\n    数组 列表[] = [1, 2]\n    数组 表格[][]\n"
                                 "    数组 立体[][][]\n    字节集 字节\n");
    for (const Call &call : qAsConst(calls))
        zpp += QStringLiteral("    ") + call.zpp + QLatin1Char('\n');
    zpp += QStringLiteral("}\n");
    QString problems;
    const QString body = RuntimeDriver::translateFunctionBody(zpp, &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // Each translated call on a line of its own, so that a compiler message names its call.
    QString cpp = runtimeText();
    cpp += QStringLiteral("\n#line 1 \"calls.cpp\"\nvoid zq_calls()\n{\n");
    const QStringList lines = body.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == calls.size() + 4, qPrintable(body));
    for (const QString &line : lines)
        cpp += line + QLatin1Char('\n');
    cpp += QStringLiteral("}\n");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("calls.cpp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cpp.toUtf8());
    file.close();
    const QRegularExpression message(QStringLiteral("^calls\\.cpp:(\\d+):\\d+: error: (.*)$"),
                                     QRegularExpression::MultilineOption);
    for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
        const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({path}, arch);
        QHash<QString, QString> &failed = failures[arch];
        QRegularExpressionMatchIterator it = message.globalMatch(check.log);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // Lines 1 and 2 open the function, lines 3 to 6 declare the variables.
            const int index = m.captured(1).toInt() - 7;
            const QString command = index >= 0 && index < calls.size()
                ? calls.at(index).zpp
                : QStringLiteral("(outside the calls)");
            failed[command] += m.captured(2) + QLatin1Char('\n');
        }
        if (!check.ok && failed.isEmpty())
            failed[QStringLiteral("(outside the calls)")] = check.log;
        builtArchs << arch;
    }
}

void TestRuntimeCalls::callsCompile_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("call");
    for (const QString &arch : qAsConst(builtArchs)) {
        for (const Call &call : qAsConst(calls))
            QTest::newRow(qPrintable(arch + QStringLiteral(": ") + call.zpp)) << arch << call.zpp;
        QTest::newRow(qPrintable(arch + QStringLiteral(": the rest of the file")))
            << arch << QStringLiteral("(outside the calls)");
    }
}

void TestRuntimeCalls::callsCompile()
{
    QFETCH(QString, arch);
    QFETCH(QString, call);
    const QString errors = failures.value(arch).value(call);
    if (pending.contains(call)) {
        QVERIFY2(!errors.isEmpty(),
                 qPrintable(call
                            + QStringLiteral(" compiles now: remove it from "
                                             "runtime_calls_pending.txt")));
        return;
    }
    QVERIFY2(errors.isEmpty(), qPrintable(call + QStringLiteral(":\n") + errors));
}

QTEST_GUILESS_MAIN(TestRuntimeCalls)
#include "tst_runtimecalls.moc"
