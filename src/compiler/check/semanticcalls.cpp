// Call arguments and initial values: the walk, call routing and the checks of class methods,
// user functions, catalogue and support-library commands, constructors, unknown names,
// assignments and declarations.

#include "modulecommands.h"
#include "semanticmessages.h"
#include "semanticrun.h"
#include "semanticsyntax.h"
#include "semantictree.h"
#include "semantictypes.h"
#include "stdlibloader.h"

namespace Semantic {

namespace {

// Parameter counts of a function node: all parameters, and those neither optional nor with a
// default value.
struct ParameterCounts
{
    int total = 0;
    int required = 0;
};

bool isParameterRequired(const Node *parameter)
{
    // The two marks are read differently: isOptional has to be set as a flag, while hasDefault
    // counts by its mere presence, whatever its value.
    return !parameter->hasFlag(QStringLiteral("isOptional"))
        && !parameter->attributes.contains(QStringLiteral("hasDefault"));
}

ParameterCounts parameterCounts(const Node *function)
{
    ParameterCounts counts;
    for (const Node *child : function->children) {
        // Only identifier children are parameters; anything else under the function node must not
        // raise the counts.
        if (child->type != Parser::NodeIdentifier)
            continue;
        ++counts.total;
        if (isParameterRequired(child))
            ++counts.required;
    }
    return counts;
}

// The type word goes first and the C++ type in varType is the fallback, used when the word is
// missing, "auto" or without a category of its own. An empty result means that
// checkUserFunctionCall() does not judge the argument's category.
QString parameterTypeCategory(const Node *parameter)
{
    const QString paramType = parameter->attribute(QStringLiteral("paramType"));
    QString category;
    if (!paramType.isEmpty() && paramType != QLatin1String("auto"))
        category = paramTypeWordCategory(paramType);
    if (category.isEmpty())
        category = varTypeCategory(parameter->attribute(QStringLiteral("varType")));
    return category;
}

// Only a bare identifier that carries the callbackRef flag counts; a call or an operator
// expression in its place does not, and a null argument gives false.
bool isCallbackArgument(const Node *argument)
{
    return argument && argument->type == Parser::NodeIdentifier
        && argument->hasFlag(QStringLiteral("callbackRef"));
}

// Names that checkMemberCall() accepts on whatever object they are called. A name added here
// silences the unknown-method error for every class, and its arguments are not counted.
const QSet<QString> &windowMethodNames()
{
    static const QSet<QString> names {
        QStringLiteral("最大化"),       QStringLiteral("最小化"),
        QStringLiteral("还原"),         QStringLiteral("居中"),
        QStringLiteral("关闭"),         QStringLiteral("隐藏"),
        QStringLiteral("显示"),         QStringLiteral("激活"),
        QStringLiteral("刷新"),         QStringLiteral("全屏"),
        QStringLiteral("退出全屏"),     QStringLiteral("置顶"),
        QStringLiteral("设置背景图片"), QStringLiteral("设置图标"),
        QStringLiteral("设置透明度"),   QStringLiteral("maximize"),
        QStringLiteral("minimize"),     QStringLiteral("restore"),
        QStringLiteral("center"),       QStringLiteral("close"),
        QStringLiteral("hide"),         QStringLiteral("show"),
        QStringLiteral("activate"),     QStringLiteral("refresh"),
        QStringLiteral("fullscreen"),   QStringLiteral("exitFullscreen")};
    return names;
}

// Whether the one argument of 时间转时间戳 is a number by that command's own narrow rule: a
// number literal, a variable declared as a number, or any operator expression.
bool isTimestampNumberArgument(const Node *argument)
{
    QString category;
    if (argument->type == Parser::NodeLiteral)
        category = literalTypeCategory(argument->attribute(QStringLiteral("literalType")));
    else if (argument->type == Parser::NodeIdentifier)
        category = varTypeCategory(argument->attribute(QStringLiteral("varType")));
    else if (argument->type == Parser::NodeBinary)
        return true;
    // Other kinds of node, a call for example, leave category empty and so do not count as
    // numbers.
    return category == integerCategory() || category == decimalCategory();
}

QString dimensionWord(int n)
{
    switch (n) {
    case 1:
        return QStringLiteral("一维");
    case 2:
        return QStringLiteral("二维");
    case 3:
        return QStringLiteral("三维");
    // Beyond three the digits are used: 4 gives "4维".
    default:
        return QStringLiteral("%1维").arg(n);
    }
}

} // namespace

namespace {

// enterForCalls() and leaveForCalls() both decide by this test, which keeps the pushes and pops on
// outerClasses in step. A condition added to only one of them would leave enclosingClass wrong for
// the rest of the walk.
bool isMethod(const Node *node)
{
    return node->type == Parser::NodeFunction && node->hasFlag(QStringLiteral("classMethod"));
}

} // namespace

bool SemanticRun::enterForCalls(const Node *node, const Node *parent, int context)
{
    if (node->type == Parser::NodeCall) {
        // checkCall() reads the callee from child 0 without testing it, so a call node without
        // children must not get there.
        if (node->children.isEmpty())
            return false;
        checkCall(node, parent, lineFor(node, context));
        return true;
    }
    if (node->type == Parser::NodeLiteral) {
        // The lexer keeps the digits of a literal too large for 64 bits; the C++ compiler would
        // refuse it without a line the user could find.
        if (node->attribute(QStringLiteral("literalType")) == QLatin1String("int")) {
            bool fits = false;
            // toLongLong() clears fits on overflow: 9223372036854775807 passes and
            // 9223372036854775808 is reported.
            node->text.toLongLong(&fits, 10);
            if (!fits)
                errors.append(Message::integerLiteralTooLarge(lineFor(node, context), node->text));
        }
        return true;
    }
    if (node->type == Parser::NodeAssignment)
        checkAssignment(node, context);
    else if (node->type == Parser::NodeDeclaration)
        checkDeclaration(node, context);
    else
        checkOperands(node, parent, context);
    // Inside a method, a plain call may name another method of the same class.
    if (isMethod(node)) {
        // Done after the checks of the node itself, so the new class holds for what lies below the
        // method. The old value is kept on a stack and not just cleared, so that leaving a nested
        // method gives back the class around it.
        outerClasses.append(enclosingClass);
        enclosingClass = node->attribute(QStringLiteral("className"));
    }
    return true;
}

void SemanticRun::leaveForCalls(const Node *node)
{
    // Needs an earlier enterForCalls() for the same node, since takeLast() must not meet an empty
    // list.
    if (isMethod(node))
        enclosingClass = outerClasses.takeLast();
}

// Sends a call to one check, and the order decides which error the user sees. A member call is
// looked up as a command first and goes to checkMemberCall() when there is none. A plain name is
// tried as a user function, then as a command, then as a method of the enclosing class, and last
// as a constructor or unknown name; a user function thus hides a command of the same name. A
// callee that is neither member nor identifier is not judged.
void SemanticRun::checkCall(const Node *call, const Node *parent, int line)
{
    const Node *callee = call->child(0);
    const QString name = callee->text.trimmed();
    if (callee->type == Parser::NodeMember) {
        QString objectClass;
        const Node *object = callee->child(0);
        // Behind anything but a plain identifier, as in a.b.c(), the class stays empty, and
        // checkMemberCall() then reports no unknown method.
        if (object && object->type == Parser::NodeIdentifier) {
            // For plain variables the parser writes their C++ type ("wstring", "auto") here;
            // only a class of the registry makes an object class.
            objectClass = callee->attribute(QStringLiteral("className"));
            if (!classRegistryCopy.contains(objectClass))
                objectClass.clear();
            // For a control the kind stands in for the class: a method of a button is looked up
            // under "按钮." and its name.
            if (objectClass.isEmpty())
                objectClass = controlKinds.value(object->text);
        }
        const QString shown = objectClass + QLatin1Char('.') + name;
        // A pointer, so that the second look-up can replace it. A miss shows as a record with an
        // empty name, not as null.
        const StdlibCommandInfo *record = &lookupCommandInfo(shown);
        // The catalogue writes some methods with their call suffix (画布.写文字()).
        if (record->name.isEmpty() && !objectClass.isEmpty())
            record = &lookupCommandInfo(shown + QStringLiteral("()"));
        if (!record->name.isEmpty())
            checkCommandCall(call, *record, shown, name, line);
        else
            checkMemberCall(call, objectClass, name, line);
        return;
    }
    if (callee->type != Parser::NodeIdentifier)
        return;
    const auto overloads = userFunctions.constFind(name);
    if (overloads != userFunctions.cend()) {
        checkUserFunctionCall(call, name, overloads.value(), line);
        return;
    }
    const StdlibCommandInfo &record = lookupCommandInfo(name);
    // A built-in command whose module is not written yet: the call stops here with the reason,
    // not later as an unknown name. The catalogue's record names it in its own form.
    const QString &command = record.name.isEmpty() ? name : record.name;
    // The question by name alone comes first, and the loader's snapshot is taken only for a
    // command that passes it. When no module turns out to be missing, the call goes on to the
    // ordinary checks.
    if (!ZQ::pendingCommandModule(command).isEmpty()) {
        const QString module
            = ZQ::missingCommandModule(command, *StdlibLoader::instance().snapshot());
        if (!module.isEmpty()) {
            errors.append(Message::missingSupportModule(line, name, module));
            return;
        }
    }
    // A record that has a name but no syntax is a known command with nothing to check its
    // arguments against: neither branch takes it and nothing is reported.
    if (!record.syntax.isEmpty()) {
        checkCommandCall(call, record, name, name, line);
    } else if (record.name.isEmpty()) {
        if (!enclosingClass.isEmpty() && classMethods.value(enclosingClass).value(name))
            checkMemberCall(call, enclosingClass, name, line);
        else
            checkUnknownName(call, name, parent, line);
    }
}

// Searches from the most exact source to the loosest and stops at the first hit: the methods
// declared in the source, the class registry, then the common window methods. Only a method from
// the first source has its arguments counted; the other two accept any number.
void SemanticRun::checkMemberCall(const Node *call, const QString &objectClass, const QString &name,
                                  int line)
{
    // Child 0 is the callee, so f(1, 2) has three children and argc is 2. Argument k, counted from
    // 0, is child k + 1 throughout these checks.
    const int argc = call->children.size() - 1;
    const Node *method = classMethods.value(objectClass).value(name);
    if (method) {
        const ParameterCounts counts = parameterCounts(method);
        if (argc < counts.required) {
            errors.append(
                Message::methodTooFewArguments(line, objectClass, name, argc, counts.required));
        } else if (argc > counts.total) {
            errors.append(
                Message::methodTooManyArguments(line, objectClass, name, argc, counts.total));
        }
        // Method parameters cannot be typed as callbacks, so there is no callback rule here.
        return;
    }
    const auto registered = classRegistryCopy.constFind(objectClass);
    if (registered != classRegistryCopy.cend()) {
        // Tested before the registry's methods, so a name that is both is reported as a property.
        if (registered->properties.contains(name)) {
            errors.append(Message::propertyCalledAsMethod(line, objectClass, name));
            return;
        }
        // A method the registry knows (a library class's) exists even when no command is
        // registered for it.
        const QString member = resolveClassMemberName(registered.value(), name);
        if (!member.isEmpty() && registered->methods.contains(member))
            return;
    }
    const QSet<QString> &windowMethods = windowMethodNames();
    // The name is tried as written and then in its NFKC form, which turns full-width letters into
    // plain ones.
    if (windowMethods.contains(name) || windowMethods.contains(nfkc(name.trimmed())))
        return;
    // With the class unknown there is nothing the method could be missing from, and an error here
    // would hit correct calls.
    if (objectClass.isEmpty())
        return;
    errors.append(Message::unknownMethod(line, objectClass, name));
}

void SemanticRun::checkUserFunctionCall(const Node *call, const QString &name,
                                        const QList<const Node *> &overloads, int line)
{
    const int argc = call->children.size() - 1;
    // The first overload that takes argc arguments; failing that, the earliest of the widest.
    const Node *chosen = nullptr;
    const Node *widest = nullptr;
    ParameterCounts widestCounts;
    // Starting at -1 lets an overload without parameters become the widest, as 0 > -1. widest
    // therefore stays null only for an empty list.
    widestCounts.total = -1;
    // With one overload taking 1 to 2 arguments and another taking exactly 4, a call with 3 fits
    // neither. The second is the widest and needs more than 3, so noOverloadForCount() is
    // reported; a call with 5 gets overloadTooManyArguments().
    for (const Node *candidate : overloads) {
        const ParameterCounts counts = parameterCounts(candidate);
        if (counts.required <= argc && argc <= counts.total) {
            chosen = candidate;
            break;
        }
        if (counts.total > widestCounts.total) {
            widest = candidate;
            widestCounts = counts;
        }
    }
    if (!chosen) {
        if (!widest)
            return;
        // The count error does not end the check: the arguments given are still compared with the
        // widest overload, so one call can bring several messages.
        chosen = widest;
        if (argc < widestCounts.required)
            errors.append(Message::noOverloadForCount(line, name, argc));
        else
            errors.append(Message::overloadTooManyArguments(line, name, argc));
    }

    // Parameter k is paired with argument k by position, which relies on the parameters standing
    // first among the function's children. Without a fitting overload either side can be the
    // longer one, hence the two limits.
    for (int k = 0; k < chosen->children.size() && k < argc; ++k) {
        const Node *parameter = chosen->child(k);
        if (parameter->type != Parser::NodeIdentifier)
            continue;
        const Node *argument = call->child(k + 1);
        const QString ordinal = ordinalParameterName(k + 1);
        if (isEmptyArgument(argument)) {
            // An omitted argument is fine for an optional parameter, never for a required one.
            if (isParameterRequired(parameter)) {
                errors.append(
                    Message::argumentMustNotBeEmpty(line, name, ordinal, parameter->text));
            }
            continue;
        }
        const QString expected = parameterTypeCategory(parameter);
        if (expected.isEmpty())
            continue;
        const QString actual = argumentCategory(argument);
        if (!categoryAccepts(expected, actual))
            errors.append(Message::parameterCategory(line, name, ordinal, expected));
    }
    // User functions cannot declare a callback-typed parameter (函数 is no type word), so the
    // "&" rule only applies to commands, whose syntax lines mark callbacks.
}

// Checks the callbacks first, then the number of arguments, then their categories. A callback or
// timestamp error lets the check go on, while a wrong count ends it, since the arguments can no
// longer be matched to parameters. Messages use shown, which for a member call includes the class;
// name is the bare name of the call.
void SemanticRun::checkCommandCall(const Node *call, const StdlibCommandInfo &record,
                                   const QString &shown, const QString &name, int line)
{
    const QString &syntax = record.syntax;
    if (syntax.isEmpty())
        return;
    const int argc = call->children.size() - 1;
    const SyntaxInfo &info = syntaxInfo(record);
    const QList<SyntaxParameter> &parameters = info.parameters;
    const QList<int> &callbacks = info.callbacks;
    const bool multiLine = info.multiLine;
    const int minimum = info.minimum;
    const int maximum = info.maximum;
    const bool variadic = info.variadic;

    for (int k : callbacks) {
        // The positions come from the syntax text and can lie beyond the arguments given. A
        // callback left out is no matter of the "&" and is left to the count and empty-argument
        // checks.
        if (k < 0 || k >= argc)
            continue;
        const Node *argument = call->child(k + 1);
        if (!isCallbackArgument(argument) && !isEmptyArgument(argument))
            errors.append(Message::callbackWithoutAmpersand(line, shown, k + 1));
    }

    const QString timestamp = QStringLiteral("时间转时间戳");
    // The name as written can differ from the record's own form, so either one is enough.
    if (name == timestamp || record.name == timestamp) {
        if (argc > 1) {
            errors.append(Message::timestampTooManyArguments(line, argc));
        } else if (argc == 1 && isTimestampNumberArgument(call->child(1))) {
            errors.append(Message::timestampNeedsText(line));
        }
    }

    const QString threadStart = QStringLiteral("启动线程");
    // 启动线程 is excused from the lower limit only; the upper limit and the category checks still
    // apply to it.
    const bool countsFewArguments = name != threadStart && record.name != threadStart;
    if (countsFewArguments && argc < minimum) {
        // Several syntax lines mean several forms of the call, so no single list of missing
        // parameters can be named.
        if (multiLine) {
            errors.append(Message::commandTooFewArgumentsManyForms(line, shown, argc));
        } else {
            QStringList missing;
            // Starts behind the last argument given and leaves out optional parameters: with two
            // required parameters, one optional one and a single argument, only the second is
            // named.
            for (int k = argc; k < parameters.size(); ++k) {
                if (!parameters.at(k).optional) {
                    missing.append(ordinalParameterName(k + 1)
                                   + QStringLiteral("（%1）").arg(parameters.at(k).name));
                }
            }
            errors.append(
                Message::commandMissingArguments(line, shown, missing.join(QStringLiteral("、"))));
        }
        return;
    }
    if (!variadic && argc > maximum) {
        errors.append(Message::commandTooManyArguments(line, shown, argc, maximum));
        return;
    }
    // A variadic command can be given more arguments than its syntax lists parameters.
    // parameters.at(k) would then run past the end, so no category is checked at all for such a
    // call.
    if (argc > parameters.size())
        return;

    for (int k = 0; k < argc; ++k) {
        const SyntaxParameter &parameter = parameters.at(k);
        // syntaxInfo() fills rules in step with parameters, so one index serves both lists.
        const ParameterRule &rule = info.rules.at(k);
        const Node *argument = call->child(k + 1);
        if (isEmptyArgument(argument)) {
            if (!parameter.optional) {
                errors.append(Message::argumentMustNotBeEmpty(
                    line, shown, ordinalParameterName(k + 1), parameter.name));
            }
            continue;
        }
        // A parameter that takes any category ("通用 内容") judges nothing: its argument's
        // category, a look-up of every name in the command tables, is not needed.
        if (!rule.alternatives && rule.expected == ParameterRule::Unchecked)
            continue;
        const QString actual = argumentCategory(argument);
        const QString &type = parameter.type;
        if (actual.isEmpty() || type.isEmpty())
            continue;
        // argumentCategory() gives text for an encoding constant without a declared type, which a
        // number parameter would refuse below; this exception lets it through where the parameter
        // takes such constants.
        if (rule.takesEncodingConstant && argument->type == Parser::NodeIdentifier
            && isEncodingConstantName(argument->text))
            continue;
        if (rule.alternatives) {
            if (!typeAlternativesAccept(type, actual))
                errors.append(Message::commandAlternativesRefused(
                    line, shown, ordinalParameterName(k + 1), type));
            continue;
        }
        bool refused = false;
        // Only clear clashes are refused. Integers and decimals stand in for each other, so 3.5
        // passes for an integer parameter while "3" in quotes does not. A logical value passes for
        // a number or a text, but not the other way round, and categories not named here, such as
        // arrays, pass everywhere.
        switch (rule.expected) {
        case ParameterRule::Integer:
        case ParameterRule::Decimal:
            refused = actual == textCategory();
            break;
        case ParameterRule::Text:
            refused = actual == integerCategory() || actual == decimalCategory();
            break;
        case ParameterRule::Logical:
            refused = actual == textCategory() || actual == integerCategory()
                || actual == decimalCategory();
            break;
        case ParameterRule::Unchecked:
            break;
        }
        if (refused) {
            errors.append(Message::parameterCategory(line, shown, ordinalParameterName(k + 1),
                                                     rule.expectedCategory()));
        }
    }
}

// Reads the rule from words contained in the type text, in a fixed order where the first hit wins.
// A type such as "整数/文本" gets Integer as well, but alternatives is set for it, and
// checkCommandCall() then goes by the whole type text and does not look at expected.
SemanticRun::ParameterRule SemanticRun::ParameterRule::of(const SyntaxParameter &parameter)
{
    ParameterRule rule;
    const QString &type = parameter.type;
    rule.takesEncodingConstant = parameter.name.contains(QStringLiteral("编码"))
        || type.contains(QStringLiteral("常量")) || type.contains(textCategory());
    rule.alternatives = type.contains(QLatin1Char('/'));
    if (containsAnyOf(type, {"整数", "int", "long"}))
        rule.expected = Integer;
    else if (containsAnyOf(type, {"文本", "string", "str"}))
        rule.expected = Text;
    else if (containsAnyOf(type, {"小数", "double", "float"}))
        rule.expected = Decimal;
    else if (containsAnyOf(type, {"逻辑", "bool"}))
        rule.expected = Logical;
    return rule;
}

// The category named in the error message. Unchecked gives an empty text, which checkCommandCall()
// does not ask for, as it refuses nothing under that rule.
QString SemanticRun::ParameterRule::expectedCategory() const
{
    switch (expected) {
    case Integer:
        return integerCategory();
    case Text:
        return textCategory();
    case Decimal:
        return decimalCategory();
    case Logical:
        return logicalCategory();
    case Unchecked:
        break;
    }
    return QString();
}

const SemanticRun::SyntaxInfo &SemanticRun::syntaxInfo(const StdlibCommandInfo &record)
{
    // Records live as long as the run: a call finds its syntax by the record's address rather
    // than by hashing the whole syntax text again.
    const SyntaxInfo *&known = syntaxOfRecord[&record];
    // known refers to the slot itself, which operator[] created with a null pointer for a new
    // record, so the assignment fills the map. The pointer stored there leads into syntaxCache:
    // that container has to keep its entries in place while others are added, and none may be
    // removed during the run.
    if (!known)
        known = &syntaxInfo(record.syntax);
    return *known;
}

// Parses a syntax text once; records with the same text share the entry. The parameter rules are
// worked out here as well, so that a call only has to read them.
const SemanticRun::SyntaxInfo &SemanticRun::syntaxInfo(const QString &syntax)
{
    auto found = syntaxCache.find(syntax);
    if (found != syntaxCache.end())
        return found.value();
    SyntaxInfo info;
    info.parameters = parseSyntaxParameters(syntax);
    for (const SyntaxParameter &parameter : qAsConst(info.parameters))
        info.rules.append(ParameterRule::of(parameter));
    info.callbacks = callbackParameterIndexes(syntax);
    // Line breaks written as escapes count as real ones for multiLine and for the argument range,
    // while the parameters and callbacks are read from the text as it stands.
    const QString expanded = expandEscapedNewlines(syntax);
    info.multiLine = expanded.contains(QLatin1Char('\n'));
    syntaxArgumentRange(expanded, &info.minimum, &info.maximum, &info.variadic);
    // A "..." anywhere in the syntax lifts the upper limit, even when the range reader did not see
    // the command as variadic.
    info.variadic = info.variadic || syntax.contains(QLatin1String("..."));
    return syntaxCache.insert(syntax, info).value();
}

void SemanticRun::checkUnknownName(const Node *call, const QString &name, const Node *parent,
                                   int line)
{
    // A name that is no function or command can still construct an object: either the registry has
    // the class, or the call is the initial value of a variable declared with just that class, as
    // in a declaration of class C with C(1) behind it. The second case also covers a class that is
    // not in the registry.
    const bool constructed = classRegistryCopy.contains(name)
        || (parent && parent->type == Parser::NodeDeclaration && parent->child(0) == call
            && parent->attribute(QStringLiteral("className")) == name);
    if (!constructed) {
        errors.append(Message::unknownName(line, name));
        return;
    }
    const int argc = call->children.size() - 1;
    const Node *constructor = classConstructors.value(name);
    if (constructor) {
        const ParameterCounts counts = parameterCounts(constructor);
        if (argc < counts.required) {
            errors.append(Message::constructorTooFewArguments(line, name, argc, counts.required));
        } else if (argc > counts.total && counts.total > 0) {
            errors.append(Message::constructorTooManyArguments(line, name, argc, counts.total));
        }
    } else if (argc > 0) {
        // A class without a constructor can still be created with empty brackets, so only
        // arguments are an error.
        errors.append(Message::noConstructor(line, name));
    }
}

// Finds the category of an argument from the source that fits its kind of node, and asks
// expressionTypeCategory() when that gives nothing. An empty result means unknown, and
// checkCommandCall() then judges nothing.
QString SemanticRun::argumentCategory(const Node *argument) const
{
    QString category;
    switch (argument->type) {
    case Parser::NodeLiteral: {
        const QString lt = argument->attribute(QStringLiteral("literalType"));
        category = lt == QLatin1String("empty") ? omittedCategory() : literalTypeCategory(lt);
        break;
    }
    case Parser::NodeMember: {
        const QString memberType = argument->attribute(QStringLiteral("memberType"));
        if (!memberType.isEmpty()) {
            if (memberType == QLatin1String("text") || memberType == QLatin1String("wstring"))
                category = textCategory();
            else if (memberType == QLatin1String("int") || memberType == QLatin1String("intptr_t"))
                category = integerCategory();
            else if (memberType == QLatin1String("double") || memberType == QLatin1String("float"))
                category = decimalCategory();
            else if (memberType == QLatin1String("bool"))
                category = logicalCategory();
            else if (memberType == QLatin1String("array"))
                category = arrayCategory();
            // A member type from the parser settles the matter: the name is not consulted after
            // it, even when the type is none of those listed.
            break;
        }
        const QString &member = argument->text;
        // Without a member type the words in the name decide, group by group, and the first hit
        // wins: a member named 窗口宽度 counts as an integer.
        if (containsAnyOf(member, {"文本", "标题", "text", "title", "Text"}))
            category = textCategory();
        else if (containsAnyOf(
                     member,
                     {"宽度", "高度", "长度", "数量", "width", "height", "length", "count"}))
            category = integerCategory();
        else if (containsAnyOf(member, {"小数", "double", "float"}))
            category = decimalCategory();
        else if (containsAnyOf(member, {"是否", "可见", "visible", "enabled", "checked"}))
            category = logicalCategory();
        else if (containsAnyOf(member, {"数组", "array"}))
            category = arrayCategory();
        break;
    }
    case Parser::NodeIdentifier: {
        // The constant's name is only a first guess: a declared type with a category overrides it,
        // so an integer variable of that name counts as an integer. When neither gives a category,
        // the name is looked up as a command and its return type is used.
        if (isEncodingConstantName(argument->text))
            category = textCategory();
        QString type = argument->attribute(QStringLiteral("varType"));
        if (type.isEmpty())
            type = nodeVariableType(argument);
        const QString fromType = varTypeCategory(type);
        if (!fromType.isEmpty())
            category = fromType;
        if (category.isEmpty())
            category = canonicalTypeWord(lookupNodeCommandInfo(argument).returnType);
        break;
    }
    case Parser::NodeCall: {
        if (argument->children.isEmpty())
            break;
        const Node *callee = argument->child(0);
        QString name = callee->text.trimmed();
        if (callee->type == Parser::NodeMember) {
            // Builds the same "class.method" form that checkCall() looks up; without a class the
            // bare method name is used.
            const QString className = callee->attribute(QStringLiteral("className")).trimmed();
            if (!className.isEmpty())
                name = className + QLatin1Char('.') + name;
        }
        category = canonicalTypeWord(lookupCommandInfo(name).returnType);
        break;
    }
    default:
        break;
    }
    return category.isEmpty() ? expressionTypeCategory(argument) : category;
}

void SemanticRun::checkAssignment(const Node *node, int context)
{
    if (node->children.size() < 2)
        return;
    const Node *target = node->child(0);
    const Node *value = node->child(1);
    const int line = lineFor(node, context);
    // The returned message is empty when there is nothing to report. The test for an empty value
    // below runs either way, so an assignment can bring two errors.
    const QString message = checkPropertyLiteral(line, target, value);
    if (!message.isEmpty())
        errors.append(message);
    // Limited to plain variables; an empty value given to a member is not reported at this point.
    if (target->type == Parser::NodeIdentifier && isEmptyArgument(value))
        errors.append(Message::emptyValueToVariable(line, target->text));
}

// Makes two separate checks of the initial value: a literal against a scalar type, and any value
// against an array type. A declaration without an initial value has nothing to check.
void SemanticRun::checkDeclaration(const Node *node, int context)
{
    const Node *init = node->child(0);
    if (!init)
        return;
    const QString vt = node->attribute(QStringLiteral("varType"));
    const QString &name = node->text;
    const int line = lineFor(node, context);

    // auto and ZQ_Any take a literal of any type, so they are left out.
    if (vt != QLatin1String("auto") && vt != QLatin1String("ZQ_Any")
        && init->type == Parser::NodeLiteral) {
        const QString lt = init->attribute(QStringLiteral("literalType"));
        const bool text = lt == QLatin1String("string");
        // Numbers and logical variables refuse only text here. A wstring accepts string, int,
        // double and empty literals and refuses the other literal types.
        if (vt == QLatin1String("intptr_t") && text) {
            errors.append(Message::textToScalar(line, integerCategory(), name));
        } else if (vt == QLatin1String("wstring") && !text && lt != QLatin1String("int")
                   && lt != QLatin1String("double") && lt != QLatin1String("empty")) {
            errors.append(Message::scalarMismatch(line, textCategory(), name));
        } else if (vt == QLatin1String("bool") && text) {
            errors.append(Message::textToScalar(line, logicalCategory(), name));
        }
    }

    const bool array = vt == QLatin1String("array") || vt == QLatin1String("ZQ_Array2D")
        || vt == QLatin1String("ZQ_Array3D");
    if (!array)
        return;
    // A variable declared 二维数组 / 三维数组 carries its dimensions in its type only.
    QString dimensionsText = node->attribute(QStringLiteral("dimensions"));
    // Presence is tested, not content: an attribute that is there takes precedence over the type,
    // whatever its text.
    if (!node->attributes.contains(QStringLiteral("dimensions"))) {
        dimensionsText = vt == QLatin1String("ZQ_Array2D") ? QStringLiteral("2")
            : vt == QLatin1String("ZQ_Array3D")            ? QStringLiteral("3")
                                                           : QStringLiteral("1");
    }
    bool ok = false;
    int dims = dimensionsText.toInt(&ok, 10);
    // A text that is no number gives 0, which both uses below treat as one dimension, by dims <= 1
    // and by qMax(1, dims).
    if (!ok)
        dims = 0;
    switch (init->type) {
    // What a call or a variable yields is not judged here, since it may well be an array.
    case Parser::NodeCall:
    case Parser::NodeIdentifier:
        break;
    case Parser::NodeLiteral: {
        const QString lt = init->attribute(QStringLiteral("literalType"));
        if (lt == QLatin1String("string") && !init->text.isEmpty()) {
            // The message shows the declaration the user could write instead, with as many
            // brackets as dimensions: two of them give "数组 name[][] = [][]".
            const QString pattern = dims <= 1 ? QStringLiteral("数组 %1[] = []")
                : dims == 2                   ? QStringLiteral("数组 %1[][] = [][]")
                                              : QStringLiteral("数组 %1[][][] = [][][]");
            errors.append(Message::arrayFromText(line, name, pattern.arg(name)));
        } else if (lt == QLatin1String("empty")) {
            errors.append(Message::arrayFromEmpty(line, name));
        }
        break;
    }
    case Parser::NodeArrayLiteral: {
        const int declared = qMax(1, dims);
        // A variable declared with two dimensions and given a flat list such as [1, 2] has
        // declared 2 and actual 1, and the message names 二维 and 一维.
        const int actual = arrayLiteralDepth(init);
        if (declared != actual) {
            errors.append(Message::arrayDimensionMismatch(line, name, dimensionWord(declared),
                                                          dimensionWord(actual)));
        }
        break;
    }
    // Operator expressions and member accesses end up here as well, so an array cannot be
    // initialised from them.
    default:
        errors.append(Message::arrayFromOther(line, name));
        break;
    }
}

} // namespace Semantic
