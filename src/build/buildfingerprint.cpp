/*
 * Turns the inputs of a build into short texts, so that two builds can be compared by string
 * equality. Two paths meet in textHash: the content hashes join the hash of the source with that
 * of componentDigest, while computeBuildInputsJson hashes the JSON that buildInputsJson assembles
 * from the other inputs. No state is kept between calls. Equal inputs must give equal bytes, which
 * is why properties, JSON members and breakpoint lines are brought into a fixed order before
 * hashing.
 */
#include "buildfingerprint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>

quint32 textHash(const QByteArray &bytes)
{
    quint32 h = 0;
    // The cast matters for bytes from 0x80 up, which a signed char would add as negative numbers:
    // 0xE4 must add 228, not -28. For "ab" the steps are 97, then 97 * 31 + 98 = 3105.
    for (const char byte : bytes)
        h = h * 31u + static_cast<unsigned char>(byte);
    return h;
}

QString componentDigest(const QList<ZQ::DesignComponent> &components)
{
    // QMap keeps its keys in ascending order of their UTF-16 code units.
    QString digest;
    for (const ZQ::DesignComponent &c : components) {
        // A component "b1" of type 2 at 10, 20 and sized 80 by 30, without properties or events,
        // gives "b12_10_20_80_30_|".
        digest += c.id + QString::number(c.type);
        digest += QStringLiteral("_%1_%2_%3_%4_").arg(c.x).arg(c.y).arg(c.width).arg(c.height);
        for (auto it = c.properties.cbegin(); it != c.properties.cend(); ++it)
            digest += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char(';');
        for (auto it = c.eventHandlers.cbegin(); it != c.eventHandlers.cend(); ++it)
            digest += it.key() + QLatin1Char(':') + it.value() + QLatin1Char(';');
        digest += QLatin1Char('|');
    }
    return digest;
}

namespace {

QString contentHashOf(const QString &text, const QList<ZQ::DesignComponent> &components)
{
    const QByteArray bytes = text.toUtf8();
    // The size counts UTF-8 bytes, not characters, and tells apart texts of different length whose
    // 32-bit hashes coincide. "ab" without components gives "c21_2_ui0", since an empty digest
    // hashes to 0.
    return QString::number(textHash(bytes), 16) + QLatin1Char('_') + QString::number(bytes.size())
        + QStringLiteral("_ui")
        + QString::number(textHash(componentDigest(components).toUtf8()), 16);
}

// A property value as JSON: what Qt's conversion gives, else its text form, so that a value
// without a JSON form still enters the fingerprint; only a value that is itself null is null.
QJsonValue propertyToJson(const QVariant &value)
{
    // Tested before the conversion, because a null afterwards may also mean that Qt found no JSON
    // form for the value.
    if (!value.isValid() || value.userType() == QMetaType::Nullptr)
        return QJsonValue(QJsonValue::Null);
    const QJsonValue converted = QJsonValue::fromVariant(value);
    if (converted.isNull() || converted.isUndefined())
        return QJsonValue(value.toString());
    return converted;
}

} // namespace

QString computeContentHash(const QString &text, const QList<ZQ::DesignComponent> &components)
{
    return contentHashOf(text, components);
}

QString computeNormalizedContentHash(const QString &text,
                                     const QList<ZQ::DesignComponent> &components)
{
    // simplified() is exactly the rule: Unicode white space (the full-width blank included)
    // collapsed to one blank, ends trimmed.
    return contentHashOf(text.simplified(), components);
}

QJsonObject designComponentToJson(const ZQ::DesignComponent &component)
{
    QJsonObject props;
    for (auto it = component.properties.cbegin(); it != component.properties.cend(); ++it)
        props.insert(it.key(), propertyToJson(it.value()));
    QJsonObject events;
    for (auto it = component.eventHandlers.cbegin(); it != component.eventHandlers.cend(); ++it)
        events.insert(it.key(), it.value());
    // An array keeps the order of the list, so swapping two children changes the fingerprint, and
    // the recursion carries a change at any depth up to it.
    QJsonArray children;
    for (const ZQ::DesignComponent &child : component.children)
        children.append(designComponentToJson(child));

    QJsonObject json;
    json.insert(QStringLiteral("id"), component.id);
    json.insert(QStringLiteral("originalName"), component.originalName);
    json.insert(QStringLiteral("type"), component.type);
    json.insert(QStringLiteral("x"), component.x);
    json.insert(QStringLiteral("y"), component.y);
    json.insert(QStringLiteral("w"), component.width);
    json.insert(QStringLiteral("h"), component.height);
    json.insert(QStringLiteral("z"), component.zOrder);
    json.insert(QStringLiteral("locked"), component.locked);
    json.insert(QStringLiteral("props"), props);
    json.insert(QStringLiteral("events"), events);
    json.insert(QStringLiteral("children"), children);
    return json;
}

QByteArray buildInputsJson(const BuildInputs &inputs)
{
    QJsonArray ui;
    for (const ZQ::DesignComponent &component : inputs.components)
        ui.append(designComponentToJson(component));
    QJsonArray bps;
    for (auto it = inputs.breakpoints.cbegin(); it != inputs.breakpoints.cend(); ++it) {
        // Sorts a copy, as the inputs are const: breakpoints set in the order 12, 3, 7 give the
        // same array as 3, 7, 12, and so the same fingerprint.
        QList<int> lines = it.value();
        std::sort(lines.begin(), lines.end());
        QJsonArray lineArray;
        for (int line : qAsConst(lines))
            lineArray.append(line);
        QJsonObject file;
        file.insert(QStringLiteral("file"), it.key());
        file.insert(QStringLiteral("lines"), lineArray);
        bps.append(file);
    }

    // QJsonObject keeps its members sorted by key, which is the order the fingerprint needs.
    QJsonObject json;
    json.insert(QStringLiteral("srcHash"), inputs.srcHash);
    json.insert(QStringLiteral("uiBackend"), inputs.uiBackend);
    json.insert(QStringLiteral("platform"), inputs.platform);
    json.insert(QStringLiteral("buildCfg"), inputs.buildConfig);
    json.insert(QStringLiteral("debugMode"), inputs.debugMode);
    json.insert(QStringLiteral("useBeautification"), inputs.useBeautification);
    json.insert(QStringLiteral("beautificationScheme"), inputs.beautificationScheme);
    json.insert(QStringLiteral("compilerType"), inputs.useMinGW);
    json.insert(QStringLiteral("staticLink"), inputs.staticLink);
    // The build has no source-protection option; the member stays for the fingerprint's form.
    json.insert(QStringLiteral("sourceProtection"), false);
    json.insert(QStringLiteral("quickjsRoot"), inputs.quickjsRoot);
    json.insert(QStringLiteral("ui"), ui);
    json.insert(QStringLiteral("bps"), bps);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

QString computeBuildInputsJson(const BuildInputs &inputs)
{
    // Written in decimal, unlike the hexadecimal parts of the content hashes.
    return QString::number(textHash(buildInputsJson(inputs)));
}
