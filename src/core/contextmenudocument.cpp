/*
 * Reads the menu JSON of a component and answers questions about it: whether it has nodes, which
 * handlers it names and how its icons act. Parsing goes through contextMenuItems, and the other
 * readers build on its result. Icons pass between JSON and the designer's map with one shared rule
 * for a missing mode. The remaining functions check names and form or scan bitmap file names, so
 * that new embed ids can stay clear of those in use.
 */
#include "contextmenudocument.h"

#include "zppnamechars.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QVector>

#include <climits>
#include <cmath>

namespace ZQ {

namespace {

// Walks the nodes in order and calls itself for a submenu, with that menu's text added to prefix.
// An item 复制 inside 编辑 is listed as "编辑 > 复制". Separators, unknown kinds and values that are not
// objects add nothing.
void collectHandlers(const QJsonArray &items, const QString &prefix, ContextMenuHandlerList *list)
{
    for (const QJsonValue &value : items) {
        if (!value.isObject())
            continue;
        const QJsonObject node = value.toObject();
        const QString kind = node.value(QStringLiteral("kind")).toString();
        if (kind == QLatin1String("item")) {
            const QString handler = node.value(QStringLiteral("handler")).toString().trimmed();
            if (handler.isEmpty())
                continue;
            const QString label = prefix + node.value(QStringLiteral("text")).toString();
            list->append(qMakePair(label.isEmpty() ? handler : label, handler));
        } else if (kind == QLatin1String("submenu")) {
            collectHandlers(node.value(QStringLiteral("items")).toArray(),
                            prefix + node.value(QStringLiteral("text")).toString()
                                + QStringLiteral(" > "),
                            list);
        }
    }
}

// A JSON number that is a whole number within int; 0 otherwise.
int wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The range is tested before the cast, because converting a double outside int is undefined.
    // 301.0 passes; 301.5 and 1e12 give 0.
    if (std::floor(number) != number || number < INT_MIN || number > INT_MAX)
        return 0;
    return int(number);
}

QString modeOf(const QVariantMap &icon)
{
    // Only a missing mode becomes "none"; one stored as an empty text is returned as it is.
    const auto it = icon.constFind(QStringLiteral("mode"));
    return it == icon.constEnd() ? QStringLiteral("none") : it->toString();
}

} // namespace

bool contextMenuItems(const QString &json, QJsonArray *items)
{
    const QString text = json.trimmed();
    if (text.isEmpty())
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // A text that fails to parse gives a null document, so this one test covers both bad JSON and
    // a top level that is an array. The caller's items are left untouched then.
    if (!document.isObject())
        return false;
    *items = document.object().value(QStringLiteral("items")).toArray();
    return true;
}

bool contextMenuJsonHasItems(const QString &json)
{
    QJsonArray items;
    return contextMenuItems(json, &items) && !items.isEmpty();
}

// A text that holds no menu and a menu without handlers both give an empty list.
ContextMenuHandlerList collectContextMenuHandlers(const QString &json)
{
    ContextMenuHandlerList list;
    QJsonArray items;
    if (contextMenuItems(json, &items))
        collectHandlers(items, QString(), &list);
    return list;
}

QString sanitizeContextMenuName(const QString &text)
{
    // Character by character: a letter outside the basic plane is one character of two units.
    QVector<uint> characters = text.toUcs4();
    for (uint &c : characters) {
        // "打开 A/1" becomes "打开_A_1". Different texts can thus give the same name.
        if (!QChar::isLetterOrNumber(c) && c != '_')
            c = '_';
    }
    if (characters.isEmpty())
        return QStringLiteral("c");
    // Cuts by whole characters, so a surrogate pair is not split; the result can still be longer
    // than 48 UTF-16 units.
    if (characters.size() > 48)
        characters.resize(48);
    return QString::fromUcs4(characters.constData(), characters.size());
}

QVariantMap contextMenuIconFromJson(const QJsonObject &icon)
{
    QVariantMap map;
    const QJsonValue mode = icon.value(QStringLiteral("mode"));
    // A mode of another JSON type is treated like a missing one.
    map.insert(QStringLiteral("mode"), mode.isString() ? mode.toString() : QStringLiteral("none"));
    for (const QString &key : {QStringLiteral("fileName"), QStringLiteral("sourceResource")}) {
        if (icon.contains(key))
            map.insert(key, icon.value(key).toString());
    }
    // An id that is present but not a whole number is stored as 0, which contextMenuIconMode reads
    // as no embed id.
    if (icon.contains(QStringLiteral("embedId")))
        map.insert(QStringLiteral("embedId"), wholeNumber(icon.value(QStringLiteral("embedId"))));
    return map;
}

