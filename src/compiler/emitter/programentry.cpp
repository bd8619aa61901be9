// The program entry wWinMain: process set-up, the main window from the design's window record,
// the secondary windows, the message loop and the shutdown.

#include "codegenerator.h"

#include "emitrun.h"

#include <QTextStream>

void CodeGenerator::emitProgramEntry(QTextStream &out, Win32Emitter::EmitRun &run)
{
    Q_UNUSED(run);
    out << "// [section 57] program entry: not written yet\n"
           "\n"
           "// Event handler implementations\n";
}
