#pragma once

// The project's side files that the completion engine's symbol scan reads before the edited
// document: constants.zc and globals.zc of the file's folder, then every .zpp and .zt file of that
// folder (and of its parent when the folder is named "source"). Their text feeds only the scan;
// it never reaches the document.

#include <QDateTime>
#include <QHash>
#include <QString>

class QFileInfo;

// Side-file texts by path, kept while a file's size and modification time stay the same: the
// scan runs after nearly every key press and would otherwise re-read the whole folder.
class SideFileCache
{
public:
    // The decoded text of one side file (a .zt file without its byte-order mark and with its
    // class shorthand written out), or empty for a file that is missing, not regular, unreadable
    // or larger than maxSourceFileBytes.
    QString text(const QFileInfo &file, bool typeDefinitions);
    // How many times a file was actually read.
    int fileReads() const { return m_reads; }

private:
    struct Entry
    {
        qint64 size = -1;
        QDateTime modified;
        QString text;
    };
    QHash<QString, Entry> m_entries;
    int m_reads = 0;
};

// The text put before the document for the symbol scan of the file at `filePath`: empty for an
// unsaved document or a path that names no regular file.
QString autoIncludeText(const QString &filePath, SideFileCache &cache);
