#include "projectinfo.h"

#include <QFileInfo>

namespace ZQ {

QStringList ProjectInfo::effectiveWindowFiles() const
{
    QStringList files = windowFiles.isEmpty() ? uiFiles : windowFiles;
    if (!mainWindowFile.isEmpty()) {
        const int at = files.indexOf(mainWindowFile);
        if (at >= 0) {
            files.removeAt(at);
            files.prepend(mainWindowFile);
        }
    }
    return files;
}

bool ProjectInfo::operator==(const ProjectInfo &o) const
{
    return name == o.name && path == o.path && version == o.version && author == o.author
        && description == o.description && targetPlatform == o.targetPlatform
        && compiler == o.compiler && unicode == o.unicode && sourceFiles == o.sourceFiles
        && uiFiles == o.uiFiles && windowFiles == o.windowFiles
        && mainWindowFile == o.mainWindowFile && startupWindowFile == o.startupWindowFile
        && resourceFiles == o.resourceFiles && globalVarsFile == o.globalVarsFile
        && globalConstFile == o.globalConstFile && encryptSource == o.encryptSource
        && encryptLevel == o.encryptLevel && uiBackend == o.uiBackend
        && useBeautification == o.useBeautification
        && beautificationScheme == o.beautificationScheme && created == o.created
        && modified == o.modified;
}

QString windowNameOfFile(const QString &file)
{
    return QFileInfo(file).baseName();
}

} // namespace ZQ
