#pragma once

// The state one run of the Win32 emitter derives before it writes and that its sections share.

#include "componentnaming.h"

#include <QSet>
#include <QString>

namespace Win32Emitter {

struct EmitRun
{
    // The C++ names of every window's components: the translator's controlNameTable of the
    // build's registrations, so that code and design sections name a control alike.
    ComponentNaming::ControlNameTable names;
    // Handle variables the globals section has declared; it starts the set.
    QSet<QString> declaredHandles;
    // The translated user code (classes, globals, their initialiser, user functions) and the
    // forward declarations of the user functions.
    QString userCodeText;
    QString userFunctionPrototypes;
};

} // namespace Win32Emitter
