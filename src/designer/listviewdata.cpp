/*
 * Converts between the JSON text of a list view's columns and rows and the lists the designer
 * works with. Both parsers start from one helper that turns unusable text into an empty array, so
 * they report no error. A bad element still takes its place in the result, which keeps the later
 * columns and rows at their positions.
 */
#include "listviewdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <climits>

namespace ZQDesigner {

namespace {

QJsonArray arrayOf(const QString &json)
{
    // Broken text gives a null document, for which isArray() is false, so it ends the same way as
    // a top-level object.
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    return document.isArray() ? document.array() : QJsonArray();
}

// A JSON number counts as an integer only when it has no fraction: a width of 80.5 is not one.
bool readInteger(const QJsonValue &value, int *out)
{
    // On failure *out is left untouched, and the width default in parseListViewHeaders depends on
    // that.
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (number != static_cast<double>(static_cast<long long>(number)) || number < INT_MIN
        || number > INT_MAX)
        return false;
    *out = static_cast<int>(number);
    return true;
}

} // namespace

QList<ListViewHeader> parseListViewHeaders(const QString &json)
{
    QList<ListViewHeader> headers;
    for (const QJsonValue &element : arrayOf(json)) {
        ListViewHeader header;
        header.title.clear();
        header.width = 100;
        header.alignment = 0;
        // For an element that is no object this is an empty object, so the lookups below find
        // nothing and the defaults stand.
        const QJsonObject object = element.toObject();
        if (object.value(QStringLiteral("title")).isString())
            header.title = object.value(QStringLiteral("title")).toString();
        readInteger(object.value(QStringLiteral("width")), &header.width);
        // The older key counts only when the first one fails: {"alignment": 1.5, "align": 2} reads
        // as 2.
        if (!readInteger(object.value(QStringLiteral("alignment")), &header.alignment)
            && !readInteger(object.value(QStringLiteral("align")), &header.alignment))
            header.alignment = 0;
        headers.append(header);
    }
    return headers;
}

QList<QStringList> parseListViewRows(const QString &json)
{
    QList<QStringList> rows;
    for (const QJsonValue &element : arrayOf(json)) {
        QStringList row;
        // toArray() of a non-array is empty: [["a", 5], 7] gives a row of "a" and "" and then a
        // row without cells.
        for (const QJsonValue &cell : element.toArray())
            row.append(cell.isString() ? cell.toString() : QString());
        rows.append(row);
    }
    return rows;
}

QString listViewHeadersToJson(const QList<ListViewHeader> &headers)
{
    QJsonArray array;
    for (const ListViewHeader &header : headers) {
        QJsonObject object;
        object.insert(QStringLiteral("title"), header.title);
        object.insert(QStringLiteral("width"), header.width);
        object.insert(QStringLiteral("alignment"), header.alignment);
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString listViewRowsToJson(const QList<QStringList> &rows)
{
    QJsonArray array;
    for (const QStringList &row : rows)
        array.append(QJsonArray::fromStringList(row));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace ZQDesigner
