#include "zpiregistry.h"

#include "stdlibfiles.h"
#include "stdlibloader.h"
#include "zpideclaration.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

QStringList zpiFiles(const QString &folder)
{
    QStringList files;
    for (const QString &dirPath : {folder, folder + QStringLiteral("/source")}) {
        const QDir dir(dirPath);
        if (!dir.exists())
            continue;
        const QFileInfoList entries
            = dir.entryInfoList({QStringLiteral("*.zpi")}, QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString path = entry.absoluteFilePath();
            if (!files.contains(path))
                files << path;
        }
    }
    files.sort();
    return files;
}

// The declaration texts of one file: lines joined until their parentheses balance, or until a
// blank line ends a text that has none. The balance and whether a "(" was seen are kept as lines
// are joined, so a long run of lines costs their length once. `unclosedLine` is the first line of
// a declaration whose "(" is never closed and which therefore swallowed the rest of the file (0
// when there is none).
QStringList declarationTexts(const QString &content, int *unclosedLine)
{
    QStringList out;
    QString e;
    int depth = 0;
    bool hasParenthesis = false;
    int firstLine = 0;
    auto offer = [&]() {
        out << e;
        e.clear();
        depth = 0;
        hasParenthesis = false;
    };
    *unclosedLine = 0;
    int lineNumber = 0;
    // Lines are read in place, without a list of copies: a file may hold millions.
    for (int start = 0; start <= content.size();) {
        int end = content.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = content.size();
        QStringRef line = content.midRef(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty()) {
            if (!e.isEmpty() && depth == 0)
                offer();
            continue;
        }
        if (e.isEmpty())
            firstLine = lineNumber;
        else
            e += QLatin1Char(' ');
        e += line;
        for (const QChar c : line) {
            if (c == QLatin1Char('(')) {
                ++depth;
                hasParenthesis = true;
            } else if (c == QLatin1Char(')')) {
                depth = qMax(0, depth - 1);
            }
        }
        if (depth == 0 && hasParenthesis)
            offer();
    }
    if (!e.trimmed().isEmpty()) {
        if (depth > 0)
            *unclosedLine = firstLine;
        out << e;
    }
    return out;
}

} // namespace

int registerProjectZpiCommands(StdlibRegistry &registry, const QString &projectDir)
{
    // Taken before the clearing below: loadAll passes registry.projectDir itself.
    const QString folder
        = projectDir.trimmed().isEmpty() ? QString() : QFileInfo(projectDir).absoluteFilePath();
    clearProjectZpiCommands(registry);
    registry.projectDir.clear();
    if (folder.isEmpty())
        return 0;

    setZpiProjectTypeNames(collectZtTypeNames(folder));

    const QStringList files = zpiFiles(folder);
    if (files.isEmpty())
        return 0;

    StdlibLibraryInfo library;
    library.name = registry.projectLibraryKey;
    library.displayName = zpiCategory();
    library.version = QStringLiteral("1.0");
    library.author = QStringLiteral("Z++");
    library.description = QStringLiteral("由当前项目 .zpi 文件动态注册");
    library.category = zpiCategory();

    int count = 0;
    for (const QString &file : files) {
        // A file that cannot be opened reads as empty and offers nothing.
        int unclosedLine = 0;
        const QStringList texts = declarationTexts(readUtf8TextFile(file), &unclosedLine);
        if (unclosedLine > 0)
            qWarning().noquote() << "StdlibLoader: .zpi declaration not closed, from line"
                                 << unclosedLine << "to the end of" << file;
        for (const QString &text : texts) {
            StdlibCommandInfo command;
            if (!parseZpiDeclaration(text, &command))
                continue;
            command.library = registry.projectLibraryKey;
            command.sourceFile = file;
            const QString key = registry.canonicalCommandName(command.name);
            if (key.isEmpty())
                continue;
            const auto existing = registry.commands.constFind(key);
            if (existing != registry.commands.constEnd()) {
                if (existing->nativeDeclaration) {
                    qWarning().noquote()
                        << "StdlibLoader: duplicate .zpi command ignored:" << command.name
                        << "new=" << file << "prev=" << existing->sourceFile;
                    continue;
                }
                registry.shadowedCommands.insert(key, *existing);
            }
            registry.insertCommand(command);
            registry.zpiCommandKeys << key;
            library.commandNames << command.name;
            ++count;
        }
    }

    if (count > 0) {
        registry.projectDir = folder;
        registry.libraries.insert(library.name, library);
    }
    return count;
}

void clearProjectZpiCommands(StdlibRegistry &registry)
{
    for (const QString &key : qAsConst(registry.zpiCommandKeys)) {
        // Only the declaration itself goes: when the registry was emptied and reloaded since it
        // was registered, the key may hold a freshly loaded command that must stay.
        const auto current = registry.commands.constFind(key);
        if (current != registry.commands.constEnd() && current->nativeDeclaration
            && current->library == registry.projectLibraryKey) {
            const QString name = current->name;
            registry.removeCommand(key);
            // A declaration named like another command's alias took that command's place; the
            // alias leaves with it (and comes back below when that command does).
            registry.aliases.remove(normalizeStdlibName(name));
        }

        if (!registry.shadowedCommands.contains(key))
            continue;
        const StdlibCommandInfo previous = registry.shadowedCommands.take(key);
        // A replaced command comes back only into the place it left, and only while its library
        // is still registered (not after the library was unloaded or the registry reloaded).
        if (registry.commands.contains(key) || !registry.libraries.contains(previous.library))
            continue;
        registry.insertCommand(previous);
    }
    registry.zpiCommandKeys.clear();
    registry.shadowedCommands.clear();
    registry.libraries.remove(registry.projectLibraryKey);
    registry.projectDir.clear();
}

int registerProjectZpiCommands(const QString &projectDir)
{
    return StdlibLoader::instance().update(
        [&](StdlibRegistry &registry) { return registerProjectZpiCommands(registry, projectDir); });
}

void clearProjectZpiCommands()
{
    StdlibLoader::instance().update(
        [](StdlibRegistry &registry) { clearProjectZpiCommands(registry); });
}
