#pragma once

// The texts a new project or window starts with. Names are escaped for the format they land in
// (JSON strings, XML attribute values); ordinary names come out unchanged. Lines end in "\n".

#include <QDateTime>
#include <QString>

namespace ZQ {

QString globalsSourceTemplate(const QString &uiBackend);
QString constantsSourceTemplate(const QString &uiBackend);
QString mainSourceTemplate(const QString &projectName, const QDateTime &created);

// The design file of a window: the main window of a new project (title = the project name) or a
// further window (named and titled windowName).
QString mainWindowDesignTemplate(const QString &uiBackend, const QString &projectName);
QString windowDesignTemplate(const QString &uiBackend, const QString &windowName);

// The code file "source/<name>.zc" of a further window.
QString windowCodeTemplate(const QString &windowName);

} // namespace ZQ
