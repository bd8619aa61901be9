// Member completion: after an object name and a dot the pop-up lists the object's members, or the
// components of a window; after a window, a component and a dot, the members of the component's
// kind.

#include "codeeditor.h"

#include "autocompleter.h"
#include "linescan.h"
#include "pinyininitials.h"
#include "sourcetext.h"

#include <QRegularExpression>

namespace {

// The kind of a window's component as its name tells it. Picture boxes are left to the common
// members here (图片框1 gives "Generic"), as are names of no kind.
QString componentKindOf(const QString &componentName)
{
    const QString type = componentTypeByNamePrefix(componentName);
    return type.isEmpty() || type == QLatin1String("PictureBox") ? QStringLiteral("Generic") : type;
}

// Offered when neither the object's type nor the completion engine's common list has members.
const char16_t *const defaultMemberTable[] = {
    u"名称",   u"句柄",     u"左边",   u"顶边",     u"宽度",     u"高度",     u"可见",     u"启用",
    u"背景色", u"背景颜色", u"前景色", u"文字颜色", u"字体名称", u"字体大小", u"提示文本",
};

QStringList defaultMembers()
{
    static const QStringList names = wordList(defaultMemberTable);
    return names;
}

// "▸ " for a method, "● " for a property (every name without a completer), then the name, "|"
// and its pinyin initials.
QStringList memberCompletionLabels(const QStringList &names, const AutoCompleter *completer)
{
    QStringList labels;
    labels.reserve(names.size());
    for (const QString &name : names) {
        const QString marker
            = completer && isMethodMember(name) ? QStringLiteral("▸ ") : QStringLiteral("● ");
        labels.append(marker + name + QLatin1Char('|') + pinyinInitials(name));
    }
    return labels;
}

// The component names that follow one of the prefixes in the entries ("主窗口." in
// "主窗口.按钮1"), each once; entries with a further dot belong to a nested component.
void appendWindowComponents(const QStringList &prefixes, const QStringList &entries,
                            QStringList &result)
{
    for (const QString &entry : entries) {
        for (const QString &prefix : prefixes) {
            if (!entry.startsWith(prefix))
                continue;
            const QString rest = entry.mid(prefix.size());
            if (!rest.isEmpty() && !rest.contains(QLatin1Char('.')) && !result.contains(rest))
                result.append(rest);
        }
    }
}

// The count of "(" minus the count of ")" outside double-quoted strings.
int unclosedParentheses(const QString &text)
{
    bool inString = false;
    int balance = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('"') && (i == 0 || text.at(i - 1) != QLatin1Char('\\')))
            inString = !inString;
        else if (!inString && ch == QLatin1Char('('))
            ++balance;
        else if (!inString && ch == QLatin1Char(')'))
            --balance;
    }
    return balance;
}

} // namespace

bool CodeEditor::isWindowObjectName(const QString &name) const
{
    return name == QStringLiteral("主窗口") || name.startsWith(QStringLiteral("窗口"))
        || (!mainWindowName.isEmpty() && name == mainWindowName);
}

QStringList CodeEditor::windowComponentsOf(const QString &window) const
{
    QStringList prefixes {window + QLatin1Char('.')};
    if (window == QStringLiteral("主窗口") && !mainWindowName.isEmpty())
        prefixes.append(mainWindowName + QLatin1Char('.'));
    QStringList names;
    appendWindowComponents(prefixes, qualifiedComponentNames, names);
    return names;
}

QString CodeEditor::memberObjectType(const QString &object) const
{
    QString type = autoCompleter ? autoCompleter->symbolTypeOf(object) : QString();
    if (type.isEmpty())
        type = projectGlobalTypes.value(object);
    return type;
}

bool CodeEditor::updateMemberCompletions(const QString &linePrefix)
{
    if (!autoCompleter)
        return false;
    static const QRegularExpression objectDot(QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.$"));
    static const QRegularExpression windowComponent(
        QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.([\\w\\x{4e00}-\\x{9fff}]+)\\.$"));
    static const QRegularExpression objectPartial(
        QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.([\\w\\x{4e00}-\\x{9fff}]*)$"));

    const QRegularExpressionMatch component = windowComponent.match(linePrefix);
    if (component.hasMatch() && isWindowObjectName(component.captured(1))) {
        const QStringList members
            = autoCompleter->membersOfType(componentKindOf(component.captured(2)));
        // A kind without members hides the pop-up rather than leaving an older list standing.
        if (members.isEmpty())
            hideCompletions();
        else
            presentCompletions(memberCompletionLabels(members, autoCompleter), QString(), false);
        return true;
    }

    const QRegularExpressionMatch dot = objectDot.match(linePrefix);
    bool dotApplies = dot.hasMatch();
    // Inside a call the object must stand after the call's open parenthesis; when that cannot be
    // found (unbalanced quotes) the line is read as an object and a partial member instead.
    if (dotApplies && unclosedParentheses(linePrefix) > 0) {
        const int open = openCallBefore(linePrefix, false, false);
        dotApplies = open >= 0 && open < dot.capturedStart(0);
    }
    if (dotApplies) {
        presentObjectMembers(dot.captured(1));
        return true;
    }

    const QRegularExpressionMatch partial = objectPartial.match(linePrefix);
    if (!partial.hasMatch())
        return false;
    presentPartialMembers(partial.captured(1), partial.captured(2));
    return true;
}

void CodeEditor::presentObjectMembers(const QString &object)
{
    if (isWindowObjectName(object)) {
        const QStringList components = windowComponentsOf(object);
        if (components.isEmpty())
            hideCompletions();
        else
            presentCompletions(components, QString(), false);
        return;
    }
    const QString type = memberObjectType(object);
    if (!type.isEmpty()) {
        const QStringList members = autoCompleter->memberCompletions(type, QString());
        if (!members.isEmpty()) {
            presentCompletions(memberCompletionLabels(members, autoCompleter), QString(), false);
            return;
        }
    }
    QString guessed = autoCompleter->guessComponentType(object);
    if (guessed.isEmpty())
        guessed = QStringLiteral("Generic");
    QStringList members = autoCompleter->memberCompletions(guessed, QString());
    if (members.isEmpty())
        members = defaultMembers();
    members.removeDuplicates();
    presentCompletions(memberCompletionLabels(members, autoCompleter), QString(), false);
}

void CodeEditor::presentPartialMembers(const QString &object, const QString &partial)
{
    const bool ascii = isAsciiLetterWord(partial);
    const auto fits = [&](const QString &name) {
        return partial.isEmpty() || name.startsWith(partial, Qt::CaseInsensitive)
            || (ascii && matchesPinyinInitials(partial, name));
    };

    // After a window the typed letters pick among its components first (主窗口.按 -> 按钮1).
    QStringList components;
    if (!partial.isEmpty() && isWindowObjectName(object)) {
        for (const QString &name : windowComponentsOf(object)) {
            if (fits(name))
                components.append(name);
        }
    }

    QStringList members;
    const QString type = memberObjectType(object);
    if (!type.isEmpty()) {
        members = autoCompleter->memberCompletions(type, QString());
    } else {
        QString guessed = autoCompleter->guessComponentType(object);
        if (guessed.isEmpty())
            guessed = QStringLiteral("Generic");
        members = autoCompleter->memberCompletions(guessed, QString());
        if (members.isEmpty())
            members = defaultMembers();
    }
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [&](const QString &name) { return !fits(name); }),
                  members.end());

    if (components.isEmpty() && members.isEmpty()) {
        hideCompletions();
        return;
    }
    presentCompletions(components + memberCompletionLabels(members, autoCompleter), partial, false);
}
