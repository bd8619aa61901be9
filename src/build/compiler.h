#pragma once

// The build controller: one per main window, living on the build worker thread together with
// the parse service. The GUI never calls it directly; it invokes the slots and invokable methods
// below by name (queued, or blocking-queued where it needs an answer) and hears everything back
// through the signals. The signatures and their order are what the GUI's calls by name rely on.
//
// A build request is copied into the controller and the translator, then `compile` runs the
// pipeline. The tool-chain drivers let queued calls in while they wait for their processes, so
// a request or a setter can arrive while a build runs. Such calls are kept and applied, in the
// order they came, once the build has ended (a later request replaces an earlier kept one):
// copying them in at once would change the line map, the main source file, the components and
// the translator's windows under the running build, and its diagnostics would name the wrong
// files.

#include "buildrecords.h"
#include "lexer.h"
#include "parser.h"
#include "processoutput.h"
#include "toolchaindriver.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

class CodeGenerator;
class CompilerCheckServices;
class ParseHelper;
class QTimer;
class SemanticCheckServices;

// One program started by `run`, per project.
struct RunningProgram
{
    QString projectKey; // the project folder as normalizeProjectPath gives it
    QProcess *process = nullptr; // child of the controller, released with deleteLater
    QString executable; // the absolute path of the program's executable, which Clean leaves
    // Its standard output and error, each decoded as one stream.
    std::shared_ptr<ZQPlatform::ProcessOutputStream> output;
    std::shared_ptr<ZQPlatform::ProcessOutputStream> errors;
};

// A run waiting for the wine prefix to be made: reported as started, launched when the prefix is
// ready, dropped (with runFinished) when it is stopped or the prefix cannot be made.
struct PendingRun
{
    QString projectKey;
    QString executable;
};

class Compiler;

// The prefix preparation on a thread of its own; the controller clears `owner` when it goes, so
// a preparation that ends later reports to nobody.
struct WinePrefixJob
{
    std::mutex mutex;
    Compiler *owner = nullptr;
    QString prefix;
};

// Turns the byte stream of one output channel into whole lines of text. A read from a pipe may
// end in the middle of a line, even in the middle of a character; those bytes wait for the next
// read, so every line reaches the diagnostics whole and decoded once.
class ToolOutputLines
{
public:
    // The text of the bytes up to the last line feed seen so far; keeps the rest.
    QString take(const QByteArray &bytes);
    // The unfinished rest, decoded; empties the buffer.
    QString flush();

private:
    QByteArray m_pending;
};

class Compiler : public QObject
{
    Q_OBJECT

public:
    Compiler();
    ~Compiler() override;

    // The parse service the pipeline uses; set by the main window after construction, before the
    // worker thread starts. Not owned here: slotShutdownDestroy deletes it.
    void setParseHelper(ParseHelper *helper) { m_parseHelper = helper; }
    // Replaces the driver of one tool chain (tests put a fake one here).
    void setToolchainDriver(ToolchainKind kind, std::unique_ptr<ToolchainDriver> driver);
    // Whether a good build may leave work for the builds after it running in the background
    // (the main unit's preamble): not for a controller that goes after one build.
    void setBackgroundWork(bool allowed) { m_backgroundWork = allowed; }
    bool backgroundWork() const { return m_backgroundWork; }

    // `m_buildConfig`, or "release" when none was set.
    QString buildConfig() const;
    // The request's main source file, read under the mutex.
    QString mainSourceFile() const;
    // Stores the UI back-end name; an empty name is "win32".
    void setUiBackend(const QString &name);

    // The content hashes of the text and the main window's components (see buildfingerprint.h).
    QString computeContentHash(const QString &text) const;
    QString computeNormalizedContentHash(const QString &text) const;

    // What the semantic checks read of the current build.
    const SemanticCheckServices &checkServices() const;

    // Translates one chunk of tool output and reports each diagnostic: errors are collected in
    // `m_errors` and warnings in `m_warnings`, and each goes out as the signal it names.
    void translateCompilerOutput(const QString &output);

    // Passes on what the build process's channels still hold, read or unread, including an
    // unfinished last line. onProcessFinished does this; a driver that waits for its process
    // without that slot calls it after the wait.
    void flushProcessOutput();

