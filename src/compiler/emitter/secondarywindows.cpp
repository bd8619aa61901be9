// The secondary windows: per registered window that is not the main window, its procedure,
// class and creation function CreateWindow_<window>, which the program entry calls. Until they
// are written each creation function creates nothing.

#include "codegenerator.h"

#include "emitrun.h"
#include "identifiers.h"

#include <QTextStream>

void CodeGenerator::emitSecondaryWindows(QTextStream &out, Win32Emitter::EmitRun &run)
{
    Q_UNUSED(run);
    for (const CompilerWindowBuildSpec &window : qAsConst(windowSpecs)) {
        if (window.isMainWindow)
            continue;
        out << "// [section 56] secondary window: not written yet\n"
               "void CreateWindow_"
            << sanitizeIdentifier(window.windowName) << "()\n{\n}\n";
    }
}
