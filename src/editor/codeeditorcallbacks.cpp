// Callback completion: after "&" in an argument that takes a function, the pop-up offers the
// document's and the project's user functions.

#include "codeeditor.h"

#include "callbackrules.h"
#include "pinyininitials.h"

namespace {

// Adds "○ &" + name + "|" + initials for each name that fits the query (its start, ignoring
// case, or for ASCII letters its pinyin initials), each label once.
void appendCallbackCandidates(const QStringList &names, const QString &query, bool asciiQuery,
                              QStringList &result)
{
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        const QString initials = pinyinInitials(name);
        if (!query.isEmpty() && !name.startsWith(query, Qt::CaseInsensitive)) {
            const bool byInitials = asciiQuery
                && (matchesPinyinInitials(query, name, initials)
                    || initials.contains(query, Qt::CaseInsensitive));
            if (!byInitials)
                continue;
        }
        const QString label = QStringLiteral("○ &") + name + QLatin1Char('|') + initials;
        if (!result.contains(label))
            result.append(label);
    }
}

} // namespace

void CodeEditor::updateCallbackCompletions(const QString &linePrefix, const QString &word)
{
    QString command;
    int argument = -1;
    if (!findCallArgument(linePrefix, command, argument)
        || !loadCallbackCompletionRules().value(command).contains(argument)) {
        hideCompletions();
        return;
    }
    const QString query = word.mid(1);
    const bool ascii = isAsciiLetterWord(query);
    QStringList result;
    appendCallbackCandidates(userFunctionNames, query, ascii, result);
    appendCallbackCandidates(projectFunctionNames, query, ascii, result);
    if (result.isEmpty())
        hideCompletions();
    else
        presentCompletions(result, word, true);
}
