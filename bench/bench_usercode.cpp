// Translation of the generated Z++ program of the parser benchmark, 10k and 100k lines: parse,
// checks and the user-code file (prototypes, user code, handlers), against
// the compile of the C++ it gives with i686 g++ -fsyntax-only, the runtime text of the program
// layout in front of it.
//
// Goals: translation costs at most 1/20 of that compile; the per-line cost at 100k lines is
// within 1.3x of the cost at 10k lines.
//
// translate_s is the whole that the goals measure; frontend_s and translator_s are its parts
// (the rest frees the syntax tree).

#include "codegenerator.h"
#include "frontendrun.h"
#include "generatedprogram.h"
#include "mingwtoolchain.h"
#include "programsections.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct Translation
{
    QString cpp;
    QStringList problems; // check and translation errors; the program should give none
    double seconds = 0;
    double frontEndSeconds = 0; // of which lexing, parsing and the checks
    double translatorSeconds = 0; // of which the translator's own work
};

Translation translate(const QString &source)
{
    Translation out;
    QElapsedTimer timer;
    timer.start();
    Parser parser;
    std::unique_ptr<Parser::ASTNode> root = parseAndCheck(source, parser, &out.problems);
    out.problems += parser.errorList();
    out.frontEndSeconds = timer.nsecsElapsed() * 1e-9;

    CodeGenerator translator;
    translator.sourceText = source;
    // The rest, freeing the tree aside, is the translator's.
    translator.setClassRegistry(parser.classRegistry());
    translator.setVarTypes(parser.varTypes());
    translator.setProgramRoot(root.get());
    translator.collectGlobalClassInstances(root.get());
    translator.collectUserFunctionSignatures(root.get());
    out.cpp = translator.generateUserFunctionPrototypes(root.get()) + QLatin1Char('\n');
    out.cpp += translator.generateUserCode(root.get());
    for (const QString &handler : translator.collectEventHandlerDefinitions(root.get()))
        out.cpp += handler;
    out.problems += translator.errors;
    out.translatorSeconds = timer.nsecsElapsed() * 1e-9 - out.frontEndSeconds;
    root.reset();
    out.seconds = timer.nsecsElapsed() * 1e-9;
    return out;
}

// The runtime files of the sections written for a program without controls, in layout order
// (the stubs of the absent text boxes included): what the user code is compiled against.
QString runtimeText()
{
    QString text;
    for (const Win32Emitter::ProgramSection &section : Win32Emitter::programSections()) {
        if (section.writer == Win32Emitter::SectionWriter::RuntimeFiles
            && Win32Emitter::sectionIsWritten(section, {}, true, false, {}))
            text += Win32Emitter::sectionRuntimeText(section);
        // Of the globals the emitter writes from the design, the runtime reads these three.
        if (section.writer == Win32Emitter::SectionWriter::Globals)
            text += QStringLiteral("HINSTANCE g_hInstance;\n"
                                   "HWND g_hWndMain;\n"
                                   "DWORD g_mainThreadId = 0;\n");
    }
    return text;
}

// Seconds of i686 g++ -fsyntax-only on the text, or -1 with the compiler's output on stderr.
double compileSeconds(const QString &cpp)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.cpp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write(cpp.toUtf8());
    file.close();
    const ZQPlatform::MingwTools tools = ZQPlatform::findMingwTools(QStringLiteral("x86"));
    if (!tools.isValid())
        return -1;
    QProcess gcc;
    QElapsedTimer timer;
    timer.start();
    gcc.start(tools.compiler,
              {QStringLiteral("-std=c++17"), QStringLiteral("-fsyntax-only"),
               QStringLiteral("-municode"), path});
    if (!gcc.waitForFinished(-1) || gcc.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", gcc.readAllStandardError().left(4000).constData());
        return -1;
    }
    return timer.nsecsElapsed() * 1e-9;
}

void BM_UserCodeVsCompile(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString source = generatedZppProgram(lines);
    translate(generatedZppProgram(300)); // the first run builds the shared tables
    Translation result;
    for (auto _ : state)
        result = translate(source);
    if (!result.problems.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("the program has problems: ")
                                       + result.problems.mid(0, 3).join(QStringLiteral(" | "))));
        return;
    }
    // To compare the text of two builds of the translator: the C++ of each size is written to
    // the folder that ZQ_BENCH_USERCODE_OUT names.
    const QString outFolder = qEnvironmentVariable("ZQ_BENCH_USERCODE_OUT");
    if (!outFolder.isEmpty()) {
        QFile out(outFolder + QStringLiteral("/usercode_%1.cpp").arg(lines));
        if (out.open(QIODevice::WriteOnly))
            out.write(result.cpp.toUtf8());
    }
    const double compile = compileSeconds(runtimeText() + result.cpp);
    if (compile < 0) {
        state.SkipWithError("g++ -fsyntax-only failed (its output is above)");
        return;
    }
    state.counters["translate_s"] = result.seconds;
    state.counters["frontend_s"] = result.frontEndSeconds;
    state.counters["translator_s"] = result.translatorSeconds;
    state.counters["compile_s"] = compile;
    state.counters["translate_per_compile"] = result.seconds / compile;
    state.counters["us_per_line"] = result.seconds * 1e6 / lines;
}
BENCHMARK(BM_UserCodeVsCompile)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
