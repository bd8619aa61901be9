#pragma once

// The Windows form of the file associations (fileassociations.h): the registry scripts are
// written into the user's private folder, where no other local user can swap them before the
// import, and imported silently by the registry editor.

#include <QString>
#include <QStringList>

namespace ZQ {

#ifdef Q_OS_WIN
bool applyRegistryAssociations(const QString &programPath, const QStringList &extensions,
                               QString *error);
bool removeRegistryAssociations(QString *error);
#endif

} // namespace ZQ
