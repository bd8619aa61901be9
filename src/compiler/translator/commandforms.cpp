// Commands with a form of their own: windows addressed by their Z++ name, number to text, output
// and message boxes, text splitting and time stamps.

#include "commandforms.h"
#include "codegenerator.h"

#include "identifiers.h"
#include "sourcetext.h"
#include "stdlibloader.h"

#include <QHash>
#include <QSet>

namespace {

using Node = Parser::ASTNode;

// Runtime functions whose first argument is a window's name, with the text appended when the
// call gives exactly one argument.
const QHash<QString, QString> &windowCommands()
{
    static const QHash<QString, QString> commands {
        {QStringLiteral("ZQ_LoadWindow"), QStringLiteral("false")},
        {QStringLiteral("ZQ_UnloadWindow"), QString()},
        {QStringLiteral("ZQ_Window_Show"), QStringLiteral("SW_SHOW")},
        {QStringLiteral("ZQ_Window_Hide"), QString()},
        {QStringLiteral("ZQ_Window_ShowModal"), QStringLiteral("NULL")},
        {QStringLiteral("ZQ_Window_EndModal"), QStringLiteral("0")},
        {QStringLiteral("ZQ_Window_SwitchTo"), QString()},
        {QStringLiteral("ZQ_DestroyWindow"), QString()},
        {QStringLiteral("ZQ_Window_Exists"), QString()},
        {QStringLiteral("ZQ_Window_IsVisible"), QString()},
        {QStringLiteral("ZQ_Window_GetByName"), QString()},
        {QStringLiteral("ZQ_Window_SendEvent"), QString()},
        {QStringLiteral("ZQ_Window_PostEvent"), QString()},
        {QStringLiteral("ZQ_Window_SendText"), QString()},
    };
    return commands;
}

// Runtime functions returning integers, cast before output, in the order they are tried.
const QStringList &integerFunctions()
{
    static const QStringList names
        = QStringLiteral("ZQ_GetYear ZQ_GetMonth ZQ_GetDay ZQ_GetHour ZQ_GetMinute "
                         "ZQ_GetSecond ZQ_GetWeekday ZQ_GetDayOfYear ZQ_GetWeekOfYear "
                         "ZQ_GetMonthDays ZQ_GetAge ZQ_GetQuarter ZQ_GetItemCount "
                         "ZQ_GetSelectedIndex ZQ_ListView_GetItemCount ZQ_GetTimeDiff "
                         "ZQ_CompareTime ZQ_GetDiskTotal ZQ_GetDiskFree ZQ_GetDiskUsed")
              .split(QLatin1Char(' '));
    return names;
}

// The text trimmed and without the parentheses that enclose all of it.
QString withoutEnclosingParentheses(const QString &text)
{
    QString s = text.trimmed();
    while (s.size() >= 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

QString toOutput(const QString &text)
{
    return QStringLiteral("ZQ_ToOutputStr(") + text + QLatin1Char(')');
}

// Whether s, from its first character to its last, is one call of `name`: the name, blanks,
// and a parenthesised argument list that closes at the very end. Quotes are skipped, so a ")"
// inside a literal neither closes the list early nor keeps it open.
bool isWholeCallOf(const QString &s, const QString &name)
{
    if (!s.startsWith(name))
        return false;
    int i = name.size();
    while (i < s.size() && (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('\t')))
        ++i;
    if (i >= s.size() || s.at(i) != QLatin1Char('('))
        return false;
    int depth = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < s.size() && s.at(i) != c; ++i) {
                if (s.at(i) == QLatin1Char('\\'))
                    ++i;
            }
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return i == s.size() - 1;
    }
    return false;
}

} // namespace

QString integerOutputCast(const QString &text)
{
    // Only a call that is the whole argument: 取年份() >= 2024 is a comparison, which prints as
    // 真 or 假, and a text joined to a number is no integer at all.
    const QString s = withoutEnclosingParentheses(text);
    for (const QString &name : integerFunctions()) {
        if (isWholeCallOf(s, name))
            return QStringLiteral("(long long)(") + text + QLatin1Char(')');
    }
    return text;
}

void wrapOutputArguments(QStringList &texts, int count)
{
    for (int i = 0; i < count && i < texts.size(); ++i)
        texts[i] = toOutput(integerOutputCast(texts.at(i)));
}

