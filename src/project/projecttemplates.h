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

// A legacy design file added on its own, "ui/<name>.zui": one window, id and name "<name>窗口",
// titled name, 640 x 480; and its code file "source/<name>.zc" (a header naming the design).
QString uiFileDesignTemplate(const QString &name);
QString uiFileCodeTemplate(const QString &name);

// The code file "source/<name>.zc" of a further window.
QString windowCodeTemplate(const QString &windowName);

// The code of a new single-file program (it is not written to disk until saved).
QString singleFileProgramTemplate();

// The header of a new code file outside a project: fileName's base name (the part before its
// first dot) and the creation time between two separator lines, then a blank line.
QString codeFileHeaderTemplate(const QString &fileName, const QDateTime &created);
// A new code file in a project's source folder: the header's first three lines, a comment that
// fits the kind of file (".zpi" declarations, ".zt" types, anything else ".zc" functions,
// decided by fileName's ending in any case), a separator line and a blank line.
QString projectCodeFileTemplate(const QString &fileName, const QDateTime &created);
// A new class file: an example class named className and a main function that uses it.
QString classFileTemplate(const QString &className);

} // namespace ZQ
