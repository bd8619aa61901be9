/*
 * Builds the user-facing Chinese text of errors and warnings, and reads the line number back out
 * of a finished message. Callers decide that a message is due and pass in the line, names, counts
 * and category words; the functions under Message only place these in a fixed sentence, so an
 * empty name just leaves a gap in the text. Nearly all of them finish the sentence first and hand
 * it to at(), which puts the line prefix in front. messageLine() recognises that same prefix, so
 * its pattern and the prefix text have to change together. Apart from that constant pattern no
 * state is kept, and calls may come in any order.
 */
#include "semanticmessages.h"

#include <QRegularExpression>
#include <QStringBuilder>

namespace Semantic {

// Returns a bare sentence without a line prefix, because it is filled into the end of other
// messages through their last marker. It must stay free of "%1"-style markers of its own, or a
// later arg() on the combined text would fill them.
QString commandOutOfSyncHint()
{
    return QStringLiteral(
        "若写法与文档一致仍报错，可能是 IDE 内命令定义与内部实现未同步，请尝试更新"
        "程序或向维护者反馈。");
}

// Gives 40 for "第 40 行：函数「甲」与第 12 行的定义…": the pattern is tied to the start of the text and needs
// the full-width colon right after 行, so a second line number inside the sentence is never picked
// up.
int messageLine(const QString &message, int fallback)
{
    // Static, so the expression is built on the first call only and reused for each later message.
    static const QRegularExpression prefix(QStringLiteral("^第 (\\d+) 行："));
    const QRegularExpressionMatch match = prefix.match(message);
    if (!match.hasMatch())
        return fallback;
    // Digits can match and still not fit an int: 2147483648 makes toInt() clear ok, and the
    // fallback is returned instead of the 0 that toInt() yields on failure.
    bool ok = false;
    const int line = match.captured(1).toInt(&ok);
    return ok ? line : fallback;
}

namespace Message {

namespace {

// The line's digits are written straight in: a large program may get hundreds of thousands of
// messages, and formatting each prefix through arg() cost allocations of its own.
QString at(int line, const QString &text)
{
    // The line never passes through a marker, so in the sentences below "%1" is the first detail
    // and not the line. The text arrives with its markers already filled and is joined unchanged;
    // a percent sign in a user's name is not looked at again here.
    return QStringLiteral("第 ") % QString::number(line) % QStringLiteral(" 行：") % text;
}

} // namespace

// Each chained arg() fills the lowest-numbered marker still left, so the calls must follow the
// numbering: name goes to %1, then firstLine to %2. Here line is the later definition, the one
// reported, and firstLine the earlier one it repeats.
QString duplicateFunction(int line, const QString &name, int firstLine)
{
    return at(line,
              QStringLiteral("函数「%1」与第 %2 行的定义完全相同（参数类型和返回类型均相同），"
                             "属于重复定义。")
                  .arg(name)
                  .arg(firstLine));
}

// After name and firstLine have taken %1 and %2, the two-string arg() fills %3 and %4 in one pass,
// giving for example "整数 vs 文本" with the earlier definition's type first.
QString overloadDiffersOnlyInReturn(int line, const QString &name, int firstLine,
                                    const QString &firstReturn, const QString &laterReturn)
{
    return at(line,
              QStringLiteral("函数「%1」的重载与第 %2 行的定义参数类型相同但返回类型不同（%3 "
                             "vs %4）。Z++ 要求：仅靠返回值不同不能区分两个重载，请修改参数"
                             "个数或参数类型使两个版本能够区分。")
                  .arg(name)
                  .arg(firstLine)
                  .arg(firstReturn, laterReturn));
}

QString duplicateGlobal(int line, const QString &name)
{
    return at(line, QStringLiteral("全局变量 %1 重复定义").arg(name));
}

QString unusedGlobal(int line, const QString &name)
{
    return at(line, QStringLiteral("全局变量 %1 已声明但未使用").arg(name));
}

// The tip after "\n" belongs to the same string, so one message can span two lines with the prefix
// on the first only. Splitting messages at line breaks would leave the tip without a line number.
QString localShadowsGlobal(int line, const QString &name)
{
    return at(line,
              QStringLiteral("局部变量「%1」与全局变量同名。\n💡 提示：请给局部变量换一个名字，"
                             "以免遮住同名的全局变量。")
                  .arg(name));
}

QString duplicateInScope(int line, const QString &name)
{
    return at(line,
              QStringLiteral("变量「%1」在同一作用域内重复声明。\n💡 提示：请删除多余的声明，"
                             "或改用其他变量名。")
                  .arg(name));
}

QString hashPrefixedGlobal(int line, const QString &name)
{
    return at(line,
              QStringLiteral("全局变量「%1」应直接写变量名，不要加 # 前缀（# 仅用于全局常量）。")
                  .arg(name));
}

// Does not go through at(), so the prefix is spelled out a second time and must stay identical to
// the one there for messageLine() to find it. The suggestion is appended as it stands; an empty
// one ends the message at the name.
QString undeclaredIdentifier(int line, const QString &name, const QString &suggestion)
{
    // The most frequent message of a broken program: made in one allocation.
    return QStringLiteral("第 ") % QString::number(line) % QStringLiteral(" 行：未声明的标识符 ")
        % name % suggestion;
}

// Only a tail for undeclaredIdentifier(), hence no line: with "count" the whole reads "第 7
// 行：未声明的标识符 cuont（是否指 count？）". The view is copied into the returned string, so it need only stay
// valid during the call.
QString undeclaredSuggestion(QStringView name)
{
    return QStringLiteral("（是否指 ") % name % QStringLiteral("？）");
}

QString valueFromVoidFunction(int line, const QString &function, const QString &category)
{
    return at(line, QStringLiteral("%1() 无返回值不能返回%2").arg(function, category));
}

// The declared type comes before the offending category in both the signature and the text. All
// three are QString, so swapped arguments compile and simply state the opposite.
QString wrongReturnCategory(int line, const QString &function, const QString &declared,
                            const QString &category)
{
    return at(
        line,
        QStringLiteral("%1() 返回值类型应为%2，不能返回%3").arg(function, declared, category));
}

QString missingReturnValue(int line, const QString &function, const QString &declared)
{
    return at(line, QStringLiteral("%1() 必须提供返回值：%2").arg(function, declared));
}

QString unusedParameter(int line, const QString &name)
{
    return at(line, QStringLiteral("参数 %1 已声明但未使用").arg(name));
}

QString unusedVariable(int line, const QString &name)
{
    return at(line, QStringLiteral("变量 %1 已声明但未使用").arg(name));
}

// This and the next five cover three kinds of property, text, numeric and logical, each refusing
// literals of the other two kinds. Only this one takes the literal's category as a word, placed
// directly before 字面量: 整数 gives "整数字面量".
QString numberToTextProperty(int line, const QString &path, const QString &numberCategory)
{
    return at(line,
              QStringLiteral("「%1」为文本类属性，不能使用%2字面量赋值（请使用引号字符串或 "
                             "到文本(...) 等表达式）。")
                  .arg(path, numberCategory));
}

QString logicalToTextProperty(int line, const QString &path)
{
    return at(line,
              QStringLiteral("「%1」为文本类属性，不能将 真/假 直接当作文本赋值（请使用引号字符"
                             "串或 到文本(...)）。")
                  .arg(path));
}

QString textToNumericProperty(int line, const QString &path)
{
    return at(line,
              QStringLiteral("「%1」为数值类属性，不能使用文本字面量赋值（请写数字或数值表达式）。")
                  .arg(path));
}

QString logicalToNumericProperty(int line, const QString &path)
{
    return at(line, QStringLiteral("「%1」为数值类属性，不能使用 真/假 赋值。").arg(path));
}

QString numberToLogicalProperty(int line, const QString &path)
{
    return at(line,
              QStringLiteral("「%1」为逻辑类属性，只能使用 真 或 假（当前为数值）。").arg(path));
}

QString textToLogicalProperty(int line, const QString &path)
{
    return at(line,
              QStringLiteral("「%1」为逻辑类属性，只能使用 真 或 假（当前为文本）。").arg(path));
}

// The counts are chained after the names because the several-value arg() used here takes strings
// only. With argc 1 and required 2 the text reads "当前 1 个，至少需要 2 个"; both are int, so their order
// matters.
QString methodTooFewArguments(int line, const QString &className, const QString &method, int argc,
                              int required)
{
    return at(line,
              QStringLiteral("「%1.%2」实参不足（当前 %3 个，至少需要 %4 个）。请对照类中该方法"
                             "的声明核对。")
                  .arg(className, method)
                  .arg(argc)
                  .arg(required));
}

QString methodTooManyArguments(int line, const QString &className, const QString &method, int argc,
                               int total)
{
    return at(line,
              QStringLiteral("「%1.%2」实参过多（当前 %3 个）。按类中声明该方法最多接受 %4 个"
                             "参数；若声明与写法一致仍报错，请检查是否重复定义或解析异常。")
                  .arg(className, method)
                  .arg(argc)
                  .arg(total));
}

// Both markers occur twice, and arg() replaces every occurrence of a marker, so two values fill
// all four places.
QString propertyCalledAsMethod(int line, const QString &className, const QString &member)
{
    return at(
        line,
        QStringLiteral("%1.%2 是属性，不能写成 %1.%2()，请去掉括号。").arg(className, member));
}

QString unknownMethod(int line, const QString &className, const QString &method)
{
    return at(line,
              QStringLiteral("「%1.%2」未找到可用的方法定义。请检查方法名是否正确，或对照支持"
                             "库/类定义文档确认该方法是否存在。")
                  .arg(className, method));
}

QString noOverloadForCount(int line, const QString &function, int argc)
{
    return at(line,
              QStringLiteral("「%1」没有接受 %2 个参数的重载版本。请对照本文件中该函数的声明核对。")
                  .arg(function)
                  .arg(argc));
}

QString overloadTooManyArguments(int line, const QString &function, int argc)
{
    return at(line,
              QStringLiteral("「%1」实参过多（当前 %2 个）。请确认调用的重载版本参数个数正确。")
                  .arg(function)
                  .arg(argc));
}

// The ordinal is a ready phrase that runs straight into 是, unlike callbackWithoutAmpersand(),
// which takes a number and supplies the words around it.
QString parameterCategory(int line, const QString &function, const QString &ordinal,
                          const QString &category)
{
    return at(line, QStringLiteral("%1() 函数 %2是%3").arg(function, ordinal, category));
}

// The position is printed as given, so the first argument has to arrive as 1, not 0.
QString callbackWithoutAmpersand(int line, const QString &callee, int position)
{
    return at(line,
              QStringLiteral("「%1」的第 %2 个参数为回调函数，回调函数名前必须加「&」。")
                  .arg(callee)
                  .arg(position));
}

QString argumentMustNotBeEmpty(int line, const QString &callee, const QString &ordinal,
                               const QString &parameterName)
{
    return at(line, QStringLiteral("%1() %2（%3）不得为空").arg(callee, ordinal, parameterName));
}

// The limit of one parameter is part of the wording; only the count passed is filled in.
QString timestampTooManyArguments(int line, int argc)
{
    return at(line,
              QStringLiteral("时间转时间戳() 只支持 1 个参数（日期时间），当前传入了 %1 个参数。"
                             "第二个参数“毫秒级”暂未实现，请勿传入。")
                  .arg(argc));
}

QString timestampNeedsText(int line)
{
    return at(line, QStringLiteral("时间转时间戳() 命令参数一应为文本类型。"));
}

QString commandTooFewArgumentsManyForms(int line, const QString &command, int argc)
{
    return at(line,
              QStringLiteral("「%1」实参个数不足（当前 %2 个）。该命令在支持库中可能有多种写法，"
                             "请对照语法说明中的每一行重载核对必填参数。")
                  .arg(command)
                  .arg(argc));
}

// The missing parameters come as one string, so a caller naming several has to join them
// beforehand.
QString commandMissingArguments(int line, const QString &command, const QString &missing)
{
    return at(line, QStringLiteral("「%1」参数不足，缺少：%2").arg(command, missing));
}

// The hint goes in last, as %4, after the command and both counts have used up the lower markers.
QString commandTooManyArguments(int line, const QString &command, int argc, int maximum)
{
    return at(line,
              QStringLiteral("「%1」实参过多（当前 %2 个）。按支持库为该命令登记的语法，此形式"
                             "一般不超过 %3 个形参位。%4")
                  .arg(command)
                  .arg(argc)
                  .arg(maximum)
                  .arg(commandOutOfSyncHint()));
}

QString commandAlternativesRefused(int line, const QString &command, const QString &ordinal,
                                   const QString &declaredType)
{
    return at(line,
              QStringLiteral("%1() 函数 %2类型与声明不符（本参数支持：%3）")
                  .arg(command, ordinal, declaredType));
}

QString unknownName(int line, const QString &name)
{
    return at(line,
              QStringLiteral("「%1」未找到定义。请检查命令/函数名是否正确；%2")
                  .arg(name, commandOutOfSyncHint()));
}

QString missingSupportModule(int line, const QString &command, const QString &module)
{
    return at(line,
              QStringLiteral("命令「%1」由支持库「%2」提供，当前版本尚未提供该支持库，"
                             "暂时不能使用此命令。")
                  .arg(command, module));
}

QString constructorTooFewArguments(int line, const QString &className, int argc, int required)
{
    return at(line,
              QStringLiteral("「%1(...)」构造参数不足（当前 %2 个，至少需要 %3 个）。请对照该类"
                             "“构造”方法声明核对参数。")
                  .arg(className)
                  .arg(argc)
                  .arg(required));
}

QString constructorTooManyArguments(int line, const QString &className, int argc, int total)
{
    return at(line,
              QStringLiteral("「%1(...)」构造参数过多（当前 %2 个，最多支持 %3 个）。%4")
                  .arg(className)
                  .arg(argc)
                  .arg(total)
                  .arg(commandOutOfSyncHint()));
}

QString noConstructor(int line, const QString &className)
{
    return at(line,
              QStringLiteral("类“%1”未定义“构造”方法，当前写法不能传参。请补充构造方法或改为无参"
                             "构造。")
                  .arg(className));
}

QString emptyValueToVariable(int line, const QString &target)
{
    return at(line, QStringLiteral("%1变量赋值错误").arg(target));
}

QString textToScalar(int line, const QString &typeName, const QString &name)
{
    return at(line, QStringLiteral("%1 %2赋值不能为文本类型").arg(typeName, name));
}

QString scalarMismatch(int line, const QString &typeName, const QString &name)
{
    return at(line, QStringLiteral("%1 %2赋值类型不匹配").arg(typeName, name));
}

QString arrayFromText(int line, const QString &name, const QString &pattern)
{
    return at(line, QStringLiteral("数组 %1 赋值错误，必须是：%2").arg(name, pattern));
}

QString arrayFromEmpty(int line, const QString &name)
{
    return at(line, QStringLiteral("数组 %1 定义错误").arg(name));
}

// The declared dimension is %2 and the assigned one %3; each is placed before the word 数组, so the
// values should not contain that word themselves.
QString arrayDimensionMismatch(int line, const QString &name, const QString &declared,
                               const QString &actual)
{
    return at(line,
              QStringLiteral("数组 %1 维度与赋值不一致，声明为 %2 数组，赋值为 %3 数组")
                  .arg(name, declared, actual));
}

QString arrayFromOther(int line, const QString &name)
{
    return at(
        line,
        QStringLiteral("数组 %1 赋值错误，必须是：数组 %1[] = [] 或二维、多维数组定义").arg(name));
}

QString nestingTooDeep(int line, int limit)
{
    const QString text = QStringLiteral("表达式嵌套过深（超过 %1 层），无法完成编译前检查。\n💡 "
                                        "提示：请把过长的表达式拆成几条语句。")
                             .arg(limit);
    // Below 1 there is no usable line, so the bare sentence is returned and messageLine() then
    // yields its caller's fallback for it.
    return line >= 1 ? at(line, text) : text;
}

// The operator is the second parameter but fills %3, as the sentence names both operands first:
// "==", 文本 and 数组 give "文本与数组不能用「==」比较".
QString operandsNotComparable(int line, const QString &op, const QString &left,
                              const QString &right)
{
    return at(line,
              QStringLiteral("%1与%2不能用「%3」比较。\n💡 提示：请先转换成同一种类型"
                             "（如 到整数()、到文本()）再比较。")
                  .arg(left, right, op));
}

// The category comes first in this sentence and the operator second, the reverse of
// operandNotLogical(), although both functions take their parameters in the same order.
QString operandNotArithmetic(int line, const QString &op, const QString &category)
{
    return at(line, QStringLiteral("%1不能参与「%2」运算。").arg(category, op));
}

QString operandNotLogical(int line, const QString &op, const QString &category)
{
    return at(line, QStringLiteral("「%1」需要逻辑值或数字，不能用于%2。").arg(op, category));
}

QString conditionalBranchesDiffer(int line, const QString &first, const QString &second)
{
    return at(line,
              QStringLiteral("条件表达式「? :」的两个结果类型不同（%1 与 %2），"
                             "请让两边是同一种类型。")
                  .arg(first, second));
}

QString conditionNotLogical(int line, const QString &category)
{
    return at(line, QStringLiteral("条件应为逻辑值或数字，不能是%1。").arg(category));
}

// The literal is passed as text because its value does not fit the integer type. It fills both
// places of %1, so 9223372036854775808 is also offered back as 9223372036854775808.0.
QString integerLiteralTooLarge(int line, const QString &literal)
{
    return at(line,
              QStringLiteral("整数 %1 超出了整数的范围（-9223372036854775808 到 "
                             "9223372036854775807）。\n💡 提示：更大的数请写成小数（如 %1.0）。")
                  .arg(literal));
}

} // namespace Message
} // namespace Semantic
