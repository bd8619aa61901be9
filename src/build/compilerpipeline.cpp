// The build pipeline: Compiler::compile and its stages, from the request's sources to the
// executable. Runs on the worker thread in one call and turns no event loop itself.

#include "apppaths.h"
#include "backendprograms.h"
#include "buildfingerprint.h"
#include "buildfolder.h"
#include "codegenerator.h"
#include "compiler.h"
#include "d2dwindowspec.h"
#include "debugbreakpoints.h"
#include "filereading.h"
#include "parsehelper.h"
#include "parser.h"
#include "pipelinechecks.h"
#include "runtimedeclarations.h"
#include "semanticcheck.h"
#include "sourcetext.h"
#include "stdlibloader.h"
#include "supportruntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMetaObject>

#include <memory>

namespace {

bool environmentSwitch(const char *name)
{
    return qEnvironmentVariable(name) == QLatin1String("1");
}

struct TreeDeleter
{
    void operator()(Parser::ASTNode *node) const { Parser::ASTNode::deleteNode(node); }
};
using Tree = std::unique_ptr<Parser::ASTNode, TreeDeleter>;

// The project's sources in build order, each after its boundary line: the ".zc" files, the
// ".zpp" files (both by name) and the type definitions. Fills the line map as it goes.
QString mergeProjectFolder(const QString &projectPath, SourceLineMap *lineMap)
{
    QDir folder(projectPath + QStringLiteral("/source"));
    if (!folder.exists())
        folder = QDir(projectPath);
    struct Part
    {
        QString path;
        QString boundary;
        bool typeDefinition;
    };
    QList<Part> parts;
    for (const QString &name : folder.entryList({QStringLiteral("*.zc")}, QDir::Files, QDir::Name))
        parts.append({folder.filePath(name),
                      QStringLiteral("// ===== %1 =====\n").arg(mergeBoundaryName(name)), false});
    for (const QString &name : folder.entryList({QStringLiteral("*.zpp")}, QDir::Files, QDir::Name))
        parts.append({folder.filePath(name),
                      QStringLiteral("// ===== 类定义 %1 =====\n").arg(mergeBoundaryName(name)),
                      false});
    for (const QString &path : collectZtSourceFiles(projectPath))
        parts.append({path,
                      QStringLiteral("// ===== 类型定义 %1 =====\n")
                          .arg(mergeBoundaryName(QFileInfo(path).fileName())),
                      true});

    QString merged;
    SourceLineMap map;
    int nextLine = 1;
    for (const Part &part : qAsConst(parts)) {
        QString text = ZQ::readUtf8File(part.path); // drops a byte-order mark as well
        if (part.typeDefinition)
            text = normalizeClassShorthand(text);
        merged += part.boundary;
        const int count = countLines(text);
        addLineMapRange(map, nextLine + 1, part.path, count);
        merged += text;
        merged += QStringLiteral("\n\n");
        nextLine += 1 + count + 1;
    }
    *lineMap = map;
    return merged;
}

} // namespace

void Compiler::setToolchainDriver(ToolchainKind kind, std::unique_ptr<ToolchainDriver> driver)
{
    (kind == ToolchainKind::MinGW ? m_minGWDriver : m_msvcDriver) = std::move(driver);
}

ToolchainDriver &Compiler::driverFor(bool minGW)
{
    return minGW ? *m_minGWDriver : *m_msvcDriver;
}

QString Compiler::generateWin32Program(Parser::ASTNode *root)
{
    return m_codeGenerator->generateFramework(root);
}

QString Compiler::userClassStructs()
{
    return m_codeGenerator->generateClassRegistryStructs();
}

QString Compiler::userFunctionPrototypes(const Parser::ASTNode *root)
{
    return m_codeGenerator->generateUserFunctionPrototypes(root);
}

