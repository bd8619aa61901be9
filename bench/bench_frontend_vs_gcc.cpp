// Our front end against gcc's: the generator writes one program twice, in Z++ and in C, of the
// same shape (globals, functions with loops, branches and calls) and the same UTF-8 size; one
// run times lexing, parsing, the pre-generation check and freeing the tree of the Z++ form, and
// `gcc -fsyntax-only` on the C form.
//
// Goal: our time at most 0.3 of gcc's (counter "ratio").

#include "frontendrun.h"
#include "lexer.h"
#include "parser.h"
#include "semanticcheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString zppUnit = QStringLiteral("整数 全局%1 = %1\n"
                                       "函数 计算%1(整数 a, 小数 b, 文本 c) 返回 小数 {\n"
                                       "    整数 合计 = a * 2\n"
                                       "    小数 比例 = b / 3.0\n"
                                       "    循环 (整数 i = 0; i < a; i++) {\n"
                                       "        如果 (i % 2 == 0) {\n"
                                       "            合计 = 合计 + i\n"
                                       "        } 否则 {\n"
                                       "            输出(c, i, 全局%1)\n"
                                       "        }\n"
                                       "    }\n"
                                       "    返回 比例 + 合计\n"
                                       "}\n"
                                       "函数 调用%1() {\n"
                                       "    小数 结果 = 计算%1(%1, 1.5, \"第%1段\")\n"
                                       "    输出(结果)\n"
                                       "}\n");

const QString cUnit = QStringLiteral("long global_%1 = %1;\n"
                                     "double compute_%1(long a, double b, const char *c) {\n"
                                     "    long total = a * 2;\n"
                                     "    double ratio = b / 3.0;\n"
                                     "    for (long i = 0; i < a; i++) {\n"
                                     "        if (i % 2 == 0) {\n"
                                     "            total = total + i;\n"
                                     "        } else {\n"
                                     "            output(c, i, global_%1);\n"
                                     "        }\n"
                                     "    }\n"
                                     "    return ratio + total;\n"
                                     "}\n"
                                     "void call_%1(void) {\n"
                                     "    double result = compute_%1(%1, 1.5, \"part %1\");\n"
                                     "    output_value(result);\n"
                                     "}\n");

struct Sources
{
    QString zpp;
    QByteArray c;
};

// `lines` lines of Z++, and C units until the C form is as large in UTF-8.
Sources generate(int lines)
{
    Sources out;
    for (int i = 0; i * 17 < lines; ++i)
        out.zpp += zppUnit.arg(i);
    const int target = out.zpp.toUtf8().size();
    out.c = "void output(const char *, long, long);\nvoid output_value(double);\n";
    for (int i = 0; out.c.size() < target; ++i)
        out.c += cUnit.arg(i).toUtf8();
    return out;
}

double frontEndSeconds(const QString &source)
{
    QElapsedTimer timer;
    timer.start();
    Parser parser;
    std::unique_ptr<Parser::ASTNode> root = parseAndCheck(source, parser);
    benchmark::DoNotOptimize(root.get());
    root.reset();
    return timer.nsecsElapsed() * 1e-9;
}

// gcc is started with posix_spawn, which shares the parent's memory until the exec instead of
// marking it copy-on-write (as a fork does): otherwise every page our next front-end run writes
// would fault once more, and the timing of our side would include the way gcc was started.
double gccSeconds(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    char gcc[] = "gcc";
    char syntaxOnly[] = "-fsyntax-only";
    char *argv[] = {gcc, syntaxOnly, const_cast<char *>(file.constData()), nullptr};
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "gcc", nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return timer.nsecsElapsed() * 1e-9;
}

void BM_FrontEndVsGcc(benchmark::State &state)
{
    const Sources sources = generate(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.c"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(sources.c) != sources.c.size()) {
        state.SkipWithError("cannot write the C form");
        return;
    }
    file.close();
    frontEndSeconds(sources.zpp); // the first run builds the shared tables
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const double a = frontEndSeconds(sources.zpp);
        const double b = gccSeconds(path);
        if (b < 0) {
            state.SkipWithError("gcc -fsyntax-only failed");
            return;
        }
        ours += a;
        theirs += b;
        state.SetIterationTime(a + b);
    }
    state.counters["ours_ms"] = ours * 1e3 / double(state.iterations());
    state.counters["gcc_ms"] = theirs * 1e3 / double(state.iterations());
    state.counters["ratio"] = ours / theirs;
    state.counters["zpp_MB"] = sources.zpp.toUtf8().size() / 1e6;
    state.counters["c_MB"] = sources.c.size() / 1e6;
    state.SetLabel("lex+parse+check with tree destruction vs gcc -fsyntax-only");
}
BENCHMARK(BM_FrontEndVsGcc)
    ->Arg(50000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
