#pragma once

// The text of a generated program as far as the emitter writes it today, for tests that compile
// what a design gives: every section in order, the design-dependent ones by the emitter's
// members, the runtime sections whose condition the design meets. Sections whose writer is not
// built yet (window procedure, control creation, secondary windows, program entry, event stubs,
// the Direct2D include) are left out; a test adds what it needs of them itself.

#include "emitrun.h"

#include <QString>

class CodeGenerator;

namespace DesignProgram {

// The run state the sections share, for the translator's registered design.
Win32Emitter::EmitRun startRun(const CodeGenerator &translator);

// Sections 4 to 7: control IDs, globals, constants and array types, prototypes.
QString designSections(CodeGenerator &translator, Win32Emitter::EmitRun &run);

// Sections 4 to 7 of a program without controls: what runtime drivers stand on when they need
// the globals, constants or array types.
QString designSectionsWithoutControls();

// Sections 1 to 58 as described above.
QString programText(CodeGenerator &translator, Win32Emitter::EmitRun &run);

} // namespace DesignProgram
