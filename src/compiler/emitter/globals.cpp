// Section "// Global variables": the program's instance, main window and user-interface thread,
// and one handle variable per secondary window and per control. Every handle is registered as an
// extern name, so that the control-ID header declares it for the other units of a split
// framework.

#include "codegenerator.h"

#include "emitrun.h"
#include "identifiers.h"

#include <QTextStream>

#include <algorithm>

void CodeGenerator::emitGlobals(QTextStream &out, Win32Emitter::EmitRun &run)
{
    const auto declare = [&](const QString &handle, const char *initialiser) {
        out << "HWND " << handle << initialiser << ";\n";
        run.declaredHandles.insert(handle);
        addExternHandleName(handle);
    };

    out << "// Global variables\n"
           "HINSTANCE g_hInstance;\n"
           "HWND g_hWndMain;\n"
           "DWORD g_mainThreadId = 0;\n";
    run.declaredHandles.insert(QStringLiteral("g_hWndMain"));
    addExternHandleName(QStringLiteral("g_hWndMain"));

    for (const CompilerWindowBuildSpec &window : qAsConst(windowSpecs)) {
        if (!window.isMainWindow)
            declare(QStringLiteral("g_hWnd_") + sanitizeIdentifier(window.windowName), " = NULL");
    }

    // The main window's controls, those on tab pages last; the handles are unique across all
    // windows (controlNameTable), so none is declared twice.
    const QStringList &mainHandles = run.names.mainWindow.handles;
    for (const bool onTabPage : {false, true}) {
        for (int i = 0; i < mainWindowComponents.size() && i < mainHandles.size(); ++i) {
            const ZQ::DesignComponent &component = mainWindowComponents.at(i);
            if (component.type != ZQ::Window && designComponentOnTabPage(component) == onTabPage)
                declare(mainHandles.at(i), "");
        }
    }
    for (int w = 0; w < windowSpecs.size(); ++w) {
        const CompilerWindowBuildSpec &window = windowSpecs.at(w);
        if (window.isMainWindow)
            continue;
        const QStringList handles = run.names.windows.value(w).handles;
        for (int i = 0; i < window.components.size() && i < handles.size(); ++i) {
            if (window.components.at(i).type != ZQ::Window)
                declare(handles.at(i), "");
        }
    }

    // Controls the code names by a default name (按钮7) that the design lacks: they stay NULL,
    // and the code that names them compiles.
    QStringList used = (usedHandleVariables + defaultNamedHandles).values();
    std::sort(used.begin(), used.end());
    for (const QString &handle : qAsConst(used)) {
        if (run.declaredHandles.contains(handle) || !isCppIdentifier(handle))
            continue;
        out << "HWND " << handle << ";\n";
        addExternHandleName(handle);
    }
}
