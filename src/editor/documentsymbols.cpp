/*
 * Reads a document line by line and collects the types, type members, variables and functions it
 * declares for the completion engine. The scanner carries brace depth and the type whose body is
 * open from one line to the next, so lines must be passed in document order with the same state.
 * New types, members and pinyin initials go into the engine at once, while variables and functions
 * are gathered as records and reach it only through apply. The last methods add names that come
 * from outside the document, sending dotted ones to the member list of their owner.
 */
#include "documentsymbols.h"

#include "autocompleter.h"
#include "linescan.h"

#include "namecatalogue.h"
#include "pinyininitials.h"

#include <QHash>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>

namespace {

// "[10]", "[ ]": the size brackets of an array declaration.
const QRegularExpression &arrayBrackets()
{
    // Matches empty brackets or digits only. A size given by a name, such as [n], stays in the
    // text.
    static const QRegularExpression pattern(QStringLiteral("\\[\\s*\\d*\\s*\\]"));
    return pattern;
}

const QSet<QString> &reservedNames()
{
    static const QSet<QString> names = [] {
        // The list needs a name of its own because both iterators must come from the same object.
        const QStringList keywords = languageKeywords();
        return QSet<QString>(keywords.cbegin(), keywords.cend());
    }();
    return names;
}

// The second word of a declaration ("整数 年龄" -> 年龄), or empty.
QString secondWord(const QString &text)
{
    const QStringList words = patternWords(text);
    return words.size() >= 2 ? words.at(1).trimmed() : QString();
}

QString firstWord(const QString &text)
{
    return text.left(patternSpaceIndex(text)).trimmed();
}

// Array brackets removed ("[10]", "[ ]"); most declarations have none.
void removeArrayBrackets(QString &text)
{
    if (text.contains(QLatin1Char('[')))
        text.remove(arrayBrackets());
}

// A name of word characters (ASCII ones, "\\w" of the scan's pattern) and CJK ideographs.
bool isSymbolName(const QString &name)
{
    // An empty name passes this test, so callers have to check for emptiness themselves.
    return std::all_of(name.cbegin(), name.cend(), [](QChar ch) {
        return isPatternWordChar(ch) || (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF);
    });
}

// The parameter texts of a function header, cut at the commas outside square brackets (an
// optional parameter such as [整数 x = 1, 整数 y = 2] stays one piece).
QStringList parameterPieces(const QString &params)
{
    QStringList pieces;
    QString piece;
    int depth = 0;
    for (const QChar ch : params) {
        if (ch == QLatin1Char('['))
            ++depth;
        else if (ch == QLatin1Char(']'))
            depth = qMax(0, depth - 1);
        // Commas inside brackets do not cut. Depth never falls below zero, so a stray ] cannot
        // stop later commas from cutting.
        if (ch == QLatin1Char(',') && depth == 0) {
            pieces.append(piece.trimmed());
            piece.clear();
        } else {
            piece.append(ch);
        }
    }
    pieces.append(piece.trimmed());
    // An empty parameter list leaves one empty piece, which is dropped here.
    pieces.removeAll(QString());
    return pieces;
}

// The name of a type whose body a line at depth 0 opens or declares, or empty.
QString typeHeaderName(const QString &t)
{
    // Accepts a single identifier directly before the brace, so a statement such as "如果 x {" does
    // not match.
    static const QRegularExpression blockHeader(
        QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*\\s*\\{"));
    QString name;
    if (t.startsWith(QStringLiteral("类 "))) {
        name = t.mid(1).trimmed();
    } else if (t.contains(QLatin1Char('{')) && !t.startsWith(QStringLiteral("//"))
               && !t.startsWith(QStringLiteral("函数")) && !t.startsWith(QStringLiteral("属性"))
               && !t.startsWith(QStringLiteral("方法")) && blockHeader.match(t).hasMatch()) {
        name = t;
        // A keyword opening a block (否则 {, 循环 {) is a statement, not a type.
        const QString word = firstWord(name.left(name.indexOf(QLatin1Char('{'))));
        if (reservedNames().contains(word))
            return QString();
    }
    const int brace = name.indexOf(QLatin1Char('{'));
    if (brace >= 0)
        name = name.left(brace).trimmed();
    return firstWord(name);
}

} // namespace

// Indexes the engine's types by first character, so that a line is compared only with types that
// can begin it. Positions are stored because the list grows during the scan; they stay right only
// while types are appended and never removed or reordered.
DocumentSymbolScanner::DocumentSymbolScanner(AutoCompleter &engine)
    : m_engine(engine)
{
    const QStringList &types = engine.types;
    for (int i = 0; i < types.size(); ++i) {
        if (!types.at(i).isEmpty())
            m_typesByFirst[types.at(i).at(0)].append(i);
    }
}

void DocumentSymbolScanner::recordVariable(const QString &name, const QString &type,
                                           Records &records)
{
    if (reservedNames().contains(name))
        return;
    m_engine.pinyinCache.insert(name, pinyinInitials(name));
    records.append({false, name, type});
}

void DocumentSymbolScanner::scanLine(QStringView line, State &state, Records &records)
{
    QStringList &types = m_engine.types;

    const QString t = line.trimmed().toString();
    // The checks below use the depth before this line's own braces. For "类 点 {" that is 0,
    // although the state already holds 1 for the next line.
    const int before = state.depth;
    for (const QChar ch : t) {
        if (ch == QLatin1Char('{'))
            ++state.depth;
        else if (ch == QLatin1Char('}'))
            state.depth = qMax(0, state.depth - 1);
    }
    // The body is closed by the first line that starts outside it, not by the line with the brace.
    // This also ends a type opened and closed on one line, such as "类 点 { }".
    if (!state.current.isEmpty() && before < state.typeDepth) {
        state.current.clear();
        state.typeDepth = -1;
    }

    if (before == 0) {
        const QString name = typeHeaderName(t);
        if (!name.isEmpty()) {
            QVector<int> &sameFirst = m_typesByFirst[name.at(0)];
            const bool known = std::any_of(sameFirst.cbegin(), sameFirst.cend(),
                                           [&](int index) { return types.at(index) == name; });
            if (!known) {
                // Must run before the append below: the size of the list is the position the new
                // type is about to get.
                sameFirst.append(types.size());
                types.append(name);
                m_engine.pinyinCache.insert(name, pinyinInitials(name));
                m_addedTypes = true;
            }
            if (t.contains(QLatin1Char('{'))) {
                state.current = name;
                // Members are the lines that start one level deeper than the header, so the header
                // line itself is never taken as a member.
                state.typeDepth = before + 1;
            }
        }
    }

    bool variableRecorded = false;
    // Lines directly in a type body are members and are handled further down. Deeper lines, such
    // as those in a method body, can still declare variables.
    if (!t.isEmpty() && (state.current.isEmpty() || state.typeDepth != before)) {
        for (const int index : m_typesByFirst.value(t.at(0))) {
            const QString &type = types.at(index);
            if (!t.startsWith(type) || t.size() <= type.size())
                continue;
            const QChar after = t.at(type.size());
            // The type must end where the match ends: with type 整数, the line "整数型 x" is passed
            // over because 型 follows.
            if (!after.isSpace() && after != QLatin1Char('['))
                continue;
            QString rest = t.mid(type.size()).trimmed();
            removeArrayBrackets(rest);
            // The text before the first "=" or white space.
            int end = 0;
            // For "整数 表[10] = 5" the rest is "表[10] = 5", then "表 = 5" without the brackets, which
            // gives 表.
            while (end < rest.size() && rest.at(end) != QLatin1Char('=')
                   && !isPatternSpace(rest.at(end)))
                ++end;
            const QString variable = rest.left(end).trimmed();
            // Also rejects the header of a known type: "点 {" leaves "{" as the would-be variable.
            if (!variable.isEmpty() && isSymbolName(variable)) {
                recordVariable(variable, type, records);
                variableRecorded = true;
            }
            break;
        }
    }

    // A line already read as a declaration is skipped, which matters when a type name itself
    // begins with 函数.
    if (!variableRecorded && t.startsWith(QStringLiteral("函数"))) {
        const int open = t.indexOf(QLatin1Char('('));
        const int close = t.indexOf(QLatin1Char(')'));
        if (open >= 1 && close > open) {
            // Position 2 skips the word 函数. In "函数 加(整数 a, 整数 b)" the parenthesis is at 4, so the
            // name is 加, the record's value is "加(整数 a, 整数 b)", and a and b follow as variables of
            // type 整数.
            const QString name = t.mid(2, open - 2).trimmed();
            const QString params = t.mid(open + 1, close - open - 1);
            if (!name.isEmpty()) {
                records.append({true, name, name + QLatin1Char('(') + params + QLatin1Char(')')});
                m_engine.pinyinCache.insert(name, pinyinInitials(name));
            }
            for (QString piece : parameterPieces(params)) {
                // An optional parameter loses its brackets and then its default: "[整数 x = 1]"
                // becomes "整数 x" and records x with type 整数.
                if (piece.startsWith(QLatin1Char('[')) && piece.endsWith(QLatin1Char(']')))
                    piece = piece.mid(1, piece.size() - 2).trimmed();
                const int equals = piece.indexOf(QLatin1Char('='));
                if (equals >= 0)
                    piece = piece.left(equals).trimmed();
                const QStringList words = patternWords(piece);
                if (words.size() >= 2)
                    recordVariable(words.at(1), words.at(0), records);
            }
        }
    }

    // Three forms are told apart: "属性 整数 x" gives x, "方法 画()" gives 画, and a plain field "整数 年龄 =
    // 3" gives 年龄 once the value is cut off. A closing brace has no second word and adds nothing.
    if (!state.current.isEmpty() && state.typeDepth == before && !t.isEmpty()) {
        QString member;
        if (t.startsWith(QStringLiteral("属性 "))) {
            member = secondWord(t.mid(2).trimmed());
        } else if (t.startsWith(QStringLiteral("方法 "))) {
            const QString r = t.mid(2).trimmed();
            const int paren = r.indexOf(QLatin1Char('('));
            member = paren >= 1 ? r.left(paren).trimmed() : firstWord(r);
        } else {
            const int equals = t.indexOf(QLatin1Char('='));
            QString field = (equals >= 0 ? t.left(equals) : t).trimmed();
            removeArrayBrackets(field);
            member = secondWord(field);
        }
        if (!member.isEmpty()) {
            QStringList &members = m_engine.typeMembers[state.current];
            if (!members.contains(member))
                members.append(member);
            m_engine.pinyinCache.insert(member, pinyinInitials(member));
        }
    }
}

// Hands the gathered records over in the order the lines were scanned: functions with their
// signature, variables with their type.
void DocumentSymbolScanner::apply(const Records &records, AutoCompleter &engine)
{
    for (const Record &record : records)
        (record.function ? engine.userFunctions : engine.variables)
            .insert(record.name, record.value);
}

void AutoCompleter::scanDocumentSymbols(const QString &text)
{
    DocumentSymbolScanner scanner(*this);
    DocumentSymbolScanner::State state;
    DocumentSymbolScanner::Records records;
    // The lines are views into the text, so none is copied here. Trimming in scanLine also removes
    // the carriage return of a Windows line ending.
    for (const QStringRef &line : text.splitRef(QLatin1Char('\n')))
        scanner.scanLine(line, state, records);
    DocumentSymbolScanner::apply(records, *this);
}

// Writes a variable straight into the engine without a record, but refuses reserved words just as
// the scan does.
void AutoCompleter::recordSymbolType(const QString &name, const QString &type)
{
    if (reservedNames().contains(name))
        return;
    variables.insert(name, type);
    pinyinCache.insert(name, pinyinInitials(name));
}

void AutoCompleter::registerQualifiedName(const QString &entry)
{
    // The entry must contain a point, which registerNames checks. Only the first one splits, so
    // "a.b.c" gives owner a and member "b.c".
    const int point = entry.indexOf(QLatin1Char('.'));
    const QString owner = entry.left(point);
    const QString member = entry.mid(point + 1);
    if (member.isEmpty())
        return;
    auto addTo = [&](const QString &type) {
        QStringList &members = typeMembers[type];
        if (!members.contains(member))
            members.append(member);
    };
    addTo(owner);
    // The lists of a Chinese name and its English type are separate, so 按钮.X has to be added to
    // both 按钮 and Button. Button.X is added to Button alone.
    const QString english = componentTypeAliases().value(owner);
    if (!english.isEmpty() && english != owner)
        addTo(english);
}

void AutoCompleter::registerNames(const QStringList &names, QStringList &plainNames)
{
    // The set replaces a linear search of the list for each name, and also catches names repeated
    // within the input.
    QSet<QString> known(plainNames.cbegin(), plainNames.cend());
    for (const QString &name : names) {
        if (name.contains(QLatin1Char('.'))) {
            registerQualifiedName(name);
        } else if (!known.contains(name)) {
            known.insert(name);
            plainNames.append(name);
        }
    }
    // Runs once after all names are in, instead of once for each name.
    rebuildPinyinCache();
}

// Plain names join the functions, while dotted ones become members of the type before the point.
void AutoCompleter::registerCommandNames(const QStringList &names)
{
    registerNames(names, functions);
}

void AutoCompleter::registerComponentNames(const QStringList &names)
{
    registerNames(names, componentNames);
}
