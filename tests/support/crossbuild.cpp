#include "crossbuild.h"

#include "mingwtoolchain.h"
#include "windowsprogram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace ZQTest {

namespace {

QStringList missingMingwTools(bool withResourceCompilers)
{
    QStringList missing;
    for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
        const ZQPlatform::MingwTools tools = ZQPlatform::findMingwTools(arch);
        if (tools.compiler.isEmpty())
            missing << ZQPlatform::mingwCompilerName(arch);
        if (withResourceCompilers && tools.resourceCompiler.isEmpty())
            missing << ZQPlatform::mingwResourceCompilerName(arch);
    }
    return missing;
}

// Runs g++ of `arch` with `args`; ok when it exits with 0. The log starts with the command line.
CrossBuild runCompiler(const QString &arch, const QStringList &args)
{
    CrossBuild result;
    const ZQPlatform::MingwTools tools = ZQPlatform::findMingwTools(arch);
    if (tools.compiler.isEmpty()) {
        result.log = QStringLiteral("no compiler for ") + arch;
        return result;
    }
    QProcess gxx;
    gxx.setProcessChannelMode(QProcess::MergedChannels);
    gxx.start(tools.compiler, args);
    const bool finished = gxx.waitForFinished(300000);
    result.log = tools.compiler + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QLatin1Char('\n')
        + QString::fromLocal8Bit(gxx.readAll());
    result.ok = finished && gxx.exitStatus() == QProcess::NormalExit && gxx.exitCode() == 0;
    return result;
}

} // namespace

QStringList missingCrossTools()
{
    return missingMingwTools(true) + ZQPlatform::missingLaunchTools();
}

QStringList missingCrossCompilers()
{
    return missingMingwTools(false);
}

QString testWinePrefix()
{
    QString buildDir = qEnvironmentVariable("ZQ_BUILD_DIR");
    if (buildDir.isEmpty())
        buildDir = QDir::tempPath();
    return QDir(buildDir).absoluteFilePath(QStringLiteral("wineprefix"));
}

CrossBuild crossCompile(const QStringList &sources, const QString &arch, const QString &outputExe,
                        const QStringList &extraFlags)
{
    QDir().mkpath(QFileInfo(outputExe).absolutePath());
    QStringList args;
    args << QStringLiteral("-std=c++17") << QStringLiteral("-O1") << ZQPlatform::mingwBaseFlags()
         << sources << QStringLiteral("-o") << outputExe << extraFlags;
    CrossBuild result = runCompiler(arch, args);
    result.ok = result.ok && QFileInfo::exists(outputExe);
    result.exePath = outputExe;
    return result;
}

CrossBuild crossSyntaxCheck(const QStringList &sources, const QString &arch,
                            const QStringList &extraFlags)
{
    QStringList args;
    args << QStringLiteral("-std=c++17") << QStringLiteral("-fsyntax-only")
         << ZQPlatform::mingwBaseFlags() << sources << extraFlags;
    return runCompiler(arch, args);
}

WineRun runWindowsProgram(const QString &exe, const QStringList &args, int timeoutMs)
{
    WineRun run;
    QString error;
    const QString prefix = testWinePrefix();
    if (!ZQPlatform::ensureWinePrefix(prefix, &error)) {
        run.standardError = error.toUtf8();
        return run;
    }
    // xvfb-run -a can lose a race for a display number when several tests start at once;
    // one more try is enough in practice.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ZQPlatform::ProgramLaunch launch = ZQPlatform::windowsProgramLaunch(
            exe, args, QProcessEnvironment::systemEnvironment(), prefix);
        QProcess process;
        process.setProcessEnvironment(launch.environment);
        process.start(launch.program, launch.arguments);
        run = WineRun();
        run.started = process.waitForStarted(10000);
        if (!run.started)
            return run;
        if (!process.waitForFinished(timeoutMs)) {
            run.timedOut = true;
            ZQPlatform::killProcessTree(process.processId());
            process.waitForFinished(5000);
        }
        run.exitCode = process.exitCode();
        run.standardOutput = process.readAllStandardOutput();
        run.standardError = process.readAllStandardError();
        if (!run.standardError.contains("Xvfb failed to start"))
            break;
        QThread::msleep(200 * (attempt + 1));
    }
    return run;
}

} // namespace ZQTest
