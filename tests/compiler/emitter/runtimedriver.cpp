/*
 * Cross-compiles a small test program with the runtime's text for x86 and x64, runs it and turns
 * the tab-separated lines it prints into Qt Test rows. build() writes the sources, gets a shared
 * base header from prepareBase and fills exes and buildLog. output() runs an executable once per
 * architecture and keeps the result, which addCheckRows reads. A driver that needs a folder must
 * therefore go through runInOwnFolders before rows are made, and generated text must be set before
 * build().
 */
#include "runtimedriver.h"

#include "stdlibloader.h"

#include "crossbuild.h"
#include "inspector.h"
#include "mingwtoolchain.h"
#include "programsections.h"
#include "runtimefiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QtTest>

#include <future>

namespace RuntimeDriver {

namespace {

const QStringList &architectures()
{
    // build() takes x86 from entry 0 and x64 from entry 1 and wants exactly two executables, so a
    // longer list needs changes there.
    static const QStringList archs = {QStringLiteral("x86"), QStringLiteral("x64")};
    return archs;
}

QString workRoot()
{
    return QDir(ZQTest::testBuildDir()).absoluteFilePath(QStringLiteral("runtime-driver"));
}

bool usePrecompiledBase()
{
    return qEnvironmentVariable("ZQ_TEST_NO_PCH") != QLatin1String("1");
}

// Writes the file only when its content changes, so that unchanged files keep their time.
bool writeIfChanged(const QString &path, const QByteArray &content)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return true;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written to a temporary file and renamed on commit, so an interrupted run leaves the old file
    // and not half a new one.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
        && file.commit();
}

// The folder holding zq_runtime_base.h (and, when precompiled, its .gch) for arch. Tests running
// at the same time share it; a lock makes one of them build the .gch.
QString prepareBase(const QString &arch, QString *log)
{
    // The plain variant has a folder of its own, because GCC would pick up a .gch lying beside the
    // header.
    const QString folder
        = QDir(workRoot())
              .absoluteFilePath(usePrecompiledBase() ? QStringLiteral("base-%1").arg(arch)
                                                     : QStringLiteral("base-%1-plain").arg(arch));
    QDir().mkpath(folder);
    QLockFile lock(folder + QStringLiteral("/.lock"));
    lock.setStaleLockTime(600000);
    if (!lock.tryLock(600000)) {
        *log += QStringLiteral("could not lock %1\n").arg(folder);
        return folder;
    }
    const QString header = folder + QStringLiteral("/zq_runtime_base.h");
    const QByteArray text = runtimeBaseText().toUtf8();
    // The stamp holds the hash of the text the .gch was made from, so a change in the runtime's
    // text forces a new one.
    const QString stamp = header + QStringLiteral(".stamp");
    const QByteArray hash = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    writeIfChanged(header, text);
    if (!usePrecompiledBase())
        return folder;
    QFile stampFile(stamp);
    const bool current = QFileInfo::exists(header + QStringLiteral(".gch"))
        && stampFile.open(QIODevice::ReadOnly) && stampFile.readAll() == hash;
    stampFile.close();
    if (current)
        return folder;
    // Removed first and written again only on success: a run that stops half-way leaves no stamp,
    // and the next one precompiles anew.
    QFile::remove(stamp);
    QElapsedTimer timer;
    timer.start();
    const ZQTest::CrossBuild gch = ZQTest::crossPrecompileHeader(header, arch);
    qInfo("runtime base for %s precompiled in %.1f s", qPrintable(arch), timer.elapsed() / 1000.0);
    if (gch.ok)
        writeIfChanged(stamp, hash);
    else
        *log += QStringLiteral("precompiling the runtime base failed (building without it):\n")
            + gch.log;
    return folder;
}

QString unescape(const QString &text)
{
    // One pass from left to right, so an escaped backslash before a t gives a backslash and a t,
    // not a tab. An unknown escape gives its second character, and a lone backslash at the end
    // stays.
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        out += next == QLatin1Char('t') ? QChar('\t')
            : next == QLatin1Char('n')  ? QChar('\n')
            : next == QLatin1Char('r')  ? QChar('\r')
                                        : next;
    }
    return out;
}

} // namespace

QString runtimeBaseText()
{
    QString text;
    for (int number : {1, 2, 3})
        text += Win32Emitter::sectionRuntimeText(*Win32Emitter::programSection(number));
    return text;
}

