#include "designprogram.h"

#include "codegenerator.h"
#include "programsections.h"

#include <QTextStream>

#include <functional>

using namespace Win32Emitter;

namespace DesignProgram {

namespace {

QString sections(CodeGenerator &translator, EmitRun &run, const std::function<bool(int)> &wanted)
{
    QString text;
    QTextStream out(&text);
    for (const ProgramSection &section : programSections()) {
        if (wanted(section.number))
            translator.emitSection(out, section, run);
    }
    out.flush();
    return text;
}

} // namespace

EmitRun startRun(CodeGenerator &translator)
{
    return translator.prepareWin32Run();
}

QString designSections(CodeGenerator &translator, EmitRun &run)
{
    return sections(translator, run, [](int n) { return n >= 4 && n <= 7; });
}

QString designSectionsWithoutControls()
{
    CodeGenerator translator;
    EmitRun run = startRun(translator);
    return designSections(translator, run);
}

QString programText(CodeGenerator &translator, EmitRun &run)
{
    return sections(translator, run, [](int n) { return n <= 51 || n == 53; });
}

} // namespace DesignProgram
