// Programs that pass the checks compile: through the build controller, whose tool chain here
// checks the whole generated unit's syntax for x86 and x64. The names of the C, C++ and Windows
// headers, their macros and the runtime in every role a user name takes, and the constructs the
// checks once passed although C++ refused them, each compiled with the meaning the checks give
// it or refused by the check on its line.

#include "controllerharness.h"
#include "crossbuild.h"
#include "toolchaindriver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ControllerTest;

namespace {

// Turns UTF-8 text into a QString. Unlike QStringLiteral it also takes pointers known only at run
// time, such as the entries of headerNames.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Names that the headers, their macros or the runtime define: as user names they once failed to
// compile, or replaced the runtime's own (a global WndProc took the window procedure's place).
const char *const headerNames[]
    = {"y1",          "time",    "ERROR",     "near",     "far",      "IN",
       "OUT",         "DELETE",  "interface", "main",     "TRUE",     "FALSE",
       "NULL",        "errno",   "stdin",     "stdout",   "abs",      "rand",
       "exit",        "signal",  "select",    "ZQ_Print", "ZQ_Any",   "g_hWndMain",
       "g_hInstance", "WndProc", "CONST",     "VOID",     "BOOL",     "HWND",
       "DWORD",       "std",     "PASCAL",    "CALLBACK", "OPTIONAL", "boolean",
       "hyper",       "min",     "max",       "small",    "WINAPI",   "INT",
       "LPARAM",      "wmain",   "wWinMain",  "assert",   "NDEBUG",   "hwnd_u6309_u94ae1"};

// The order matters to the generated programs: a name's index is the value it is given there, so
// y1 stands for 0 and time for 1.
QStringList names()
{
    QStringList list;
    for (const char *name : headerNames)
        list << u(name);
    return list;
}

// The checks of each generated unit, for both architectures, in place of a build.
struct SyntaxLog
{
    QStringList failures; // "<arch>: <log>" of each architecture that failed
    // Counts the units handed to the tool chain. It stays 0 when the checks refuse the program
    // first.
    int units = 0;
};

// Takes the place of the MinGW tool chain in the controller. The controller owns the driver, while
// the log is shared with the test, which can still read it once controller and driver are gone.
class SyntaxDriver final : public ToolchainDriver
{
public:
    explicit SyntaxDriver(std::shared_ptr<SyntaxLog> log)
        : m_log(std::move(log))
    {
    }
    // Counts the unit before checking it, so a unit that fails is counted too. Both architectures
    // are checked even if x86 fails, which puts the complaints of both into one log.
    bool build(Compiler &, const ToolchainBuild &build, QStringList *errors) override
    {
        ++m_log->units;
        for (const QString &arch : {u("x86"), u("x64")}) {
            const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({build.mainUnitPath}, arch);
            if (!check.ok)
                m_log->failures << arch + u(": ") + check.log;
        }
        if (!m_log->failures.isEmpty()) {
            // The controller gets only this short text. The compiler's own log stays in failures,
            // where the tests print it.
            errors->append(u("syntax check failed"));
            return false;
        }
        // Leaves a two-byte file where the program would be, in place of a linked one. The build
        // succeeds only if the file opens and both bytes are written.
        QFile exe(build.exePath);
        return exe.open(QIODevice::WriteOnly) && exe.write("MZ") == 2;
    }

private:
    std::shared_ptr<SyntaxLog> m_log;
};

} // namespace

// Each test writes a program as text, sends it through build() and reads the Outcome: errors holds
// what the checks refused, syntax what the C++ compiler said of the generated unit. A program the
// checks accept reaches SyntaxDriver, a refused one does not, and the unit count tells the two
// apart.
class TestCheckedProgramsCompile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerNamesInEveryRole_data();
    void headerNamesInEveryRole();
    void probes_data();
    void probes();
    void operatorsTheChecksAcceptCompile();

private:
    // Everything here outlives the controller thread, which ends with build().
    struct Outcome
    {
        FinishedBuild build;
        QStringList errors; // "<line> <message>" of each check error
        std::shared_ptr<SyntaxLog> syntax;
    };
    Outcome build(const QString &source, bool withButton = false);

    QTemporaryDir m_dir;
};

