/*
 * Turns one compiler or linker error line into a Chinese message with a hint for the user.
 * translateErrorLine walks a fixed table in which a cheap test on the text is paired with a
 * builder; the first test that holds picks the builder, and a line that fits none goes to
 * genericMessage. Builders get a RuleContext, through which they look up the command behind a
 * runtime name, a quoted text or a generated line. Where a name matters they commonly fall back
 * from command to decoded name to neutral wording. Several tests accept the same text, so the
 * table order is part of the logic.
 */
#include "diagnosticrules.h"

#include "diagnosticidentifiers.h"
#include "generatedsource.h"
#include "identifiers.h"
#include "semanticmessages.h"
#include "semanticsyntax.h"

#include <QRegularExpression>

namespace {

// Case matters here, which suits error codes such as "C2665", runtime names and Chinese wording.
bool has(const QString &text, const QString &needle)
{
    return text.contains(needle);
}

// For English phrases whose capitals may differ between messages.
bool hasCi(const QString &text, const QString &needle)
{
    return text.contains(needle, Qt::CaseInsensitive);
}

// No match gives an empty string, because captured(1) of a failed match is null. Callers therefore
// test only for emptiness, and a quoted run of blanks counts as no match too.
QString firstCapture(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text).captured(1).trimmed();
}

// Quote patterns of the rules: the first match of each, trimmed.
QString curlyQuoted(const QString &text)
{
    static const QRegularExpression q(QStringLiteral("\u201C([^\u201D]+)\u201D"));
    return firstCapture(q, text);
}

// Takes the first pair as it stands, without the length and "main.cpp" filters of
// extractErrorIdentifier. Rules that want the filtered search as well list identifier() after it.
QString apostropheQuoted(const QString &text)
{
    static const QRegularExpression q(QStringLiteral("'([^']+)'"));
    return firstCapture(q, text);
}

QString doubleQuoted(const QString &text)
{
    static const QRegularExpression q(QStringLiteral("\"([^\"]+)\""));
    return firstCapture(q, text);
}

// The list is built before the call, so every candidate is computed even when the first one wins.
// Order expresses preference, not a saving of work.
QString firstNonEmpty(std::initializer_list<QString> candidates)
{
    for (const QString &c : candidates) {
        if (!c.isEmpty())
            return c;
    }
    return QString();
}

// Runtime functions of support code that the runtime-name map may not know.
QString specialRuntimeCommand(const QString &name)
{
    // Compared as whole names, so a decorated or qualified spelling does not match.
    // notFoundMessage compares two of the returned texts, "置托盘图标" and "PNG转ICON", to choose a
    // special hint; change them in both places or that hint is lost.
    if (name == QLatin1String("ZQ_Tray_SetIcon"))
        return QStringLiteral("置托盘图标");
    if (name == QLatin1String("ZQ_Image_PngToIcon"))
        return QStringLiteral("PNG转ICON");
    if (name == QLatin1String("ZQ_Image_LoadToMemory"))
        return QStringLiteral("图片载入内存");
    if (name == QLatin1String("ZQ_Image_MemoryToBytes"))
        return QStringLiteral("图片内存转字节集");
    return QString();
}

// What one rule may ask about its line; every answer is computed when asked.
struct RuleContext
{
    // translateErrorLine fills this aggregate by position, so the order of these three members
    // must stay. They are references: the line, the map and the source must outlive the context.
    const DiagnosticLine &line;
    const RuntimeCommandMap &map;
    GeneratedMainSource &source;

    const QString &text() const { return line.text; }
    const QString &prefix() const { return line.prefix; }
    QString lookup(const QString &name) const
    {
        return lookupCommandForRuntimeName(map, name, line.writtenLine);
    }
    QString quotedIdentifier() const
    {
        return commandFromQuotedIdentifier(map, line.text, line.writtenLine);
    }
    QString quotedText() const { return commandFromQuotedText(map, line.text, line.writtenLine); }
    // Goes by the position in the generated code instead of the text. The operator rules use it
    // because their errors quote types and operators, which lead to no command.
    QString nearLine() const
    {
        return commandNearGeneratedLine(map, source, line.generatedLine, line.writtenLine);
    }
    QString identifier() const { return extractErrorIdentifier(line.text); }
};

QString outOfSyncHint()
{
    return Semantic::commandOutOfSyncHint();
}

// --- the rules, in the order they are tried ---

bool undeclaredApplies(const QString &t)
{
    // The first two are MSVC's English and Chinese wording, the third is that of g++.
    return has(t, QStringLiteral("undeclared identifier"))
        || has(t, QStringLiteral("未声明的标识符"))
        || has(t, QStringLiteral("was not declared in this scope"));
}

