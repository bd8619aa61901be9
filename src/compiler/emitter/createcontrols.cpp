// Section "// DA_ZOR_CREATECONTROLS_BEGIN": CreateControls between its two markers, which the
// build's framework split cuts into a unit of its own. Until the creation passes are written
// the function creates nothing.

#include "codegenerator.h"

#include "emitrun.h"

#include <QTextStream>

void CodeGenerator::emitCreateControls(QTextStream &out, Win32Emitter::EmitRun &run)
{
    Q_UNUSED(run);
    out << "// DA_ZOR_CREATECONTROLS_BEGIN\n"
           "// [section 55] CreateControls: not written yet\n"
           "void CreateControls(HWND hwnd)\n"
           "{\n"
           "    (void)hwnd;\n"
           "}\n"
           "// DA_ZOR_CREATECONTROLS_END\n";
}
