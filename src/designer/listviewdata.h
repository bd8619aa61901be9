#pragma once

// The text forms in which a list view keeps its design-time columns ("listViewHeaders") and
// rows ("listViewItems"): JSON arrays in string properties, read leniently (whatever an older
// or hand-edited design holds yields something sensible) and written compactly.

#include "listviewitemsdialog.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ZQDesigner {

// One column per array element, also for elements that are not objects. A missing or non-integer
// "title", "width" or "alignment" reads as empty, 100 and the older key "align" (else 0). Text
// that is no JSON array yields no columns.
QList<ListViewHeader> parseListViewHeaders(const QString &json);
// One row per array element (a non-array element is an empty row), a non-string cell is empty.
QList<QStringList> parseListViewRows(const QString &json);
// Objects of exactly "title", "width" and "alignment", compact.
QString listViewHeadersToJson(const QList<ListViewHeader> &headers);
// Arrays of strings, compact.
QString listViewRowsToJson(const QList<QStringList> &rows);

} // namespace ZQDesigner
