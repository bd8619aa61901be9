// The parameter hint above the caret: finds the open call left of the caret on its line and shows
// the called name's parameters from the first source that knows it.

#include "codeeditor.h"

#include "autocompleter.h"
#include "linescan.h"
#include "paramhints.h"
#include "stdlibloader.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextBlock>

namespace {

QString joinParameters(const QStringList &parameters, int current)
{
    QStringList parts;
    for (int i = 0; i < parameters.size(); ++i)
        parts.append(paramHintHtml(i == current, parameters.at(i)));
    return parts.join(QStringLiteral(", "));
}

// The parameters of a registry record for an object method: a list of bare words is a list of
// names only, so the signature is read instead.
QStringList methodParameters(const StdlibCommandInfo &info)
{
    if (!info.parameters.isEmpty()) {
        const bool bareWords
            = std::none_of(info.parameters.cbegin(), info.parameters.cend(),
                           [](const QString &p) { return p.contains(QLatin1Char(' ')); });
        if (bareWords && !info.syntax.isEmpty())
            return splitSignatureParams(info.syntax);
        return info.parameters;
    }
    if (!info.syntax.isEmpty())
        return splitSignatureParams(info.syntax);
    return {};
}

} // namespace

void CodeEditor::updateParamHint()
{
    const QTextCursor cursor = textCursor();
    const QString text = cursor.block().text().left(cursor.positionInBlock());
    static const QRegularExpression nameAtEnd(QStringLiteral("[\\w\\x{4e00}-\\x{9fff}]+$"));
    int argument = 0;
    const int open = openCallBefore(text, false, false, &argument);
    if (open <= 0) {
        hideParamHint();
        return;
    }
    const QRegularExpressionMatch match = nameAtEnd.match(text.left(open).trimmed());
    if (match.hasMatch())
        buildParamHintText(match.captured(0), argument);
    else
        hideParamHint();
}

void CodeEditor::buildParamHintText(const QString &commandName, int argIndex)
{
    const QTextCursor cursor = textCursor();
    const QString left = cursor.block().text().left(cursor.positionInBlock());
    StdlibLoader &registry = StdlibLoader::instance();

    // A method of an object whose type the completer knows, the last call on the line.
    static const QRegularExpression lastMethodCall(
        QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.([\\w\\x{4e00}-\\x{9fff}]+)\\s*[\\(（]"));
    QRegularExpressionMatch last;
    for (QRegularExpressionMatchIterator it = lastMethodCall.globalMatch(left); it.hasNext();)
        last = it.next();
    if (last.hasMatch() && autoCompleter && last.captured(2) == commandName) {
        const QString object = last.captured(1);
        const QString type = autoCompleter->symbolTypeOf(object);
        if (!type.isEmpty()) {
            const StdlibCommandInfo info
                = registry.commandInfo(type + QLatin1Char('.') + commandName);
            const QStringList parameters = methodParameters(info);
            if (!parameters.isEmpty()) {
                const QString shown = object + QLatin1Char('.') + commandName;
                showParamHint(shown + QLatin1Char('(') + joinParameters(parameters, argIndex)
                                  + QLatin1Char(')') + returnTypeHintHtml(info.returnType),
                              shown);
                return;
            }
        }
    }

    const QMap<QString, QStringList> &table = commandParamHints();
    const auto entry = table.constFind(commandName);
    if (entry != table.constEnd()) {
        QStringList parameters = entry.value();
        if (parameters.isEmpty())
            parameters = stdlibCommandParams(registry, commandName);
        if (parameters.isEmpty()) {
            // The first method call of the line, through the registry.
            QTextCursor line = cursor;
            line.movePosition(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
            static const QRegularExpression firstMethodCall(
                QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.([\\w\\x{4e00}-\\x{9fff}]+)\\s*\\("));
            const QRegularExpressionMatch first = firstMethodCall.match(line.selectedText());
            const QString type = first.hasMatch() && autoCompleter
                ? autoCompleter->symbolTypeOf(first.captured(1))
                : QString();
            if (!type.isEmpty()) {
                StdlibCommandInfo info = registry.commandInfo(first.captured(2));
                if (info.name.isEmpty())
                    info = registry.commandInfo(type + QLatin1Char('.') + first.captured(2));
                if (!info.name.isEmpty() && !info.parameters.isEmpty()) {
                    showParamHint(first.captured(1) + QLatin1Char('.') + first.captured(2)
                                      + QLatin1Char('(') + joinParameters(info.parameters, argIndex)
                                      + QLatin1Char(')') + returnTypeHintHtml(info.returnType),
                                  QString());
                    return;
                }
            }
            hideParamHint();
            return;
        }
        showParamHint(commandName + QLatin1Char('(') + joinParameters(parameters, argIndex)
                          + QLatin1Char(')')
                          + returnTypeHintHtml(registry.commandInfo(commandName).returnType),
                      commandName);
        return;
    }

    if (userFunctionParams.contains(commandName)) {
        QList<QStringList> overloads;
        for (const QStringList &overload : userFunctionOverloads.value(commandName)) {
            if (!overloads.contains(overload))
                overloads.append(overload);
        }
        if (overloads.isEmpty())
            overloads.append(userFunctionParams.value(commandName));
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < overloads.size(); ++i) {
            const int count = overloads.at(i).size();
            const int distance = qAbs(count - (argIndex + 1));
            if (distance < bestDistance
                || (distance == bestDistance && count < overloads.at(best).size())) {
                best = i;
                bestDistance = distance;
            }
        }
        QString html;
        const bool several = overloads.size() >= 2;
        for (int i = 0; i < overloads.size(); ++i) {
            if (i >= 1)
                html += QStringLiteral("<br>");
            const bool grey = i != best && several;
            if (grey)
                html += QStringLiteral("<span style='color:#888'>");
            html += commandName + QLatin1Char('(')
                + joinParameters(overloads.at(i), i == best ? argIndex : -1) + QLatin1Char(')');
            if (grey)
                html += QStringLiteral("</span>");
        }
        showParamHint(html, commandName);
        return;
    }

    if (registry.hasCommand(commandName)) {
        const StdlibCommandInfo info = registry.commandInfo(commandName);
        if (!info.parameters.isEmpty()) {
            showParamHint(commandName + QLatin1Char('(') + joinParameters(info.parameters, argIndex)
                              + QLatin1Char(')') + returnTypeHintHtml(info.returnType),
                          commandName);
            return;
        }
    }
    hideParamHint();
}

void CodeEditor::showParamHint(const QString &html, const QString &announcedCommand)
{
    if (!paramHintLabel)
        return;
    paramHintLabel->setText(html);
    paramHintLabel->adjustSize();
    const QRect caret = cursorRect();
    QPoint at = mapToGlobal(caret.topLeft());
    at.ry() -= paramHintLabel->sizeHint().height() + 4;
    if (at.y() < 0)
        at = mapToGlobal(caret.bottomLeft()) + QPoint(0, 4);
    paramHintLabel->move(at);
    paramHintLabel->show();
    if (!announcedCommand.isEmpty() && announcedCommand != lastHintCommand) {
        lastHintCommand = announcedCommand;
        emit commandAtCursor(announcedCommand);
    }
}
