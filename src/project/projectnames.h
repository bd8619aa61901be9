#pragma once

// Rules for the names that become file names inside a project folder.

#include <QString>

namespace ZQ {

// Project and window names; File is the name of a code file typed with or without its extension.
enum class TypedNameKind { Project, Window, File };

// Why a name the user typed cannot name a project, a window or a file, as a Chinese sentence; ""
// when it can. Refused: empty after trimming, "." and "..", a trailing dot or blank, control
// characters and the characters / \ : * ? " < > | (which no file system of a user of the
// generated programs accepts in a file name).
QString typedNameProblem(const QString &name, TypedNameKind kind);

// The file name of a code file from the name the user typed (trimmed): ".zc" is appended unless
// it already ends, in any case, with ".zc", ".zpi", ".zt", or ".zq" when withSingleFile.
QString typedCodeFileName(const QString &typed, bool withSingleFile);
// The file name of a class file: ".zpp" appended unless the class name already ends with it.
QString typedClassFileName(const QString &className);

// True when the name, used as "<folder>/<name>.<extension>", stays one entry of the folder: not
// empty, not "." or "..", without "/", "\" or control characters. Names read from files are held
// to this rule only, so that projects made elsewhere keep their names.
bool isSafePathSegment(const QString &name);

// True when the relative or absolute path, resolved against the project folder, names an entry
// inside that folder, both as written and after the links of its existing folders are followed.
bool isInsideProjectFolder(const QString &projectPath, const QString &path);

} // namespace ZQ
