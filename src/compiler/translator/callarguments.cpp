// A call's arguments: the checks against the command's signature, the argument texts with
// omitted arguments filled and the per-argument rewrites, and the trailing defaults.

#include "codegenerator.h"

#include "callsignature.h"
#include "sourcetext.h"
#include "stdlibloader.h"

#include <QSet>

namespace {

using Node = Parser::ASTNode;

// A null node does not count as omitted, so buildArgumentTexts hands it to translateExpression
// instead of filling in a default.
bool isOmitted(const Node *argument)
{
    return argument && argument->hasFlag(QStringLiteral("isEmpty"));
}

// Commands whose control-name arguments stand for the control's text.
bool isTextCommand(const QString &cppName)
{
    // Compared with the C++ name of the command, not the name in the source. A control name passed
    // to ZQ_StrLen becomes ZQ_GetText(handle), so the length is that of its text.
    static const QSet<QString> commands {QStringLiteral("ZQ_StrLen"),
                                         QStringLiteral("ZQ_ToInt"),
                                         QStringLiteral("ZQ_ToDouble"),
                                         QStringLiteral("ZQ_SubStr"),
                                         QStringLiteral("ZQ_StrFind"),
                                         QStringLiteral("ZQ_StrReplace"),
                                         QStringLiteral("ZQ_StrExtractBetweenAll"),
                                         QStringLiteral("ZQ_Trim"),
                                         QStringLiteral("ZQ_ToUpper"),
                                         QStringLiteral("ZQ_ToLower"),
                                         QStringLiteral("ZQ_MessageBox"),
                                         QStringLiteral("ZQ_Print")};
    return commands.contains(cppName);
}

// Compares the whole type name, so a parameter type written with any addition, such as a reference
// sign, does not match.
bool isSocketClass(const QString &cppType)
{
    return cppType == QLatin1String("ZQ_TcpClass") || cppType == QLatin1String("ZQ_UdpClass")
        || cppType == QLatin1String("ZQ_WebSocketClass");
}

// Whether a support-library command's first parameter description marks a window or control
// handle, by the word 句柄: a control named there is passed as its handle value.
bool describesHandle(const QString &description)
{
    static const QString marker = QStringLiteral("句柄");
    return description.contains(marker);
}

// A line below 1 means the position is unknown and leaves the line prefix out. The line is turned
// into a string because the form of arg that fills all markers in one pass takes strings; a "%" in
// a name is then not substituted again.
QString missingArgumentsMessage(int line, const QString &callee, const QStringList &names)
{
    const QString joined = names.join(QStringLiteral("、"));
    return line >= 1
        ? QStringLiteral("第%1行：%2() 缺少参数：%3").arg(QString::number(line), callee, joined)
        : QStringLiteral("%1() 缺少参数：%2").arg(callee, joined);
}

} // namespace

// Only appends to errors and leaves the call site unchanged. It reads nothing that
// buildArgumentTexts fills in, and a single call can be reported by more than one of its three
// checks.
void CodeGenerator::checkCallSignature(const CallSite &site)
{
    const QList<Semantic::SignaturePiece> pieces = argumentPieces(site.record.syntax);
    const int count = site.arguments.size();
    for (int i = 0; i < count && i < pieces.size(); ++i) {
        const Node *argument = site.arguments.at(i);
        if (!isOmitted(argument) || pieces.at(i).optional)
            continue;
        // The call's own line is preferred, then the omitted argument's; 0 selects the message
        // without a line number.
        const int line = site.node->line >= 1 ? site.node->line
            : argument->line >= 1             ? argument->line
                                              : 0;
        const QString position = QString::number(i + 1);
        errors.append(line >= 1 ? QStringLiteral("第%1行：%2() 第%3个参数不能为空：%4")
                                      .arg(QString::number(line), site.calleeText, position,
                                           pieces.at(i).name)
                                : QStringLiteral("%1() 第%2个参数不能为空：%3")
                                      .arg(site.calleeText, position, pieces.at(i).name));
    }
    if (count < requiredParameterCount(site.record.syntax)) {
        // The required pieces the call leaves out, by their own positions.
        QStringList missing;
        // Starts at the first position the call did not reach. With pieces a, optional b and c and
        // one argument given, k takes 1 and 2 and only c is listed.
        for (int k = count; k < pieces.size(); ++k) {
            if (!pieces.at(k).optional && !pieces.at(k).name.isEmpty())
                missing.append(pieces.at(k).name);
        }
        errors.append(missingArgumentsMessage(site.line, site.calleeText, missing));
    }
    checkCommandArgumentTypes(site.calleeText, site.arguments, site.record, site.line);
}

