// Every example line the editor's catalogue gives for windows, buttons, text boxes, check boxes,
// radio buttons, group boxes, labels, picture boxes, canvases, panels, combo boxes, list boxes,
// list views, multi-line, rich and super text boxes, progress bars, sliders, tree views and tab
// controls (every kind a design holds), as a new user would
// write it: the statements in a handler of a design that holds one control of each kind, the
// handler examples as handlers, the whole program generated and compiled for x86 and x64. A
// compiler message is taken back to its example by the Z++ line the statement marks.

#include "../translator/programtesting.h"
#include "../translator/syntaxcheck.h"
#include "../translator/translatortesting.h"
#include "catalogue.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "designprogram.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace TranslatorTesting;

class TestComponentExamples : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void examplesCompile_data();
    void examplesCompile();
    void multiLineMethodsAlone_data();
    void multiLineMethodsAlone();
    void membersTranslate_data();
    void membersTranslate();

private:
    struct Example
    {
        QString category;
        QString name;
        QString text;
    };
    // A property the catalogue documents for a kind: its read as written, and its writes.
    struct Member
    {
        QString category;
        QString name;
        QString type;
        QString read;
        QStringList writes;
    };
    // Translates `source` in the design of every kind and compiles it for `archs`: the
    // translator's messages, the last-resort member forms and the compiler's errors, by the
    // item (-1: none) whose lines `itemOfLine` maps.
    static QHash<QString, QHash<int, QString>>
    problems(const QString &source, const QHash<int, int> &itemOfLine, const QStringList &archs);
    QList<Example> examples;
    QList<Member> members;
    QHash<QString, QHash<int, QString>> memberProblems; // "" -> member -> messages
    QHash<int, int> exampleOfLine; // Z++ line -> example
    QHash<int, QString> translationProblems; // example (-1: none) -> the translator's messages
    QHash<QString, QHash<int, QString>> failures; // arch -> example (-1: none) -> messages
    QStringList archs;
};

namespace {

const char *const categories[]
    = {"组件类/窗口",          "组件类/按钮",          "组件类/文本框",     "组件类/复选框",
       "组件类/单选框",        "组件类/分组框",        "组件类/标签",       "组件类/图片框",
       "组件类/画布",          "组件类/面板",          "组件类/下拉框",     "组件类/列表框",
       "组件类/列表视图",      "组件类/列表视图/事件", "组件类/多行文本框", "组件类/富文本框",
       "组件类/超级文本框",    "组件类/进度条",        "组件类/滑块",       "组件类/树形视图",
       "组件类/树形视图/事件", "组件类/选项卡",        "组件类/选项卡/事件"};

// The handler the statement examples stand in: an event no example defines.
const char *const statementHandler = "函数 面板1.单击() {";

// The design: the main window and one control of each kind, named as the examples name them.
QList<ZQ::DesignComponent> design()
{
    QList<ZQ::DesignComponent> list {component(ZQ::Window, u("主窗口"), {{u("text"), u("示例")}})};
    const QList<QPair<int, const char *>> controls = {{ZQ::Button, "按钮1"},
                                                      {ZQ::TextBox, "文本框1"},
                                                      {ZQ::CheckBox, "复选框1"},
                                                      {ZQ::RadioButton, "单选框1"},
                                                      {ZQ::GroupBox, "分组框1"},
                                                      {ZQ::Label, "标签1"},
                                                      {ZQ::PictureBox, "图片框1"},
                                                      {ZQ::DrawingCanvas, "画布1"},
                                                      {ZQ::Panel, "面板1"},
                                                      {ZQ::ComboBox, "下拉框1"},
                                                      {ZQ::ListBox, "列表框1"},
                                                      {ZQ::ListView, "列表视图1"},
                                                      {ZQ::TextArea, "多行文本框1"},
                                                      {ZQ::RichEdit, "富文本框1"},
                                                      {ZQ::SuperTextBox, "超级文本框1"},
                                                      {ZQ::ProgressBar, "进度条1"},
                                                      {ZQ::Slider, "滑块1"},
                                                      {ZQ::TreeView, "树形视图1"},
                                                      {ZQ::TabWidget, "选项卡1"}};
    for (const auto &control : controls)
        list << component(control.first, u(control.second));
    return list;
}

} // namespace

