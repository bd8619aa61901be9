#pragma once

// The layout of a generated Win32 program: its 58 sections in the order they are written, the
// condition under which each is written and what writes it (runtime files carried as resources,
// or one step of the emitter that derives the text from the design).

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Win32Emitter {

enum class SectionCondition {
    Always,
    AnyKindUsed, // the design uses one of the section's component kinds
    NoKindUsed, // the design uses none of them
    UserCode, // the translated user code is not empty
    Direct2DControls, // the Direct2D standard controls are used
};

// Who writes a section. RuntimeFiles: the section's files, joined in order; the others are the
// emitter steps that write the design-dependent sections.
enum class SectionWriter {
    RuntimeFiles,
    ControlIds,
    Globals,
    Prototypes,
    UserCode,
    HandlerDeclarations,
    WindowProcedure,
    CreateControls,
    SecondaryWindows,
    ProgramEntry,
    EventHandlers,
};

struct ProgramSection
{
    int number = 0;
    QString topic;
    SectionCondition condition = SectionCondition::Always;
    QVector<int> kinds; // component type codes of AnyKindUsed and NoKindUsed
    SectionWriter writer = SectionWriter::RuntimeFiles;
    // Runtime file names (see runtimefiles.h): a RuntimeFiles section's text; for an emitter
    // step, the fixed pieces it writes among the text it derives.
    QStringList files;
};

// Every section, in the order written (numbers 1 to 58).
const QVector<ProgramSection> &programSections();

// The section with this number; null when there is none.
const ProgramSection *programSection(int number);

// The sections of component kinds the design leaves out that the translated code (user code,
// handler definitions) still needs: those defining a runtime function the code names that none
// of their stub sections defines. Such a section is written, and its stub sections (written
// without those kinds, of the same kinds) are left out; a call the stubs answer changes nothing.
QSet<int> sectionsNamedByCode(const QStringList &codeTexts, const QSet<int> &usedKinds);

// Whether the section is written for a design using usedKinds, with the sections the code
// brings in (sectionsNamedByCode).
bool sectionIsWritten(const ProgramSection &section, const QSet<int> &usedKinds, bool hasUserCode,
                      bool direct2dControls, const QSet<int> &namedSections);

// The text of a RuntimeFiles section: its files in order, each ending with a line feed. For an
// emitter step, its fixed pieces joined alike (the step places them itself).
QString sectionRuntimeText(const ProgramSection &section);

} // namespace Win32Emitter
