#include "compileroutput.h"
#include "diagnosticstestsupport.h"

#include <QFile>
#include <QtTest>

using namespace DiagnosticsTest;

using Signal = CompilerDiagnostic::Signal;

namespace {

const QString mainSource = QStringLiteral("/p/main.zc");

CompilerDiagnostic onLine(int line, const QString &message)
{
    return {Signal::CompileErrorWithFile, mainSource, line, message};
}

CompilerDiagnostic noLine(const QString &message)
{
    return {Signal::CompileError, QString(), 0, message};
}

} // namespace

// What the real MinGW cross compilers said about the units in data/gcc (recorded with
// tools/diagnostics/record_gcc_corpus.sh) becomes diagnostics on the Z++ lines of the units'
// markers, worded by the rule each message belongs to. Both architectures say the same things
// in the same words, except for the linker's names of the imported function.
class TestGccCorpus : public QObject
{
    Q_OBJECT

private slots:
    void corpus_data();
    void corpus();
};

void TestGccCorpus::corpus_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QList<CompilerDiagnostic>>("expected");

    const QList<std::pair<const char *, QList<CompilerDiagnostic>>> units = {
        {"undeclared",
         {onLine(3,
                 QStringLiteral("编译报错（第 3 行）：标识符“总数”未声明\n"
                                "  提示：请检查“总数”是变量/对象/命令还是 #常量；"
                                "若是变量请确认已在当前作用域或全局文件中声明")),
          onLine(
              4,
              QStringLiteral("「列表视图.添加行()」\n"
                             "编译错误（第 4 行）：命令“列表视图.添加行”未声明或未正确生成\n"
                             "  💡 提示：请先按 Z++ 语法检查“列表视图.添加行”的写法、参数及 #常量；")
                  + H),
          onLine(5,
                 QStringLiteral("编译报错（第 5 行）：标识符“x”未声明\n"
                                "  提示：请检查拼写或是否已声明"))}},
        {"syntax",
         {onLine(4,
                 QStringLiteral("编译错误（第 4 行）：语法错误\n"
                                "  💡 提示：请检查括号、分号等符号是否正确配对")),
          onLine(
              4,
              QStringLiteral(
                  "编译错误（第 4 行）：语法错误，代码在结尾处意外结束\n"
                  "  💡 提示：请检查是否缺少右花括号 } 或右括号 )，每个代码块和括号都要成对出现")),
          onLine(
              4,
              QStringLiteral(
                  "编译错误（第 4 行）：语法错误，代码在结尾处意外结束\n"
                  "  💡 提示：请检查是否缺少右花括号 } 或右括号 )，每个代码块和括号都要成对出现"))}},
        {"argtype",
         {onLine(3, QStringLiteral("编译错误（第 3 行）：参数类型不匹配。")),
          onLine(4, QStringLiteral("编译错误（第 4 行）：参数类型不匹配。")),
          onLine(5, QStringLiteral("编译错误（第 5 行）：参数类型不匹配。"))}},
        {"argcount",
         {onLine(
              6,
              QStringLiteral("「列表视图.设置子项()」\n"
                             "编译错误（第 6 行）：列表视图.设置子项 参数不足\n"
                             "  💡 提示：请检查“列表视图.设置子项”调用时是否传入了所有必需参数（以 "
                             "Z++ 命令语法为准）")),
          onLine(7,
                 QStringLiteral("「取文本()」\n编译错误（第 7 行）：取文本 参数过多\n"
                                "  💡 提示：请按 Z++ 文档中的“取文本”语法核对参数个数"))}},
        {"nomatch",
         {onLine(9,
                 QStringLiteral("「信息框()」\n编译错误（第 9 行）：命令信息框参数类型不匹配。"))}},
        {"undefref",
         {noLine(QStringLiteral("「取文本()」\n链接错误：命令“取文本”实现未能正确链接\n"
                                "  💡 提示：请优先按 Z++ 命令语法检查调用；")
                 + H),
          noLine(QStringLiteral("链接错误：找不到函数或变量的定义\n  未定义符号：GetPixel\n"
                                "  💡 提示：请确保所有使用的函数都已正确定义；"
                                "若为 WinHTTP 等系统 API，请检查链接库（如 -lwinhttp）")),
          noLine(QStringLiteral("编译报错：请检查 Z++ 语法、变量声明、命令参数或函数用法。\n"
                                "  提示：请先逐项核对最近修改过的中文命令/变量名；"
                                "若写法与文档一致仍报错，请尝试更新 IDE 或向维护者反馈。"))}},
        {"redefinition",
         {onLine(12,
                 QStringLiteral("「取文本()」\n"
                                "编译错误（第 12 行）：命令“取文本”对应的运行时代码被重复注入。\n"
                                "  提示：这通常是支持库自动检测误判、同名运行时被重复包含，"
                                "或项目扩展与内置实现重名导致。"))}},
    };
    for (const auto &unit : units) {
        for (const char *arch : {"x86", "x64"}) {
            QTest::addRow("%s %s", unit.first, arch)
                << QStringLiteral("%1.%2").arg(QLatin1String(unit.first), QLatin1String(arch))
                << unit.second;
        }
    }
}

void TestGccCorpus::corpus()
{
    QFETCH(QString, unit);
    QFETCH(QList<CompilerDiagnostic>, expected);
    const QString base
        = QStringLiteral(ZQ_TEST_DATA_DIR "/gcc/") + unit.section(QLatin1Char('.'), 0, 0);
    QFile output(QStringLiteral(ZQ_TEST_DATA_DIR "/gcc/") + unit + QStringLiteral(".txt"));
    QVERIFY2(output.open(QIODevice::ReadOnly), qPrintable(output.fileName()));

    CompilerOutputContext context;
    context.generatedMainSourcePath = base + QStringLiteral(".cpp");
    context.mainSourceFile = mainSource;
    context.registry = registryWith({});
    context.catalogue = catalogueWith({{"取文本", "ZQ_GetText"},
                                       {"置文本", "ZQ_SetText"},
                                       {"显示", "ZQ_Show"},
                                       {"信息框", "ZQ_MsgBox"}});
    QCOMPARE(translateCompilerOutput(context, QString::fromUtf8(output.readAll())), expected);
}

QTEST_GUILESS_MAIN(TestGccCorpus)
#include "tst_gcccorpus.moc"
