// Lexing and parsing speed on generated Z++ programs of 10k and 100k lines (classes with
// properties and methods, functions with loops, branches, switches and calls), and the memory the
// syntax tree holds relative to the source size.
//
// Goals: lexing >= 40 MB/s and lexing plus parsing with the tree's destruction >= 15 MB/s of UTF-8
// source, per-line cost at 100k lines within 1.2x of 10k lines, tree memory under 60x the source
// size. Every benchmark says in its label whether the tree's destruction is timed. Lexing names
// made to collide under a fixed hash must cost no more per name for 8,192 of them than for 1,024.

#include "generatedprogram.h"
#include "lexer.h"
#include "parser.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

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

// Freeing the tree alone: the parse is outside the timing. What a large tree costs to give back
// grows with the memory it spans, not only with its node count.
void BM_TreeDestroy(benchmark::State &state)
{
    const QString &source = sourceFor(int(state.range(0)));
    Lexer lexer;
    lexer.setSource(source);
    const Lexer::TokenList tokens = lexer.tokenize();
    Parser parser;
    for (auto _ : state) {
        state.PauseTiming();
        Parser::ASTNode *root = parser.parse(tokens);
        state.ResumeTiming();
        delete root;
    }
    state.counters["time_per_line"] = timePerLine(int(state.range(0)));
    state.SetLabel("tree destruction alone");
}
BENCHMARK(BM_TreeDestroy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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

// Names made to collide: 8,192 distinct names of 40 units that a fixed 32-bit FNV-1a hash (the
// kind of hash a name table may use) maps to one value. Each name is "甲" and 13 blocks of three
// ideographs; each block is one of a pair whose two members lead from the same hash state to the
// same next state (found by the birthday bound), so every choice of one member per block gives
// the same hash. A table keyed by that hash would probe through every name met before, and the
// time per name would grow with their number; with a seeded hash it stays flat.
const QStringList &collidingNames()
{
    static const QStringList names = [] {
        constexpr int blocks = 13;
        constexpr int length = 1 + 3 * blocks;
        const auto step = [](std::uint32_t h, ushort unit) { return (h ^ unit) * 16777619u; };
        std::uint32_t state = step(2166136261u ^ std::uint32_t(length), 0x7532); // 甲
        std::mt19937 random(18);
        std::uniform_int_distribution<int> ideograph(0x4E00, 0x9FA5);
        std::vector<std::array<QString, 2>> pairs;
        while (int(pairs.size()) < blocks) {
            std::vector<std::pair<std::uint32_t, std::uint64_t>> found;
            for (int i = 0; i < (1 << 18); ++i) {
                const ushort a = ushort(ideograph(random));
                const ushort b = ushort(ideograph(random));
                const ushort c = ushort(ideograph(random));
                found.push_back({step(step(step(state, a), b), c),
                                 std::uint64_t(a) << 32 | std::uint64_t(b) << 16 | c});
            }
            std::sort(found.begin(), found.end());
            for (std::size_t i = 1; i < found.size(); ++i) {
                if (found[i].first != found[i - 1].first || found[i].second == found[i - 1].second)
                    continue;
                const auto text = [](std::uint64_t units) {
                    const QChar block[3] = {QChar(ushort(units >> 32)), QChar(ushort(units >> 16)),
                                            QChar(ushort(units))};
                    return QString(block, 3);
                };
                pairs.push_back({text(found[i - 1].second), text(found[i].second)});
                state = found[i].first;
                break;
            }
        }
        QStringList list;
        for (int choice = 0; choice < (1 << blocks); ++choice) {
            QString name = QStringLiteral("甲");
            for (int k = 0; k < blocks; ++k)
                name += pairs[std::size_t(k)][std::size_t(choice >> k & 1)];
            list << name;
        }
        return list;
    }();
    return names;
}

void BM_LexCollidingNames(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString source = collidingNames().mid(0, count).join(QLatin1Char('\n'));
    Lexer lexer;
    for (auto _ : state) {
        lexer.setSource(source);
        const Lexer::TokenList tokens = lexer.tokenize();
        if (tokens.size() != count + 1 || tokens.first().type != Lexer::Identifier) {
            state.SkipWithError("the names did not lex as names");
            break;
        }
    }
    state.counters["time_per_name"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel("token list freed inside the timing");
}
BENCHMARK(BM_LexCollidingNames)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
