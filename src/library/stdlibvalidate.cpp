#include "stdlibvalidate.h"
#include "stdlibfixups.h"
#include "stdlibframework_list.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Depth counters of the four bracket pairs; a comma or "=" counts only when all are zero and it
// stands outside a string or character literal (L"," as a default value is one parameter).
struct BracketDepth
{
    int round = 0;
    int angle = 0;
    int square = 0;
    int curly = 0;
    QChar quote; // of the open literal; null outside one
    bool escaped = false;

    // Updates the counters for `c`; returns false when `c` is a bracket or inside a literal.
    bool step(QChar c)
    {
        if (!quote.isNull()) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == quote)
                quote = QChar();
            return false;
        }
        switch (c.unicode()) {
        case '"':
        case '\'':
            quote = c;
            return false;
        case '(':
            ++round;
            return false;
        case ')':
            round = qMax(0, round - 1);
            return false;
        case '<':
            ++angle;
            return false;
        case '>':
            angle = qMax(0, angle - 1);
            return false;
        case '[':
            ++square;
            return false;
        case ']':
            square = qMax(0, square - 1);
            return false;
        case '{':
            ++curly;
            return false;
        case '}':
            curly = qMax(0, curly - 1);
            return false;
        default:
            return true;
        }
    }
    bool atTop() const { return round == 0 && angle == 0 && square == 0 && curly == 0; }
};

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QMultiMap<QString, RuntimeSignature> buildFrameworkTable()
{
    QMultiMap<QString, RuntimeSignature> table;
    const QStringList lines = QString::fromUtf8(zqFrameworkFunctionList).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool okMin = false;
        bool okMax = false;
        RuntimeSignature s;
        if (parts.size() == 3) {
            s.name = parts.at(0);
            s.minArgs = parts.at(1).toInt(&okMin);
            s.maxArgs = parts.at(2).toInt(&okMax);
        }
        if (!okMin || !okMax || table.contains(s.name)) {
            qWarning().noquote() << "StdlibLoader: bad framework function line:" << trimmed;
            continue;
        }
        table.insert(s.name, s);
    }
    return table;
}

} // namespace