    // For the tool-chain drivers: the build-process slot. The attached process's output is
    // translated (and its standard output collected) as it arrives, and stop() kills it;
    // releasing passes on what it still holds and deletes it.
    void attachBuildProcess(QProcess *process);
    void releaseBuildProcess();
    // While off, the attached process's output is only collected, never translated: an
    // optional step whose failure the build passes over (the precompiled preamble) reports no
    // error of its own.
    void setToolOutputTranslated(bool translated) { m_translateToolOutput = translated; }
    // Text the driver itself reports among the tool output (a step's echo lines): collected
    // and translated like the process's own.
    void appendToolOutput(const QString &text);
    QString collectedBuildOutput() const { return m_buildOutput; }
    void clearCollectedBuildOutput() { m_buildOutput.clear(); }
    // Adds to the collected output without translating it (a tool's output that the driver
    // translates itself, line end and all).
    void appendCollectedBuildOutput(const QString &text) { m_buildOutput += text; }
    // A failure text of the running build, for helpers of the drivers.
    void appendBuildError(const QString &text) { m_errors.append(text); }
    // A tool the driver runs and reads itself (the Visual Studio environment capture, a step of
    // the stepwise build, the parts a MinGW build compiles side by side): not attached, but
    // stop() kills it with the tools it started. Each call adds one; null forgets them all.
    void watchToolProcess(QProcess *process)
    {
        if (process)
            m_toolProcesses.append(process);
        else
            m_toolProcesses.clear();
    }
    // True once stop() arrived during the running build: a driver starts no further tool and
    // the pipeline tries no fallback, so a stopped build ends at the tools that were killed.
    bool buildStopRequested() const { return m_buildStopRequested; }

    // How built programs run off Windows: the wine prefix ("" for defaultWinePrefix()) and
    // wine's debug channels (WINEDEBUG, "-all" unless set).
    void setWinePrefix(const QString &prefix)
    {
        m_winePrefix = prefix;
        m_winePrefixReady = false; // the next run makes sure this one exists
    }
    void setWineDebug(const QString &channels) { m_wineDebug = channels; }

    // The icon a built program gets when it names none: "resources/icons/default/fa.ico"
    // beside the running program, one folder above it or two folders above it (the first that is
    // a file), as a canonical path; "" when there is none.
    static QString findDefaultAppIcon();
    // A parser message of the merged source with its leading line reference ("第 3 行", "Line 3:")
    // replaced by "Line <fileLine>"; unchanged for a file line below 1 or a message without one.
    static QString rewriteLinePrefix(int fileLine, const QString &message);
    // A parser or translator message mapped to a file line: rewriteLinePrefix, or, when its line
    // reference does not lead, that reference's number replaced by the file line.
    static QString fileLineMessage(int fileLine, const QString &message);

signals:
    void compileStarted();
    void compileRetryCleanup();
    void compileProgress(int percent, QString message);
    void compileFinished(bool success, QString output, bool isCppBuildFailure);
    void compileFinished(bool success, QString output); // declared for consumers; not emitted
    void compileError(int line, QString error);
    void compileErrorWithFile(QString file, int line, QString error);
    void compileWarning(QString file, int line, QString warning);
    void compileOutput(QString output);
    void compileOutputWithStyle(QString text, int style); // declared for consumers; not emitted
    void runStarted(QString canonicalProjectPath);
    void runFinished(int exitCode, QString canonicalProjectPath);
    void runOutput(QString output); // declared for consumers; program output is debugOutput
    void debugOutput(QString output);

public slots:
    void applyBuildAndCompile(const CompilerBuildRequest &request);
    CompilerFastSkipSnapshot slotPeekFastSkipSnapshot();
    void slotSetTargetPlatform(const QString &platform);
    void slotSetBuildConfig(const QString &cfg);
    void slotSetDebugMode(bool on);
    void slotSetDebugBreakpoints(const CompilerDebugBreakpointsMap &breakpoints);
    // Stops the build process and every running program, deletes the parse service and then the
    // controller itself, on the worker thread. During a build the deletions wait until the build
    // has unwound (the stopped process ends the drivers' waits); kept requests are dropped.
    void slotShutdownDestroy();

private slots:
    void onProcessOutput();
    void onProcessError();
    void onProcessFinished(int exitCode, QProcess::ExitStatus status);
    void onRunProcessOutput();
    void pollRunProcesses();

public:
    // The build pipeline. Virtual so that tests can put a stage of their own in its place.
    Q_INVOKABLE virtual bool compile(const QString &sourceFile);
    Q_INVOKABLE void clean();
    Q_INVOKABLE bool run();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void stopRunForProject(const QString &canonicalProjectPath);

protected:
    // Code generation of the Win32 family, through the translator: the whole program for the
    // tree, the placeholder structs of the registry's user classes and the user functions'
    // prototypes. Virtual so that a test can stand in for the translator.
    virtual QString generateWin32Program(Parser::ASTNode *root);
    virtual QString userClassStructs();
    virtual QString userFunctionPrototypes(const Parser::ASTNode *root);

