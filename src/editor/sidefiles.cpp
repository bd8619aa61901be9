/*
 * Gathers the text of the source files that lie beside an edited file into one string, going
 * through a cache that reads a file again only when its size or modification time differs from the
 * stored entry. The two fixed names come first, then the files matched by suffix in the edited
 * file's folder and, when that folder is called source, in its parent.
 */
#include "sidefiles.h"

#include "filereading.h"
#include "sourcetext.h"

#include <QDir>
#include <QFileInfo>

QString SideFileCache::text(const QFileInfo &file, bool typeDefinitions)
{
    const QString path = file.absoluteFilePath();
    // Checked before reading: a sparse file can claim gigabytes that reading would fetch.
    if (!file.isFile() || file.size() > maxSourceFileBytes) {
        // Dropping the entry keeps no old text for a path that is gone or has grown past the
        // limit.
        m_entries.remove(path);
        return QString();
    }
    const QDateTime modified = file.lastModified();
    // The key is the path alone, without typeDefinitions, so a path must be requested with the
    // same flag each time; autoIncludeText derives the flag from the suffix.
    const auto found = m_entries.constFind(path);
    if (found != m_entries.constEnd() && found->size == file.size() && found->modified == modified)
        return found->text;

    ++m_reads;
    QByteArray bytes;
    QString text;
    if (ZQ::readRegularFile(path, &bytes) == ZQ::FileReadStatus::Ok) {
        if (typeDefinitions)
            bytes = stripUtf8Bom(bytes);
        // Read as a text file: CR LF line ends become line feeds.
        text = QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (typeDefinitions)
            text = normalizeClassShorthand(text);
    }
    // A failed read is stored as empty text too, and is not tried again until the size or time
    // changes.
    m_entries.insert(path, Entry {file.size(), modified, text});
    return text;
}

QString autoIncludeText(const QString &filePath, SideFileCache &cache)
{
    if (filePath.isEmpty())
        return QString();
    const QFileInfo edited(filePath);
    if (!edited.isFile())
        return QString();
    // Canonical paths resolve links and "..", so the edited file is recognised and left out
    // however a listing reaches it.
    const QString editedCanonical = edited.canonicalFilePath();
    const QDir folder = edited.absoluteDir();

    QString side;
    for (const char *name : {"constants.zc", "globals.zc"}) {
        const QString text = cache.text(QFileInfo(folder.filePath(QLatin1String(name))), false);
        if (!text.trimmed().isEmpty())
            side += text + QLatin1Char('\n');
    }

    QStringList folders {folder.absolutePath()};
    if (folder.dirName().compare(QLatin1String("source"), Qt::CaseInsensitive) == 0)
        folders.append(folder.absolutePath() + QStringLiteral("/.."));
    folders.removeDuplicates();
    for (const QString &path : qAsConst(folders)) {
        // One listing for both kinds, matched by suffix: name filters are wildcard patterns
        // that QDir compiles to regular expressions on every listing, and the scan lists after
        // each pause in typing.
        const QFileInfoList files = QDir(path).entryInfoList(QDir::Files, QDir::Name);
        // Within a folder the .zpp files, sorted by name, precede the .zt files: b.zpp comes
        // before a.zt.
        for (const char *suffix : {".zpp", ".zt"}) {
            const bool typeDefinitions = qstrcmp(suffix, ".zt") == 0;
            for (const QFileInfo &entry : files) {
                if (!entry.fileName().endsWith(QLatin1String(suffix), Qt::CaseInsensitive)
                    || entry.absoluteFilePath().isEmpty() || !entry.isFile()
                    || entry.canonicalFilePath() == editedCanonical)
                    continue;
                const QString text = cache.text(entry, typeDefinitions);
                if (text.trimmed().isEmpty())
                    continue;
                side += QStringLiteral("// ===== auto-include %1 =====\n").arg(entry.fileName());
                // The added line feed keeps a file without a final line end from running into the
                // next header.
                side += text + QLatin1Char('\n');
            }
        }
    }
    return side;
}