QString Compiler::fileLineMessage(int fileLine, const QString &message)
{
    // A leading line reference takes the parser's form; one further on keeps its wording.
    const QString rewritten = rewriteLinePrefix(fileLine, message);
    return rewritten != message ? rewritten : withFileLine(message, fileLine);
}

SourceLineOrigin Compiler::mappedOrigin(int line) const
{
    if (line > 0) {
        const auto it = m_lineMap.constFind(line);
        if (it != m_lineMap.constEnd())
            return *it;
    }
    SourceLineOrigin origin;
    origin.filePath = mainSourceFile();
    origin.line = line;
    return origin;
}

void Compiler::reportMappedError(int line, const QString &message)
{
    m_errors.append(message);
    const SourceLineOrigin origin = mappedOrigin(line);
    if (!origin.filePath.isEmpty())
        emit compileErrorWithFile(origin.filePath, origin.line, message);
    else
        emit compileError(line, message);
}

bool Compiler::writeDebugTrace(const QString &line, bool truncate)
{
    QString folder = m_projectPath;
    if (folder.isEmpty()) {
        QString error;
        folder = ZQ::privateTempDir(ZQ::PrivateDirKind::Trace, &error);
        if (folder.isEmpty()) {
            m_errors.append(error);
            return false;
        }
    }
    QFile file(folder + QStringLiteral("/zq_debug.txt"));
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text
        | (truncate ? QIODevice::Truncate : QIODevice::Append);
    if (file.open(mode))
        file.write(line.toUtf8());
    return true;
}

QString Compiler::takeInSources(const QString &sourceFile)
{
    QString text = m_sourceText;
    if (!m_projectPath.isEmpty()) {
        if (m_parseHelper)
            QMetaObject::invokeMethod(m_parseHelper, "preScanZppDir", Qt::DirectConnection,
                                      Q_ARG(QString, m_projectPath));
        if (text.isEmpty()) {
            text = mergeProjectFolder(m_projectPath, &m_lineMap);
            m_codeGenerator->sourceText = text;
        }
    }
    if (text.isEmpty() && !sourceFile.isEmpty() && QFileInfo(sourceFile).isFile()) {
        text = ZQ::readUtf8File(sourceFile);
        m_codeGenerator->sourceText = text;
    }
    return text;
}

QString Compiler::computeBuildInputs(const QString &normalizedHash) const
{
    BuildInputs inputs;
    inputs.srcHash = normalizedHash;
    inputs.components = m_components;
    inputs.uiBackend = m_uiBackend;
    inputs.platform = m_targetPlatform;
    inputs.buildConfig = m_buildConfig;
    inputs.useMinGW = m_useMinGW;
    inputs.staticLink = m_staticLink;
    inputs.quickjsRoot = m_quickjsRoot;
    // Debug switches and beautification enter only when aggressive reuse is off: toggling them
    // should not cost a new translation.
    if (environmentSwitch("DA_ZOR_DISABLE_AGGRESSIVE_INCREMENTAL")) {
        inputs.debugMode = m_debugMode;
        inputs.breakpoints = m_debugBreakpoints;
        inputs.useBeautification = m_useBeautification;
        inputs.beautificationScheme = m_beautificationScheme;
    }
    return computeBuildInputsJson(inputs);
}

bool Compiler::runLexicalPreCheck(const QString &text)
{
    // The message names the line of the file the user sees; a single-file build's merged lines
    // are its own.
    const auto fileLine = [this](int line) { return mappedOrigin(line).line; };
    const std::optional<PipelineFinding> finding = lexicalPreCheck(text, fileLine);
    if (!finding)
        return true;
    // One row in the error list: with the file when there is one, else by its line alone.
    reportMappedError(finding->line, finding->message);
    return false;
}

void Compiler::reportParserErrors(const QStringList &errors)
{
    for (const QString &error : errors) {
        const int line = messageLineNumber(error);
        QString message = error;
        const SourceLineOrigin origin = mappedOrigin(line);
        if (line > 0 && m_lineMap.contains(line))
            message = fileLineMessage(origin.line, error);
        m_errors.append(message);
        if (origin.filePath.isEmpty())
            emit compileError(line, message);
        else
            emit compileErrorWithFile(origin.filePath, origin.line, message);
    }
}