    // The state below is touched on the worker thread only; it is protected for the test stages
    // that stand in for the pipeline.
    Lexer *m_lexer = nullptr;
    Parser *m_parser = nullptr;
    ParseHelper *m_parseHelper = nullptr;
    CodeGenerator *m_codeGenerator = nullptr;
    QList<ZQ::DesignComponent> m_components;
    // Every window's records, the main window's first: the resource step compiles in the
    // embedded icons of every window's menus, which the generated menu code of each asks for.
    QList<ZQ::DesignComponent> m_menuComponents;
    QString m_sourceText;
    QString m_generatedCode;
    QString m_lastExePath;
    QStringList m_errors;
    QStringList m_warnings;
    QProcess *m_buildProcess = nullptr;
    QString m_buildOutput;
    bool m_translateToolOutput = true;
    QList<RunningProgram> m_runningPrograms;
    QTimer *m_runPollTimer = nullptr;
    bool m_compiling = false;
    bool m_buildStopRequested = false;
    bool m_backgroundWork = true;
    mutable QMutex m_mutex; // guards m_mainSourceFile
    QString m_mainSourceFile;
    SourceLineMap m_lineMap;
    QString m_cachedCodeHash;
    QString m_cachedInputsHash;
    bool m_generatedCodeCacheValid = false;
    QString m_cachedGeneratedCode;
    QString m_cachedUserPartText; // the user part of m_cachedGeneratedCode
    QString m_tokenCacheSource;
    Lexer::TokenList m_tokenCache;
    bool m_chineseError = true;
    QString m_projectPath;
    QString m_uiBackend;
    bool m_useBeautification = false;
    int m_beautificationScheme = 3;
    QString m_projectName;
    QString m_quickjsRoot;
    bool m_usesScriptEngine = false;
    bool m_usesJsEsOnly = false; // JS_ES引擎类 without JS引擎类
    QString m_scriptEngineRoot;
    bool m_scriptEngineFromSources = false;
    int m_useMinGW = 0; // 1 MinGW, 0 MSVC
    bool m_staticLink = false;
    QString m_targetPlatform;
    QString m_buildConfig;
    QString m_generatedMainUnitPath;
    bool m_debugMode = false;
    bool m_debugModeAtLastBuild = false;
    CompilerDebugBreakpointsMap m_debugBreakpoints;

    bool m_hasProject = false; // of the current request

    // Of the running build: the support-library registry every part of it reads, the libraries
    // the program uses and the modules it leaves out (for the driver), the assembled runtime
    // text and the user functions' prototypes.
    std::shared_ptr<const StdlibRegistry> m_registry;
    QSet<QString> m_usedLibraries;
    QStringList m_excludedModules;
    // The text of the generated program that the user's code and design wrote (the support
    // libraries are detected on it).
    QString m_userPartText;
    QString m_supportRuntimeText;
    QString m_userFunctionPrototypes;

private:
    friend class CompilerCheckServices;

    // One call that arrived while a build ran, kept for when it has ended.
    struct KeptCall
    {
        enum Kind { Request, TargetPlatform, BuildConfig, DebugMode, DebugBreakpoints, Clean };
        explicit KeptCall(Kind kind)
            : kind(kind)
        {
        }
        Kind kind;
        CompilerBuildRequest request;
        QString text;
        bool flag = false;
        CompilerDebugBreakpointsMap breakpoints;
    };

    bool buildRunning() const { return m_compiling || m_requestRunning; }
    // Applies the call now, or keeps it while a build runs (dropped during shutdown). True when
    // it was applied.
    bool receive(KeptCall call);
    void apply(const KeptCall &call);
    // Copies the request in and runs compile, turning an exception into compileFinished.
    void runRequest(const CompilerBuildRequest &request);
    void takeInRequest(const CompilerBuildRequest &request);
    void applyKeptCalls();
    // Stores a platform or configuration text; a change makes the last executable and the
    // generated-code cache key stale.
    void storeBuildSetting(QString &setting, const QString &value);
    // The line buffers belong to one process; a new build process starts them afresh.
    void followBuildProcess();
    void passOnOutput(const QString &text, bool collect);
    void finishShutdown();
    // Clean's work (compilerclean.cpp), applied when no build runs: a build waiting for its
    // tool chain lets queued calls in, and must not lose its files under it.
    void cleanBuildOutputs();
    // Deletes the files directly in the folder (hidden ones too) but the executables of
    // running programs, and empties its object cache; returns how many files went.
    int removeFilesInFolder(const QString &folder) const;
    // removeFilesInFolder while holding the folder's build lock; 0, with a line of output, when
    // another build holds it.
    int removeFilesInLockedFolder(const QString &folder);
    // The project's build folder of one platform and configuration: refused, with a line of
    // output, when a folder on the way is a link or its real place is outside the project.
    int removeProjectBuildFiles(const QString &platform, const QString &configuration);

