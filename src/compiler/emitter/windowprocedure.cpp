// Section "// DA_ZOR_WNDPROC_BEGIN": the main window procedure. Until its cases are written the
// procedure only ends the message loop when the window goes, so that a design program runs.

#include "codegenerator.h"

#include "emitrun.h"

#include <QTextStream>

void CodeGenerator::emitWindowProcedure(QTextStream &out, Win32Emitter::EmitRun &run)
{
    Q_UNUSED(run);
    out << "// DA_ZOR_WNDPROC_BEGIN\n"
           "// [section 52] main window procedure: not written yet\n"
           "LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)\n"
           "{\n"
           "    if (msg == WM_DESTROY) {\n"
           "        PostQuitMessage(0);\n"
           "        return 0;\n"
           "    }\n"
           "    return DefWindowProcW(hwnd, msg, wParam, lParam);\n"
           "}\n";
}
