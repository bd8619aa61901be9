#pragma once

// The vocabulary of the editing side (highlighter, completion, outline, live source checker),
// available without running the lexer or the translator. Built on first use on the GUI thread
// and not rebuilt while the program runs.

#include <QStringList>

struct BuiltinCommandCatalogue;

// The editor's record of built-in names: the fixed built-in name list joined with the names of
// the built-in command catalogue file. No list holds a name twice.
struct BuiltinNameCatalogue
{
    bool loaded = false; // set when the fill has started
    QStringList allNames; // built-in names, then every new catalogue name (constants included)
    QStringList commandNames; // built-in names ("#" names included), then new non-"#" names
    QStringList extraCommandNames; // catalogue non-"#" names neither built in nor keywords
    QStringList extraConstantNames; // catalogue "#" names not built in
};

// The 40 keywords of the editor, in their fixed order.
QStringList languageKeywords();

// The 716 built-in command and constant names (255 of them begin with "#"), in their fixed order.
QStringList builtinCommandNames();

// The one process-wide record; empty (loaded false) until ensureBuiltinCommandCatalogue().
BuiltinNameCatalogue &builtinNameCatalogue();

// Fills the record on the first call (names of the catalogue trimmed, call suffixes kept, in file
// order) and does nothing afterwards. Failures are silent: the built-in names always remain.
void ensureBuiltinCommandCatalogue();

// The command names of the record that are neither keywords nor "#" names, in their order.
// Fills the record first when needed (GUI thread only, as ensureBuiltinCommandCatalogue()).
QStringList plainCommandNames();

// The "#" names of the catalogue file, trimmed, each once, in file order. The first form reads the
// process-wide catalogue (any thread), the second the given one.
QStringList catalogueConstantNames();
QStringList catalogueConstantNames(const BuiltinCommandCatalogue &catalogue);

// Tests only: empties the record so that the next ensureBuiltinCommandCatalogue() fills it again.
void resetBuiltinNameCatalogueForTests();
