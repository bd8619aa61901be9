// User classes as C++ structures. A class written in the program becomes a full structure with
// fields, constructors and methods; a user class known only to the registry (found by the source
// scan, or in a type-definition file) becomes a data-only structure with catch-all constructors
// and, when its fields allow, conversions to the Win32 POINT and RECT records.

#include "codegenerator.h"

#include "cppliteral.h"
#include "identifiers.h"
#include "sourcetext.h"
#include "typemapping.h"

#include <QSet>

namespace {

using Node = Parser::ASTNode;

// The prefix is also a test: a registry entry whose C++ name starts with it is a user class that
// needs a generated structure. Other registry names belong to types this code does not write,
// unless the program itself declares the class.
const QString &userPrefix()
{
    static const QString prefix = QStringLiteral("ZQ_User_");
    return prefix;
}

// The initial value a field of a C++ type gets when none is written.
QString defaultInitializer(const QString &cppType)
{
    if (cppType == QLatin1String("std::wstring"))
        return QStringLiteral(" = L\"\"");
    if (cppType == QLatin1String("bool"))
        return QStringLiteral(" = false");
    if (cppType == QLatin1String("intptr_t"))
        return QStringLiteral(" = 0");
    if (cppType == QLatin1String("double"))
        return QStringLiteral(" = 0.0");
    if (cppType == QLatin1String("float"))
        return QStringLiteral(" = 0.0f");
    // Other types get no initializer. A field whose type is another registry structure relies on
    // that structure's own empty constructor.
    return QString();
}

// The property key for a field word ("x", "left" ...): exact, else the first whose NFKC form
// equals the word, so that a full-width ｘ serves as x.
QString findField(const QMap<QString, Parser::MemberInfo> &properties, const QString &word)
{
    // An exact key wins over a normalised one, so when both x and ｘ exist, x is taken.
    if (properties.contains(word))
        return word;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (nfkc(it.key()) == word)
            return it.key();
    }
    return QString();
}

// The sanitised field names for `words`, or an empty list when one of them is missing.
QStringList fields(const QMap<QString, Parser::MemberInfo> &properties,
                   std::initializer_list<const char *> words)
{
    // The names keep the order of the words, because the conversion code pairs them by index with
    // the members of the Win32 record. One missing word discards the whole list, so no record is
    // filled in part.
    QStringList names;
    for (const char *word : words) {
        const QString key = findField(properties, QString::fromLatin1(word));
        if (key.isEmpty())
            return {};
        names << sanitizeIdentifier(key);
    }
    return names;
}

