#pragma once

// Direct2D projects of the build tests: a project folder with or without its window file, and
// small window files.

#include "buildfiles.h"

#include <QDir>
#include <QTemporaryDir>

namespace BuildTest {

// The project folder P in dir, with ui/主窗口.xml holding *bytes (no file when bytes is null).
inline QString d2dProject(const QTemporaryDir &dir, const QByteArray *bytes)
{
    const QString project = dir.path() + QStringLiteral("/P");
    QDir().mkpath(project + QStringLiteral("/ui"));
    if (bytes)
        writeFile(project + QStringLiteral("/ui/主窗口.xml"), *bytes);
    return project;
}

// A window file: the Window start tag's attributes, then the children.
inline QByteArray d2dWindowFile(const QByteArray &windowAttributes, const QByteArray &children = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Window " + windowAttributes + ">\n"
        + children + "</Window>\n";
}

} // namespace BuildTest
