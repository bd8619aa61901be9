// The sections that carry the translated user code: the forward declarations of the user
// functions before the runtime library, and the user code after it.

#include "codegenerator.h"

#include "emitrun.h"

#include <QTextStream>

void CodeGenerator::emitUserFunctionPrototypes(QTextStream &out,
                                               const Win32Emitter::EmitRun &run) const
{
    out << "// User function forward declarations (after Array3D / before rest of runtime; "
           "stdlib inserted after Array3D by compiler)\n"
        << run.userFunctionPrototypes << '\n';
}

void CodeGenerator::emitUserCode(QTextStream &out, const Win32Emitter::EmitRun &run) const
{
    if (run.userCodeText.isEmpty())
        return;
    out << "// User-defined functions\n" << run.userCodeText;
    if (!run.userCodeText.endsWith(QLatin1Char('\n')))
        out << '\n';
}
