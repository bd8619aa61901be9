#pragma once

// Compiler and linker output turned into diagnostics about the user's Z++ program.
//
// The build controller hands every chunk of decoded tool output (MSVC or MinGW) to
// translateCompilerOutput together with what it knows of the current build. The error and
// warning lines are picked out by their shape, each error is located in the generated main
// source and mapped back through its "// ZQ_LINE:" markers to the merged Z++ line and from there
// to the project file, and its wording is replaced by a Chinese message. Chunks are independent:
// nothing is carried from one call to the next.

#include "buildrecords.h"
#include "catalogue.h"
#include "runtimecommandmap.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct StdlibRegistry;

// What one translation reads of the build that produced the output. A plain value: the
// controller fills it on its worker thread for each chunk.
struct CompilerOutputContext
{
    // The generated C++ file that holds the user code with its markers; empty before the build
    // folder is written.
    QString generatedMainSourcePath;
    // The build request's main source file: the file of errors whose line the line map lacks.
    QString mainSourceFile;
    // Merged-source line to project file and line.
    SourceLineMap lineMap;
    // The merged Z++ source of the build: a message names the command written on its line.
    // Empty: the first command of the runtime function.
    QString sourceText;
    // The registry snapshot of the build. Null: the loader's current registry, loaded first when
    // nothing is loaded yet.
    std::shared_ptr<const StdlibRegistry> registry;
    // The built-in catalogue; a catalogue that is not loaded stands for builtinCommandCatalogue().
    BuiltinCommandCatalogue catalogue;
    // Called for every error line with its merged Z++ line (0 when none) and the trimmed line,
    // whatever becomes of it afterwards: the tool-chain error log. Empty: nothing is logged.
    std::function<void(int zqLine, const QString &line)> logErrorLine;
};

// One diagnostic and the controller signal that carries it.
struct CompilerDiagnostic
{
    enum class Signal {
        CompileErrorWithFile, // (file, line, message): an error on a line of a project file
        CompileError, // (line, message): an error without a file or line; line 0 when unknown
        CompileWarning, // (file, line, message): always an empty file and line 0
    };

    Signal signal = Signal::CompileError;
    QString file;
    int line = 0;
    QString message;

    bool isError() const { return signal != Signal::CompileWarning; }
    bool operator==(const CompilerDiagnostic &other) const
    {
        return signal == other.signal && file == other.file && line == other.line
            && message == other.message;
    }
};

// The runtime-name map of a context: made from its registry (or the loader's) and its catalogue
// (or the process-wide one). Made afresh for every chunk; it costs about 0.1 ms.
RuntimeCommandMap runtimeCommandMapFor(const CompilerOutputContext &context);

// The diagnostics of one chunk of tool output, in the order of its lines. The controller appends
// each error message to its error list and each warning to its warning list, then emits the
// signal the record names.
QList<CompilerDiagnostic> translateCompilerOutput(const CompilerOutputContext &context,
                                                  const QString &output);

// True when both paths are non-empty and name the same file: absolute forms compared without
// letter case, "\\" and "/" alike, Windows drive paths taken as absolute on any host.
bool samePath(const QString &a, const QString &b);
