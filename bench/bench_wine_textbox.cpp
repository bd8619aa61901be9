// The super text box under wine: one driver program, built before timing from the runtime
// sections a program with a super text box carries, times its steps with QueryPerformanceCounter
// (bench/data/wine_textbox_driver.cpp); each step becomes a benchmark of manual time. Goals on
// this machine: SetText of 10,000,000 characters with its first paint under 500 ms, one typed
// character in a 1,000,000-character text with its line table and repaint under 20 ms,
// GetLineText of line 300,000 under 1 ms.

#include "crossbuild.h"
#include "runtimefiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QVector>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Step name -> its timings in microseconds, from the driver's one run.
QMap<QString, QVector<double>> g_timings;
QString g_failure;

bool runDriver()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return (g_failure = QStringLiteral("no temporary folder")), false;
    QString text;
    for (const char *file :
         {"preamble.cpp", "image_scaling.cpp", "any_value.cpp", "dictionaries_json.cpp",
          "any_arithmetic.cpp", "any_types.cpp", "vtb.cpp"})
        text += Win32Emitter::runtimeFileText(QLatin1String(file)) + QLatin1Char('\n');
    QFile driver(QStringLiteral(ZQ_SOURCE_DIR "/bench/data/wine_textbox_driver.cpp"));
    if (!driver.open(QIODevice::ReadOnly))
        return (g_failure = driver.fileName() + QStringLiteral(" unreadable")), false;
    text += QString::fromUtf8(driver.readAll());
    const QString source = dir.filePath(QStringLiteral("textbox.cpp"));
    QFile out(source);
    if (!out.open(QIODevice::WriteOnly))
        return (g_failure = source + QStringLiteral(" unwritable")), false;
    out.write(text.toUtf8());
    out.close();
    QStringList flags {QStringLiteral("-O2")};
    for (const QString &library : Win32Emitter::runtimeLinkLibraries())
        flags << QStringLiteral("-l") + library;
    const QString exe = dir.filePath(QStringLiteral("textbox.exe"));
    const ZQTest::CrossBuild built
        = ZQTest::crossCompile({source}, QStringLiteral("x64"), exe, flags);
    if (!built.ok)
        return (g_failure = built.log.right(4000)), false;
    const ZQTest::WineRun run = ZQTest::runWindowsProgram(exe);
    if (!run.started || run.timedOut || run.exitCode != 0)
        return (g_failure = QStringLiteral("the driver failed: ")
                    + QString::fromLocal8Bit(run.standardError.right(2000))),
               false;
    for (const QByteArray &line : run.standardOutput.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() == 2)
            g_timings[QString::fromUtf8(fields.at(0))].append(fields.at(1).toDouble());
    }
    return !g_timings.isEmpty();
}

void timedStep(benchmark::State &state, const QString &name)
{
    const QVector<double> timings = g_timings.value(name);
    if (timings.isEmpty()) {
        state.SkipWithError(qPrintable(name + QStringLiteral(": no timing")));
        return;
    }
    int i = 0;
    for (auto _ : state)
        state.SetIterationTime(timings.at(i++ % timings.size()) / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QStringList missing = ZQTest::missingCrossTools();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "missing: %s\n", qPrintable(missing.join(QLatin1Char(' '))));
        return 1;
    }
    if (!runDriver()) {
        std::fprintf(stderr, "%s\n", qPrintable(g_failure));
        return 1;
    }
    for (auto it = g_timings.cbegin(); it != g_timings.cend(); ++it) {
        const QString name = it.key();
        benchmark::RegisterBenchmark(qPrintable(name),
                                     [name](benchmark::State &state) { timedStep(state, name); })
            ->UseManualTime()
            ->Iterations(it.value().size())
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