// Produces one text per written argument, in order, then appends texts for the parameters the call
// did not reach. Problems are added to errors while a placeholder keeps the later arguments in
// position.
void CodeGenerator::buildArgumentTexts(CallSite &site)
{
    const int count = site.arguments.size();
    if (!site.calleeText.isEmpty()) {
        // An entry registered for the exact argument count wins over the plain name: a call of f
        // with two arguments looks up f_2 first, then f.
        const QString byCount = site.calleeText + QLatin1Char('_') + QString::number(count);
        if (userFunctionParams.contains(byCount)) {
            site.userFunction = true;
            site.parametersByCount = true;
            site.parameters = userFunctionParams.value(byCount);
        } else if (userFunctionParams.contains(site.calleeText)) {
            site.userFunction = true;
            site.parameters = userFunctionParams.value(site.calleeText);
        }
    }
    const QList<UserFunctionParam> &parameters = site.parameters;
    const QStringList defaults = defaultArguments.value(site.cppName);
    // Stays empty for a user function, so its first argument is never taken for a library handle.
    // The library lookup tries the name as written before its normalized form.
    StdlibCommandInfo firstArgumentRecord;
    if (!site.userFunction && !site.calleeText.isEmpty()) {
        const std::shared_ptr<const StdlibRegistry> libraries = registry();
        firstArgumentRecord = libraries->commandInfo(site.calleeText);
        if (firstArgumentRecord.name.isEmpty())
            firstArgumentRecord = libraries->commandInfo(nfkc(site.calleeText));
    }

    QStringList missing; // required parameters of a user function the call leaves out
    site.texts.clear();
    for (int i = 0; i < count; ++i) {
        const Node *argument = site.arguments.at(i);
        QString text;
        if (isOmitted(argument) && site.userFunction && i < parameters.size()) {
            if (parameters.at(i).hasDefault) {
                text = parameters.at(i).defaultValue;
            } else {
                missing.append(parameters.at(i).name);
                text = QStringLiteral("0");
            }
        } else if (isOmitted(argument)) {
            // Also serves an omitted argument beyond the parameters of a user function. An empty
            // default counts as none and gives 0.
            text = i < defaults.size() && !defaults.at(i).isEmpty() ? defaults.at(i)
                                                                    : QStringLiteral("0");
        } else {
            text = translateExpression(argument);
            // The rewrites for sockets and control names apply to a bare identifier only; a larger
            // expression keeps its translated text.
            const bool name = argument && argument->type == Parser::NodeIdentifier;
            QString resultless;
            if (name && site.userFunction && i < parameters.size()
                && isSocketClass(parameters.at(i).cppType)) {
                text = QStringLiteral("std::move(") + text + QLatin1Char(')');
            } else if (site.cppName == QLatin1String("ZQ_Print")
                       && callsResultlessArrayCommand(argument, &resultless)) {
                // Nothing to print: the output goes on without that argument.
                errors.append(
                    QStringLiteral("\"%1()\" 命令无返回值，不能作为 输出 的参数").arg(resultless));
                text = QStringLiteral("L\"\"");
            } else if (name && controlHandleNames.contains(argument->text)) {
                // A text command reads the control's text at any argument position, while the cast
                // to a handle value is limited to the first argument of a command that is not a
                // user function.
                if (isTextCommand(site.cppName))
                    text = QStringLiteral("ZQ_GetText(") + text + QLatin1Char(')');
                else if (i == 0 && !site.userFunction
                         && describesHandle(firstArgumentRecord.parameters.value(0)))
                    text = QStringLiteral("(intptr_t)(") + text + QLatin1Char(')');
            }
        }
        // The third argument of this command is passed by address: body becomes &(body). The
        // placeholder 0 is left alone, because the address of a literal cannot be taken.
        if (site.cppName == QLatin1String("ZQ_HTTP_RequestEx_Bytes") && i == 2 && !text.isEmpty()
            && text != QLatin1String("0"))
            text = QStringLiteral("&(") + text + QLatin1Char(')');
        site.texts.append(text);
    }

    // Commands get their trailing defaults by C++ name, counted from the texts built so far. A
    // user function found by its argument count gets nothing appended.
    if (!site.userFunction) {
        site.texts += trailingDefaultArguments(site.cppName, site.texts.size());
    } else if (!site.parametersByCount) {
        // For parameters a, b with default 5 and c, a call with one argument gains 5 and 0, and c
        // is reported as missing.
        for (int k = count; k < parameters.size(); ++k) {
            if (parameters.at(k).hasDefault) {
                site.texts.append(parameters.at(k).defaultValue);
            } else {
                missing.append(parameters.at(k).name);
                site.texts.append(QStringLiteral("0"));
            }
        }
    }
    // A required parameter left out fails the build here: the program must not run with 0.
    if (!missing.isEmpty())
        errors.append(missingArgumentsMessage(site.line, site.calleeText, missing));
}
