#pragma once

// Control identifiers and window handles across the units of a split framework. The control
// identifier defines ("#define IDC_CTRL_...") and the window-handle globals are defined once, in
// the framework; the guarantee header and the declarations header make them visible to the
// entry and controls units. Free functions on whole texts: no state but compiled patterns.

#include <QString>

// The define lines and handle extern lines of the program's head (everything before the control
// creation function), each ended by a line feed: every define line, repeats included, and each
// extern line once. The start of the guarantee header.
QString collectGuaranteeDeclarations(const QString &programText);

// One pass over `text`: every control identifier define and handle extern line that `header`
// does not contain yet is appended to it.
void appendIdDefinesAndHandleExterns(QString &header, const QString &text);

// The pass above over the framework core, then the control identifier defines of the whole
// framework part that the header lacks.
void appendControlDeclarations(QString &header, const QString &coreText,
                               const QString &frameworkText);

// Drops every control identifier define line from the header (the guarantee header it includes
// carries them); the other lines stay exactly as they were.
void removeControlIdDefines(QString &header);

// Extern lines for the program's handle globals ("HWND hwnd...;" with no or a null initialiser)
// and for every handle the entry part uses that the program defines.
void appendHandleExterns(QString &header, const QString &programText, const QString &entryText);

// Whether the program defines the handle: a global of that name that is not static, or an
// assignment of a window-creation call to it anywhere.
bool programDefinesHandle(const QString &programText, const QString &name);

// Drops the repeats of extern handle lines (compared trimmed); every other line stays.
void dedupeHandleExterns(QString &header);
