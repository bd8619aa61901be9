// Handlers of the code editor whose features are not built yet: each keeps the base behaviour
// (or does nothing) until its feature lands.

#include "codeeditor.h"

void CodeEditor::normalizeLine(int, bool) { }
