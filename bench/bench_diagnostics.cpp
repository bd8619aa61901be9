/*
 * Times two steps of turning g++ output into diagnostics: building the runtime command map from
 * the library registry and the built-in catalogue, and translating 1,000 lines of compiler output.
 * Both take the registry from one loader, which is filled only if it is not loaded yet. The
 * translation run first writes a generated source to a temporary folder and prepares output whose
 * main.cpp line numbers fall inside that source, all before its timed loop.
 */
#include "catalogue.h"
#include "compileroutput.h"
#include "runtimecommandmap.h"
#include "stdlibloader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A generated main source of `lines` lines: statements with markers and runtime calls.
QString generatedMainSource(int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i) {
        if (i % 3 == 0)
            text += QStringLiteral("    s%1 = ZQ_GetText(h%1); // ZQ_LINE: %2\n").arg(i).arg(i / 3);
        else
            text += QStringLiteral("    int _u8BA1_u6570%1 = %1;\n").arg(i);
    }
    return text;
}

// The recorded g++ and ld output of the diagnostics corpus, repeated to `lines` lines; the
// units' file names become the generated main source and their line numbers are spread over it.
QString compilerOutputChunk(int lines, int sourceLines)
{
    QStringList corpus;
    const QDir dir(QStringLiteral(ZQ_SOURCE_DIR "/tests/build/data/gcc"));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            corpus
                += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // An empty corpus has to stop the run here, since the loop below takes i modulo its size.
    if (corpus.isEmpty())
        qFatal("no corpus under %s", qPrintable(dir.path()));
    static const QRegularExpression location(QStringLiteral("^\\w+\\.cpp:(\\d+):"));
    QStringList chunk;
    for (int i = 0; chunk.size() < lines; ++i) {
        QString line = corpus.at(i % corpus.size());
        const QRegularExpressionMatch match = location.match(line);
        if (match.hasMatch()) {
            const int spread = (match.captured(1).toInt() + i * 37) % sourceLines + 1;
            line.replace(0, match.capturedLength(0), QStringLiteral("main.cpp:%1:").arg(spread));
        }
        chunk.append(line);
    }
    return chunk.join(QLatin1Char('\n'));
}

std::shared_ptr<const StdlibRegistry> loadedRegistry()
{
    StdlibLoader &loader = StdlibLoader::instance();
    if (!loader.isLoaded())
        loader.loadAll(QString());
    return loader.snapshot();
}

struct Fixture
{
    // Deletes the folder and the generated source in it on destruction, so the fixture has to
    // outlive the translation calls that use its paths.
    QTemporaryDir dir;
    CompilerOutputContext context;
    QString chunk;

    Fixture()
    {
        constexpr int sourceLines = 30000;
        context.generatedMainSourcePath = dir.filePath(QStringLiteral("main.cpp"));
        QFile file(context.generatedMainSourcePath);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the generated main source");
        file.write(generatedMainSource(sourceLines).toUtf8());
        // Closing flushes the buffered text, so whoever opens the path later sees all 30,000
        // lines.
        file.close();
        context.mainSourceFile = dir.filePath(QStringLiteral("main.zc"));
        context.registry = loadedRegistry();
        context.catalogue = builtinCommandCatalogue();
        chunk = compilerOutputChunk(1000, sourceLines);
    }
};

} // namespace

static void BM_BuildRuntimeCommandMap(benchmark::State &state)
{
    const auto registry = loadedRegistry();
    const BuiltinCommandCatalogue catalogue = builtinCommandCatalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildRuntimeCommandMap(*registry, catalogue));
    state.counters["keys"] = buildRuntimeCommandMap(*registry, catalogue).size();
}
BENCHMARK(BM_BuildRuntimeCommandMap)->Unit(benchmark::kMicrosecond);

// One call over 1,000 lines against a generated main source of 30,000 lines, the runtime-name
// map included.
static void BM_TranslateCompilerOutput1000Lines(benchmark::State &state)
{
    Fixture fixture;
    int diagnostics = 0;
    for (auto _ : state)
        diagnostics = translateCompilerOutput(fixture.context, fixture.chunk).size();
    state.counters["diagnostics"] = diagnostics;
}
BENCHMARK(BM_TranslateCompilerOutput1000Lines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
