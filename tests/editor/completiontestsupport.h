#pragma once

// The fixtures of the completion tests: the registry loaded from data/stdlib through the
// loader itself, and the name catalogue filled from data/catalogue.json.

#include "catalogue.h"
#include "namecatalogue.h"
#include "stdlibloader.h"

#include <QString>

namespace CompletionTest {

// The words of a space-separated text, for writing expected lists compactly.
inline QStringList words(const char16_t *spaceSeparated)
{
    return QString::fromUtf16(spaceSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

inline QString dataPath(const QString &name)
{
    return QStringLiteral(ZQ_TEST_DATA_DIR "/") + name;
}

// The registry of the 32 resource modules plus the three fixture libraries of data/stdlib.
inline void loadFixtureRegistry()
{
    StdlibLoader &loader = StdlibLoader::instance();
    loader.setConfiguredStdlibDirectories({});
    loader.setDeveloperFolderSearch(false);
    loader.setProjectDeclarationStep({});
    loader.loadAll(dataPath(QStringLiteral("stdlib")));
}

// The command catalogue read from `candidates` (the program's own choice when empty), and the
// editor's name record filled afresh from it.
inline void useCatalogue(const QStringList &candidates)
{
    resetBuiltinCommandCatalogueForTests(candidates);
    resetBuiltinNameCatalogueForTests();
}

inline void useFixtureCatalogue()
{
    useCatalogue({dataPath(QStringLiteral("catalogue.json"))});
}

} // namespace CompletionTest