QString undeclaredMessage(RuleContext &c)
{
    // The plain apostrophe pair is preferred; identifier() adds the other quote styles, such as
    // the curly quotes g++ uses in a UTF-8 locale.
    const QString name = firstNonEmpty({apostropheQuoted(c.text()), c.identifier()});
    if (name.isEmpty())
        return QStringLiteral(
                   "编译报错%1：未声明的标识符（编译器未标出具体名称）\n"
                   "  提示：请检查变量/命令名拼写、宏参数（如 #调试权限）及是否已包含所需命令库")
            .arg(c.prefix());
    // From here the answers go from most to least specific: a command of the language, the user's
    // own name, a generated name that is kept back, and last the name as the compiler wrote it.
    const QString command = c.lookup(name);
    if (!command.isEmpty())
        return QStringLiteral("编译错误%1：命令“%2”未声明或未正确生成\n"
                              "  💡 提示：请先按 Z++ 语法检查“%2”的写法、参数及 #常量；%3")
            .arg(c.prefix(), command, outOfSyncHint());
    // Must come before the test for generated names. "_u4e2d" passes both, and only this order
    // shows the user the readable character.
    const QString decoded = decodeUnicodeEscapedName(name);
    if (!decoded.isEmpty())
        return QStringLiteral("编译报错%1：标识符“%2”未声明\n"
                              "  提示：请检查“%2”是变量/对象/命令还是 #常量；"
                              "若是变量请确认已在当前作用域或全局文件中声明")
            .arg(c.prefix(), decoded);
    // Reached by names such as "ZQ_..." that neither the map nor the decoder could turn into
    // something readable. The message leaves the name out because the user never wrote it.
    if (isGeneratedIdentifier(name))
        return QStringLiteral("编译报错%1：当前引用未能对应到程序中的命令或常量\n"
                              "  提示：请检查命令名、参数及 #常量写法")
            .arg(c.prefix());
    return QStringLiteral("编译报错%1：标识符“%2”未声明\n  提示：请检查拼写或是否已声明")
        .arg(c.prefix(), name);
}

bool syntaxApplies(const QString &t)
{
    // g++: "expected ';' before '}' token", "expected primary-expression before ')' token".
    static const QRegularExpression expectedBefore(QStringLiteral("\\bexpected\\b.*\\bbefore\\b"));
    // The "before" is needed in the g++ pattern: "expected '}' at end of input" has none, so it
    // passes on to the end-of-file rule, which gives a better hint.
    return has(t, QStringLiteral("syntax error")) || has(t, QStringLiteral("语法错误"))
        || expectedBefore.match(t).hasMatch();
}

QString syntaxMessage(RuleContext &c)
{
    QString message
        = QStringLiteral("编译错误%1：语法错误\n  💡 提示：请检查括号、分号等符号是否正确配对")
              .arg(c.prefix());
    // Source lines count from 1 here; a smaller value means that the error could not be tied to a
    // line of the user's source.
    if (c.line.zqLine < 1)
        message += QStringLiteral("\n  提示：若无法定位到源码行，请检查括号、引号等是否配对正确。");
    return message;
}

bool remainderApplies(const QString &t)
{
    // MSVC's codes for a bad left or right operand are enough alone. The message builder must
    // therefore cope with lines that mention no "%" at all.
    if (has(t, QStringLiteral("C2296")) || has(t, QStringLiteral("C2297")))
        return true;
    const bool remainder = has(t, QStringLiteral("%")) || hasCi(t, QStringLiteral("operator %"));
    // A percent sign alone proves little, so the line must also speak of double or of an operand.
    // "invalid operands of types 'double' and 'int' to binary 'operator%'" passes, and is taken
    // here before the general operator rule can see it.
    return remainder
        && (hasCi(t, QStringLiteral("double")) || has(t, QStringLiteral("左操作数"))
            || has(t, QStringLiteral("右操作数")) || hasCi(t, QStringLiteral("left operand"))
            || hasCi(t, QStringLiteral("right operand")));
}

QString remainderMessage(RuleContext &c)
{
    // The command near the generated line is preferred over the name of the operation, which is
    // filled in only when no command was found.
    QString command = c.nearLine();
    const bool remainder
        = has(c.text(), QStringLiteral("%")) || hasCi(c.text(), QStringLiteral("operator %"));
    const bool floating = hasCi(c.text(), QStringLiteral("double"));
    if (command.isEmpty() && remainder)
        command = QStringLiteral("求余/取余（%）");
    // Tested before the general cases, so this command gets its own wording even when the line
    // names "%" and double.
    if (command.contains(QStringLiteral("人民币大写")))
        return QStringLiteral("编译错误%1：命令「%2」附近发生数值运算类型不匹配。")
            .arg(c.prefix(), command);
    // `command` cannot be empty here: with `remainder` set, the step above has put in the
    // operation's name. Without a nearby command the text speaks of 运算「求余/取余（%）」.
    if (remainder && floating)
        return QStringLiteral("编译错误%1：运算「%2」的参数类型不匹配。").arg(c.prefix(), command);
    // Only a line without a percent sign gets here with an empty command, for example one accepted
    // by its error code alone.
    if (command.isEmpty())
        return QStringLiteral("编译错误%1：当前表达式使用了类型不支持的运算。").arg(c.prefix());
    return QStringLiteral("编译错误%1：命令「%2」附近使用了当前类型不支持的运算。")
        .arg(c.prefix(), command);
}

bool argumentTypeApplies(const QString &t)
{
    // g++ words a wrong argument type as an invalid or impossible conversion.
    return has(t, QStringLiteral("cannot convert")) || has(t, QStringLiteral("无法转换"))
        || has(t, QStringLiteral("invalid conversion from"))
        || has(t, QStringLiteral("could not convert"));
}

