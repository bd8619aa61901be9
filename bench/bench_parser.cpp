// Lexing and parsing speed on generated Z++ programs of 10k and 100k lines (classes with
// properties and methods, functions with loops, branches, switches and calls), and the memory the
// syntax tree holds relative to the source size.
//
// Goals: lexing >= 40 MB/s and lexing plus parsing with the tree's destruction >= 15 MB/s of UTF-8
// source, per-line cost at 100k lines within 1.2x of 10k lines, tree memory under 60x the source
// size. Every benchmark says in its label whether the tree's destruction is timed.

#include "lexer.h"
#include "parser.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

// Heap in use, from the C library: Qt's containers allocate with malloc, not operator new.
namespace {
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}
} // namespace

namespace {

// A block of 30 lines; repeated with a running number until the wanted line count is reached.
QString generateSource(int lines)
{
    static const QString block = QStringLiteral("类 学生%1 {\n"
                                                "    属性 文本 名字 = \"张三\"\n"
                                                "    属性 整数 年龄 = 18\n"
                                                "    方法 说话(文本 内容) 返回 文本 {\n"
                                                "        返回 名字 + 内容\n"
                                                "    }\n"
                                                "}\n"
                                                "函数 计算%1(整数 a, 整数 b) 返回 整数 {\n"
                                                "    整数 和 = 0, 积 = 1\n"
                                                "    循环 (整数 i = 0; i < a; i++) {\n"
                                                "        如果 (i % 2 == 0) {\n"
                                                "            和 += i * b\n"
                                                "        } 否则如果 (i > 10 && b != 0) {\n"
                                                "            和 -= 1\n"
                                                "        } 否则 {\n"
                                                "            输出(\"奇数\" + 到文本(i))\n"
                                                "        }\n"
                                                "    }\n"
                                                "    选择 (和) {\n"
                                                "        1: { 跳出 }\n"
                                                "        \"二\": { 积 = 积 * 2 }\n"
                                                "        默认: { 继续 }\n"
                                                "    }\n"
                                                "    学生%1 同学\n"
                                                "    同学.说话(\"你好\")\n"
                                                "    遍历 (列表, 序号, 元素) { 和 = 和 + 元素 }\n"
                                                "    当 (和 > 100) { 和 = 和 / 2 }\n"
                                                "    // 注释：返回结果\n"
                                                "    返回 和 > 0 ? 和 : -和\n"
                                                "}\n");
    QString source;
    int count = 0;
    for (int i = 0; count < lines; ++i) {
        source += block.arg(i);
        count += 30;
    }
    return source;
}

// Time per source line, in seconds (shown with its unit, as "1.2us"), from the iterations and
// the time they took.
benchmark::Counter timePerLine(int lines)
{
    return benchmark::Counter(
        double(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const QString &sourceFor(int lines)
{
    static QString small = generateSource(10000);
    static QString large = generateSource(100000);
    return lines <= 10000 ? small : large;
}

void BM_Lex(benchmark::State &state)
{
    const QString &source = sourceFor(int(state.range(0)));
    const qint64 bytes = source.toUtf8().size();
    Lexer lexer;
    for (auto _ : state) {
        lexer.setSource(source);
        benchmark::DoNotOptimize(lexer.tokenize());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["lines"] = double(state.range(0));
    state.counters["time_per_line"] = timePerLine(int(state.range(0)));
    state.SetLabel("token list freed inside the timing");
}
BENCHMARK(BM_Lex)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LexParse(benchmark::State &state)
{
    const QString &source = sourceFor(int(state.range(0)));
    const qint64 bytes = source.toUtf8().size();
    Lexer lexer;
    Parser parser;
    for (auto _ : state) {
        lexer.setSource(source);
        Parser::ASTNode *root = parser.parse(lexer.tokenize());
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        delete root;
        state.ResumeTiming();
    }
    if (!parser.errorList().isEmpty())
        state.SkipWithError(qPrintable(parser.errorList().first()));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["time_per_line"] = timePerLine(int(state.range(0)));
    state.SetLabel("tree destruction outside the timing");
}
BENCHMARK(BM_LexParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Lexing, parsing and freeing the tree: what one parse of a build costs.
void BM_LexParseDestroy(benchmark::State &state)
{
    const QString &source = sourceFor(int(state.range(0)));
    const qint64 bytes = source.toUtf8().size();
    Lexer lexer;
    Parser parser;
    for (auto _ : state) {
        lexer.setSource(source);
        Parser::ASTNode *root = parser.parse(lexer.tokenize());
        benchmark::DoNotOptimize(root);
        delete root;
    }
    if (!parser.errorList().isEmpty())
        state.SkipWithError(qPrintable(parser.errorList().first()));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["time_per_line"] = timePerLine(int(state.range(0)));
    state.SetLabel("tree destruction inside the timing");
}
BENCHMARK(BM_LexParseDestroy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Parsing alone, on a token list lexed beforehand.
void BM_Parse(benchmark::State &state)
{
    const QString &source = sourceFor(int(state.range(0)));
    const qint64 bytes = source.toUtf8().size();
    Lexer lexer;
    lexer.setSource(source);
    const Lexer::TokenList tokens = lexer.tokenize();
    Parser parser;
    for (auto _ : state) {
        Parser::ASTNode *root = parser.parse(tokens);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        delete root;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["time_per_line"] = timePerLine(int(state.range(0)));
    state.SetLabel("tree destruction outside the timing");
}
BENCHMARK(BM_Parse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Memory held by the token list and by the finished tree, per UTF-8 source byte.
void BM_TreeMemory(benchmark::State &state)
{
    const QString &source = sourceFor(int(state.range(0)));
    const double bytes = double(source.toUtf8().size());
    double tokenRatio = 0;
    double treeRatio = 0;
    for (auto _ : state) {
        Lexer lexer;
        Parser parser;
        const double before = heapInUse();
        lexer.setSource(source);
        Lexer::TokenList tokens = lexer.tokenize();
        tokenRatio = (heapInUse() - before) / bytes;
        Parser::ASTNode *root = parser.parse(tokens);
        tokens.clear();
        treeRatio = (heapInUse() - before) / bytes;
        delete root;
    }
    state.counters["tokens_x_source"] = tokenRatio;
    state.counters["tree_x_source"] = treeRatio;
    state.counters["source_MB"] = bytes / 1e6;
}
BENCHMARK(BM_TreeMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