bool Compiler::parseSource(const QString &text, Parser::ASTNode **root)
{
    emit compileProgress(30, QStringLiteral("语法分析..."));
    const bool trace = environmentSwitch("DA_ZOR_ENABLE_DEBUG_TRACE");
    if (trace
        && !writeDebugTrace(
            QStringLiteral("=== Compiler compile() ===\nm_parseHelper: %1\n"
                           "m_projectPath: %2\n")
                .arg(m_parseHelper ? QStringLiteral("valid") : QStringLiteral("nullptr"),
                     m_projectPath),
            true))
        return false;

    QStringList parserErrors;
    if (m_parseHelper) {
        if (!m_projectPath.isEmpty()) {
            QMetaObject::invokeMethod(m_parseHelper, "preScanZppDir", Qt::DirectConnection,
                                      Q_ARG(QString, m_projectPath));
            if (trace && !writeDebugTrace(QStringLiteral("Called preScanZppDir\n"), false))
                return false;
        }
        QMetaObject::invokeMethod(m_parseHelper, "parseSource", Qt::DirectConnection,
                                  Q_RETURN_ARG(Parser::ASTNode *, *root), Q_ARG(QString, text));
        QMetaObject::invokeMethod(m_parseHelper, "getParserErrors", Qt::DirectConnection,
                                  Q_RETURN_ARG(QStringList, parserErrors));
    } else {
        if (text == m_tokenCacheSource && !m_tokenCache.isEmpty()) {
            emit compileProgress(25, QStringLiteral("使用缓存的词法分析结果..."));
        } else {
            m_lexer->setSource(text);
            m_tokenCache = m_lexer->tokenize();
            m_tokenCacheSource = text;
        }
        if (!m_parser)
            m_parser = new Parser;
        m_parser->setFriendlyErrors(m_chineseError);
        *root = m_parser->parse(m_tokenCache);
        parserErrors = m_parser->errorList();
    }
    reportParserErrors(parserErrors);

    if (*root) {
        for (const PipelineFinding &f : checkNestedFunctions(*root))
            reportMappedError(f.line, f.message);
        if (m_errors.isEmpty()) {
            const QMap<QString, QSet<QString>> controls = m_codeGenerator->windowControlNames();
            for (const PipelineFinding &f : checkEventFunctionTargets(*root, controls))
                reportMappedError(f.line, f.message);
        }
    }
    // Parser errors end the build here too when no tree came back: there is nothing to check
    // or generate from.
    return m_errors.isEmpty();
}

bool Compiler::runSemanticStage(const Parser::ASTNode *root)
{
    emit compileProgress(45, QStringLiteral("语法检查..."));
    if (!root)
        return true;
    QStringList warnings;
    const QStringList errors = Semantic::runSemanticChecks(root, &warnings, checkServices());
    const QString mainFile = mainSourceFile();
    // A message shown for a file line names that line in its text too, in its own wording.
    for (const QString &error : errors) {
        int line = messageLineNumber(error);
        if (line <= 0)
            line = 1;
        const auto it = m_lineMap.constFind(line);
        if (it != m_lineMap.constEnd()) {
            const QString message = withFileLine(error, it->line);
            m_errors.append(message);
            emit compileErrorWithFile(it->filePath, it->line, message);
            continue;
        }
        m_errors.append(error);
        if (mainFile.isEmpty())
            emit compileError(line, error);
        else
            emit compileErrorWithFile(mainFile, line, error);
    }
    if (!errors.isEmpty())
        return false;
    for (const QString &warning : warnings) {
        // A warning that names a line goes to the file and line the user wrote it on.
        const int line = messageLineNumber(warning);
        const auto it = line > 0 ? m_lineMap.constFind(line) : m_lineMap.constEnd();
        if (it != m_lineMap.constEnd()) {
            const QString message = withFileLine(warning, it->line);
            m_warnings.append(message);
            emit compileWarning(it->filePath, it->line, message);
        } else {
            m_warnings.append(warning);
            emit compileWarning(mainFile, line, warning);
        }
    }
    return true;
}