Output parseOutput(const QByteArray &standardOutput)
{
    Output output;
    // Lines and fields are split before unescaping, so that an escaped tab or line feed inside a
    // field does not break it up. Check lines need exactly four fields and value lines three;
    // other output is passed over.
    const QStringList lines = QString::fromUtf8(standardOutput).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.first() == QLatin1String("check") && fields.size() == 4)
            output.checks.append(
                {unescape(fields.at(1)), unescape(fields.at(2)), unescape(fields.at(3))});
        else if (fields.first() == QLatin1String("value") && fields.size() == 3)
            output.values.insert(unescape(fields.at(1)), unescape(fields.at(2)));
        else if (line == QLatin1String("done"))
            output.complete = true;
    }
    return output;
}

Driver::Driver(const QString &name, const QString &driverFile, const QStringList &sectionFiles,
               const QStringList &extraFlags)
    : name(name)
    , driverFile(driverFile)
    , sectionFiles(sectionFiles)
    , extraFlags(extraFlags)
{
}

void Driver::addResourceScript(const QString &rcFile)
{
    resourceScripts << rcFile;
}

void Driver::setDesignText(const QString &text)
{
    designText = text;
}

QString Driver::exe(const QString &arch) const
{
    return exes.value(arch);
}

// True needs two executables and no compiler warning; otherwise the reasons are in buildLog. An
// executable built with warnings is still kept in exes.
bool Driver::build()
{
    const QString folder = QDir(workRoot()).absoluteFilePath(QStringLiteral("drivers/") + name);
    QDir().mkpath(folder);

    // The named runtime files, as the emitter carries them, beside the driver's unit.
    QStringList includes;
    if (!designText.isEmpty()) {
        const QString design = folder + QStringLiteral("/sections/zq_design_sections.cpp");
        writeIfChanged(design, designText.toUtf8());
        includes << design;
    }
    for (const QString &file : sectionFiles) {
        if (!Win32Emitter::runtimeFileExists(file)) {
            buildLog = QStringLiteral("no runtime file %1\n").arg(file);
            return false;
        }
        const QString copy = folder + QStringLiteral("/sections/") + file;
        writeIfChanged(copy, Win32Emitter::runtimeFileText(file).toUtf8());
        includes << copy;
    }

    const QString generated = folder + QStringLiteral("/generated.h");
    if (!generatedText.isEmpty())
        writeIfChanged(generated, generatedText.toUtf8());

    // Runs on two threads at once. It only reads the shared members, the files it writes carry the
    // architecture in their name or folder, and log belongs to one thread. An empty result means
    // failure.
    const auto buildArch = [&](const QString &arch, QString *log) -> QString {
        const QString base = prepareBase(arch, log);
        // The base has to come first, as GCC uses a precompiled header only before any other code
        // of the unit. The sections and the generated text follow, so the driver's own file can
        // use all of them.
        QString unit = QStringLiteral("#include \"zq_runtime_base.h\"\n");
        for (const QString &include : includes)
            unit += QStringLiteral("#include \"%1\"\n").arg(include);
        unit += QStringLiteral("#include \"zq_driver_head.h\"\n");
        if (!generatedText.isEmpty())
            unit += QStringLiteral("#include \"%1\"\n").arg(generated);
        unit += QStringLiteral("#include \"%1\"\n#include \"zq_driver_main.h\"\n")
                    .arg(QFileInfo(driverFile).absoluteFilePath());
        const QString source = folder + QStringLiteral("/%1_%2.cpp").arg(name, arch);
        writeIfChanged(source, unit.toUtf8());

        QStringList inputs {source};
        for (const QString &rc : resourceScripts) {
            const QString object = folder
                + QStringLiteral("/%1_%2_res.o").arg(QFileInfo(rc).completeBaseName(), arch);
            QProcess windres;
            windres.setProcessChannelMode(QProcess::MergedChannels);
            // Code page 65001 makes windres read the script as UTF-8, and the include folder lets
            // it find files named relative to the script.
            windres.start(ZQPlatform::findMingwTools(arch).resourceCompiler,
                          {QStringLiteral("-c"), QStringLiteral("65001"),
                           QStringLiteral("--include-dir"), QFileInfo(rc).absolutePath(),
                           QStringLiteral("-i"), rc, QStringLiteral("-O"), QStringLiteral("coff"),
                           QStringLiteral("-o"), object});
            if (!windres.waitForFinished(120000) || windres.exitCode() != 0) {
                *log += QStringLiteral("windres %1 failed:\n%2")
                            .arg(rc, QString::fromLocal8Bit(windres.readAll()));
                return QString();
            }
            inputs << object;
        }

        // The last flag warns when a .gch is there but cannot be used; as warnings fail the build,
        // that does not go unnoticed.
        QStringList flags {QStringLiteral("-I") + base, QStringLiteral("-I" ZQ_RUNTIME_DRIVER_DIR),
                           QStringLiteral("-Winvalid-pch")};
        // The native libraries of support-library modules, where a build puts them beside the
        // IDE and the MinGW driver finds them.
        const QString native = QDir(ZQTest::testBuildDir())
                                   .absoluteFilePath(QStringLiteral("stdlib-native/") + arch);
        if (QFileInfo(native).isDir())
            flags << QStringLiteral("-L") + native;
        // These come before the runtime's libraries because GNU ld resolves from left to right: a
        // static library named here can still use the ones after it.
        flags << extraFlags;
        for (const QString &library : Win32Emitter::runtimeLinkLibraries())
            flags << QStringLiteral("-l") + library;
        const QString exe = folder + QStringLiteral("/%1_%2.exe").arg(name, arch);
        QFile::remove(exe);
        QElapsedTimer timer;
        timer.start();
        const ZQTest::CrossBuild result = ZQTest::crossCompile(inputs, arch, exe, flags);
        qInfo("driver %s for %s built in %.1f s (%s)", qPrintable(name), qPrintable(arch),
              timer.elapsed() / 1000.0,
              usePrecompiledBase() ? "precompiled runtime base" : "no precompiled base");
        if (!result.ok) {
            *log += result.log;
            return QString();
        }
        // A warning in the runtime text shows in every generated program: none is accepted.
        if (result.log.contains(QLatin1String("warning:")))
            *log += QStringLiteral("warnings building %1 for %2:\n%3").arg(name, arch, result.log);
        return exe;
    };

    // Both architectures at once: most of the time goes to the compilers.
    QString logs[2];
    // Each thread writes its own log, and the two are joined only after get() has waited for the
    // other thread.
    std::future<QString> x86
        = std::async(std::launch::async, buildArch, architectures().at(0), &logs[0]);
    const QString x64 = buildArch(architectures().at(1), &logs[1]);
    const QString x86Exe = x86.get();
    buildLog = logs[0] + logs[1];
    if (!x86Exe.isEmpty())
        exes.insert(architectures().at(0), x86Exe);
    if (!x64.isEmpty())
        exes.insert(architectures().at(1), x64);
    // The words must match those buildArch logs for a warning. A base that failed to precompile
    // adds to the log but does not fail the build.
    return exes.size() == 2 && !buildLog.contains(QLatin1String("warnings building"));
}

