#pragma once

// Tables that the program carries as data files (in its resources or beside its tests): UTF-8
// text, one row a line, cells separated by tabs. Blank lines and lines that begin with "# " (a
// hash and a blank) are comments; a row may itself begin with "#", as constant names do.

#include <QList>
#include <QString>
#include <QStringList>

namespace ZQ {

// The rows of the table file at `path` (a file name or a ":/" resource path), cells as written.
// When the file cannot be read, the result is empty and *ok (when given) is false.
QList<QStringList> readTableRows(const QString &path, bool *ok = nullptr);

} // namespace ZQ
