// Section "// Control IDs": the command identifier of a main-window control is its position in
// the main window's list plus 1001.

#include "codegenerator.h"

#include <QTextStream>

void CodeGenerator::emitControlIds(QTextStream &out) const
{
    out << "// Control IDs\n";
    for (int i = 0; i < mainWindowComponents.size(); ++i)
        out << "#define IDC_CTRL_" << i << ' ' << 1001 + i << '\n';
}