const Output &Driver::output(const QString &arch, const QStringList &args)
{
    // The key is the architecture alone, so args count on the first call only. After
    // runInOwnFolders has made that call, addCheckRows gets the same result without passing a
    // folder. Failures are kept as well.
    const auto known = outputs.constFind(arch);
    if (known != outputs.constEnd())
        return known.value();
    Output output;
    const QString exe = exes.value(arch);
    if (exe.isEmpty()) {
        output.log = QStringLiteral("the %1 driver was not built\n%2").arg(arch, buildLog);
    } else {
        const ZQTest::WineRun run = ZQTest::runWindowsProgram(exe, args);
        output = parseOutput(run.standardOutput);
        // The printed line is not enough: the program must also have ended by itself, in time and
        // with exit code 0.
        output.complete
            = output.complete && run.started && !run.timedOut && !run.crashed && run.exitCode == 0;
        output.log = ZQTest::describeRun(exe, run);
    }
    return *outputs.insert(arch, output);
}

void Driver::addCheckRows()
{
    addCheckColumns();
    for (const QString &arch : architectures()) {
        if (arch == QLatin1String("x86") && !ZQPlatform::hostRunsX86Programs()) {
            // The empty name makes verifyCheckRow ask whether this architecture can run; the
            // driver itself is not started.
            QTest::newRow(qPrintable(arch)) << arch << QString() << QString() << QString();
            continue;
        }
        addCheckRowsOf(arch, output(arch));
    }
}

void addCheckColumns()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
}

void addCheckRowsOf(const QString &arch, const Output &out)
{
    QSet<QString> seen;
    for (const Check &check : out.checks) {
        const QString row = arch + QStringLiteral(": ") + check.name;
        if (seen.contains(check.name)) {
            // The two texts differ, so this row fails and the repeated name is reported.
            QTest::newRow(qPrintable(row + QStringLiteral(" (twice)")))
                << arch << check.name << QStringLiteral("a second check of this name")
                << QStringLiteral("one check per name");
            continue;
        }
        seen.insert(check.name);
        QTest::newRow(qPrintable(row)) << arch << check.name << check.actual << check.expected;
    }
    // This row fails too, with the run's log as the actual value. A driver that was not built has
    // no checks and gets this row alone.
    if (!out.complete)
        QTest::newRow(qPrintable(arch + QStringLiteral(": driver ran to its end")))
            << arch << QStringLiteral("driver ran to its end") << out.log << QStringLiteral("done");
}

void verifyCheckRow()
{
    QFETCH(QString, arch);
    QFETCH(QString, name);
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    if (name.isEmpty())
        ZQ_REQUIRE_ARCH_RUNS(arch);
    QCOMPARE(actual, expected);
}

