#pragma once

// The in-memory record of one project. A plain value: copies own their data, so the record
// crosses threads and queued calls as it is.

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace ZQ {

struct ProjectInfo
{
    QString name; // also the base name of the project file
    QString path; // absolute project folder; never stored in the project file
    QString version;
    QString author;
    QString description;
    QString targetPlatform; // "x64" or "x86"
    QString compiler; // tool chain name
    bool unicode = true;
    QStringList sourceFiles; // relative to path, "/" separators (absolute when added so)
    QStringList uiFiles; // older list of window files
    QStringList windowFiles;
    QString mainWindowFile; // an entry of windowFiles
    QString startupWindowFile; // an entry of windowFiles
    QStringList resourceFiles;
    QString globalVarsFile;
    QString globalConstFile;
    bool encryptSource = false; // stored and carried only
    int encryptLevel = 1; // stored and carried only
    QString uiBackend = QStringLiteral("win32");
    bool useBeautification = false;
    int beautificationScheme = 3;
    QDateTime created;
    QDateTime modified;

    // windowFiles, or uiFiles when windowFiles is empty, with mainWindowFile moved to the front
    // when it is listed.
    QStringList effectiveWindowFiles() const;

    bool operator==(const ProjectInfo &other) const;
    bool operator!=(const ProjectInfo &other) const { return !(*this == other); }
};

// The window's name of a design or code file: its file name without folder and without
// everything from the first dot on ("ui/设置.zui" gives "设置").
QString windowNameOfFile(const QString &file);

} // namespace ZQ

Q_DECLARE_METATYPE(ZQ::ProjectInfo)