void TestComponentExamples::initTestCase()
{
    ZQ_REQUIRE_MINGW();
    const BuiltinCommandCatalogue catalogue = builtinCommandCatalogue();
    for (const char *category : categories) {
        for (const BuiltinCommandRecord &record : catalogue.records) {
            if (record.info.category == u(category) && !record.info.example.trimmed().isEmpty())
                examples.append({record.info.category, record.writtenName, record.info.example});
        }
    }
    QVERIFY(examples.size() > 250);

    // Statement examples each in a block of their own (their declarations do not meet), handler
    // examples at the top level; a handler an earlier example defined already becomes a plain
    // function of the same parameters.
    // The one variable an example passes without declaring it (添加行Ex's cells).
    QStringList statements {u(statementHandler), u("    数组 数据[] = [\"甲\", \"乙\"]")};
    QStringList handlers;
    QSet<QString> handlerNames;
    int plainFunctions = 0;
    const QRegularExpression handlerHead(QStringLiteral("^函数\\s+([^(\\s]+)\\s*\\("));
    // Lines are counted from 1 and the statements come first: their handler's line, then one
    // block per example.
    QList<QPair<int, QStringList>> placedHandlers; // example, its lines
    for (int e = 0; e < examples.size(); ++e) {
        const QStringList lines = examples.at(e).text.split(QLatin1Char('\n'));
        const QRegularExpressionMatch head = handlerHead.match(lines.value(0).trimmed());
        if (head.hasMatch()) {
            QStringList own = lines;
            if (handlerNames.contains(head.captured(1)))
                own[0].replace(head.capturedStart(1), head.capturedLength(1),
                               u("示例函数%1").arg(++plainFunctions));
            handlerNames.insert(head.captured(1));
            placedHandlers.append({e, own});
            continue;
        }
        statements << u("    如果 (真) {");
        for (const QString &line : lines) {
            statements << u("        ") + line.trimmed();
            exampleOfLine.insert(statements.size(), e);
        }
        statements << u("    }");
    }
    statements << u("}");
    for (const auto &placed : qAsConst(placedHandlers)) {
        for (const QString &line : placed.second) {
            handlers << line;
            exampleOfLine.insert(statements.size() + handlers.size(), placed.first);
        }
    }
    const QString source = (statements + handlers).join(QLatin1Char('\n')) + QLatin1Char('\n');
    archs = QStringList {u("x86"), u("x64")};
    const QHash<QString, QHash<int, QString>> found = problems(source, exampleOfLine, archs);
    translationProblems = found.value(QString());
    for (const QString &arch : qAsConst(archs))
        failures[arch] = found.value(arch);

    // Every property of every kind, read into a variable of its type and written with a value
    // of the type its syntax names, each in a block of its own.
    const QHash<QString, QString> samples {
        {u("整数值"), u("1")}, {u("逻辑值"), u("真")}, {u("文本值"), u("\"示例\"")}};
    QSet<QString> kinds;
    for (const char *category : categories)
        kinds.insert(u(category));
    QStringList memberLines {u(statementHandler)};
    QHash<int, int> memberOfLine;
    for (const BuiltinCommandRecord &record : catalogue.records) {
        const QString &category = record.info.category;
        const QStringList forms = record.info.syntax.split(QLatin1Char('\n'));
        if (!kinds.contains(category) || category.endsWith(u("/事件"))
            || forms.value(0).contains(QLatin1Char('(')) || forms.value(0).startsWith(u("函数")))
            continue;
        Member member {category,
                       record.writtenName,
                       record.info.returnType.section(u(": "), 0, 0).trimmed(),
                       forms.value(0),
                       {}};
        for (const QString &form : forms.mid(1)) {
            const QString value = samples.value(form.section(u(" = "), 1));
            QVERIFY2(form.section(u(" = "), 0, 0) == member.read && !value.isEmpty(),
                     qPrintable(member.name + u(": ") + form));
            member.writes << member.read + u(" = ") + value;
        }
        const int index = members.size();
        memberLines << u("    如果 (真) {");
        memberLines << u("        %1 读出 = %2").arg(member.type, member.read);
        memberOfLine.insert(memberLines.size(), index);
        for (const QString &write : qAsConst(member.writes)) {
            memberLines << u("        ") + write;
            memberOfLine.insert(memberLines.size(), index);
        }
        memberLines << u("    }");
        members << member;
    }
    memberLines << u("}");
    QVERIFY(members.size() > 350);
    memberProblems = problems(memberLines.join(QLatin1Char('\n')) + QLatin1Char('\n'), memberOfLine,
                              {u("x64")});
}