// The conversion members of a registry structure: each member on one line (the registry
// structures written with the classes of the program), or its statements on lines of their own
// (the class-registry placeholder structures).
QString nativeConversions(const QMap<QString, Parser::MemberInfo> &properties, bool oneLine)
{
    // POINT and RECT are tested separately: a structure with x, y, left, top, right and bottom
    // gets both sets of conversions, and one with only x and left gets none.
    QString text;
    const auto body = [&](const QStringList &statements) -> QString {
        if (oneLine)
            return QStringLiteral(" { ") + statements.join(QLatin1Char(' '))
                + QStringLiteral(" }\n");
        QString block = QStringLiteral(" {\n");
        for (const QString &statement : statements)
            block += QStringLiteral("        ") + statement + QLatin1Char('\n');
        return block + QStringLiteral("    }\n");
    };
    // Writes five members for one record: a cache, a function that builds the record, a conversion
    // by value and two conversions to a pointer. The pointer conversions need the cache because
    // the address must outlive the operator's return. It points into the object and is refreshed
    // from the fields at each conversion. The cache is mutable since the const operator assigns it
    // too.
    const auto conversion = [&](const QString &record, const QString &cache,
                                const QStringList &members, const QStringList &names) {
        QStringList assignments {record + QStringLiteral(" __v{};")};
        for (int i = 0; i < members.size(); ++i) {
            // Fields may be wider than LONG or floating, so the cast is written out. For a field x
            // whose sanitised name is x this gives __v.x = static_cast<LONG>(x);. Both places are
            // filled by one arg call, so a percent sign in a name is not taken for a marker.
            assignments << QStringLiteral("__v.%1 = static_cast<LONG>(%2);")
                               .arg(members.at(i), names.at(i));
        }
        assignments << QStringLiteral("return __v;");
        const QString toNative = QStringLiteral("__zq_to_native_") + record + QStringLiteral("()");
        // The cache is assigned before its address is returned, so the pointer sees the current
        // field values and not those of an earlier conversion.
        const QStringList refresh {cache + QStringLiteral(" = ") + toNative + QLatin1Char(';'),
                                   QStringLiteral("return &") + cache + QLatin1Char(';')};
        text += QStringLiteral("    mutable ") + record + QLatin1Char(' ') + cache
            + QStringLiteral("{};\n");
        text += QStringLiteral("    ") + record + QLatin1Char(' ') + toNative
            + QStringLiteral(" const") + body(assignments);
        text += QStringLiteral("    operator ") + record + QStringLiteral("() const { return ")
            + toNative + QStringLiteral("; }\n");
        text += QStringLiteral("    operator const ") + record + QStringLiteral("*() const")
            + body(refresh);
        text += QStringLiteral("    operator ") + record + QStringLiteral("*()") + body(refresh);
    };
    const QStringList point = fields(properties, {"x", "y"});
    if (!point.isEmpty()) {
        conversion(QStringLiteral("POINT"), QStringLiteral("__zq_native_point_cache"),
                   {QStringLiteral("x"), QStringLiteral("y")}, point);
    }
    const QStringList rect = fields(properties, {"left", "top", "right", "bottom"});
    if (!rect.isEmpty()) {
        conversion(QStringLiteral("RECT"), QStringLiteral("__zq_native_rect_cache"),
                   {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"),
                    QStringLiteral("bottom")},
                   rect);
    }
    return text;
}

QString catchAllConstructors(const QString &structName)
{
    // Nothing is known here about the constructors of a class that exists only in the registry, so
    // the template accepts arguments of any number and type and ignores them. The fields then
    // start from their initializers.
    return QStringLiteral("    ") + structName + QStringLiteral("() {}\n")
        + QStringLiteral("    template<typename... Args> ") + structName
        + QStringLiteral("(Args&&...) {}\n");
}

} // namespace

// Works in two passes. The structure names of all classes are settled first, because field and
// parameter types are looked up in that table while text is written. Then come the classes of the
// program in source order, followed by the registry-only classes in key order.
QString CodeGenerator::generateUserStruct(const Parser::ASTNode *root)
{
    if (!root)
        return QString();
    // Names from an earlier run must not stay, since each leftover entry without a class node
    // would be written out below as a registry structure.
    userTypeCppNames.clear();
    QSet<QString> classNodeNames;
    for (const Node *node : root->children) {
        if (!node || node->type != Parser::NodeClass)
            continue;
        // Recorded before the registry is consulted. The set later keeps a class that is written
        // in full from being written again as a data-only structure.
        classNodeNames.insert(node->text);
        const auto entry = classRegistry.constFind(node->text);
        if (entry == classRegistry.constEnd())
            continue;
        const QString cppName = entry->cppName;
        // An empty or prefixed registry name is rebuilt from the sanitised class name, so that the
        // structure name is a usable identifier. A name without the prefix is kept as it stands.
        userTypeCppNames.insert(node->text,
                                cppName.isEmpty() || cppName.startsWith(userPrefix()) ? userPrefix()
                                        + sanitizeIdentifier(node->text) + QStringLiteral("_t")
                                                                                      : cppName);
    }
    // Adds the user classes that have no class node in this program. Names set by the first loop
    // are left alone, and entries without the prefix get no structure.
    for (auto it = classRegistry.cbegin(); it != classRegistry.cend(); ++it) {
        if (it->cppName.startsWith(userPrefix()) && !userTypeCppNames.contains(it.key()))
            userTypeCppNames.insert(
                it.key(), userPrefix() + sanitizeIdentifier(it.key()) + QStringLiteral("_t"));
    }

    QString text;
    for (const Node *node : root->children) {
        // The registry test matches the one that filled the name table. A class node absent from
        // the registry has no structure name there, and fullUserStruct would write a structure
        // without a name.
        if (node && node->type == Parser::NodeClass && classRegistry.contains(node->text))
            text += fullUserStruct(node);
    }
    for (auto it = userTypeCppNames.cbegin(); it != userTypeCppNames.cend(); ++it) {
        if (classNodeNames.contains(it.key()))
            continue;
        const QMap<QString, Parser::MemberInfo> properties
            = classRegistry.value(it.key()).properties;
        text += QStringLiteral("// User class \"") + ZQ::cppCommentText(it.key())
            + QStringLiteral("\" (from the class registry)\n");
        text += QStringLiteral("struct ") + it.value() + QStringLiteral(" {\n");
        for (auto p = properties.cbegin(); p != properties.cend(); ++p) {
            // The type word is first changed to the structure name if it denotes a user class, and
            // only then mapped to C++. The initializer is chosen from the mapped type, such as
            // std::wstring, and not from the word.
            const QString type = typeWordToCpp(userTypeWord(p->type.trimmed()));
            text += QStringLiteral("    ") + type + QLatin1Char(' ') + sanitizeIdentifier(p.key())
                + defaultInitializer(type) + QStringLiteral(";\n");
        }
        text += nativeConversions(properties, true);
        text += catchAllConstructors(it.value());
        text += QStringLiteral("};\n\n");
    }
    return text;
}

