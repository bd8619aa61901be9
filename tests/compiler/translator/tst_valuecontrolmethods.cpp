// Every method the editor's catalogue offers for tree views, progress bars, sliders and tab
// controls has a form of its own: its example call translates to no generic method form, and a
// program calling each method with its example's arguments compiles for x86 and x64.

#include "catalogue.h"
#include "codegenerator.h"
#include "designprogram.h"
#include "programtesting.h"
#include "syntaxcheck.h"
#include "translatortesting.h"

#include <QRegularExpression>
#include <QtTest>

using namespace TranslatorTesting;

namespace {

const char *const kinds[] = {"树形视图", "进度条", "滑块", "选项卡"};

struct MethodExample
{
    QString kind;
    QString method;
    QString example;
};

// The method records: a syntax line "<kind>1.<method>(...)", not a handler's.
QList<MethodExample> methodExamples()
{
    QList<MethodExample> found;
    const BuiltinCommandCatalogue catalogue = builtinCommandCatalogue();
    for (const char *kind : kinds) {
        const QRegularExpression method(u("^") + u(kind) + u("1\\.([^\\s(=]+)\\("));
        for (const BuiltinCommandRecord &record : catalogue.records) {
            if (record.info.category != u("组件类/") + u(kind))
                continue;
            const QRegularExpressionMatch m = method.match(record.info.syntax.trimmed());
            if (m.hasMatch())
                found.append({u(kind), m.captured(1), record.info.example});
        }
    }
    return found;
}

void setUpDesign(CodeGenerator &translator)
{
    translator.setUiBackend(u("win32"));
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"),
                             {component(ZQ::Window, u("主窗口")),
                              component(ZQ::TreeView, u("树形视图1"), {{u("checkBoxes"), true}}),
                              component(ZQ::ProgressBar, u("进度条1")),
                              component(ZQ::Slider, u("滑块1")),
                              component(ZQ::TabWidget, u("选项卡1"))},
                             true, true);
}

} // namespace

class TestValueControlMethods : public QObject
{
    Q_OBJECT

private slots:
    void noGenericForm_data();
    void noGenericForm();
    void examplesCompile_data() { addArchitectureRows(); }
    void examplesCompile();
};

void TestValueControlMethods::noGenericForm_data()
{
    QTest::addColumn<QString>("statements"); // the example up to its call, the call alone last
    QTest::addColumn<QString>("member");
    const QList<MethodExample> examples = methodExamples();
    // 13 progress bar, 11 slider, 20 tab and 30 tree view methods when written.
    QVERIFY(examples.size() >= 74);
    for (const MethodExample &e : examples) {
        const QString call = e.kind + u("1.") + e.method + u("(");
        QStringList statements;
        for (const QString &line : e.example.split(QLatin1Char('\n'))) {
            const int at = line.indexOf(call);
            if (at < 0) {
                statements << u("    ") + line.trimmed();
                continue;
            }
            statements << u("    ") + line.mid(at).trimmed();
            break;
        }
        QTest::newRow(qPrintable(e.kind + u(".") + e.method))
            << statements.join(QLatin1Char('\n')) << e.method;
    }
}

void TestValueControlMethods::noGenericForm()
{
    QFETCH(QString, statements);
    QFETCH(QString, member);
    CodeGenerator translator;
    setUpDesign(translator);
    QStringList messages;
    const QString text = translatedLastExpression(translator, statements, &messages);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    QVERIFY(!text.isEmpty());
    // The generic form is the member access of the handle: hwnd_….<member in escapes>(...).
    QVERIFY2(!text.contains(u("._u")) && !text.contains(u(".") + member), qPrintable(text));
}

void TestValueControlMethods::examplesCompile()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    QStringList lines {u("函数 主窗口.创建完毕() {")};
    for (const MethodExample &e : methodExamples()) {
        lines << u("    如果 (真) {");
        for (const QString &line : e.example.split(QLatin1Char('\n')))
            lines << u("        ") + line.trimmed();
        lines << u("    }");
    }
    lines << u("}");
    CodeGenerator translator;
    setUpDesign(translator);
    const ParsedProgram parsed = parseInto(translator, lines.join(QLatin1Char('\n')) + u("\n"));
    VERIFY_PARSED(parsed);
    const QString program = translator.generateFramework(parsed.root.get());
    QVERIFY2(translator.errors.isEmpty(), qPrintable(translator.errors.join(QLatin1Char('\n'))));
    const DesignProgram::PendingRuntime completion = DesignProgram::programCompletion(program);
    const QString problems = syntaxProblems(completion.declarations + program, arch);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.left(6000)));
}

QTEST_GUILESS_MAIN(TestValueControlMethods)
#include "tst_valuecontrolmethods.moc"
