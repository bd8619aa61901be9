/*
 * Builds the program by running the resource compiler, the compiler and the linker one after
 * another, skipping the compiles whose results are still current. The gates made here compare a
 * fingerprint taken before the build with one recorded after a successful compile.
 * evaluateSourceSetGates has to fill the plan first, since both stepwiseHasNothingToDo and
 * runMsvcStepwise read its two gates. The run goes from resources through kit, precompiled header,
 * parts and engine to the link, stops at the first failure, and hands over to finishMsvcBuild.
 */
#include "msvcstepwise.h"

#include "buildsteprunner.h"
#include "compiler.h"
#include "msvcbatch.h"
#include "msvcfinish.h"
#include "resourcescript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString inFolder(const MsvcBuildPlan &plan, const QString &name)
{
    return plan.buildFolder + QLatin1Char('/') + name;
}

SourceSetGate gateSources(const MsvcBuildPlan &plan, const QString &name,
                          const QStringList &sources, const QStringList &options,
                          const QStringList &objects)
{
    SourceSetGate gate;
    if (sources.isEmpty())
        return gate;
    gate.name = name;
    QString text;
    for (const QString &source : sources)
        text += source + QLatin1Char('\n') + BuildHashFiles::fileContentHash(source)
            + QLatin1Char('\n');
    gate.fingerprint = BuildHashFiles::textFingerprint(text + options.join(QLatin1Char('\n')));
    writeBuildFile(inFolder(plan, name + QStringLiteral(".hash")), gate.fingerprint.toUtf8());
    gate.needed
        = BuildHashFiles::readTextFileInDir(plan.buildFolder, name + QStringLiteral("_built.hash"))
        != gate.fingerprint;
    // A matching fingerprint is not enough: one missing object opens the gate for the whole set,
    // as the link names each of them.
    for (const QString &object : objects) {
        if (!QFileInfo::exists(inFolder(plan, object)))
            gate.needed = true;
    }
    return gate;
}

// Call it after the step has succeeded, not before: the next build takes the recorded hash as
// proof that the objects are current.
void markBuilt(const MsvcBuildPlan &plan, const QString &name)
{
    BuildHashFiles::markStepBuilt(plan.buildFolder, name + QStringLiteral(".hash"),
                                  name + QStringLiteral("_built.hash"));
}

// The engine's one compile: its sources in C with the base options and its header folder.
QStringList engineArguments(const MsvcBuildPlan &plan, const QStringList &base)
{
    // Sources and objects are paired by index. The engine's gate takes its fingerprint over this
    // same list, so a change made here also makes the engine compile again.
    QStringList arguments = base;
    arguments << QStringLiteral("/I") << plan.options.engineHeaderFolder;
    const ScriptEngineSources sources = scriptEngineSources(plan.engine.root);
    for (int i = 0; i < sources.sources.size(); ++i)
        arguments << QStringLiteral("/TC") << QStringLiteral("/c") << native(sources.sources.at(i))
                  << QStringLiteral("/Fo") + sources.objects.at(i);
    return arguments;
}

} // namespace

QString msvcPartToolKey(const MsvcBuildPlan &plan)
{
    const MsvcStepwiseOptions lists = msvcStepwiseOptions(plan.options);
    // With a precompiled header a part's object depends on two compiles, so both lists go into the
    // key. The | keeps them apart, so an option moved from one to the other changes the key. The
    // zero character between elements does the same for single options: /I and x as two elements
    // differ from /Ix as one.
    const QStringList options = plan.layout.precompiledHeader
        ? lists.precompiledHeader + QStringList {QStringLiteral("|")} + lists.part
        : lists.partWithoutPch;
    return BuildHashFiles::textFingerprint(plan.toolchainFingerprint + QChar(0)
                                           + options.join(QChar(0)));
}