// The number of the argument as the compiler counts it, or 0 when the line gives none.
// typeMismatchMessage takes 0 as "not known", so the result can be passed on unchecked.
int argumentIndex(const QString &t)
{
    static const QRegularExpression full(
        QStringLiteral(
            "cannot convert\\s+'([^']+)'\\s+to\\s+'([^']+)'\\s+in\\s+argument\\s+(\\d+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Tried in order when the full sentence does not match. "for argument '1' to" fails the first,
    // which wants the digit right after the blank, and gives 1 through the second; "参数 2" gives 2
    // through the third.
    static const QRegularExpression fallbacks[] = {
        QRegularExpression(QStringLiteral("argument\\s+(\\d+)"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("for argument\\s+'(\\d+)'"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("参数\\s*(\\d+)")),
    };
    const QRegularExpressionMatch match = full.match(t);
    // Groups 1 and 2 hold the two types, which the message does not use: "cannot convert 'QString'
    // to 'int' in argument 2" gives 2.
    if (match.hasMatch())
        return match.captured(3).toInt();
    for (const QRegularExpression &pattern : fallbacks) {
        // A failed match gives an empty capture, and toInt turns that into 0, so one test covers
        // both a missing match and a useless number.
        const int n = pattern.match(t).captured(1).toInt();
        if (n != 0)
            return n;
    }
    return 0;
}

QString argumentTypeMessage(RuleContext &c)
{
    // Either lookup may come back empty; typeMismatchMessage then leaves the command out of the
    // sentence.
    const QString command = firstNonEmpty({c.quotedIdentifier(), c.quotedText()});
    return typeMismatchMessage(c.prefix(), command, argumentIndex(c.text()));
}

bool tooFewApplies(const QString &t)
{
    return has(t, QStringLiteral("too few arguments")) || has(t, QStringLiteral("参数太少"));
}

QString tooFewMessage(RuleContext &c)
{
    const QString command = c.quotedIdentifier();
    // Without a command there is no syntax to point to, so the text stays general and adds the
    // hint about commands out of step with the runtime.
    if (command.isEmpty())
        return QStringLiteral("编译错误%1：命令调用参数不足\n"
                              "  💡 提示：请按 Z++ 文档核对该命令必填参数；%2")
            .arg(c.prefix(), outOfSyncHint());
    return QStringLiteral("编译错误%1：%2 参数不足\n"
                          "  💡 提示：请检查“%2”调用时是否传入了所有必需参数（以 Z++ 命令语法为准）")
        .arg(c.prefix(), command);
}

bool tooManyApplies(const QString &t)
{
    return has(t, QStringLiteral("too many arguments")) || has(t, QStringLiteral("参数过多"));
}

QString tooManyMessage(RuleContext &c)
{
    static const QRegularExpression english(
        QStringLiteral("(?:takes|expects)\\s+(\\d+)\\s+arguments?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression chinese(QStringLiteral("(?:接受|支持)\\s*(\\d+)\\s*个参数"));
    const QString command = c.quotedIdentifier();
    const QString count
        = firstNonEmpty({firstCapture(english, c.text()), firstCapture(chinese, c.text())});
    if (!command.isEmpty() && !count.isEmpty())
        return QStringLiteral("编译错误%1：%2 不支持 %3 个参数\n"
                              "  💡 提示：请按 Z++ 文档中的“%2”语法核对参数个数")
            .arg(c.prefix(), command, count);
    // A count found without a command is not used, since the sentence would have nothing to attach
    // it to.
    if (command.isEmpty())
        return QStringLiteral("编译错误%1：命令调用参数过多\n"
                              "  💡 提示：请按 Z++ 文档核对该命令参数个数；%2")
            .arg(c.prefix(), outOfSyncHint());
    return QStringLiteral("编译错误%1：%2 参数过多\n"
                          "  💡 提示：请按 Z++ 文档中的“%2”语法核对参数个数")
        .arg(c.prefix(), command);
}

bool notFoundApplies(const QString &t)
{
    // MSVC's C3861 and its Chinese wording. Lines that say "undeclared identifier" have been taken
    // by the first rule of the table already.
    return has(t, QStringLiteral("C3861")) || has(t, QStringLiteral("找不到标识符"));
}

QString notFoundMessage(RuleContext &c)
{
    // The curly quotes come first and identifier(), which covers further quote styles, last. A
    // name found here decides the whole path below: with one, the command is looked up by name;
    // without one, by the quoted text.
    const QString name = firstNonEmpty({curlyQuoted(c.text()), apostropheQuoted(c.text()),
                                        doubleQuoted(c.text()), c.identifier()});
    QString command = name.isEmpty() ? c.quotedText() : c.lookup(name);
    // The special names are asked only after the map, so an entry in the map wins. An empty name
    // matches none of them and leaves `command` empty.
    if (command.isEmpty())
        command = specialRuntimeCommand(name);
    const QString hint = outOfSyncHint();
    // The two commands with their own advice must be tested before the general command message
    // below, which would accept them as well.
    if (command == QStringLiteral("置托盘图标"))
        return QStringLiteral(
                   "编译错误%1：命令“%2”实现未找到\n"
                   "  💡 提示1：窗口参数直接写“主窗口”，不要写“主窗口.句柄”。\n"
                   "  💡 提示2：若参数写法正确仍报错，可能是命令定义与运行库声明未同步，%3")
            .arg(c.prefix(), command, hint);
    if (command == QStringLiteral("PNG转ICON"))
        return QStringLiteral("编译错误%1：命令“%2”实现未找到\n"
                              "  💡 提示：这通常是图片转换库未注入或命令定义未同步。请重编译后再试；"
                              "若仍报错，%3")
            .arg(c.prefix(), command, hint);
    if (!command.isEmpty())
        return QStringLiteral("编译错误%1：命令“%2”实现未找到\n"
                              "  💡 提示：请先按 Z++ 文档检查“%2”的参数写法；若写法正确仍报错，%3")
            .arg(c.prefix(), command, hint);
    // With neither a command nor a name, the best clue left is something that looks like a call in
    // the message; failing that, the full text is shown.
    if (name.isEmpty()) {
        static const QRegularExpression call(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\("));
        // Searched after the location, whose "main.cpp(" is no function.
        const QRegularExpressionMatch match = call.match(c.text(), c.line.messageStart);
        const QString function = match.hasMatch() ? match.captured(1) : c.text();
        // The function text is placed in its own string first, and the outer arg() fills its
        // places in a single pass. A "%1" inside the compiler's text is thus shown as it is and
        // not replaced.
        return QStringLiteral("编译错误%1：相关命令或函数的实现未找到 %2\n"
                              "  💡 提示：请优先按 Z++ 文档检查命令的拼写和参数写法\n"
                              "  💡 可能原因：\n"
                              "     1. 命令拼写错误（如：HMAC_SHA256 而不是 HMACSHA256）\n"
                              "     2. 该命令需要特定支持库（如加密命令需要 crypto 库）\n"
                              "     3. 命令定义与运行库未同步，请更新 IDE 或重编译项目\n"
                              "  💡 若写法与文档一致仍报错：%3")
            .arg(c.prefix(), QStringLiteral("（可能涉及的函数：%1）").arg(function), hint);
    }
    // A Windows function that the user's source does not name, so the message points to the
    // installation instead of the spelling.
    if (name == QLatin1String("PathFindExtensionW"))
        return QStringLiteral(
                   "编译错误%1：IDE 运行库与当前版本不完全一致。\n"
                   "  💡 提示：一般不是你的 Z++ 源码写法问题；请更新或重装 IDE，或向分发方反馈。")
            .arg(c.prefix());
    // As in undeclaredMessage, decoding precedes the test for generated names, because names made
    // of escapes satisfy both.
    const QString decoded = decodeUnicodeEscapedName(name);
    if (!decoded.isEmpty())
        return QStringLiteral("编译错误%1：常量 #%2 或相关命令在运行库中找不到实现\n"
                              "  💡 提示：请确认 #%2 已在 constants.zc / 命令库中注册；%3")
            .arg(c.prefix(), decoded, hint);
    if (isGeneratedIdentifier(name))
        return QStringLiteral("编译错误%1：相关命令在运行库中找不到对应实现\n"
                              "  💡 提示：请按 Z++ 命令语法检查调用；%2")
            .arg(c.prefix(), hint);
    return QStringLiteral("编译错误%1：实现未找到（%2）\n"
                          "  💡 提示：请优先按 Z++ 命令语法检查调用；%3")
        .arg(c.prefix(), name, hint);
}

bool argumentCountApplies(const QString &t)
{
    return has(t, QStringLiteral("C2660")) || has(t, QStringLiteral("函数不接受"))
        || has(t, QStringLiteral("C2064"));
}

QString argumentCountMessage(RuleContext &c)
{
    // Takes the number from MSVC's Chinese wording: "函数不接受 3 个参数" gives 3. In other wordings the
    // count stays empty and the message goes without it.
    static const QRegularExpression countPattern(QStringLiteral("不接受\\s*(\\d+)\\s*个参数"));
    const QString name = firstNonEmpty({curlyQuoted(c.text()), doubleQuoted(c.text()),
                                        apostropheQuoted(c.text()), c.identifier()});
    const QString count = firstCapture(countPattern, c.text());
    QString command = name.isEmpty() ? c.quotedText() : c.lookup(name);
    // These names are searched in the full text, not in `name`, because the quoted part may be
    // another function or a type. They apply only while no command is known, so a successful
    // lookup is kept.
    if (command.isEmpty() && has(c.text(), QStringLiteral("ZQ_Thread_Start")))
        command = QStringLiteral("启动线程");
    if (command.isEmpty() && has(c.text(), QStringLiteral("ZQ_InvokeUI")))
        command = QStringLiteral("调用UI");
    const QString decoded = decodeUnicodeEscapedName(name);
    const QString hint = outOfSyncHint();
    if (!command.isEmpty() && !count.isEmpty())
        return QStringLiteral(
                   "编译错误%1：命令「%2」不支持 %3 个参数\n"
                   "  💡 提示：请按 Z++ 文档中「%2」的语法核对参数个数；若写法与文档一致仍报错，%4")
            .arg(c.prefix(), command, count, hint);
    if (!command.isEmpty())
        return QStringLiteral(
                   "编译错误%1：命令「%2」参数个数不匹配\n"
                   "  💡 提示：请按 Z++ 文档中「%2」的语法核对参数个数；若写法与文档一致仍报错，%3")
            .arg(c.prefix(), command, hint);
    // A decoded name without a command is taken as a function of the user, so this text speaks of
    // its declaration and of passing it as a callback, and leaves out the hint about the runtime.
    if (!decoded.isEmpty())
        return QStringLiteral(
                   "编译错误%1：与函数「%2」相关的调用不成立（参数个数或调用方式与声明不一致）\n"
                   "  💡 提示：请核对源码中「%2」的声明与所有调用处；"
                   "若用作「启动线程」等回调，请使用 &函数名 并保证入口函数签名与文档一致。")
            .arg(c.prefix(), decoded);
    return QStringLiteral("编译错误%1：某处命令或函数调用的参数个数不匹配\n"
                          "  💡 提示：请在生成代码中搜索 // ZQ_LINE 以对应到 .zc 源行；"
                          "常见相关命令：「启动线程」「调用UI」「定时器类.启动」等，请核对 &回调 "
                          "与函数声明。%2")
        .arg(c.prefix(), hint);
}

bool memberAsPropertyApplies(const QString &t)
{
    // MSVC reports C2228 when the left side of a "." is not a class, struct or union, as when a
    // member is asked of a plain handle. The message gives fixed examples and needs no lookup.
    return has(t, QStringLiteral("C2228"));
}

QString memberAsPropertyMessage(RuleContext &c)
{
    return QStringLiteral("编译错误%1：组件成员写法不正确。\n"
                          "  💡 常见原因1：把“方法”当成“属性”写了赋值。\n"
                          "     例如：超级文本框1.加载文件 = 路径  （错误）\n"
                          "           超级文本框1.加载文件(路径) （正确）\n"
                          "  💡 常见原因2：变量本身已是句柄（整数/HWND），不应再写“.句柄”。\n"
                          "  💡 例如：置托盘图标(主窗口, \"a.ico\")（正确）\n"
                          "           置托盘图标(主窗口.句柄, \"a.ico\")（易触发此错误）")
        .arg(c.prefix());
}

bool voidInOutputApplies(const QString &t)
{
    // A special case of the next rule, which accepts each line with C2665. It has to stand earlier
    // in the table, or its advice on commands without a result would not be reached.
    return has(t, QStringLiteral("C2665")) && has(t, QStringLiteral("ZQ_ToOutputStr"));
}

QString voidInOutputMessage(RuleContext &c)
{
    return QStringLiteral("编译错误%1：输出() 中使用了无返回值命令\n"
                          "  💡 提示：像“置窗口标题(...)”这类命令返回“空”，不能直接放进 输出(...)；"
                          "请先单独调用命令，再输出其它值。")
        .arg(c.prefix());
}

bool noOverloadApplies(const QString &t)
{
    return has(t, QStringLiteral("C2665"))
        || has(t, QStringLiteral("没有重载函数可以转换所有参数类型"))
        || has(t, QStringLiteral("no matching function for call to"));
}

QString noOverloadMessage(RuleContext &c)
{
    // A g++ line quotes the whole call after "no matching function for call to", so the text found
    // here can be more than a bare name.
    const QString name = firstNonEmpty({curlyQuoted(c.text()), apostropheQuoted(c.text()),
                                        doubleQuoted(c.text()), c.identifier()});
    QString command = name.isEmpty() ? c.quotedText() : c.lookup(name);
    // A second chance for a name the map does not know: the quoted text is searched as a whole.
    if (command.isEmpty())
        command = c.quotedText();
    // Index 0 because these errors concern the call as a whole and do not say which argument
    // failed.
    if (!command.isEmpty())
        return typeMismatchMessage(c.prefix(), command, 0);
    const QString decoded = name.isEmpty() ? QString() : decodeUnicodeEscapedName(name);
    if (!decoded.isEmpty())
        return QStringLiteral("编译错误%1：命令%2参数类型不匹配。").arg(c.prefix(), decoded);
    return typeMismatchMessage(c.prefix(), QString(), 0);
}

bool linkApplies(const QString &t)
{
    return has(t, QStringLiteral("unresolved external")) || has(t, QStringLiteral("无法解析的外部"))
        || has(t, QStringLiteral("undefined reference"));
}

// The symbol a link error names: MSVC's after "symbol " (quoted or up to a blank), else GNU
// ld's `symbol'.
QString linkErrorSymbol(const QString &t)
{
    static const QLatin1String marker("symbol ");
    static const QRegularExpression gnu(QStringLiteral("undefined reference to `([^`]*)'"));
    const int at = t.indexOf(marker);
    if (at < 0)
        return gnu.match(t).captured(1);
    const int p = at + marker.size();
    QString symbol;
    if (p < t.size() && t.at(p) == QLatin1Char('"')) {
        const int close = t.indexOf(QLatin1Char('"'), p + 1);
        // Without a closing quote indexOf returns -1 and `symbol` stays empty, so the cut at the
        // next blank below takes over.
        if (close > p)
            symbol = t.mid(p + 1, close - p - 1);
    }
    if (symbol.isEmpty()) {
        const int blank = t.indexOf(QLatin1Char(' '), p);
        symbol = blank < 0 ? t.mid(p) : t.mid(p, blank - p);
    }
    return symbol;
}

// Its texts leave out the prefix that the other rules put in. They go from the command to the
// decoded constant, to a generated name kept back, and last to the bare symbol with a hint on link
// libraries.
QString linkMessage(RuleContext &c)
{
    // A symbol is shown and looked up as its function name, without parameter list, import
    // prefix or stdcall suffix.
    const QString symbol = reduceLinkSymbol(linkErrorSymbol(c.text()));
    const QString hint = outOfSyncHint();
    const QString linked = QStringLiteral("链接错误：命令“%1”实现未能正确链接\n"
                                          "  💡 提示：请优先按 Z++ 命令语法检查调用；%2");
    // This happens with MSVC's Chinese wording, for instance, which lacks the English marker that
    // linkErrorSymbol looks for. The quoted text can still lead to a command.
    if (symbol.isEmpty()) {
        const QString command = c.quotedText();
        if (!command.isEmpty())
            return linked.arg(command, hint);
        return QStringLiteral("链接失败：找不到函数或变量的定义\n"
                              "  提示：请确保所有使用的函数都已正确定义");
    }
    const QString command = firstNonEmpty({c.lookup(symbol), specialRuntimeCommand(symbol)});
    if (!command.isEmpty())
        return linked.arg(command, hint);
    // Decoded before the generated check for the same reason as in the compile rules: an escaped
    // constant such as "_u4e2d" would otherwise be reported without its name.
    const QString decoded = decodeUnicodeEscapedName(symbol);
    if (!decoded.isEmpty())
        return QStringLiteral("链接失败：常量 #%1 或相关符号未定义（未参与链接）\n"
                              "  提示：请检查 #%1 是否在 constants.zc 声明、是否与命令库一致")
            .arg(decoded);
    if (isGeneratedIdentifier(symbol))
        return QStringLiteral("链接失败：找不到相关符号的定义\n  提示：请检查命令调用与链接库");
    return QStringLiteral("链接错误：找不到函数或变量的定义\n"
                          "  未定义符号：%1\n"
                          "  💡 提示：请确保所有使用的函数都已正确定义；"
                          "若为 WinHTTP 等系统 API，请检查链接库（如 -lwinhttp）")
        .arg(symbol);
}

bool endOfFileApplies(const QString &t)
{
    // MSVC C1004 (Chinese: "发现意外的文件尾"); g++: "expected '}' at end of input".
    return has(t, QStringLiteral("C1004")) || hasCi(t, QStringLiteral("unexpected end-of-file"))
        || has(t, QStringLiteral("意外的文件尾")) || has(t, QStringLiteral("at end of input"));
}

QString endOfFileMessage(RuleContext &c)
{
    return QStringLiteral(
               "编译错误%1：语法错误，代码在结尾处意外结束\n"
               "  💡 提示：请检查是否缺少右花括号 } 或右括号 )，每个代码块和括号都要成对出现")
        .arg(c.prefix());
}

// The code or the g++-like wording alone is enough; the advice is fixed and needs nothing from the
// line.
bool incompleteParameterApplies(const QString &t)
{
    return has(t, QStringLiteral("C2860"))
        || hasCi(t, QStringLiteral("'void' cannot be used as a function parameter"));
}

QString incompleteParameterMessage(RuleContext &c)
{
    return QStringLiteral(
               "编译错误%1：自定义函数的参数类型书写不完整。\n"
               "  提示：扩展类、网络类等参数须写全类型名与变量名（例如「TCP类 客户端」），"
               "不能只写变量名。")
        .arg(c.prefix());
}

bool deletedCopyApplies(const QString &t)
{
    return has(t, QStringLiteral("C2280")) || has(t, QStringLiteral("C2283"))
        || hasCi(t, QStringLiteral("attempting to reference a deleted"))
        || hasCi(t, QStringLiteral("deleted function")) || has(t, QStringLiteral("已显式删除"));
}

QString deletedCopyMessage(RuleContext &c)
{
    return QStringLiteral("编译错误%1：某类对象不允许用普通变量的方式复制或传递。\n"
                          "  提示：函数参数请写完整类型（如「TCP类 客人」「WebSocket类 套接字」），"
                          "不要省略类名；也不要把此类对象当作无类型变量使用。")
        .arg(c.prefix());
}

bool operatorApplies(const QString &t)
{
    // The quoted "binary '='" counts only together with "no operator", while the codes and the two
    // g++ phrases stand alone. Operand errors about "%" have normally gone to the remainder rule
    // before.
    return has(t, QStringLiteral("C2679")) || has(t, QStringLiteral("C2676"))
        || has(t, QStringLiteral("C2678"))
        || (hasCi(t, QStringLiteral("binary '='")) && hasCi(t, QStringLiteral("no operator")))
        || has(t, QStringLiteral("no match for 'operator"))
        || has(t, QStringLiteral("invalid operands"));
}

// The operation an operator error names; MSVC writes "binary '+'" or "operator +", g++
// "'operator+'".
QString operatorOperation(const QString &t)
{
    // The first pattern that matches names the operation, so the order counts if a line mentions
    // several. The lookaheads keep "operator->" from being read as subtraction and "operator==" as
    // assignment. An operator outside the list, such as "<<", gives an empty name.
    struct Operation
    {
        QRegularExpression pattern;
        QString name;
    };
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    static const Operation operations[] = {
        {QRegularExpression(QStringLiteral("operator\\s*\\+|binary '\\+'"), ci),
         QStringLiteral("加法/文本拼接（+）")},
        {QRegularExpression(QStringLiteral("operator\\s*-(?!>)|binary '-'"), ci),
         QStringLiteral("减法（-）")},
        {QRegularExpression(QStringLiteral("operator\\s*\\*|binary '\\*'"), ci),
         QStringLiteral("乘法（*）")},
        {QRegularExpression(QStringLiteral("operator\\s*/|binary '/'"), ci),
         QStringLiteral("除法（/）")},
        {QRegularExpression(QStringLiteral("operator\\s*=(?!=)|binary '='"), ci),
         QStringLiteral("赋值（=）")},
    };
    for (const Operation &operation : operations) {
        if (operation.pattern.match(t).hasMatch())
            return operation.name;
    }
    return QString();
}

QString operatorMessage(RuleContext &c)
{
    const QString command = c.nearLine();
    const QString operation = operatorOperation(c.text());
    // With neither a command nor an operation the sentence below would have no subject, so a
    // general one is used.
    if (command.isEmpty() && operation.isEmpty())
        return QStringLiteral("编译错误%1：对当前类型使用了不支持的赋值或其他运算。")
            .arg(c.prefix());
    // An empty part is replaced by an empty string, so the sentence keeps only what was found.
    // Found near a command 延时 with "operator+", it reads 命令「延时」的「加法/文本拼接（+）」附近.
    return QStringLiteral("编译错误%1：%2%3附近使用了当前类型不支持的运算。")
        .arg(c.prefix(), command.isEmpty() ? QString() : QStringLiteral("命令「%1」").arg(command),
             operation.isEmpty() ? QString() : QStringLiteral("的「%1」").arg(operation));
}

bool noMemberApplies(const QString &t)
{
    // The MSVC code must come with its English or Chinese wording; the g++ phrase needs no code.
    return (has(t, QStringLiteral("C2039"))
            && (hasCi(t, QStringLiteral("is not a member")) || has(t, QStringLiteral("不是"))))
        || has(t, QStringLiteral("has no member named"));
}

QString noMemberMessage(RuleContext &c)
{
    return QStringLiteral("编译错误%1：所访问的成员不是该类型的成员。\n"
                          "  提示：请核对支持库中该类型的属性、方法名拼写是否与当前软件版本一致。")
        .arg(c.prefix());
}

bool duplicateApplies(const QString &t)
{
    // MSVC's C2082 reads "redefinition of formal parameter": the parameter rule below owns it.
    if (has(t, QStringLiteral("C2082")))
        return false;
    // "redefinition" is searched in any letter case and would also match C2082, which is why that
    // code is turned away first.
    return has(t, QStringLiteral("C2084")) || has(t, QStringLiteral("已有主体"))
        || hasCi(t, QStringLiteral("already has a body"))
        || hasCi(t, QStringLiteral("redefinition"))
        || has(t, QStringLiteral("multiple definition"));
}

QString duplicateMessage(RuleContext &c)
{
    static const QRegularExpression call(QStringLiteral("([A-Za-z_][A-Za-z0-9_:<>]*)\\s*\\("));
    const QString name = firstNonEmpty({c.identifier(), firstCapture(call, c.text())});
    // A name that was found decides the lookup; the quoted text is searched only when there was
    // none.
    const QString command = name.isEmpty() ? c.quotedText() : c.lookup(name);
    if (!command.isEmpty())
        return QStringLiteral("编译错误%1：命令“%2”对应的运行时代码被重复注入。\n"
                              "  提示：这通常是支持库自动检测误判、同名运行时被重复包含，"
                              "或项目扩展与内置实现重名导致。")
            .arg(c.prefix(), command);
    const QString user = userNameOfIdentifier(name);
    // The user's own spelling is preferred. A raw name is shown only if it passes both predicates,
    // since each covers cases the other lets through: "a::b" is not generated but unfit to show.
    // An empty name fails the first one and ends at the neutral wording.
    const QString shown = !user.isEmpty() ? user
        : isPresentableIdentifier(name) && !isGeneratedIdentifier(name)
        ? name
        : QStringLiteral("相关运行时实现");
    return QStringLiteral(
               "编译错误%1：检测到重复定义%2。\n"
               "  提示：通常是某个支持库运行时代码被重复注入，或同名实现同时来自框架与扩展库。")
        .arg(c.prefix(), QStringLiteral("（%1）").arg(shown));
}

bool parameterNameApplies(const QString &t)
{
    // C2082 arrives here only because duplicateApplies turns it away. The g++ phrase is "shadows a
    // parameter".
    return has(t, QStringLiteral("C2082")) || has(t, QStringLiteral("形参"))
        || has(t, QStringLiteral("的重定义")) || has(t, QStringLiteral("shadows a parameter"));
}

QString parameterNameMessage(RuleContext &c)
{
    return QStringLiteral("编译错误%1：函数内部声明了与参数同名的变量，导致名称冲突。\n"
                          "  💡 提示：请将函数体内的变量重新命名，避免与函数参数名相同。")
        .arg(c.prefix());
}

bool returnOverloadApplies(const QString &t)
{
    // C2556 is MSVC's code for overloads that differ only in their return type; "ambiguating new
    // declaration" is how g++ words the same conflict.
    return has(t, QStringLiteral("C2556")) || has(t, QStringLiteral("C2371"))
        || has(t, QStringLiteral("返回类型上不同"))
        || has(t, QStringLiteral("ambiguating new declaration"));
}

QString returnOverloadMessage(RuleContext &c)
{
    return QStringLiteral(
               "编译错误%1：存在参数类型相同但返回类型不同的函数重载。\n"
               "  💡 提示：函数重载要求参数列表（个数或类型）不同，仅靠返回类型不同无法区分重载。")
        .arg(c.prefix());
}

bool numberFormatApplies(const QString &t)
{
    // A date written without quotes leads here: in 2026-09-01 the part 09 starts with 0, so C++
    // reads it as octal, where 9 is no digit. Hence the advice to put dates in quotes.
    return has(t, QStringLiteral("C2041")) || has(t, QStringLiteral("invalid digit"));
}

QString numberFormatMessage(RuleContext &c)
{
    return QStringLiteral("编译错误%1：数字格式不正确（可能使用了无效的数字字面量）。\n"
                          "  💡 提示：若传入的是日期参数，请用引号括起来，如 \"2026-09-01\"。")
        .arg(c.prefix());
}

// The test sees only the text and the builder gets the context, so lookups run for the chosen rule
// alone. When adding a rule, place a narrow test before a wider one that accepts the same line, as
// with the two rules for C2665.
struct DiagnosticRule
{
    bool (*applies)(const QString &text);
    QString (*message)(RuleContext &context);
};

// The first rule whose condition holds decides the message.
const DiagnosticRule diagnosticRules[] = {
    {undeclaredApplies, undeclaredMessage},
    {syntaxApplies, syntaxMessage},
    {remainderApplies, remainderMessage},
    {argumentTypeApplies, argumentTypeMessage},
    {tooFewApplies, tooFewMessage},
    {tooManyApplies, tooManyMessage},
    {notFoundApplies, notFoundMessage},
    {argumentCountApplies, argumentCountMessage},
    {memberAsPropertyApplies, memberAsPropertyMessage},
    {voidInOutputApplies, voidInOutputMessage},
    {noOverloadApplies, noOverloadMessage},
    {linkApplies, linkMessage},
    {endOfFileApplies, endOfFileMessage},
    {incompleteParameterApplies, incompleteParameterMessage},
    {deletedCopyApplies, deletedCopyMessage},
    {operatorApplies, operatorMessage},
    {noMemberApplies, noMemberMessage},
    {duplicateApplies, duplicateMessage},
    {parameterNameApplies, parameterNameMessage},
    {returnOverloadApplies, returnOverloadMessage},
    {numberFormatApplies, numberFormatMessage},
};

// The message of a line no rule knows: it names the command or identifier when one is found.
QString genericMessage(RuleContext &c)
{
    const QString name = c.identifier();
    const QString decoded = decodeUnicodeEscapedName(name);
    QString command = firstNonEmpty({c.quotedIdentifier(), c.quotedText()});
    // The timer's start method is recognised by its class name and the call together, in the "::"
    // or "." form. The class name alone could belong to an error about another member.
    if (command.isEmpty() && has(c.text(), QStringLiteral("ZQ_TimerClass"))
        && (has(c.text(), QStringLiteral("::start")) || has(c.text(), QStringLiteral(".start"))))
        command = QStringLiteral("定时器类.启动");

    QString tag;
    if (!command.isEmpty())
        tag = QStringLiteral("（相关命令：%1）").arg(command);
    else if (!decoded.isEmpty() && isPresentableIdentifier(decoded))
        tag = QStringLiteral("（相关标识：%1）").arg(decoded);
    else if (!name.isEmpty() && !isGeneratedIdentifier(name) && isPresentableIdentifier(name))
        tag = QStringLiteral("（相关标识：%1）").arg(name);

    // The prefix is used only when the line is tied to the user's source, where the text can say
    // "near this line". Otherwise the sentence speaks of recent changes. In both, an empty tag
    // simply disappears.
    if (c.line.zqLine >= 1)
        return QStringLiteral(
                   "编译报错%1%2：请检查该行附近的 Z++ 语法、变量声明、命令参数或函数用法。\n"
                   "  提示：优先核对该行使用到的中文命令/变量名；"
                   "若写法与文档一致仍报错，请尝试更新 IDE 或向维护者反馈。")
            .arg(c.prefix(), tag);
    return QStringLiteral("编译报错%1：请检查 Z++ 语法、变量声明、命令参数或函数用法。\n"
                          "  提示：请先逐项核对最近修改过的中文命令/变量名；"
                          "若写法与文档一致仍报错，请尝试更新 IDE 或向维护者反馈。")
        .arg(tag);
}

} // namespace

QString parameterLabel(int n)
{
    return Semantic::ordinalParameterName(n);
}

// Shared by the argument and overload rules. An empty command and an index of 0 or less each mean
// "not known", which gives four sentences; the last one names neither. With a known index the
// label of that parameter stands right behind the command.
QString typeMismatchMessage(const QString &prefix, const QString &command, int parameterIndex)
{
    if (!command.isEmpty() && parameterIndex > 0)
        return QStringLiteral("编译错误%1：命令%2%3类型不匹配。")
            .arg(prefix, command, parameterLabel(parameterIndex));
    if (!command.isEmpty())
        return QStringLiteral("编译错误%1：命令%2参数类型不匹配。").arg(prefix, command);
    if (parameterIndex > 0)
        return QStringLiteral("编译错误%1：%2类型不匹配。")
            .arg(prefix, parameterLabel(parameterIndex));
    return QStringLiteral("编译错误%1：参数类型不匹配。").arg(prefix);
}

QString translateErrorLine(const DiagnosticLine &line, const RuntimeCommandMap &map,
                           GeneratedMainSource &source)
{
    // Holds references to the three arguments and lives only for this call, so builders must not
    // keep it.
    RuleContext context {line, map, source};
    for (const DiagnosticRule &rule : diagnosticRules) {
        if (!rule.applies(line.text))
            continue;
        const QString message = rule.message(context);
        // A builder that only hands the compiler's text back has explained nothing. The search
        // then ends without trying later rules, and genericMessage answers instead.
        if (message != line.text)
            return message;
        break;
    }
    return genericMessage(context);
}