// Constructors and methods are collected in separate texts while the class node is walked, and the
// fields are written afterwards. The structure thus always reads fields, constructors, methods,
// whatever the order in the source. The class must already have an entry in userTypeCppNames,
// which the caller sees to.
QString CodeGenerator::fullUserStruct(const Parser::ASTNode *classNode)
{
    const QString &className = classNode->text;
    const QString structName = userTypeCppNames.value(className);
    // The member names come from the registry, not from the property nodes of the class. They are
    // handed to the body translation through currentClassMembers.
    const QStringList members = classRegistry.value(className).properties.keys();
    QString constructors;
    QString methods;
    bool defaultConstructor = false;
    for (const Node *method : classNode->children) {
        if (!method || method->type != Parser::NodeFunction
            || !method->hasFlag(QStringLiteral("classMethod")))
            continue;
        QStringList parameters;
        // Starts as true so that a constructor without parameters counts as a default constructor.
        // A single parameter without a default makes it false.
        bool allDefaulted = true;
        for (const Node *parameter : method->children) {
            if (!parameter || parameter->type != Parser::NodeIdentifier)
                continue;
            QString word = parameter->attribute(QStringLiteral("paramType"));
            // An untyped parameter becomes ZQ_Any here, where parameterCppType would give auto.
            // The test is for a missing attribute, so one that is present but empty passes through
            // unchanged.
            if (!parameter->attributes.contains(QStringLiteral("paramType")))
                word = QStringLiteral("ZQ_Any");
            // A reference parameter is written as one, so that the method's changes reach the
            // caller's variable; a default value as a C++ default argument, so that a call that
            // leaves the parameter out compiles.
            QString declaration = cppParameterType(userTypeWord(word))
                + (parameter->hasFlag(QStringLiteral("isReference")) ? QStringLiteral("& ")
                                                                     : QStringLiteral(" "))
                + sanitizeIdentifier(parameter->text);
            if (parameter->attributes.contains(QStringLiteral("hasDefault"))
                && parameter->child(0)) {
                // A default value belongs to no window, so the handler context is emptied before
                // bare names in it are translated.
                currentHandlerObject.clear();
                declaration += QStringLiteral(" = ") + translateExpression(parameter->child(0));
            } else {
                allDefaulted = false;
            }
            parameters << declaration;
        }
        // The method name 构造 marks a constructor. It is written under the structure name and
        // without a result type, while other methods get their result type and sanitised name.
        const bool isConstructor = method->text == QStringLiteral("构造");
        QString &target = isConstructor ? constructors : methods;
        if (isConstructor) {
            // One constructor callable without arguments is enough for the whole class, so the
            // flag is only ever raised. Adding another default constructor beside it would make
            // declarations without arguments ambiguous or duplicate the constructor.
            defaultConstructor = defaultConstructor || allDefaulted;
            target += QStringLiteral("    ") + structName;
        } else {
            target += QStringLiteral("    ") + functionResultCppType(method) + QLatin1Char(' ')
                + sanitizeIdentifier(method->text);
        }
        target
            += QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QStringLiteral(") {\n");
        // The class context covers the body only. It is set after the parameter list has been
        // translated, and cleared below so that neither the next method's defaults nor the field
        // initializers are translated as if they stood inside this body.
        currentUserClass = className;
        currentClassMembers = QSet<QString>(members.cbegin(), members.cend());
        currentHandlerObject.clear();
        // A method without a block still gets its braces, so the definition stays complete. The
        // indent level is 2 because the statements lie inside a method inside a structure.
        if (const Node *body = functionBody(method))
            target += translateStatementList(body, 2);
        currentClassMembers.clear();
        currentUserClass.clear();
        target += QStringLiteral("    }\n");
    }
    // Instances are declared without arguments too (学生 甲, and globals that are assigned in
    // the initialisation function): a class whose constructors all take parameters keeps a
    // default constructor beside them.
    if (!constructors.isEmpty() && !defaultConstructor)
        constructors.prepend(QStringLiteral("    ") + structName + QStringLiteral("() {}\n"));

    QString text = QStringLiteral("struct ") + structName + QStringLiteral(" {\n");
    for (const Node *property : classNode->children) {
        if (!property || property->type != Parser::NodeDeclaration
            || !property->hasFlag(QStringLiteral("classProperty")))
            continue;
        QString word = property->attribute(QStringLiteral("varType"));
        if (!property->attributes.contains(QStringLiteral("varType")))
            word = QStringLiteral("ZQ_Any");
        word = userTypeWord(word);
        text += QStringLiteral("    ") + typeWordToCpp(word) + QLatin1Char(' ')
            + sanitizeIdentifier(property->text);
        // A written initial value takes precedence over the default for the type. The cases below
        // compare the program's type word, so a text field is recognised as wstring and not as
        // std::wstring.
        if (!property->children.isEmpty()) {
            currentHandlerObject.clear();
            text += QStringLiteral(" = ") + translateExpression(property->child(0));
        } else if (word == QLatin1String("wstring")) {
            text += QStringLiteral(" = L\"\"");
        } else if (word == QLatin1String("bool")) {
            text += QStringLiteral(" = false");
        } else if (word == QLatin1String("intptr_t")) {
            text += QStringLiteral(" = 0");
        } else if (word == QLatin1String("double")) {
            text += QStringLiteral(" = 0.0");
        }
        text += QStringLiteral(";\n");
    }
    return text + constructors + methods + QStringLiteral("};\n\n");
}

