/*
 * Turns type blocks into class source, one line at a time. The file-level function gathers a
 * header until its "{" appears, writes the class opening, then passes the lines up to the closing
 * brace to the member converter, which strips the comment, splits off the type word and parses
 * name, brackets and initial value. A rejected line adds nothing to the output; its message goes
 * to a log whose first entry is handed to the caller at the end.
 */
#include "typedefconverter.h"

namespace TypeDefinition {

const QStringList &memberTypeWords()
{
    // "长整数" stands before "整数" only for readability: a word must be followed by a separator,
    // so no word can match a prefix of another.
    static const QStringList words = {
        QStringLiteral("单浮点"), QStringLiteral("字节集"), QStringLiteral("长整数"),
        QStringLiteral("整数"),   QStringLiteral("小数"),   QStringLiteral("文本"),
        QStringLiteral("逻辑"),   QStringLiteral("通用"),   QStringLiteral("任意"),
        QStringLiteral("数组"),
    };
    return words;
}

QString stripLineComment(const QString &line)
{
    // At most one flag is set at a time, so an apostrophe inside double quotes is plain text. In
    // 文本 u = "a//b" // c the first "//" is kept and the second cuts the line. The flags start
    // afresh for each line, so an unclosed quote hides a "//" only up to the end of its own line.
    bool inSingle = false;
    bool inDouble = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!inSingle && !inDouble) {
            if (c == QLatin1Char('/') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('/'))
                return line.left(i).trimmed();
        } else if (c == QLatin1Char('\\')) {
            ++i; // the escaped character, if any, cannot end the quote
            continue;
        }
        if (c == QLatin1Char('\'') && !inDouble)
            inSingle = !inSingle;
        else if (c == QLatin1Char('"') && !inSingle)
            inDouble = !inDouble;
    }
    return line.trimmed();
}

bool splitMemberType(const QString &line, QString &type, QString &rest)
{
    for (const QString &word : memberTypeWords()) {
        if (!line.startsWith(word))
            continue;
        // A word that fills the whole line is accepted with an empty rest, which convertMemberLine
        // then reports as a missing name. 整数x matches no word, and on false the output arguments
        // stay untouched.
        if (line.size() > word.size()) {
            const QChar next = line.at(word.size());
            if (!next.isSpace() && next != QLatin1Char('['))
                continue;
        }
        type = word;
        rest = line.mid(word.size()).trimmed();
        return true;
    }
    return false;
}

namespace {

void setProblem(QString *problem, const QString &message)
{
    if (problem)
        *problem = message;
}

} // namespace

QString convertMemberLine(const QString &line, QString *problem)
{
    // Cleared first because appendMember tells a blank line from a rejected one by the message
    // alone: both return an empty string.
    setProblem(problem, QString());
    const QString text = stripLineComment(line);
    if (text.isEmpty())
        return QString();

    QString type;
    QString rest;
    if (!splitMemberType(text, type, rest)) {
        setProblem(problem, QStringLiteral("无法识别的成员行（应以 整数/文本/数组 等类型开头）"));
        return QString();
    }

    // The name runs up to white space, "[" or "=". For 文本 名字[20] = 无名 the rest is 名字[20] = 无名,
    // nameEnd stops at 2, the brackets become [20] and the value 无名. 整数[3] stops at 0 and is
    // rejected.
    int nameEnd = 0;
    while (nameEnd < rest.size()) {
        const QChar c = rest.at(nameEnd);
        if (c.isSpace() || c == QLatin1Char('[') || c == QLatin1Char('='))
            break;
        ++nameEnd;
    }
    const QString name = rest.left(nameEnd);
    if (name.isEmpty()) {
        setProblem(problem, QStringLiteral("缺少成员名"));
        return QString();
    }

    QString remainder = rest.mid(nameEnd).trimmed();
    QString brackets;
    // Only one bracket pair is taken: x[2][3] leaves [3] behind, which the check for trailing
    // content rejects.
    if (remainder.startsWith(QLatin1Char('['))) {
        const int close = remainder.indexOf(QLatin1Char(']'));
        if (close < 0) {
            setProblem(problem, QStringLiteral("成员 %1 的 [] 未闭合").arg(name));
            return QString();
        }
        brackets = remainder.left(close + 1);
        remainder = remainder.mid(close + 1).trimmed();
    }

    QString initialValue;
    // The value is copied as written, without a check. A bare "=" with nothing after it converts
    // as if there were no initial value.
    if (remainder.startsWith(QLatin1Char('='))) {
        initialValue = remainder.mid(1).trimmed();
    } else if (!remainder.isEmpty()) {
        setProblem(problem, QStringLiteral("成员 %1 行尾有多余内容").arg(name));
        return QString();
    }

    QString out = QStringLiteral("    属性 ") + type + QLatin1Char(' ') + name + brackets;
    if (!initialValue.isEmpty())
        out += QStringLiteral(" = ") + initialValue;
    return out;
}

} // namespace TypeDefinition

