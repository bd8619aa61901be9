#pragma once

// The state one run of the Win32 emitter derives before it writes and that its sections share.
// CodeGenerator::prepareWin32Run fills it, in the order the sections depend on it; nothing of it
// outlives the run.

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
    // The variable name of each main-window component by its position, and of each component of
    // a window that is not the main window by (window position, component position). Unique per
    // window: a name may stand in the main window and in a secondary window alike.
    MainControlStems controlVarNames;
    SubWindowControlStems subControlVarNames;
    // Handle variables the globals section has declared; it starts the set.
    QSet<QString> declaredHandles;
    // The translated user code (classes, globals, their initialiser, user functions) and the
    // forward declarations of the user functions.
    QString userCodeText;
    QString userFunctionPrototypes;
    // Dotted handler name (and its trimmed NFKC form) to the handler's C++ definition.
    QMap<QString, QString> handlerDefinitions;
    // In a design of many controls, the main window's control stubs (On_<prefix>_<event>) that
    // call no handler of the user's and whose body is empty or gives "true": they share one
    // empty function, and WM_COMMAND, where calling them does nothing, does not call them.
    QSet<QString> sharedEmptyStubs;
    // The text of CreateControls and the secondary windows as written, once written.
    QString designPartText;
    // The runtime sections of kinds the design leaves out that the code above calls into
    // (sectionsNamedByCode, programsections.h).
    QSet<int> codeNamedSections;
    // The window file of the first registered window marked as the main window; empty when none.
    QString mainWindowFile;
    // The Direct2D standard controls are used: not the native self-drawn back-end, and the
    // design holds a text box or a button.
    bool d2dControls = false;
    // The main window comes from a native designer file: its control positions are window-local.
    bool localCoordinates = false;
    // The designers' title bar height above the client area in design positions that are not
    // window-local: the native look's 40 pixels, the legacy window's 30.
    int captionHeight = 30;
    // The handlers of the designed context menus, with their command ids, counted on across all
    // windows (main window first) so that no two menu items of the program share an id.
    MainContextMenus mainContextMenus;
    SubWindowContextMenus subContextMenus;
    // The C++ name of the program's entry function (主函数), empty when it has none, and
    // whether it returns a value (the exit code of a program without a design).
    QString entryFunction;
    bool entryFunctionReturnsValue = false;
};

} // namespace Win32Emitter