    // The build pipeline's stages (compilerpipeline.cpp). Each returns false when the build
    // ends there; the messages are in m_errors.
    struct BuildHashes
    {
        QString content; // exact content hash of the tagged source
        QString normalized; // white-space-insensitive content hash
        QString inputs; // build-input fingerprint
    };
    QString takeInSources(const QString &sourceFile);
    QString computeBuildInputs(const QString &normalizedHash) const;
    bool runLexicalPreCheck(const QString &text);
    bool parseSource(const QString &text, Parser::ASTNode **root);
    void reportParserErrors(const QStringList &errors);
    bool runSemanticStage(const Parser::ASTNode *root);
    bool generateProgram(Parser::ASTNode *root, const BuildHashes &hashes);
    // The Direct2D program from the project's window file; false (with the error reported) for
    // a window file that does not read to its end.
    bool generateD2DProgramChecked();
    bool insertSupportRuntime(const QString &text);
    // Where a program using the script classes takes its engine from (scriptengineroot.cpp);
    // false with the error appended.
    bool chooseScriptEngineRoot();
    bool writeDebugTrace(const QString &line, bool truncate);
    // Appends the message and reports it at the file and line the merged line comes from.
    void reportMappedError(int line, const QString &message);
    // The file a merged line comes from, and its line there; the main source file and the line
    // itself when the line map does not hold it.
    SourceLineOrigin mappedOrigin(int line) const;
    bool finishFailed(bool toolchainFailure);
    ToolchainDriver &driverFor(bool minGW);

    // The program runner (compilerrun.cpp).
    QString findExecutableToRun();
    void copyDuilibFiles(const QString &exePath);
    // Ends a listed program at once: its whole process tree, a wait of up to 5 s, runFinished
    // with -1 and the key, and deferred deletion.
    void reapProgram(const RunningProgram &program);
    // Starts the program under wine (the prefix is ready) and lists it.
    void launchProgram(const QString &exe, const QString &key);
    // Makes the wine prefix on a thread of its own: its wineboot takes from seconds to minutes,
    // and the worker's event loop must stay free, since the GUI asks it things blocking (a
    // stop before a build, the fast-skip snapshot of Debug).
    void prepareWinePrefix();
    void finishWinePrefix(const std::shared_ptr<WinePrefixJob> &job, bool ready,
                          const QString &error);
    void finishStoppedProgram(const QPointer<QProcess> &process, const QString &key);
    void onRunningProgramFinished(QProcess *process, const QString &key, int exitCode);
    // Reads what the program wrote since the last read and emits it decoded; `ended` also
    // decodes what waits for the rest of a character.
    void passOnRunOutput(const RunningProgram &program, bool ended);

    QString m_winePrefix;
    QString m_wineDebug = QStringLiteral("-all");
    bool m_winePrefixReady = false;
    std::shared_ptr<WinePrefixJob> m_winePrefixJob; // set while the prefix is being made
    QList<PendingRun> m_pendingRuns;

    bool m_requestRunning = false;
    bool m_shutdownRequested = false;
    QList<KeptCall> m_keptCalls;
    QPointer<QProcess> m_outputProcess;
    QList<QPointer<QProcess>> m_toolProcesses; // null once ended
    ToolOutputLines m_standardOutputLines;
    ToolOutputLines m_standardErrorLines;
    std::unique_ptr<CompilerCheckServices> m_checkServices;
    std::unique_ptr<ToolchainDriver> m_minGWDriver;
    std::unique_ptr<ToolchainDriver> m_msvcDriver;
};

// The tool-chain name of a request: its project's compiler, else its default compiler, else
// the platform's default; MinGW is chosen when that name is "MinGW" in any letter case.
QString toolChainName(const CompilerBuildRequest &request);
bool selectsMinGW(const CompilerBuildRequest &request);