QHash<QString, QHash<int, QString>>
TestComponentExamples::problems(const QString &source, const QHash<int, int> &itemOfLine,
                                const QStringList &archs)
{
    QHash<QString, QHash<int, QString>> found;
    CodeGenerator translator;
    translator.setUiBackend(u("win32"));
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), design(), true, true);
    const ParsedProgram parsed = parseInto(translator, source);
    for (const QString &error : parsed.parseErrors)
        found[QString()][-1] += error + QLatin1Char('\n');
    const QString program = translator.generateFramework(parsed.root.get());
    const QRegularExpression lineOf(QStringLiteral("第\\s*(\\d+)\\s*行"));
    for (const QString &error : qAsConst(translator.errors)) {
        const QRegularExpressionMatch m = lineOf.match(error);
        const int item = m.hasMatch() ? itemOfLine.value(m.captured(1).toInt(), -1) : -1;
        found[QString()][item] += error + QLatin1Char('\n');
    }

    const DesignProgram::PendingRuntime completion = DesignProgram::programCompletion(program);
    const QString cpp = completion.declarations + program;
    const QStringList cppLines = cpp.split(QLatin1Char('\n'));
    const QRegularExpression marker(QStringLiteral("// ZQ_LINE:(\\d+)$"));
    // The last-resort form of a member: a handle variable followed by a member of its own.
    const QRegularExpression lastResort(
        QStringLiteral("\\b(?:hwnd\\w*|hWnd_\\w*|g_hWnd\\w*)\\.\\w+"));
    for (const QString &line : cppLines) {
        const QRegularExpressionMatch at = marker.match(line);
        const QRegularExpressionMatch fallback = lastResort.match(line);
        if (at.hasMatch() && fallback.hasMatch())
            found[QString()][itemOfLine.value(at.captured(1).toInt(), -1)]
                += u("the last-resort form ") + fallback.captured(0) + u("\n    in: ")
                + line.trimmed() + QLatin1Char('\n');
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u("program.cpp"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        found[QString()][-1] += u("cannot write ") + path;
        return found;
    }
    file.write(cpp.toUtf8());
    file.close();
    const QRegularExpression message(
        QStringLiteral("^[^\\n]*program\\.cpp:(\\d+)(?::\\d+)?: error: (.*)$"),
        QRegularExpression::MultilineOption);
    for (const QString &arch : archs) {
        const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({path}, arch);
        QHash<int, QString> &failed = found[arch];
        QRegularExpressionMatchIterator it = message.globalMatch(check.log);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QString line = cppLines.value(m.captured(1).toInt() - 1);
            const QRegularExpressionMatch at = marker.match(line);
            const int item = at.hasMatch() ? itemOfLine.value(at.captured(1).toInt(), -1) : -1;
            failed[item] += m.captured(2) + u("\n    in: ") + line.trimmed() + QLatin1Char('\n');
        }
        if (!check.ok && failed.isEmpty())
            failed[-1] = check.log.right(4000);
    }
    return found;
}

