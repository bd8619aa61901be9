#include "designprogram.h"

#include "codegenerator.h"
#include "programsections.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace DesignProgram {

namespace {

QSet<int> usedKinds(const CodeGenerator &translator)
{
    QSet<int> kinds;
    for (const ZQ::DesignComponent &component : translator.mainWindowComponents)
        kinds.insert(component.type);
    for (const CompilerWindowBuildSpec &window : translator.windowSpecs) {
        for (const ZQ::DesignComponent &component : window.components)
            kinds.insert(component.type);
    }
    return kinds;
}

// Writes one section; false for a writer that is not built yet.
bool writeSection(QTextStream &out, const ProgramSection &section, CodeGenerator &translator,
                  EmitRun &run)
{
    switch (section.writer) {
    case SectionWriter::RuntimeFiles:
        // The Direct2D include belongs to the control creation that is not built yet.
        if (section.condition == SectionCondition::Direct2DControls)
            return false;
        out << sectionRuntimeText(section);
        return true;
    case SectionWriter::ControlIds:
        translator.emitControlIds(out);
        return true;
    case SectionWriter::Globals:
        translator.emitGlobals(out, run);
        return true;
    case SectionWriter::Prototypes:
        translator.emitUserFunctionPrototypes(out, run);
        return true;
    case SectionWriter::UserCode:
        translator.emitUserCode(out, run);
        return true;
    case SectionWriter::HandlerDeclarations:
        translator.emitHandlerDeclarations(out, run);
        return true;
    default:
        return false;
    }
}

QString sections(CodeGenerator &translator, EmitRun &run, int first, int last)
{
    QString text;
    QTextStream out(&text);
    const QSet<int> kinds = usedKinds(translator);
    for (const ProgramSection &section : programSections()) {
        if (section.number < first || section.number > last
            || !sectionIsWritten(section, kinds, !run.userCodeText.isEmpty(), false))
            continue;
        writeSection(out, section, translator, run);
    }
    out.flush();
    return text;
}

} // namespace

EmitRun startRun(const CodeGenerator &translator)
{
    EmitRun run;
    run.names = ComponentNaming::controlNameTable(translator.mainWindowComponents,
                                                  translator.windowSpecs);
    return run;
}

QString designSections(CodeGenerator &translator, EmitRun &run)
{
    return sections(translator, run, 4, 7);
}

QString designSectionsWithoutControls()
{
    CodeGenerator translator;
    EmitRun run = startRun(translator);
    return designSections(translator, run);
}

QString programText(CodeGenerator &translator, EmitRun &run)
{
    return sections(translator, run, 1, 58);
}

} // namespace DesignProgram