bool Compiler::generateProgram(Parser::ASTNode *root, const BuildHashes &hashes)
{
    emit compileProgress(50, QStringLiteral("正在生成可执行程序的中间代码..."));
    ClassRegistryMap registry;
    VarTypesMap varTypes;
    if (m_parseHelper) {
        QMetaObject::invokeMethod(m_parseHelper, "getClassRegistry", Qt::DirectConnection,
                                  Q_RETURN_ARG(ClassRegistryMap, registry));
        QMetaObject::invokeMethod(m_parseHelper, "getVarTypes", Qt::DirectConnection,
                                  Q_RETURN_ARG(VarTypesMap, varTypes));
    } else if (m_parser) {
        registry = m_parser->classRegistry();
        varTypes = m_parser->varTypes();
    }
    m_codeGenerator->setClassRegistry(registry);
    m_codeGenerator->setVarTypes(varTypes);

    const bool win32 = isWin32FamilyBackend(m_uiBackend);
    bool userClasses = false;
    for (const Parser::ClassInfo &info : qAsConst(registry)) {
        if (info.cppName.startsWith(QLatin1String("ZQ_User_"))) {
            userClasses = true;
            break;
        }
    }
    if (m_generatedCodeCacheValid && m_cachedCodeHash == hashes.content
        && m_cachedInputsHash == hashes.inputs && !m_cachedGeneratedCode.isEmpty() && !userClasses
        && win32) {
        m_generatedCode = m_cachedGeneratedCode;
        m_userPartText = m_cachedUserPartText;
        emit compileOutput(QStringLiteral("★ 使用缓存的生成代码（代码未变化）"));
    } else {
        m_codeGenerator->errors.clear();
        m_codeGenerator->userPartText.clear();
        if (m_uiBackend == QLatin1String("dezu")) {
            m_generatedCode = generateDuilibMain(m_projectPath);
        } else if (m_uiBackend == QLatin1String("wxwidgets")) {
            m_generatedCode = generateWxMain(m_projectPath);
        } else if (m_uiBackend == QLatin1String("d2dwin")) {
            if (!generateD2DProgramChecked())
                return false;
        } else {
            m_codeGenerator->setUiBackend(m_uiBackend);
            m_codeGenerator->setUseBeautification(m_useBeautification);
            m_codeGenerator->setBeautificationScheme(m_beautificationScheme);
            m_generatedCode = generateWin32Program(root);
        }
        m_userPartText = m_codeGenerator->userPartText;
        m_cachedGeneratedCode = m_generatedCode;
        m_cachedUserPartText = m_userPartText;
    }
    if (!win32) {
        for (const QString &warning : generatedBackendWarnings(m_uiBackend, m_projectPath, root)) {
            m_warnings.append(warning);
            emit compileWarning(mainSourceFile(), 0, warning);
        }
        return true;
    }

    if (needsUserClassPlaceholders(m_generatedCode))
        m_generatedCode = insertUserClassPlaceholders(m_generatedCode, userClassStructs());
    m_userFunctionPrototypes.clear();
    if (root && (m_uiBackend == QLatin1String("zqwin") || m_uiBackend == QLatin1String("win32")))
        m_userFunctionPrototypes = userFunctionPrototypes(root);

    const QStringList translatorErrors = m_codeGenerator->errors;
    const QString mainFile = mainSourceFile();
    for (const QString &error : translatorErrors) {
        const int line = messageLineNumber(error);
        const auto it = line > 0 ? m_lineMap.constFind(line) : m_lineMap.constEnd();
        if (it != m_lineMap.constEnd()) {
            const QString message = fileLineMessage(it->line, error);
            m_errors.append(message);
            emit compileErrorWithFile(it->filePath, it->line, message);
        } else {
            m_errors.append(error);
            if (mainFile.isEmpty())
                emit compileError(line, error);
            else
                emit compileErrorWithFile(mainFile, line, error);
        }
    }
    if (!translatorErrors.isEmpty())
        return false;

    for (const QString &warning : removedFeatureWarnings(m_generatedCode)) {
        m_warnings.append(warning);
        emit compileWarning(mainFile, 0, warning);
    }
    return true;
}