// Writes a data-only structure for each registry class with the prefix, including those that have
// a class node in the program. The result therefore overlaps with that of generateUserStruct.
// Nothing is changed in the generator's name table, and an empty registry gives an empty text.
QString CodeGenerator::generateClassRegistryStructs() const
{
    QString text;
    for (auto it = classRegistry.cbegin(); it != classRegistry.cend(); ++it) {
        if (!it->cppName.startsWith(userPrefix()))
            continue;
        const QString structName
            = userPrefix() + sanitizeIdentifier(it.key()) + QStringLiteral("_t");
        text += QStringLiteral("struct ") + structName + QStringLiteral(" {\n");
        for (auto p = it->properties.cbegin(); p != it->properties.cend(); ++p) {
            const QString word = p->type.trimmed();
            // An empty key means the word names no user class and goes through the ordinary type
            // mapping. Otherwise the field type is built from the key in the same way as the
            // structure names above, so a field and the structure it refers to agree.
            const QString key = userClassKeyForTypeWord(word);
            const QString type = key.isEmpty()
                ? typeWordToCpp(word)
                : userPrefix() + sanitizeIdentifier(key) + QStringLiteral("_t");
            text += QStringLiteral("    ") + type + QLatin1Char(' ') + sanitizeIdentifier(p.key())
                + defaultInitializer(type) + QStringLiteral(";\n");
        }
        text += nativeConversions(it->properties, false);
        text += catchAllConstructors(structName);
        text += QStringLiteral("};\n");
    }
    return text;
}
