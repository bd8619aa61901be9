#include "exampleprojects.h"

#include "projectfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace ZQ {

namespace {

bool readExample(const QString &folder, ExampleProject *example)
{
    const QStringList projects
        = QDir(folder).entryList({QStringLiteral("*.zqproj")}, QDir::Files, QDir::Name);
    if (projects.isEmpty())
        return false;
    QFile file(folder + QLatin1Char('/') + projects.first());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(1 << 20));
    if (!document.isObject())
        return false;
    const ProjectInfo info = projectFromJson(document.object());
    example->folder = folder;
    example->projectFile = file.fileName();
    example->name = info.name.isEmpty() ? QFileInfo(folder).fileName() : info.name;
    example->description = info.description;
    example->uiBackend = info.uiBackend;
    return true;
}

// Files and folders only: a link in an example would copy what it points to.
bool copyTree(const QString &from, const QString &to, QString *failed)
{
    if (!QDir().mkpath(to)) {
        *failed = to;
        return false;
    }
    const QFileInfoList entries
        = QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyTree(entry.filePath(), target, failed))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            *failed = target;
            return false;
        } else {
            // An installed copy's files may be read-only; the user's copy is theirs to edit.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return true;
}

} // namespace

QList<ExampleProject> listExampleProjects(const QString &examplesFolder)
{
    QList<ExampleProject> examples;
    const QFileInfoList folders
        = QDir(examplesFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &folder : folders) {
        ExampleProject example;
        if (readExample(folder.absoluteFilePath(), &example))
            examples << example;
    }
    return examples;
}

QString copyExampleProject(const ExampleProject &example, const QString &location, QString *error)
{
    const QString base = QFileInfo(example.folder).fileName();
    QString target = location + QLatin1Char('/') + base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = location + QLatin1Char('/') + base + QString::number(n);
    QString failed;
    if (!copyTree(example.folder, target, &failed)) {
        QDir(target).removeRecursively();
        if (error)
            *error = QStringLiteral("无法复制示例程序到 %1").arg(QDir::toNativeSeparators(failed));
        return QString();
    }
    return target + QLatin1Char('/') + QFileInfo(example.projectFile).fileName();
}

} // namespace ZQ