// Each architecture gets root/x86 or root/x64 and is told of it in the driver's first argument.
// The result names those that were run, whether or not they passed; a folder that cannot be
// prepared goes into failed and the next one is still tried.
QStringList runInOwnFolders(Driver &driver, const QString &root,
                            const std::function<bool(const QString &folder)> &prepare,
                            QStringList *failed)
{
    QStringList ran;
    for (const QString &arch : architectures()) {
        if (arch == QLatin1String("x86") && !ZQPlatform::hostRunsX86Programs())
            continue;
        const QString folder = root + QLatin1Char('/') + arch;
        if (!QDir().mkpath(folder) || !prepare(folder)) {
            failed->append(folder);
            continue;
        }
        driver.output(arch, {ZQTest::windowsPath(folder)});
        ran << arch;
    }
    return ran;
}

namespace {

std::shared_ptr<const StdlibRegistry> shippedModules()
{
    StdlibLoader &loader = StdlibLoader::instance();
    // Loads on first use; a loader that is already loaded is taken as it stands.
    if (!loader.isLoaded()) {
        loader.setDeveloperFolderSearch(false);
        loader.loadAll(QDir(workRoot()).absoluteFilePath(QStringLiteral("no-stdlib-folder")));
    }
    return loader.snapshot();
}

} // namespace

QString moduleRuntimeText(const QStringList &modules)
{
    // The set drops duplicates and the order of modules. It is the second argument here, but the
    // first for linkLibrariesOf.
    return shippedModules()->buildRuntimeSource({},
                                                QSet<QString>(modules.cbegin(), modules.cend()));
}

QStringList moduleLinkFlags(const QStringList &modules)
{
    QStringList flags;
    for (const QString &library :
         shippedModules()->linkLibrariesOf(QSet<QString>(modules.cbegin(), modules.cend()), {}))
        flags << QStringLiteral("-l") + library;
    return flags;
}

QStringList scriptEngineFlags()
{
    const QDir root(ZQTest::testBuildDir() + QStringLiteral("/toolchain/quickjs"));
    // An empty list is how buildAndRunScriptEngineDriver learns that the engine is missing.
    if (!root.exists(QStringLiteral("include/quickjs.h")))
        return {};
    // Both library folders are named, since the GNU linker passes over a library of the wrong
    // architecture and searches on. So one list serves both builds.
    return {QStringLiteral("-I") + root.filePath(QStringLiteral("include")),
            QStringLiteral("-L") + root.filePath(QStringLiteral("lib/x86")),
            QStringLiteral("-L") + root.filePath(QStringLiteral("lib/x64")),
            QStringLiteral("-lquickjs")};
}

bool buildAndRunModuleDriver(Driver &driver, const QString &module, const QString &root,
                             QStringList *ran, QString *log, const QString &after)
{
    // Has to come before build(), which writes the text to generated.h; after lands behind the
    // module's code and ahead of the driver's file. True means the driver was built and run:
    // failed checks show up only in the rows.
    driver.setGeneratedText(moduleRuntimeText({module}) + after);
    if (!driver.build()) {
        *log = driver.log();
        return false;
    }
    QStringList failed;
    *ran = runInOwnFolders(
        driver, root, [](const QString &) { return true; }, &failed);
    if (!failed.isEmpty()) {
        *log = QStringLiteral("folders not prepared: ") + failed.join(QLatin1Char(' '));
        return false;
    }
    return true;
}

Driver scriptEngineDriver(const QString &module, const QString &driverFile)
{
    // The name also picks the build folder, so js_es needs one of its own.
    return Driver(module == QLatin1String("js_es") ? QStringLiteral("jsesengine")
                                                   : QStringLiteral("jsengine"),
                  driverFile, {}, moduleLinkFlags({module}) + scriptEngineFlags());
}

bool buildAndRunScriptEngineDriver(Driver &driver, const QString &module, const QString &root,
                                   QStringList *ran, QString *log)
{
    if (scriptEngineFlags().isEmpty()) {
        *log = QStringLiteral("the build tree has no script engine (toolchain/quickjs; "
                              "scripts/setup.sh fetches QuickJS)");
        return false;
    }
    // The macros go into generated.h behind the module's code, so the driver's file sees them and
    // the module's code does not.
    const QString defines = module == QLatin1String("js_es")
        ? QStringLiteral("#define ZQT_ENGINE ZQ_JSES_Engine\n#define ZQT_JSES\n")
        : QStringLiteral("#define ZQT_ENGINE ZQ_JSEngine\n");
    return buildAndRunModuleDriver(driver, module, root, ran, log, defines);
}

} // namespace RuntimeDriver
