#pragma once

// The framework core of a split build cut once more: the runtime, whose text does not depend on
// the design, and the design part (control identifiers, handle globals, handler declarations,
// the window procedure and what follows it). The runtime is byte-identical across programs that
// use the same control kinds and support libraries, so its object, compiled once, serves every
// project; an edit of the design then compiles the design part alone.
//
// The design part's window procedure calls file-local helpers of the runtime: in the runtime
// unit every file-scope `static` is lifted, so those helpers link from the other unit. A name
// the runtime reads of the design part's globals (the main window's handle) is declared extern
// in its place.
//
// Free functions on text; no state is kept.

#include <QString>

struct FrameworkRuntimeCut
{
    bool cut = false; // false: the markers are not there, and the core stays one unit
    QString runtime; // the core's preamble and runtime, file-scope statics lifted
    QString design; // from the control identifiers to the handle globals, and from the handler
                    // declarations to the end
};

// Cuts the core (the framework part without CreateControls and the user code, preamble
// included) at "// Control IDs", "// Built-in constants" and "// Event handler declarations".
// Statics are lifted only from preambleEnd on: the preamble is every unit's own.
FrameworkRuntimeCut cutFrameworkRuntime(const QString &core, int preambleEnd);

// The text with the word "static " taken off every declaration that starts a line at file
// scope (outside braces, preprocessor lines, literals and comments).
QString liftFileScopeStatics(const QString &text);
