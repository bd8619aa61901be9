#pragma once

// The state one run of the Win32 emitter derives before it writes and that its sections share.

#include "componentnaming.h"
#include "contextmenus.h"

#include <QMap>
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
    // Dotted handler name (and its trimmed NFKC form) to the handler's C++ definition
    // (collectEventHandlerDefinitions).
    QMap<QString, QString> handlerDefinitions;
    // The design context menus of the main window's and the other windows' components, with
    // the command ids handed out across the whole program.
    MainContextMenus mainContextMenus;
    SubWindowContextMenus subContextMenus;
    // The Direct2D standard controls are written (a back-end other than "zqwin" with a button or
    // a text box in some window).
    bool d2dControls = false;
    // The main window comes from a native designer file: its positions are window-local.
    bool localCoordinates = false;
};

} // namespace Win32Emitter
