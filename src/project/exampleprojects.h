#pragma once

// The example projects shipped beside the IDE (the "examples" folder, one project folder each)
// and their copies: an example opens from a copy in the user's project folder, so that building
// it writes nothing into the installation.

#include <QList>
#include <QString>

namespace ZQ {

struct ExampleProject
{
    QString folder; // the example's folder
    QString projectFile; // its .zqproj
    QString name; // the project's name
    QString description;
    QString uiBackend;
};

// The examples in the folder, by folder name; folders without a readable project file are left
// out.
QList<ExampleProject> listExampleProjects(const QString &examplesFolder);

// Copies the example's folder into a new folder under location (the example's folder name, or
// the first free one of name2, name3 ...) and returns the copied project file; "" with *error
// (Chinese) when the copy fails, and nothing half-copied stays behind.
QString copyExampleProject(const ExampleProject &example, const QString &location,
                           QString *error = nullptr);

} // namespace ZQ