bool CodeGenerator::windowCommandForm(CallSite &site, QString *result)
{
    QString cppName = site.cppName.trimmed();
    const Node *callee = site.callee;
    const QString written
        = callee && callee->type == Parser::NodeIdentifier ? callee->text.trimmed() : QString();
    if (!windowCommands().contains(cppName) && !written.isEmpty()) {
        const std::shared_ptr<const StdlibRegistry> libraries = registry();
        const QString *known = windowCommandNames.find(libraries, written);
        if (!known) {
            QString resolved = resolveCommandName(written).trimmed();
            if (!windowCommands().contains(resolved)) {
                resolved = libraries->cppFunctionName(written);
                if (resolved.isEmpty())
                    resolved = libraries->cppFunctionName(nfkc(written));
                resolved = resolved.trimmed();
            }
            known = &windowCommandNames.remember(written, resolved);
        }
        if (windowCommands().contains(*known))
            cppName = *known;
    }
    const auto command = windowCommands().constFind(cppName);
    if (command == windowCommands().constEnd())
        return false;
    site.cppName = cppName;

    // The window goes by its name as wide text, whatever the name holds.
    QStringList arguments;
    for (int i = 0; i < site.arguments.size(); ++i) {
        const Node *argument = site.arguments.at(i);
        const bool byName = i == 0 && argument
            && (argument->type == Parser::NodeIdentifier
                || (argument->type == Parser::NodeLiteral
                    && argument->attribute(QStringLiteral("literalType"))
                        == QLatin1String("string")));
        arguments << (byName ? toWideStringLiteral(argument->text) : translateExpression(argument));
    }
    if (arguments.size() == 1 && !command->isEmpty())
        arguments << *command;
    *result = cppName + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    return true;
}

bool CodeGenerator::outputAndDialogForms(CallSite &site, QString *result)
{
    const QString &cppName = site.cppName;
    QStringList &texts = site.texts;

    if (cppName == QLatin1String("ZQ_ToStr") && texts.size() == 1 && site.arguments.size() == 1) {
        const QString type = inferExpressionType(site.arguments.first()).trimmed();
        if (type == QStringLiteral("整数") || type == QStringLiteral("长整数")
            || type == QStringLiteral("句柄")) {
            *result
                = QStringLiteral("ZQ_ToStr((long long)(") + texts.first() + QStringLiteral("))");
            return true;
        }
    }

    if (cppName == QLatin1String("ZQ_Print") && texts.size() == 1) {
        const QString t = texts.first().trimmed();
        const QString s = withoutEnclosingParentheses(t);
        if (s.startsWith(QLatin1String("ZQ_GetDrives")) && s.contains(QLatin1Char('('))
            && s.contains(QLatin1Char(')')))
            *result = QStringLiteral("ZQ_Print(") + t + QLatin1Char(')');
        else
            *result = QStringLiteral("ZQ_Print(") + toOutput(integerOutputCast(texts.first()))
                + QLatin1Char(')');
        return true;
    }
    if (cppName == QLatin1String("ZQ_Print") && texts.size() >= 2) {
        wrapOutputArguments(texts, texts.size());
        *result = QStringLiteral("ZQ_Print(") + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
        return true;
    }

    static const QSet<QString> messageBoxes {
        QStringLiteral("ZQ_MessageBox"), QStringLiteral("ZQ_InfoBox"),
        QStringLiteral("ZQ_WarnBox"),    QStringLiteral("ZQ_ErrorBox"),
        QStringLiteral("ZQ_AskBox"),     QStringLiteral("ZQ_ConfirmBox")};
    if (texts.isEmpty())
        return false;
    if (messageBoxes.contains(cppName))
        wrapOutputArguments(texts, 2);
    else if (cppName == QLatin1String("ZQ_Win_MessageBox"))
        texts[0] = toOutput(integerOutputCast(texts.at(0)));
    else if (cppName == QLatin1String("ZQ_StrSplit"))
        texts[0] = toOutput(texts.at(0));
    else if (cppName == QLatin1String("ZQ_TimeToTimestamp") && texts.size() >= 2)
        texts = QStringList {texts.first()};
    return false;
}