void TestComponentExamples::examplesCompile_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<int>("example");
    for (const QString &arch : qAsConst(archs)) {
        for (int e = 0; e < examples.size(); ++e)
            QTest::newRow(qPrintable(arch + u(": ") + examples.at(e).category + u(": ")
                                     + examples.at(e).name))
                << arch << e;
        QTest::newRow(qPrintable(arch + u(": the rest of the program"))) << arch << -1;
    }
}

void TestComponentExamples::examplesCompile()
{
    QFETCH(QString, arch);
    QFETCH(int, example);
    const QString errors = translationProblems.value(example) + failures.value(arch).value(example);
    if (example < 0) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        return;
    }
    const Example &e = examples.at(example);
    QVERIFY2(errors.isEmpty(), qPrintable(e.text + u("\n") + errors));
}

void TestComponentExamples::multiLineMethodsAlone_data()
{
    QTest::addColumn<QString>("arch");
    for (const QString &arch : qAsConst(archs))
        QTest::newRow(qPrintable(arch)) << arch;
}

// The method examples of the multi-line text box in a design that holds nothing else: the
// calls that reach the super text box's and the rich edit's functions find them (or their
// stubs) in a runtime written without those kinds.
void TestComponentExamples::multiLineMethodsAlone()
{
    QFETCH(QString, arch);
    QStringList lines {u("函数 主窗口.创建完毕() {")};
    int calls = 0;
    for (const Example &e : qAsConst(examples)) {
        // Methods only: the example calls the member.
        const QString call = u("多行文本框1.") + e.name.section(QLatin1Char('.'), 1) + u("(");
        if (e.category != u("组件类/多行文本框") || !e.text.contains(call))
            continue;
        lines << u("    如果 (真) {");
        for (const QString &line : e.text.split(QLatin1Char('\n')))
            lines << u("        ") + line.trimmed();
        lines << u("    }");
        ++calls;
    }
    lines << u("}");
    QVERIFY(calls > 15);
    CodeGenerator translator;
    translator.setUiBackend(u("win32"));
    translator.addWindowSpec(
        u("主窗口"), u("ui/主窗口.zui"),
        {component(ZQ::Window, u("主窗口")), component(ZQ::TextArea, u("多行文本框1"))}, true,
        true);
    const ParsedProgram parsed = parseInto(translator, lines.join(QLatin1Char('\n')) + u("\n"));
    VERIFY_PARSED(parsed);
    const QString program = translator.generateFramework(parsed.root.get());
    QVERIFY2(translator.errors.isEmpty(), qPrintable(translator.errors.join(QLatin1Char('\n'))));
    QVERIFY(!program.contains(u("VTB_WndProc")));
    const QString cpp = DesignProgram::programCompletion(program).declarations + program;
    const QString problems = TranslatorTesting::syntaxProblems(cpp, arch);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.left(6000)));
}

void TestComponentExamples::membersTranslate_data()
{
    QTest::addColumn<int>("member");
    for (int m = 0; m < members.size(); ++m)
        QTest::newRow(qPrintable(members.at(m).category + u(": ") + members.at(m).name)) << m;
    QTest::newRow("the rest of the program") << -1;
}

// Every property the catalogue documents for a kind reads into a variable of its documented type
// and takes a value of the type its syntax names, through a getter or setter of that kind: no
// member ends in the last-resort form, and the program compiles.
void TestComponentExamples::membersTranslate()
{
    QFETCH(int, member);
    QString errors;
    for (auto it = memberProblems.cbegin(); it != memberProblems.cend(); ++it)
        errors += it.value().value(member);
    if (member < 0) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.left(6000)));
        return;
    }
    const Member &m = members.at(member);
    QVERIFY2(errors.isEmpty(),
             qPrintable(m.read + u("\n") + m.writes.join(u("\n")) + u("\n") + errors));
}

QTEST_GUILESS_MAIN(TestComponentExamples)
#include "tst_componentexamples.moc"
