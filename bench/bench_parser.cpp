// Lexing and parsing speed on generated Z++ programs of 10k and 100k lines (classes with
// properties and methods, functions with loops, branches, switches and calls), and the memory the
// syntax tree holds relative to the source size.
//
// Goals: lexing >= 40 MB/s and lexing plus parsing with the tree's destruction >= 15 MB/s of UTF-8
// source, per-line cost at 100k lines within 1.2x of 10k lines, tree memory under 60x the source
// size. Every benchmark says in its label whether the tree's destruction is timed.

#include "generatedprogram.h"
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

// Time per source line, in seconds (shown with its unit, as "1.2us"), from the iterations and
// the time they took.
benchmark::Counter timePerLine(int lines)
{
    return benchmark::Counter(
        double(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const QString &sourceFor(int lines)
{
    static QString small = generatedZppProgram(10000);
    static QString large = generatedZppProgram(100000);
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
