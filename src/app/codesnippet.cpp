#include "codesnippet.h"

#include <QJsonValue>

namespace {

QString stringMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

QJsonObject CodeSnippet::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), name);
    object.insert(QStringLiteral("content"), content);
    object.insert(QStringLiteral("category"), category);
    object.insert(QStringLiteral("description"), description);
    object.insert(QStringLiteral("shortcut"), shortcut);
    object.insert(QStringLiteral("isBuiltIn"), isBuiltIn);
    return object;
}

CodeSnippet CodeSnippet::fromJson(const QJsonObject &object)
{
    CodeSnippet snippet;
    snippet.name = stringMember(object, "name");
    snippet.content = stringMember(object, "content");
    snippet.category = stringMember(object, "category");
    snippet.description = stringMember(object, "description");
    snippet.shortcut = stringMember(object, "shortcut");
    const QJsonValue builtIn = object.value(QStringLiteral("isBuiltIn"));
    snippet.isBuiltIn = builtIn.isBool() && builtIn.toBool();
    return snippet;
}

bool CodeSnippet::operator==(const CodeSnippet &other) const
{
    return name == other.name && content == other.content && category == other.category
        && description == other.description && shortcut == other.shortcut
        && isBuiltIn == other.isBuiltIn;
}
