// The C++ types of user functions' parameters and results and of user-class fields. Every place
// that writes such a type goes through these members, so that a function's prototype, its
// definition, its handler and the parameter table agree, and a user class is always written
// under the name of its generated structure.

#include "codegenerator.h"

#include "identifiers.h"
#include "sourcetext.h"


#include <memory>

namespace {

const QString &userPrefix()
{
    static const QString prefix = QStringLiteral("ZQ_User_");
    return prefix;
}

// The C++ name the parser gives a user class: its name without 类 and blanks, between
// "ZQ_User_" and "_t". Types of parameters, results and fields carry this form.
QString parserCppName(const QString &className)
{
    QString stem = className;
    stem.remove(QStringLiteral("类"));
    stem.remove(QLatin1Char(' '));
    return userPrefix() + stem + QStringLiteral("_t");
}

} // namespace

const CodeGenerator::ClassRegistryIndex &CodeGenerator::classRegistryIndex() const
{
    if (classRegistryIndexCache && classRegistryIndexCache->registry.isSharedWith(classRegistry))
        return *classRegistryIndexCache;
    auto index = std::make_shared<ClassRegistryIndex>();
    index->registry = classRegistry;
    for (auto it = classRegistry.cbegin(); it != classRegistry.cend(); ++it) {
        const auto first = [&it](QHash<QString, QString> &keys, const QString &by) {
            if (!keys.contains(by))
                keys.insert(by, it.key());
        };
        first(index->keyByForm, nfkc(it.key()));
        first(index->keyByCppName, it->cppName);
        if (it->cppName.startsWith(userPrefix()))
            first(index->keyByParserName, parserCppName(it.key()));
    }
    classRegistryIndexCache = index;
    return *index;
}

QString CodeGenerator::userStructName(const QString &classKey) const
{
    const auto it = userTypeCppNames.constFind(classKey);
    if (it != userTypeCppNames.constEnd())
        return *it;
    return userPrefix() + sanitizeIdentifier(classKey) + QStringLiteral("_t");
}

QString CodeGenerator::userClassKeyForTypeWord(const QString &word) const
{
    if (!word.startsWith(userPrefix()))
        return QString();
    // The registry's C++ name first; then the parser's form, which the registry no longer holds
    // once the source scan has given the class its structure name; then the structure name.
    const ClassRegistryIndex &index = classRegistryIndex();
    for (const QHash<QString, QString> *keys : {&index.keyByCppName, &index.keyByParserName}) {
        const auto found = keys->constFind(word);
        if (found != keys->constEnd())
            return *found;
    }
    for (auto it = classRegistry.cbegin(); it != classRegistry.cend(); ++it) {
        if (it->cppName.startsWith(userPrefix()) && userStructName(it.key()) == word)
            return it.key();
    }
    return QString();
}

QString CodeGenerator::userTypeWord(const QString &word) const
{
    const QString key = userClassKeyForTypeWord(word);
    return key.isEmpty() ? word : userStructName(key);
}

QString CodeGenerator::parameterCppType(const Parser::ASTNode *parameter) const
{
    QString word = parameter->attribute(QStringLiteral("paramType"));
    if (!parameter->attributes.contains(QStringLiteral("paramType")))
        word = QStringLiteral("auto");
    return cppParameterType(userTypeWord(word));
}

QString CodeGenerator::functionResultCppType(const Parser::ASTNode *function) const
{
    if (!function->attributes.contains(QStringLiteral("returnType")))
        return cppResultType(QStringLiteral("void"));
    return cppResultType(userTypeWord(function->attribute(QStringLiteral("returnType"))));
}

QStringList CodeGenerator::userFunctionParameterList(const Parser::ASTNode *function) const
{
    QStringList list;
    if (!function)
        return list;
    for (const Parser::ASTNode *parameter : function->children) {
        if (!parameter || parameter->type != Parser::NodeIdentifier)
            continue;
        const QString separator = parameter->hasFlag(QStringLiteral("isReference"))
            ? QStringLiteral("& ")
            : QStringLiteral(" ");
        list << parameterCppType(parameter) + separator + sanitizeIdentifier(parameter->text);
    }
    return list;
}