namespace {

// Keeps the message of the first problem of a file (messages are never empty); later ones are
// dropped.
class ProblemLog
{
public:
    void add(const QString &message)
    {
        if (m_first.isEmpty())
            m_first = message;
    }
    QString first() const { return m_first; }

private:
    QString m_first;
};

// Converts one member line and appends it with its line feed; a rejection is logged with the line
// number of the file.
void appendMember(QString &out, const QString &line, int lineNumber, ProblemLog &problems)
{
    QString problem;
    const QString converted = TypeDefinition::convertMemberLine(line, &problem);
    if (!converted.isEmpty()) {
        out += converted;
        out += QLatin1Char('\n');
    } else if (!problem.isEmpty()) {
        // The problem text is inserted last, so a "%1" inside a member name is not taken for a
        // place marker.
        problems.add(QStringLiteral("第 %1 行：%2").arg(lineNumber).arg(problem));
    }
}

} // namespace

QString convertTypeDefinitionFile(const QString &content, QString *firstProblem)
{
    using TypeDefinition::stripLineComment;
    static const QString headerWord = QStringLiteral("类型");
    static const QString blockEnd = QStringLiteral("}\n\n");

    const QStringList lines = content.split(QLatin1Char('\n'));
    ProblemLog problems;
    QString out;
    QString pendingHeader;
    bool headerPending = false;

    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        const QString text = stripLineComment(lines.at(i));
        if (text.isEmpty())
            continue;

        // A header may span several lines: 类型 点 followed by { is joined with a space to 类型 点 {
        // before the brace is looked for. Text outside a block must begin with the header word.
        if (!headerPending) {
            if (!text.startsWith(headerWord)) {
                problems.add(QStringLiteral("第 %1 行：.zd 文件中仅允许以「类型」开头的类型块")
                                 .arg(lineNumber));
                continue;
            }
            pendingHeader = text;
            headerPending = true;
        } else {
            pendingHeader += QLatin1Char(' ') + text;
        }

        const int open = pendingHeader.indexOf(QLatin1Char('{'));
        if (open < 0)
            continue;
        // In 类型 点 { the brace is at index 5; the text before it loses its two-character header
        // word and leaves 点.
        const QString typeName
            = pendingHeader.left(open).trimmed().mid(headerWord.size()).trimmed();
        const QString rest = pendingHeader.mid(open + 1).trimmed();
        pendingHeader.clear();
        headerPending = false;

        // No class is written for a nameless block. Its body lines then reach the header check
        // above and are logged too, but this earlier message is the one kept.
        if (typeName.isEmpty()) {
            problems.add(QStringLiteral("第 %1 行：缺少类型名称").arg(lineNumber));
            continue;
        }
        out += QStringLiteral("类 ") + typeName + QStringLiteral(" {\n");

        // A block closed on its opening line holds at most one member, since all text before the
        // "}" is converted as a single member line.
        const int close = rest.indexOf(QLatin1Char('}'));
        if (close >= 0) {
            const QString member = rest.left(close).trimmed();
            if (!member.isEmpty())
                appendMember(out, member, lineNumber, problems);
            out += blockEnd;
            if (!rest.mid(close + 1).trimmed().isEmpty())
                problems.add(
                    QStringLiteral("第 %1 行：「类型」闭合「}」后不应再有内容").arg(lineNumber));
            continue;
        }

        if (!rest.isEmpty())
            appendMember(out, rest, lineNumber, problems);
        bool closed = false;
        // Advances the outer loop's own index, so scanning resumes after the closing line and the
        // lines of a block are not read twice.
        while (++i < lines.size()) {
            const QString memberText = stripLineComment(lines.at(i));
            if (memberText.isEmpty())
                continue;
            if (memberText == QLatin1String("}") || memberText == QLatin1String("};")) {
                closed = true;
                break;
            }
            appendMember(out, memberText, i + 1, problems);
        }
        // Written even when the input ended without a closing brace, so that each class opened in
        // the output is also closed.
        out += blockEnd;
        if (!closed) {
            problems.add(QStringLiteral("类型「%1」未闭合「}」").arg(typeName));
            break;
        }
    }

    // Reached when the text ends before a "{" was found; nothing was written for that header.
    if (headerPending)
        problems.add(QStringLiteral("文件末尾有未完成的「类型」声明"));
    if (firstProblem)
        *firstProblem = problems.first();
    return out;
}
