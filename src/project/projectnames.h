#pragma once

// Rules for the names that become file names inside a project folder.

#include <QString>

namespace ZQ {

enum class TypedNameKind { Project, Window };

// Why a name the user typed cannot name a project or a window, as a Chinese sentence; "" when
// it can. Refused: empty after trimming, "." and "..", a trailing dot or blank, control
// characters and the characters / \ : * ? " < > | (which no file system of a user of the
// generated programs accepts in a file name).
QString typedNameProblem(const QString &name, TypedNameKind kind);

// True when the name, used as "<folder>/<name>.<extension>", stays one entry of the folder: not
// empty, not "." or "..", without "/", "\" or control characters. Names read from files are held
// to this rule only, so that projects made elsewhere keep their names.
bool isSafePathSegment(const QString &name);

// True when the relative or absolute path, resolved against the project folder, names an entry
// inside that folder, both as written and after the links of its existing folders are followed.
bool isInsideProjectFolder(const QString &projectPath, const QString &path);

} // namespace ZQ
