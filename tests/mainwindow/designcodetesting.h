#pragma once

// Projects for the designer-to-code tests: made on disk by the real ProjectManager, their
// project file patched where a test needs a setting no dialog of the window sets here (main
// window file, constants file), then opened in the window as a user opens them.

#include "mainwindow.h"
#include "projectmanager.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace DesignCodeTesting {

// Creates project "P" in `folder` with the given back-end; true on success.
inline bool createProject(const QString &folder, const QString &backend)
{
    ZQ::ProjectInfo info;
    info.name = QStringLiteral("P");
    info.path = folder;
    info.uiBackend = backend;
    ProjectManager maker;
    return maker.createProject(info);
}

// Patches P.zqproj in `folder` and opens it in `window`'s project manager.
inline bool openProject(ProjectManager *manager, const QString &folder,
                        const std::function<void(QJsonObject &)> &patch = {})
{
    const QString path = folder + QStringLiteral("/P.zqproj");
    if (patch) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        patch(object);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(QJsonDocument(object).toJson());
        file.close();
    }
    return manager->openProject(path);
}

} // namespace DesignCodeTesting