void evaluateSourceSetGates(MsvcBuildPlan *plan)
{
    const MsvcStepwiseOptions lists = msvcStepwiseOptions(plan->options);
    plan->kitGate = gateSources(*plan, QStringLiteral("layout_kit"), plan->kit.sources, lists.kit,
                                plan->kit.objects);
    if (plan->engine.compiled()) {
        const ScriptEngineSources sources = scriptEngineSources(plan->engine.root);
        plan->engineObjects = sources.objects;
        plan->engineGate = gateSources(*plan, QStringLiteral("script_engine"), sources.sources,
                                       engineArguments(*plan, lists.base), sources.objects);
    }
}

bool stepwiseHasNothingToDo(const MsvcBuildPlan &plan)
{
    const BuildHashFiles::SplitGates &g = plan.gates;
    // A gate counts when the layout has that part, so an open controls gate is ignored in a build
    // without a controls part. pch.obj is tested because it is on the link line, and a missing
    // executable calls for a link even if each object is current. Without the framework split the
    // answer is false.
    return plan.layout.frameworkSplit && !g.core && !(plan.layout.controlsPart && g.controls)
        && !(plan.layout.runtimePart && g.runtime)
        && !g.main
        // An object taken from the cache is not the one the executable was linked with.
        && g.restored.isEmpty() && !plan.kitGate.needed && !plan.engineGate.needed
        && !plan.compilesResources()
        && (!plan.layout.precompiledHeader || QFileInfo::exists(inFolder(plan, "pch.obj")))
        && QFileInfo::exists(plan.options.exePath);
}