// Writes just these four keys, so "sourcePath" and other entries of the map do not reach the
// document.
QJsonObject contextMenuIconToJson(const QVariantMap &icon)
{
    QJsonObject object;
    object.insert(QStringLiteral("mode"), modeOf(icon));
    for (const QString &key : {QStringLiteral("fileName"), QStringLiteral("sourceResource")}) {
        if (icon.contains(key))
            object.insert(key, icon.value(key).toString());
    }
    if (icon.contains(QStringLiteral("embedId")))
        object.insert(QStringLiteral("embedId"), icon.value(QStringLiteral("embedId")).toInt());
    return object;
}

QString contextMenuIconMode(const QVariantMap &icon)
{
    const QString mode = modeOf(icon);
    if (!mode.isEmpty() && mode != QLatin1String("none"))
        return mode;
    // Tested before the file name because an embedded icon can carry both: id 301 with a bitmap
    // name is "embed", not "resource".
    if (icon.value(QStringLiteral("embedId")).toInt() > 0)
        return QStringLiteral("embed");
    if (!icon.value(QStringLiteral("fileName")).toString().isEmpty())
        return QStringLiteral("resource");
    return mode;
}

QString contextMenuIconDisplayText(const QVariantMap &icon)
{
    // Uses the acting mode, so an icon stored as "none" that still has an id is shown as embedded.
    const QString mode = contextMenuIconMode(icon);
    const QString source = icon.value(QStringLiteral("sourceResource")).toString();
    if (mode == QLatin1String("resource"))
        return source.isEmpty() ? icon.value(QStringLiteral("fileName")).toString() : source;
    if (mode == QLatin1String("embed")) {
        const int id = icon.value(QStringLiteral("embedId")).toInt();
        // Source "images/open.png" with id 301 shows as "images/open.png → #301"; without a source
        // it shows as "嵌入 #301".
        return source.isEmpty() ? QStringLiteral("嵌入 #%1").arg(id)
                                : QStringLiteral("%1 → #%2").arg(source).arg(id);
    }
    return QStringLiteral("—");
}

bool isMenuIconImageFile(const QString &path)
{
    // Takes what follows the last dot, so "a.b.PNG" passes. The file is not opened, and need not
    // exist.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char *image : {"png", "jpg", "jpeg", "bmp", "gif", "webp", "ico"}) {
        if (suffix == QLatin1String(image))
            return true;
    }
    return false;
}

bool isZppEventIdentifier(const QString &identifier)
{
    // Outer blanks are ignored for the test only; a caller that builds a name from the identifier
    // must trim it itself.
    const QString text = identifier.trimmed();
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isZppNameChar(c))
            return false;
    }
    return true;
}

QString contextMenuBitmapFileName(const QString &safeName, const QString &part)
{
    // Both parts are filled in by one call, so a "%" sequence inside safeName is not taken for a
    // place marker.
    return QStringLiteral("zq_cm_%1_%2.bmp").arg(safeName, part);
}

int highestContextMenuBitmapId(const QString &resourceFolder)
{
    // The greedy ".*" leaves the last number as the id: "zq_cm_a_400_302.bmp" gives 302.
    static const QRegularExpression pattern(QStringLiteral("^zq_cm_.*_([0-9]{3,5})\\.bmp$"),
                                            QRegularExpression::CaseInsensitiveOption);
    int highest = 0;
    const QStringList names
        = QDir(resourceFolder).entryList({QStringLiteral("zq_cm_*")}, QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const int id = match.captured(1).toInt();
        // Five digits can reach 99999, so the upper limit is needed besides the pattern. Numbers
        // up to 300 lie below the first id handed out and are ignored.
        if (id > contextMenuEmbedIdBase && id <= contextMenuEmbedIdMax)
            highest = qMax(highest, id);
    }
    // Stays 0 for a missing folder as well, since its listing is empty.
    return highest;
}

} // namespace ZQ