bool Compiler::generateD2DProgramChecked()
{
    // A window file broken part-way would give a program of the part before the error: the
    // build stops instead, before any tool runs.
    D2DReadProblem problem;
    const D2DWindowSpec spec = readD2DWindowSpec(m_projectPath, &problem);
    if (problem.broken) {
        const QString message
            = QStringLiteral("窗口文件 ui/主窗口.xml 第 %1 行第 %2 列有错误：%3；程序未生成。")
                  .arg(problem.line)
                  .arg(problem.column)
                  .arg(problem.text);
        m_errors.append(message);
        emit compileError(0, message);
        return false;
    }
    if (!spec.skippedElements.isEmpty()) {
        const QString warning = QStringLiteral("高级自绘窗口程序暂不创建这些组件：%1")
                                    .arg(spec.skippedElements.join(QStringLiteral("、")));
        m_warnings.append(warning);
        emit compileWarning(d2dWindowFilePath(m_projectPath), 0, warning);
    }
    m_generatedCode = generateD2DProgram(spec);
    return true;
}

bool Compiler::insertSupportRuntime(const QString &text)
{
    m_usesScriptEngine = false;
    m_usedLibraries.clear();
    m_excludedModules.clear();
    m_supportRuntimeText.clear();
    if (isWin32FamilyBackend(m_uiBackend)) {
        const SupportRuntime runtime = assembleSupportRuntime(*m_registry, m_generatedCode,
                                                              m_userPartText, text, m_components);
        if (!runtime.problems.isEmpty()) {
            m_errors.append(supportRuntimeProblemSummary(runtime.problems));
            for (const QString &problem : runtime.problems)
                emit compileError(0, problem);
            return false;
        }
        m_usesScriptEngine = runtime.scriptEngine.engine || runtime.scriptEngine.jsEs;
        m_usesJsEsOnly = runtime.scriptEngine.jsEs && !runtime.scriptEngine.engine;
        m_usedLibraries = runtime.usedLibraries;
        m_excludedModules = runtime.excludedModules;
        m_supportRuntimeText = runtime.runtimeText;
        m_generatedCode = runtime.program;
    }
    m_generatedCode = ensureMemoryInclude(m_generatedCode);
    return true;
}

bool Compiler::finishFailed(bool toolchainFailure)
{
    m_compiling = false;
    if (toolchainFailure)
        m_lastExePath.clear();
    emit compileFinished(false, m_errors.join(QLatin1Char('\n')), toolchainFailure);
    return false;
}