bool runMsvcStepwise(Compiler &c, const MsvcBuildPlan &plan, const MsvcDriverOptions &options,
                     QStringList *errors)
{
    const MsvcOptionInputs &in = plan.options;
    if (!writeMsvcResponseFile(plan)) {
        errors->append(QStringLiteral("无法创建编译脚本"));
        return false;
    }

    // The tools and their environment.
    QString compiler;
    QString linker;
    QString resourceCompiler;
    QProcessEnvironment environment;
    if (plan.toolchainMode) {
        compiler = msvcToolchainTool(in, QStringLiteral("cl.exe"));
        linker = msvcToolchainTool(in, QStringLiteral("link.exe"));
        resourceCompiler = msvcToolchainTool(in, QStringLiteral("rc.exe"));
        environment = msvcToolchainEnvironment(in, QProcessEnvironment::systemEnvironment());
    } else {
        VcvarsCaptureOptions capture;
        capture.sliceMs = options.waitSliceMs;
        capture.watch = [&c](QProcess *process) { c.watchToolProcess(process); };
        VisualStudioTools tools;
        QString error;
        if (!msvcVisualStudioEnvironment(in, plan.setupScript, &tools, &error, capture)) {
            errors->append(
                QStringLiteral("框架拆分需直连 MSVC，但初始化 Visual Studio 环境失败：%1")
                    .arg(error));
            return false;
        }
        // rc.exe is not tested here: a build whose resource object is current can do without it,
        // and the resource step makes its own test.
        if (tools.compiler.isEmpty() || tools.linker.isEmpty()) {
            errors->append(QStringLiteral(
                "使用本机 Visual Studio 时：在环境变量 PATH 中未找到编译或链接程序。请确认已安装"
                "「桌面程序开发」相关组件并可从命令行调用。"));
            return false;
        }
        compiler = tools.compiler;
        linker = tools.linker;
        resourceCompiler = tools.resourceCompiler;
        environment = tools.environment;
    }

    c.clearCollectedBuildOutput();
    BuildStepRunner runner;
    runner.environment = environment;
    runner.workingFolder = plan.buildFolder;
    runner.controller = &c;
    runner.timeoutMs = options.stepTimeoutMs;
    runner.sliceMs = options.waitSliceMs;
    // A stopped build starts no further tool.
    const auto run = [&](const QString &program, const QStringList &arguments, const QString &label,
                         const char *failure) {
        // The stop request is tested first, so a stopped build does not start the tool and ends
        // with the failure text of the step it had reached.
        if (c.buildStopRequested() || !runner.run(program, arguments, label)) {
            errors->append(QString::fromUtf8(failure));
            return false;
        }
        return true;
    };

    // The resources, when the object is not current.
    if (plan.compilesResources()) {
        if (resourceCompiler.isEmpty() || !QFileInfo::exists(resourceCompiler)) {
            errors->append(QStringLiteral(
                "未找到资源编译程序（请确认本机已安装 Windows 桌面开发组件或使用软件自带工具链）"));
            return false;
        }
        BuildStepRunner rc = runner;
        rc.timeoutMs = options.resourceTimeoutMs;
        if (!run(resourceCompiler,
                 {QStringLiteral("/nologo"), QStringLiteral("/fo"), in.resourceObject,
                  plan.resourceScript},
                 QStringLiteral("rc 资源编译"), "界面资源编译失败")) {
            QFile::remove(in.resourceObject); // never linked, nor taken for current
            return false;
        }
    }

    const MsvcStepwiseOptions lists = msvcStepwiseOptions(in);
    // The flexbox kit's sources, when they or their options changed.
    if (plan.kitGate.needed) {
        const int n = plan.kit.sources.size();
        for (int i = 0; i < n; ++i) {
            QStringList arguments = lists.kit;
            arguments << QStringLiteral("/c") << native(plan.kit.sources.at(i))
                      << QStringLiteral("/Fo") + plan.kit.objects.at(i);
            if (!run(compiler, arguments, QStringLiteral("Taitank (%1/%2)").arg(i + 1).arg(n),
                     "本机构建失败（界面排版相关步骤）"))
                return false;
        }
        // Reached when each source has compiled. If the third of five fails, the gate stays open
        // and the next build compiles the five again.
        markBuilt(plan, plan.kitGate.name);
    }

    // The precompiled header, built once.
    const bool pch = plan.layout.precompiledHeader;
    // Both files are needed: the parts read pch.pch and the link takes pch.obj. This step tests
    // their presence and not their age, so out-of-date ones have to be gone before it.
    if (pch
        && (!QFileInfo::exists(inFolder(plan, "pch.pch"))
            || !QFileInfo::exists(inFolder(plan, "pch.obj")))) {
        QStringList arguments = lists.precompiledHeader;
        arguments << QStringLiteral("/Ycpch.h") << QStringLiteral("/c") << QStringLiteral("pch.cpp")
                  << QStringLiteral("/Fppch.pch") << QStringLiteral("/Fopch.obj");
        if (!run(compiler, arguments, QStringLiteral("PCH"), "本机构建失败（预编译加速步骤）"))
            return false;
    }

    // The parts whose gates say so, each marked built right after its compile and its object
    // kept in the cache. An out-of-date object goes first: a failed compile must not leave it to
    // be taken for the new one.
    const BuildHashFiles::SplitGates &g = plan.gates;
    const bool controls = plan.layout.controlsPart;
    const bool runtime = plan.layout.runtimePart;
    // The objects go before the first part is compiled, not one by one, so a failure in the
    // runtime part leaves no out-of-date main.obj either. The gate of a part outside the layout
    // deletes nothing. The first entry spells out the pair type that the others are built as.
    for (const auto &[needed, object] :
         {std::pair<bool, const char *> {runtime && g.runtime, "framework_runtime.obj"},
          {g.core, "framework.obj"},
          {controls && g.controls, "framework_controls.obj"},
          {g.main, "main.obj"}}) {
        if (needed)
            QFile::remove(inFolder(plan, QLatin1String(object)));
    }
    // The option list must suit the mode: the precompiled header's own compile had the engine's
    // folder, while without that header each part needs the folder itself.
    const SourceCompileStep part = pch
        ? compileSourceWithPch(runner, compiler, lists.part,
                               {QStringLiteral("/Yupch.h"), QStringLiteral("/Fppch.pch")})
        : compileSource(runner, compiler, lists.partWithoutPch);
    const auto compilePart = [&](const char *source, const char *object, const char *label,
                                 const char *failure) {
        if (c.buildStopRequested()
            || !part.compile(QLatin1String(source), QLatin1String(object), QLatin1String(label))) {
            errors->append(QString::fromUtf8(failure));
            return false;
        }
        return true;
    };
    const QString cache = inFolder(plan, QStringLiteral(".obj_cache"));
    const auto keep
        = [&](const char *name, const char *tag, const QString &hash, const char *object) {
              // Call it after a successful compile. The cache key joins the part's hash with the
              // tool key, so an object made with other options is not taken for this one.
              markBuilt(plan, QLatin1String(name));
              BuildHashFiles::storeCachedObject(
                  cache, QLatin1String(tag),
                  BuildHashFiles::cachedObjectKey(hash, plan.gateOptions.toolKey),
                  inFolder(plan, QLatin1String(object)));
          };
    if (runtime && g.runtime) {
        if (!compilePart("generated_framework_runtime.cpp", "framework_runtime.obj",
                         "framework_runtime", "本机构建失败（窗口框架基座）"))
            return false;
        keep("framework_runtime", "runtime", g.runtimeHash, "framework_runtime.obj");
    }
    if (g.core) {
        if (!compilePart("generated_framework.cpp", "framework.obj", "framework",
                         "本机构建失败（窗口框架基座）"))
            return false;
        keep("framework_core", "framework", g.coreHash, "framework.obj");
    }
    if (controls && g.controls) {
        if (!compilePart("generated_framework_controls.cpp", "framework_controls.obj",
                         "framework_controls", "本机构建失败（界面控件部分）"))
            return false;
        keep("framework_controls", "controls", g.controlsHash, "framework_controls.obj");
    }
    // This marker stands for core and controls together, so it waits until both are through. If
    // the controls fail after the core compiled, framework_core is marked and this one is not.
    if (g.core || (controls && g.controls))
        markBuilt(plan, QStringLiteral("framework"));
    if (g.main) {
        if (!compilePart("main.cpp", "main.obj", "main", "本机构建失败（程序主体）"))
            return false;
        markBuilt(plan, QStringLiteral("framework_main"));
        markBuilt(plan, QStringLiteral("user_source"));
    }

    // The engine's sources, when they or their options changed.
    if (plan.engineGate.needed) {
        const bool duktape = scriptEngineSources(plan.engine.root).duktape;
        if (!run(compiler, engineArguments(plan, lists.base),
                 duktape ? QStringLiteral("Duktape") : QStringLiteral("QuickJS"),
                 "本机构建失败（脚本运行环境相关源码）"))
            return false;
        markBuilt(plan, plan.engineGate.name);
    }

    // The link.
    QStringList arguments {QStringLiteral("/NOLOGO")};
    // Objects compiled with /Yu need the object made by /Yc beside them; link.exe reports an error
    // without it.
    if (pch)
        arguments << QStringLiteral("pch.obj");
    arguments << QStringLiteral("framework.obj");
    if (runtime)
        arguments << QStringLiteral("framework_runtime.obj");
    if (controls)
        arguments << QStringLiteral("framework_controls.obj");
    // Objects are linked whether or not this run compiled them. The engine's and the kit's lists
    // add nothing when they are empty.
    arguments << QStringLiteral("main.obj") << plan.engineObjects << plan.kit.objects;
    if (!in.resourceObject.isEmpty())
        arguments << native(in.resourceObject);
    // The bare object names are found because the tools run in the build folder.
    arguments << QStringLiteral("/OUT:") + in.exePath
              << QLatin1Char('@') + native(inFolder(plan, QStringLiteral("link_opts.rsp")))
              << in.engineLibraries;
    if (!run(linker, arguments, QStringLiteral("link"), "本机构建失败（程序连接步骤）"))
        return false;
    return finishMsvcBuild(c, plan, QFileInfo::exists(in.exePath) ? 0 : 1, errors);
}
