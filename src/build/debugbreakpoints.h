#pragma once

// The breakpoints of a debug build, compiled into the generated program: before each generated
// statement of a source line that carries a breakpoint the program calls ZQ_DebugBreakpoint,
// which shows a message box with the file, the line, the source text and the values of the
// handler's local variables and of the controls the line names; 确定 goes on, 取消 ends the
// program. No debugger is involved. Free functions on whole texts.

#include "buildrecords.h"

#include <QMap>
#include <QString>

// Where a stop is, as its message box names it: the file's name without folder and extension
// ("main" for an editor without a file) and the line of that file.
struct DebugStopPlace
{
    QString file;
    int line = 0;
};

// Merged source line to the place of its breakpoint. Each editor's breakpoint lines are lines
// of its own file: a project build finds them through the merge's line map, a single-file build
// (no line map) takes the lines of its main source file as they are. Lines of files the build
// does not hold are left out.
QMap<int, DebugStopPlace> mergedBreakpointLines(const CompilerDebugBreakpointsMap &breakpoints,
                                                const SourceLineMap &lineMap,
                                                const QString &mainSourceFile);

// The definition of ZQ_DebugBreakpoint and of the stop flag it keeps.
QString debugBreakpointSupportBlock();

// The program with the support block and the breakpoint calls. Unchanged when no stop lands
// in it: `lines` empty, no marked line of those numbers inside a function body, or no place for
// the block (no user code, wWinMain or main). `mergedSource` gives the text the box shows.
QString insertDebugBreakpoints(const QString &program, const QString &mergedSource,
                               const QMap<int, DebugStopPlace> &lines);