bool Compiler::compile(const QString &sourceFile)
{
    // Stage 0: one build at a time.
    if (m_compiling)
        return false;
    m_compiling = true;
    m_buildStopRequested = false;
    m_errors.clear();
    m_warnings.clear();
    m_lastExePath.clear();
    emit compileStarted();
    emit compileProgress(10, QStringLiteral("Parsing source..."));

    // Stage 1: the support libraries (one snapshot for the whole build) and the sources.
    StdlibLoader &loader = StdlibLoader::instance();
    if (!loader.isLoaded()) {
        emit compileProgress(12, QStringLiteral("Loading builtin command library..."));
        loader.loadAll(QString());
    }
    m_registry = loader.snapshot();
    m_codeGenerator->setRegistry(m_registry);
    emit compileProgress(14, QStringLiteral("Preparing source and project inputs..."));
    const QString text = takeInSources(sourceFile);

    // Stage 2: fingerprints.
    BuildHashes hashes;
    const QString tagged = text + BuildFolder::contentVersionTag();
    hashes.content = computeContentHash(tagged);
    hashes.normalized = computeNormalizedContentHash(tagged);
    hashes.inputs = computeBuildInputs(hashes.normalized);

    // Stage 3: quotes, comments and raw strings.
    if (!runLexicalPreCheck(text))
        return finishFailed(false);

    // Stage 4: parsing, nested functions, event targets.
    Parser::ASTNode *parsed = nullptr;
    const bool parsedOk = parseSource(text, &parsed);
    Tree root(parsed);
    if (!parsedOk)
        return finishFailed(false);

    // Stage 5: semantic checks.
    if (!runSemanticStage(root.get()))
        return finishFailed(false);

    // Stage 6: code generation.
    if (!generateProgram(root.get(), hashes))
        return finishFailed(false);

    // Stage 7: support-library runtime and stubs.
    const bool runtimeOk = insertSupportRuntime(text);
    root.reset();
    if (!runtimeOk)
        return finishFailed(false);
    // Stage 8: the breakpoints of a debug build, after the generated-code cache, so that
    // switching debug mode or breakpoints never costs a new translation.
    if (m_debugMode && !m_debugBreakpoints.isEmpty())
        m_generatedCode = insertDebugBreakpoints(
            m_generatedCode, text,
            mergedBreakpointLines(m_debugBreakpoints, m_lineMap, mainSourceFile()));

    // Stage 9: where the script engine comes from.
    if (!chooseScriptEngineRoot())
        return finishFailed(false);

    // Stage 10: the build folder.
    emit compileProgress(60, QStringLiteral("编译中..."));
    const QString platform = BuildFolder::normalizedPlatform(m_targetPlatform);
    const QString configuration = BuildFolder::normalizedConfiguration(buildConfig());
    QString error;
    const QString folder = BuildFolder::prepareFolder(m_projectPath, platform, configuration,
                                                      &error, mainSourceFile(), m_sourceText);
    if (folder.isEmpty()) {
        m_errors.append(error);
        return finishFailed(false);
    }
    const std::unique_ptr<QLockFile> folderLock = BuildFolder::lockFolder(folder, &error);
    if (!folderLock) {
        m_errors.append(error);
        return finishFailed(false);
    }
    m_generatedMainUnitPath = folder + QLatin1Char('/') + BuildFolder::mainUnitName(m_uiBackend);
    const QString exePath = folder + QLatin1Char('/') + BuildFolder::executableName(m_projectPath);
    const QString workingCopy = m_generatedCode;
    ToolchainDriver &driver = driverFor(m_useMinGW == 1);
    BuildFolder::FrameworkSplit parts;
    if (driver.buildsFrameworkSplit()
        && BuildFolder::frameworkSplitWanted(m_useMinGW == 1, m_uiBackend)
        && !BuildFolder::isFrameworkSplitBlocked(folder, workingCopy))
        parts = BuildFolder::splitFrameworkProgram(workingCopy, m_userFunctionPrototypes);
    BuildFolder::removeFiles(folder, BuildFolder::staleFilesBeforeShortcut(parts.split));
    if (BuildFolder::isUnchangedOnDisk(folder, exePath, workingCopy)) {
        emit compileProgress(10, QStringLiteral("Parsing source..."));
        m_lastExePath = exePath;
        m_cachedCodeHash = hashes.content;
        m_generatedCodeCacheValid = true;
        // The executable on disk was built from this very program, breakpoints included.
        m_debugModeAtLastBuild = m_debugMode;
        m_compiling = false;
        emit compileFinished(true, QStringLiteral("生成码无变化，使用已有 exe"), false);
        return true;
    }
    QStringList warnings;
    // MinGW keeps the precompiled preamble outside the build folder, shared by every project.
    BuildFolder::Preamble preamble;
    BuildFolder::Preamble *shared = driver.sharesPrecompiledPreamble() ? &preamble : nullptr;
    const bool written = parts.split
        ? BuildFolder::writeFrameworkSplitBuild(
            folder, m_generatedMainUnitPath, workingCopy, parts, text, m_userFunctionPrototypes,
            m_supportRuntimeText,
            [this](QString &header) { m_codeGenerator->generateControlIdHeader(header); },
            m_uiBackend, m_projectPath, &error, &warnings, shared)
        : BuildFolder::writeSingleFileBuild(folder, m_generatedMainUnitPath, workingCopy, text,
                                            m_uiBackend, m_projectPath, &error, &warnings, shared);
    for (const QString &warning : qAsConst(warnings))
        emit compileWarning(QString(), 0, warning);
    if (!written) {
        m_errors.append(error);
        return finishFailed(false);
    }

    // Stage 11: the tool chain.
    m_lastExePath = exePath;
    emit compileProgress(80, QStringLiteral("正在使用所选工具链编译..."));
    ToolchainBuild build;
    build.mainUnitPath = m_generatedMainUnitPath;
    build.exePath = exePath;
    build.platform = platform;
    build.buildConfig = configuration;
    build.uiBackend = m_uiBackend;
    build.projectPath = m_projectPath;
    build.projectName = m_projectName;
    build.staticLink = m_staticLink;
    build.usesScriptEngine = m_usesScriptEngine;
    build.scriptEngineRoot = m_scriptEngineRoot;
    build.scriptEngineFromSources = m_scriptEngineFromSources;
    build.mainWindowComponents = m_components;
    build.menuComponents = m_menuComponents;
    build.generatedCode = workingCopy;
    build.preambleText = preamble.text;
    build.sourceText = text;
    build.usedLibraries = m_usedLibraries;
    build.excludedModules = m_excludedModules;
    build.registry = m_registry;
    bool built = driver.build(*this, build, &m_errors);
    // A stopped build is not built again as one unit: the user asked it to end.
    if (!built && parts.split && !m_buildStopRequested) {
        // A split that the tool chain refuses is not lost: the whole program as one unit is built
        // at once, and this program stays single-file until it changes. The split's errors are
        // shown first, so that a fix can bring the split back.
        BuildFolder::writeSplitFallback(folder, m_generatedMainUnitPath, workingCopy);
        if (!m_errors.isEmpty()) {
            emit compileOutput(QStringLiteral(
                "──────── 框架拆分失败原因（回退单文件前保留，便于修复后恢复分步编译）────────"));
            emit compileOutput(m_errors.join(QLatin1Char('\n')));
        }
        m_errors.clear();
        emit compileRetryCleanup();
        emit compileOutput(QStringLiteral("★ 框架拆分编译失败，已回退为单文件完整生成后重试..."));
        // The whole program in one unit, which includes no preamble.
        build.preambleText.clear();
        built = driver.build(*this, build, &m_errors);
    }
    if (!built)
        return finishFailed(true);

    // Exit S1: a good build.
    m_cachedCodeHash = hashes.content;
    m_cachedInputsHash = computeBuildInputs(hashes.normalized);
    m_generatedCodeCacheValid = true;
    if (m_cachedGeneratedCode.isEmpty())
        m_cachedGeneratedCode = m_generatedCode;
    m_debugModeAtLastBuild = m_debugMode;
    BuildFolder::writeGoodBuildFiles(folder, exePath, hashes.content, hashes.normalized,
                                     m_cachedInputsHash, m_generatedCode);
    m_compiling = false;
    emit compileProgress(10, QStringLiteral("Parsing source..."));
    emit compileFinished(true, QStringLiteral("成功: %1").arg(m_lastExePath), false);
    return true;
}
