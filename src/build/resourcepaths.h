#pragma once

// Paths a project names for its resources (the main window's icon, the files of its resource
// folder) and the names under which those files are embedded in a built program.

#include <QString>

// The path as an existing file or folder, canonical (absolute when it has no canonical form): an
// absolute path as it is; a relative one against the project folder first (the folder holding
// projectPath when that names a file), then against the current folder. "" when nothing exists.
QString resolveResourcePath(const QString &path, const QString &projectPath);

// The 64-bit FNV-1a hash of the key's UTF-8 bytes in lower-case hexadecimal without leading
// zeros. It starts from 1469598103934665603, as the generated runtime does (not the published
// offset basis), so both sides name a resource alike.
QString resourceNameHash(const QString &key);

// "ZQRES_" + the hash of ":/" + the path below the resource folder ("/" separators), in Unicode
// form KC and lower case: the name a program asks for when it loads ":/dir/file.ext".
QString projectResourceName(const QString &relativePath);
