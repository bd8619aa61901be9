#pragma once

// The text of a generated program for tests that compile what a design gives, written by the
// emitter's own section steps (CodeGenerator::emitSection) over the run the emitter prepares.
// programText leaves out the steps that make the program a whole Windows program (window
// procedure, Direct2D controls, control creation, secondary windows, program entry, event
// stubs), so that a test can put its own entry or stubs beside the runtime and declarations.

#include "emitrun.h"

#include <QString>

class CodeGenerator;

namespace DesignProgram {

// The run state the sections share, for the translator's registered design.
Win32Emitter::EmitRun startRun(CodeGenerator &translator);

// Sections 4 to 7: control IDs, globals, constants and array types, prototypes.
QString designSections(CodeGenerator &translator, Win32Emitter::EmitRun &run);

// Sections 4 to 7 of a program without controls: what runtime drivers stand on when they need
// the globals, constants or array types.
QString designSectionsWithoutControls();

// The runtime library and the declarations: sections 1 to 51 and 53.
QString programText(CodeGenerator &translator, Win32Emitter::EmitRun &run);

// What runtime sections not written yet will define and the program text uses: declarations to
// put before the program, and definitions for a translation unit beside it (with its own
// includes). Each stand-in is left out once the program defines the name itself.
struct PendingRuntime
{
    QString declarations;
    QString definitions;
};
PendingRuntime pendingRuntimeStandIns(const QString &program);

// Those stand-ins, and what the build's support-library modules and fallbacks give every design
// program (the globals' initialiser, the module functions of the shutdown, the hotkey, the
// context-menu functions the edit subclasses call) as empty definitions.
PendingRuntime programCompletion(const QString &program);

} // namespace DesignProgram
