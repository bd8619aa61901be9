// The scan of the merged source for user class definitions, which setClassRegistry runs so
// that classes the parser's registry lacks reach the translator.

#include "codegenerator.h"

void CodeGenerator::scanUserClassDefinitions(const QString &source)
{
    // Not written yet: the parser's registry is taken as it is.
    Q_UNUSED(source);
}