QStringList splitTopLevelCommas(const QString &text)
{
    QStringList pieces;
    BracketDepth depth;
    QString current;
    for (const QChar c : text) {
        const bool plain = depth.step(c);
        if (plain && c == QLatin1Char(',') && depth.atTop()) {
            pieces.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        pieces.append(rest);
    return pieces;
}

bool hasTopLevelDefault(const QString &parameter)
{
    BracketDepth depth;
    for (const QChar c : parameter) {
        if (depth.step(c) && c == QLatin1Char('=') && depth.atTop())
            return true;
    }
    return false;
}

void countParameters(const QString &parameterList, int *minArgs, int *maxArgs)
{
    int lo = 0;
    int hi = 0;
    const QString text = parameterList.trimmed();
    if (!text.isEmpty() && text != QLatin1String("void")) {
        const QStringList pieces = splitTopLevelCommas(text);
        for (const QString &piece : pieces) {
            if (piece.isEmpty() || piece == QLatin1String("void"))
                continue;
            ++hi;
            if (!hasTopLevelDefault(piece))
                ++lo;
        }
    }
    if (minArgs)
        *minArgs = lo;
    if (maxArgs)
        *maxArgs = hi;
}

QList<RuntimeSignature> parseRuntimeSignatures(const QString &text)
{
    static const QRegularExpression head(
        cppFunctionHeadPrefix()
        + QStringLiteral("(ZQ_[\\p{L}\\p{N}_]+)\\s*\\(([\\s\\S]*?)\\)\\s*(?:const\\s*)?(?:\\{|;)"));
    QString source = text;
    if (source.startsWith(QChar(0xFEFF)))
        source.remove(0, 1);
    QList<RuntimeSignature> out;
    QSet<QString> seen;
    QRegularExpressionMatchIterator it = head.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        RuntimeSignature s;
        s.name = m.captured(1).trimmed();
        if (s.name.isEmpty())
            continue;
        countParameters(m.captured(2), &s.minArgs, &s.maxArgs);
        const QString id = QStringLiteral("%1|%2|%3").arg(s.name).arg(s.minArgs).arg(s.maxArgs);
        if (seen.contains(id))
            continue;
        seen.insert(id);
        out.append(s);
    }
    return out;
}

QSet<int> collectCallArgCounts(const QString &code, const QString &name)
{
    QSet<int> counts;
    if (code.isEmpty() || name.isEmpty())
        return counts;
    const QString needle = name + QLatin1Char('(');
    int from = 0;
    while (true) {
        const int at = code.indexOf(needle, from);
        if (at < 0)
            break;
        if (at > 0 && isIdentifierChar(code.at(at - 1))) {
            from = at + needle.size();
            continue;
        }
        int depth = 0;
        bool inLiteral = false;
        QChar quote;
        int args = 0;
        bool argNotEmpty = false;
        int end = -1;
        for (int i = at + name.size(); i < code.size(); ++i) {
            const QChar c = code.at(i);
            if (inLiteral) {
                if (c == QLatin1Char('\\') && i + 1 < code.size())
                    ++i;
                else if (c == quote)
                    inLiteral = false;
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                inLiteral = true;
                quote = c;
                argNotEmpty = true;
            } else if (c == QLatin1Char('(')) {
                ++depth;
                if (depth >= 2)
                    argNotEmpty = true;
            } else if (c == QLatin1Char(')')) {
                if (depth == 1) {
                    counts.insert(args + (argNotEmpty ? 1 : 0));
                    end = i + 1;
                    break;
                }
                argNotEmpty = true;
                --depth;
            } else if (depth == 1) {
                if (c == QLatin1Char(','))
                    ++args, argNotEmpty = false;
                else if (!c.isSpace())
                    argNotEmpty = true;
            } else {
                argNotEmpty = true;
            }
        }
        from = end >= 0 ? end : at + needle.size();
    }
    return counts;
}

QMultiMap<QString, RuntimeSignature> frameworkRuntimeFunctions()
{
    // Built once, thread-safely; every caller gets its own copy.
    static const QMultiMap<QString, RuntimeSignature> table = buildFrameworkTable();
    return table;
}

QStringList StdlibRegistry::validateLibraryCalls(const QString &generatedCode,
                                                 const QStringList &excluded,
                                                 const QString &sourceText) const
{
    return validateLibraryCalls(generatedCode, excluded,
                                detectUsedLibraries(generatedCode, excluded, sourceText));
}

QStringList StdlibRegistry::validateLibraryCalls(const QString &generatedCode,
                                                 const QStringList &excluded,
                                                 const QSet<QString> &used) const
{
    QStringList messages;
    if (used.isEmpty())
        return messages;
    const QMultiMap<QString, RuntimeSignature> framework = frameworkRuntimeFunctions();
    for (auto lib = libraries.constBegin(); lib != libraries.constEnd(); ++lib) {
        if (!used.contains(lib->name) || excluded.contains(lib->name)
            || lib->runtimeCode.trimmed().isEmpty() || lib->external || lib->noRuntimeCpp)
            continue;
        QMultiMap<QString, RuntimeSignature> table;
        const QList<RuntimeSignature> own = parseRuntimeSignatures(lib->runtimeCode);
        for (const RuntimeSignature &s : own)
            table.insert(s.name, s);
        const QString label = lib->displayName.isEmpty() ? lib->name : lib->displayName;

        for (const StdlibCommandInfo &command : commands) {
            if (command.library != lib->name || command.nativeDeclaration || !command.dll.isEmpty()
                || command.name.startsWith(QLatin1Char('#'))
                || command.type == QLatin1String("class") || command.type == QLatin1String("method")
                || command.type == QLatin1String("property")
                || !command.cppFunction.startsWith(QLatin1String("ZQ_")))
                continue;
            const QSet<int> countsSet = collectCallArgCounts(generatedCode, command.cppFunction);
            if (countsSet.isEmpty())
                continue;
            QList<RuntimeSignature> candidates = table.values(command.cppFunction);
            if (candidates.isEmpty())
                candidates = framework.values(command.cppFunction);
            if (candidates.isEmpty() && command.cppFunction == QLatin1String("ZQ_InvokeUI")
                && generatedCode.contains(QLatin1String("ZQ_InvokeUI(std::function<void()>"))) {
                RuntimeSignature s;
                s.name = command.cppFunction;
                s.minArgs = 1;
                s.maxArgs = 1;
                candidates.append(s);
            }
            if (candidates.isEmpty()) {
                messages.append(
                    QStringLiteral("支持库[%1] 命令“%2”未找到。").arg(label, command.name));
                continue;
            }
            QList<int> counts = countsSet.values();
            std::sort(counts.begin(), counts.end());
            for (int n : qAsConst(counts)) {
                const bool accepted = std::any_of(
                    candidates.cbegin(), candidates.cend(),
                    [n](const RuntimeSignature &s) { return n >= s.minArgs && n <= s.maxArgs; });
                if (!accepted) {
                    messages.append(
                        QStringLiteral("支持库[%1] 命令“%2”参数不匹配。").arg(label, command.name));
                    break;
                }
            }
        }
    }
    messages.removeDuplicates();
    return messages;
}

QStringList StdlibLoader::validateLibraryCalls(const QString &generatedCode,
                                               const QStringList &excluded,
                                               const QString &sourceText) const
{
    return snapshot()->validateLibraryCalls(generatedCode, excluded, sourceText);
}
