// The editor's live check on a 20k-line document: a whole check (after the first, which builds
// the shared name set) and one changed line given to the kept-lines form.
//
// Goals: a whole check under 5 ms, one changed line under 1 ms.

#include "sourcecheck.h"

#include <benchmark/benchmark.h>

namespace {

// 20 lines of the kinds the checks look at: calls (known and unknown), member assignments of
// every property kind, strings with brackets and comment marks, line and block comments.
QString document(int lines)
{
    static const QString block
        = QStringLiteral("函数 处理%1(整数 a, 文本 b) {\n"
                         "    // 注释里的 \"引号\" 和 (括号\n"
                         "    按钮1.标题 = \"第%1项\"\n"
                         "    按钮1.宽度 = 100\n"
                         "    按钮1.可见 = 真\n"
                         "    标签1.标题 = 到文本(a)\n"
                         "    /* 块注释 it's (\n"
                         "       多行 */\n"
                         "    如果 (a > 0 并且 b != \"(\") {\n"
                         "        输出(\"结果：\" + 到文本(a * 2))\n"
                         "        自定义%1(a, b)\n"
                         "    } 否则 {\n"
                         "        取文本长度(b)\n"
                         "    }\n"
                         "    变量 列表 = [1, 2, 3]\n"
                         "    循环 (整数 i = 0; i < 3; i++) { 输出(列表[i]) }\n"
                         "    对象.方法(1)\n"
                         "    x = a.b\n"
                         "    返回\n"
                         "}\n");
    QString text;
    for (int i = 0; i * 20 < lines; ++i)
        text += block.arg(i);
    return text;
}

const QStringList callerNames {QStringLiteral("处理0"), QStringLiteral("自定义0")};

void BM_CheckSource(benchmark::State &state)
{
    const QString text = document(int(state.range(0)));
    checkSource(callerNames, QStringLiteral("a.zc"), text);
    for (auto _ : state)
        benchmark::DoNotOptimize(checkSource(callerNames, QStringLiteral("a.zc"), text));
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
    state.SetLabel("whole check, name set already built");
}
BENCHMARK(BM_CheckSource)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CheckChangedLine(benchmark::State &state)
{
    QString text = document(int(state.range(0)));
    SourceChecker checker;
    checker.check(callerNames, QStringLiteral("a.zc"), text);
    // Typing and erasing one character in the middle of the document.
    const int position = text.indexOf(QStringLiteral("自定义500("));
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            text.remove(position, 1);
        else
            text.insert(position, QChar(u'甲'));
        benchmark::DoNotOptimize(checker.checkChange(callerNames, QStringLiteral("a.zc"), text,
                                                     position, typed ? 1 : 0, typed ? 0 : 1));
        typed = !typed;
    }
    state.SetLabel("one character typed or erased, the change given");
}
BENCHMARK(BM_CheckChangedLine)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