void TestCheckedProgramsCompile::initTestCase()
{
    ZQ_REQUIRE_MINGW();
    QVERIFY(m_dir.isValid());
    QDir().mkpath(m_dir.filePath(u("cache")));
    QDir().mkpath(m_dir.filePath(u("run")));
    // The XDG base directory specification wants the runtime folder open to its owner only, with
    // mode 0700.
    QFile::setPermissions(m_dir.filePath(u("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Points both folders into the temporary one before the first controller exists, so that the
    // tests neither read nor fill the user's own cache.
    qputenv("XDG_CACHE_HOME", m_dir.filePath(u("cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_dir.filePath(u("run")).toUtf8());
}

// Runs one program through a fresh controller with its own log, so nothing carries over from an
// earlier build. With withButton the request also holds a window and a button, as a designed form
// would.
TestCheckedProgramsCompile::Outcome TestCheckedProgramsCompile::build(const QString &source,
                                                                      bool withButton)
{
    Outcome outcome;
    outcome.syntax = std::make_shared<SyntaxLog>();
    ControllerThread t;
    const std::shared_ptr<SyntaxLog> log = outcome.syntax;
    // The driver has to be in place before the request is sent. It is registered for MinGW, the
    // same compiler that projectCompiler names below; otherwise the build would not come to it.
    t.onWorker([&] {
        t.compiler->setToolchainDriver(ToolchainKind::MinGW, std::make_unique<SyntaxDriver>(log));
    });
    CompilerBuildRequest r;
    r.sourceText = source;
    r.mainSourceFile = m_dir.filePath(u("main.zc"));
    r.platform = u("x64");
    r.buildConfig = u("release");
    r.projectCompiler = u("MinGW");
    r.uiBackend = u("win32");
    if (withButton) {
        // The ids are the names the source uses in its handlers, such as 按钮1.单击 and 主窗口.创建完毕.
        for (const auto &[type, name] :
             {std::pair<int, const char *> {ZQ::Window, "主窗口"}, {ZQ::Button, "按钮1"}}) {
            ZQ::DesignComponent component;
            component.type = type;
            component.id = u(name);
            component.width = 80;
            component.height = 30;
            r.components << component;
        }
    }
    outcome.build = t.build(r);
    // Matches both forms of error event, with a file before the line number or without. "error 3
    // text" gives 3 and "text". The dot has to match line breaks as well, because some messages
    // carry a hint on a second line.
    static const QRegularExpression error(
        QStringLiteral("^(?:errorWithFile [^\\n]*:|error )(\\d+) (.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    for (const QString &event : qAsConst(outcome.build.events)) {
        // Events of other kinds do not match and are passed over.
        const QRegularExpressionMatch m = error.match(event);
        if (m.hasMatch())
            outcome.errors << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    return outcome;
}

// Each row puts all the names into one program in a single role: globals, locals, parameters,
// functions or classes. One name that collides with a header fails its whole row, and the
// compiler's log then tells which.
void TestCheckedProgramsCompile::headerNamesInEveryRole_data()
{
    QTest::addColumn<QString>("source");
    const QStringList all = names();
    QString globals;
    QString uses;
    for (int i = 0; i < all.size(); ++i) {
        // The first two turns give 整数 y1 = 0 and 整数 time = 1.
        globals += u("整数 %1 = %2\n").arg(all.at(i)).arg(i);
        uses += u("    输出(%1)\n").arg(all.at(i));
    }
    // A button whose handle one of the names spells, its handler beside a helper of the name
    // the handler once had in C++, and the handlers the window procedure calls.
    QTest::newRow("globals") << globals + u("函数 按钮1_单击() 整数 {\n    返回 2\n}\n")
            + u("函数 按钮1.单击() {\n") + uses
            + u("    输出(按钮1_单击())\n}\n函数 主窗口.创建完毕() {\n    输出(WndProc + "
                "main)\n}\n");

    // Each local is printed right after its declaration, so it is used with all the earlier names
    // already in scope.
    QString locals = u("函数 主函数() 整数 {\n");
    for (int i = 0; i < all.size(); ++i)
        locals += u("    整数 %1 = %2\n    输出(%1)\n").arg(all.at(i)).arg(i);
    QTest::newRow("locals") << locals + u("    返回(0)\n}\n");

    // The three lists grow together, so argument i meets parameter i. The sum starts with "0" so
    // that each name can simply be added behind a plus sign.
    QStringList parameters;
    QStringList arguments;
    QString sum = u("0");
    for (int i = 0; i < all.size(); ++i) {
        parameters << u("整数 ") + all.at(i);
        arguments << QString::number(i);
        sum += u(" + ") + all.at(i);
    }
    QTest::newRow("parameters") << u("函数 和(%1) 整数 {\n    返回 %2\n}\n"
                                     "函数 主函数() 整数 {\n    输出(和(%3))\n    返回(0)\n}\n")
                                       .arg(parameters.join(u(", ")), sum, arguments.join(u(", ")));

    // All functions are defined before the main function calls them one after the other.
    QString functions;
    QString calls;
    for (int i = 0; i < all.size(); ++i) {
        functions += u("函数 %1() 整数 {\n    返回 %2\n}\n").arg(all.at(i)).arg(i);
        calls += u("    输出(%1())\n").arg(all.at(i));
    }
    QTest::newRow("functions") << functions + u("函数 主函数() 整数 {\n") + calls
            + u("    返回(0)\n}\n");

    // Here a name is class, property and constructor call at once: the first class is y1 with a
    // property y1, created by y1(). The objects are numbered, 对象0 and so on, so that they add no
    // further clash.
    QString classes;
    QString objects;
    for (int i = 0; i < all.size(); ++i) {
        classes += u("类 %1 {\n    属性 整数 %1 = %2\n    方法 取() 整数 {\n        返回 %1\n"
                     "    }\n}\n")
                       .arg(all.at(i))
                       .arg(i);
        objects
            += u("    %1 对象%2 = %1()\n    输出(对象%2.取(), 对象%2.%1)\n").arg(all.at(i)).arg(i);
    }
    QTest::newRow("classes") << classes + u("函数 主函数() 整数 {\n") + objects
            + u("    返回(0)\n}\n");
}

void TestCheckedProgramsCompile::headerNamesInEveryRole()
{
    QFETCH(QString, source);
    // Only the globals row has handlers for a button and a window, so only it needs the
    // components.
    const Outcome outcome
        = build(source, QString::fromLatin1(QTest::currentDataTag()) == "globals");
    // The checks go from cause to effect: first a refusal, then whether one unit was generated,
    // then its syntax, and last the build as a whole. The first to fail thus names the stage.
    QVERIFY2(outcome.errors.isEmpty(), qPrintable(outcome.errors.join(QLatin1Char('\n'))));
    QCOMPARE(outcome.syntax->units, 1);
    QVERIFY2(outcome.syntax->failures.isEmpty(),
             qPrintable(outcome.syntax->failures.join(QLatin1Char('\n')).left(6000)));
    QVERIFY2(outcome.build.success, qPrintable(outcome.build.events.join(QLatin1Char('\n'))));
}

void TestCheckedProgramsCompile::probes_data()
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QString>("refusal"); // the check's message, on line 2 or 3
    QTest::newRow("a text compared with a number")
        << u("文本 t = \"10\"\n    输出(t == 10)")
        << u("第 3 行：文本与整数不能用「==」比较。\n💡 提示：请先转换成同一种类型（如 到整数()、"
             "到文本()）再比较。");
    QTest::newRow("a condition choosing a number or a text")
        << u("输出(真 ? 1 : \"a\")")
        << u("第 2 行：条件表达式「? :」的两个结果类型不同（整数 与 "
             "文本），请让两边是同一种类型。");
    QTest::newRow("a negated text")
        << u("文本 t = \"a\"\n    输出(-t)") << u("第 3 行：文本不能参与「-」运算。");
    QTest::newRow("a text negated logically")
        << u("输出(非 \"a\")") << u("第 2 行：「非」需要逻辑值或数字，不能用于文本。");
    QTest::newRow("a number added to an array")
        << u("数组 a[] = [1, 2]\n    输出(a + 1)") << u("第 3 行：数组不能参与「+」运算。");
    QTest::newRow("an array inside a sum")
        << u("数组 a[] = [1, 2]\n    整数 n = 1\n    输出(n * 2 - a + 1)")
        << u("第 4 行：数组不能参与「-」运算。");
    QTest::newRow("a text as a condition")
        << u("文本 t = \"a\"\n    如果 (t) {\n        输出(t)\n    }")
        << u("第 3 行：条件应为逻辑值或数字，不能是文本。");
    QTest::newRow("a text joined by 且") << u("文本 t = \"a\"\n    输出(真 且 t)")
                                         << u("第 3 行：「且」需要逻辑值或数字，不能用于文本。");
    QTest::newRow("a logical value incremented")
        << u("逻辑 b = 真\n    b++") << u("第 3 行：逻辑不能参与「++」运算。");
    // The declaration in scope decides: the t of another function is a number.
    QTest::newRow("the declaration in scope")
        << u("文本 t = \"a\"\n    输出(t < 1)\n    返回(0)\n}\n函数 乙() 整数 {\n    整数 t = 1\n"
             "    输出(t < 1)")
        << u("第 3 行：文本与整数不能用「<」比较。\n💡 提示：请先转换成同一种类型（如 到整数()、"
             "到文本()）再比较。");
}

void TestCheckedProgramsCompile::probes()
{
    QFETCH(QString, statements);
    QFETCH(QString, refusal);
    // The wrapper closes the last function that is open. The row with a second function relies on
    // this: it closes 主函数 itself and leaves 乙 open.
    const Outcome outcome
        = build(u("函数 主函数() 整数 {\n    ") + statements + u("\n    返回(0)\n}\n"));
    const int line = refusal.mid(2, 1).toInt();
    // The whole list is compared, so a second error would fail the probe too. In the row with two
    // functions this shows that the comparison of numbers in 乙 is let through.
    QCOMPARE(outcome.errors, QStringList {QString::number(line) + QLatin1Char(' ') + refusal});
    QCOMPARE(outcome.syntax->units, 0);
}

// Every operator over values of every category, literals among them: whatever the checks let
// through compiles (the statements refused are left out of the program built), and what the
// issue's probes mean to do is let through.
void TestCheckedProgramsCompile::operatorsTheChecksAcceptCompile()
{
    // One variable for each type declared in head, an array element, and literals. The negative
    // literal also yields texts such as 输出(i - -7.5) and 输出(--7.5), where two minus signs meet.
    const QStringList operands {u("i"),    u("d"), u("t"),   u("b"),     u("a"),  u("g"),
                                u("a[0]"), u("3"), u("1.5"), u("\"y\""), u("假"), u("-7.5")};
    QStringList statements;
    // 13 operators over 12 by 12 operands make 1872 statements, each on a line of its own.
    for (const QString &op : {u("+"), u("-"), u("*"), u("/"), u("%"), u("=="), u("!="), u("<"),
                              u(">"), u("<="), u(">="), u("且"), u("或")}) {
        for (const QString &left : operands) {
            for (const QString &right : operands)
                statements << u("输出(%1 %2 %3)").arg(left, op, right);
        }
    }
    for (const QString &x : operands) {
        statements << u("输出(-%1)").arg(x) << u("输出(非 %1)").arg(x)
                   << u("输出(%1 ? 1 : 2)").arg(x) << u("如果 (%1) { 输出(1) }").arg(x)
                   << u("当 (%1) { 跳出 }").arg(x);
        for (const QString &y : operands)
            statements << u("输出(真 ? %1 : %2)").arg(x, y);
    }
    // Only operands that can be assigned to are used here; the literals are left out.
    for (const QString &x : {u("i"), u("d"), u("t"), u("b"), u("a"), u("g"), u("a[0]")})
        statements << x + u("++") << x + u("--");
    statements << u("a[0] += 5") << u("输出(嵌[1][0])") << u("输出(g > 3)");

    const QString head = u("函数 主函数() 整数 {\n    整数 i = 7\n    小数 d = 2.5\n"
                           "    文本 t = \"x\"\n    逻辑 b = 真\n    数组 a[] = [1, 2]\n"
                           "    通用 g = 5\n    数组 嵌[][] = [[1, 2], [3]]\n");
    const int firstLine = 9;
    // Built until the checks refuse nothing more, each refused line left empty.
    QSet<int> refused;
    Outcome outcome;
    // One round need not report everything, so the program is built again without the refused
    // lines. An empty line takes the place of each, which keeps the numbers of all others valid
    // from round to round. If errors are left after five rounds, the check below fails.
    for (int round = 0; round < 5; ++round) {
        QString source = head;
        for (int k = 0; k < statements.size(); ++k)
            source += refused.contains(firstLine + k) ? u("\n")
                                                      : u("    ") + statements.at(k) + u("\n");
        outcome = build(source + u("    返回(0)\n}\n"));
        if (outcome.errors.isEmpty())
            break;
        // Each error starts with its line number, so the part before the first blank is enough.
        // Several errors on one line count once in the set.
        for (const QString &error : qAsConst(outcome.errors))
            refused.insert(error.section(QLatin1Char(' '), 0, 0).toInt());
    }
    QVERIFY2(outcome.errors.isEmpty(), qPrintable(outcome.errors.join(QLatin1Char('\n'))));
    // Each round has its own log, so this counts the last program alone.
    QCOMPARE(outcome.syntax->units, 1);
    QVERIFY2(outcome.syntax->failures.isEmpty(),
             qPrintable(outcome.syntax->failures.join(QLatin1Char('\n')).left(8000)));
    QVERIFY2(outcome.build.success, qPrintable(outcome.build.events.join(QLatin1Char('\n'))));
    qInfo("%d of %d statements refused", int(refused.size()), int(statements.size()));

    // A statement is accepted if it is in the list and its line was not refused. A text that is
    // not in the list counts as not accepted, so the statements required below are known to have
    // been compiled.
    const auto accepted = [&](const QString &statement) {
        const int k = statements.indexOf(statement);
        return k >= 0 && !refused.contains(firstLine + k);
    };
    // These have to get through: a 通用 value with a number, text or logical value, remainders of
    // decimals, a text joined with a number or an array, and a choice between two arrays.
    for (const char *statement : {"输出(g > 3)",
                                  "输出(3 < g)",
                                  "输出(g == t)",
                                  "输出(-7.5 % 3)",
                                  "输出(d % i)",
                                  "输出(g % 1.5)",
                                  "输出(i + d)",
                                  "输出(t + a)",
                                  "输出(\"y\" + 3)",
                                  "输出(b 且 g)",
                                  "输出(非 g)",
                                  "输出(-g)",
                                  "a[0]++",
                                  "g++",
                                  "d--",
                                  "a[0] += 5",
                                  "输出(嵌[1][0])",
                                  "输出(真 ? g : t)",
                                  "输出(真 ? 3 : 1.5)",
                                  "输出(真 ? a : a)",
                                  "如果 (g) { 输出(1) }"})
        QVERIFY2(accepted(u(statement)), statement);
    // These have to be refused. Small differences matter: t + a is accepted above but a + 3 is
    // not, and 真 ? a : a is accepted but a == a is not. A 通用 value does not mix with an array
    // either.
    for (const char *statement :
         {"输出(t == 3)", "输出(真 ? 3 : \"y\")", "输出(a + 3)", "输出(-t)", "输出(非 \"y\")",
          "输出(t - 3)", "输出(a == a)", "输出(g < a)", "输出(a[0] == a)", "b++", "t++",
          "如果 (t) { 输出(1) }", "输出(t 或 b)", "输出(真 ? g : a)"})
        QVERIFY2(!accepted(u(statement)), statement);
}

ZQ_HANDOVER_TEST_MAIN(TestCheckedProgramsCompile)
#include "tst_checkedprogramscompile.moc"
