// Reproducers of hostile projects and libraries, scaled: each must stay linear. Run with
// --benchmark_counters_tabular=true; "per_item" is the time per function, name, line or
// command, which must not grow with the size.

#include "checkservices.h"
#include "lexer.h"
#include "parser.h"
#include "semanticcheck.h"
#include "stdlibloader.h"
#include "zpiregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void setPerItem(benchmark::State &state, qint64 items)
{
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["per_item"]
        = benchmark::Counter(double(state.iterations() * items),
                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A .zpi file of `lines` lines without "(" and without a blank line: the joining used to rescan
// the growing text at every line.
void BM_ZpiLinesWithoutParenthesis(benchmark::State &state)
{
    const int lines = int(state.range(0));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("api.zpi")));
    file.open(QIODevice::WriteOnly);
    const QByteArray line("int value\n");
    QByteArray content;
    content.reserve(line.size() * lines);
    for (int i = 0; i < lines; ++i)
        content += line;
    file.write(content);
    file.close();
    for (auto _ : state) {
        StdlibRegistry registry;
        benchmark::DoNotOptimize(registerProjectZpiCommands(registry, dir.path()));
    }
    setPerItem(state, lines);
}
BENCHMARK(BM_ZpiLinesWithoutParenthesis)->Arg(160000)->Arg(1600000)->Unit(benchmark::kMillisecond);

// A folder library of range(0) commands and a merged source of range(1) bytes (10,000 commands
// on 1.3 MB is the reproducer) that calls the last command at its end. "per_item" is the time
// per command plus 130 bytes of source, so that growing either side counts.
void BM_DetectManyCommands(benchmark::State &state)
{
    const int count = int(state.range(0));
    const qint64 sourceBytes = state.range(1);
    StdlibRegistry registry;
    StdlibLibraryInfo library;
    library.name = QStringLiteral("big");
    library.noRuntimeCpp = true;
    library.libraryDir = QStringLiteral("/big");
    QList<StdlibCommandInfo> commands;
    for (int i = 0; i < count; ++i) {
        StdlibCommandInfo command;
        command.name = QStringLiteral("扩展命令%1号").arg(i);
        command.cppFunction = QStringLiteral("ZQ_Big_%1").arg(i);
        command.library = library.name;
        commands.append(command);
    }
    registry.registerLibraryCommands(commands, &library);
    registry.libraries.insert(library.name, library);
    QString source;
    const QString line = QStringLiteral("整数 变量%1 = 变量%1 + 12345 // 注释里的扩展命令%1号\n");
    qint64 bytes = 0;
    while (bytes < sourceBytes) {
        const QString next = line.arg(source.size());
        bytes += next.toUtf8().size();
        source += next;
    }
    state.counters["source_MB"] = double(bytes) / 1e6;
    source += QStringLiteral("扩展命令%1号()\n").arg(count - 1);
    for (auto _ : state) {
        const QSet<QString> used = registry.detectUsedLibraries(QString(), {}, source);
        if (!used.contains(QStringLiteral("big")))
            state.SkipWithError("library not detected");
    }
    setPerItem(state, count + sourceBytes / 130);
}
BENCHMARK(BM_DetectManyCommands)
    ->Args({10000, 1300000})
    ->Args({100000, 1300000})
    ->Args({10000, 13000000})
    ->Args({100000, 13000000})
    ->Unit(benchmark::kMillisecond);

struct Parsed
{
    Parser parser;
    std::unique_ptr<Parser::ASTNode> root;
    ValueCheckServices services;

    explicit Parsed(const QString &source)
    {
        Lexer lexer;
        lexer.setSource(source);
        root.reset(parser.parse(lexer.tokenize()));
        services.ownRegistry = parser.classRegistry();
        services.varTypes = parser.varTypes();
    }
};

// range(0) identical functions (10,000: 318 KB). Every pair was reported: 50 million messages.
void BM_IdenticalFunctions(benchmark::State &state)
{
    const int count = int(state.range(0));
    QString source;
    for (int i = 0; i < count; ++i)
        source += QStringLiteral("函数 重复(整数 a) 返回 整数 {\n 返回 a\n}\n");
    const Parsed program(source);
    for (auto _ : state) {
        const QStringList errors
            = Semantic::runSemanticChecks(program.root.get(), nullptr, program.services);
        if (errors.size() != count - 1)
            state.SkipWithError("unexpected number of messages");
    }
    setPerItem(state, count);
}
BENCHMARK(BM_IdenticalFunctions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// range(0) globals and twice as many undeclared names, half of them a global's name in other
// letter case (so the suggestion is looked up and found).
void BM_UndeclaredNames(benchmark::State &state)
{
    const int globals = int(state.range(0));
    QString source;
    for (int i = 0; i < globals; ++i)
        source += QStringLiteral("整数 total%1 = 1\n").arg(i);
    source += QStringLiteral("函数 f() {\n");
    for (int i = 0; i < globals; ++i)
        source += QStringLiteral(" 输出(TOTAL%1, missing%1)\n").arg(i);
    source += QStringLiteral("}\n");
    const Parsed program(source);
    // The first check of a program runs cold: its memory comes fresh from the system and its
    // tables are not in the caches, at twice the time of the runs after it. The small case's
    // figure leaves that run out (the count of iterations is found by runs not reported), the
    // large one runs a fixed count: without a run first, one of its five would be the cold one.
    Semantic::runSemanticChecks(program.root.get(), nullptr, program.services);
    for (auto _ : state) {
        const QStringList errors
            = Semantic::runSemanticChecks(program.root.get(), nullptr, program.services);
        if (errors.size() != 2 * globals)
            state.SkipWithError("unexpected number of messages");
    }
    setPerItem(state, 3 * globals);
}
BENCHMARK(BM_UndeclaredNames)->Arg(20000)->Unit(benchmark::kMillisecond);
// One run of the large case takes about a second and swings with the machine's load: each
// figure is the mean of five runs, so that the median of repetitions means something.
BENCHMARK(BM_UndeclaredNames)->Arg(200000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
