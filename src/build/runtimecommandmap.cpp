#include "runtimecommandmap.h"

#include "catalogue.h"
#include "generatedsource.h"
#include "stdlibloader.h"

#include <QRegularExpression>
#include <QVector>

#include <utility>

namespace {

// List-view commands whose runtime functions the catalogue does not name.
const std::pair<const char16_t *, const char16_t *> fixedListViewEntries[] = {
    {u"ZQ_ListView_AddRow", u"列表视图.添加行"},
    {u"ZQ_ListView_AddRowWithImage", u"列表视图.添加行Ex"},
    {u"ZQ_ListView_AddItem", u"列表视图.添加项目"},
    {u"ZQ_ListView_AddItemWithImage", u"列表视图.添加项目Ex"},
    {u"ZQ_ListView_SetSubItem", u"列表视图.设置子项"},
    {u"ZQ_ListView_AddColumn", u"列表视图.添加列"},
    {u"ZQ_ListView_ImportDelimitedFile", u"列表视图.急速插入"},
    {u"ZQ_ListView_VirtualLoad", u"列表视图.虚拟加载"},
};

void appendOnce(RuntimeCommandMap &map, const QString &key, const QString &command)
{
    QStringList &list = map[key];
    if (!list.contains(command))
        list.append(command);
}

QString withoutLeadingPointerMarks(QString n)
{
    while (n.startsWith(QLatin1Char('&')) || n.startsWith(QLatin1Char('*')))
        n.remove(0, 1);
    return n;
}

// What follows the last blank outside angle brackets: the name of a declaration such as
// "std::basic_string<wchar_t, x> ZQ_GetText".
QString lastTopLevelWord(const QString &text)
{
    int depth = 0;
    int lastBlank = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>') && depth > 0)
            --depth;
        else if (c.isSpace() && depth == 0)
            lastBlank = i;
    }
    return lastBlank < 0 ? text : text.mid(lastBlank + 1).trimmed();
}

// A key that ends with `name` right after "_" or "::".
bool endsAtNameBoundary(const QString &key, const QString &name)
{
    if (key.size() <= name.size() || !key.endsWith(name))
        return false;
    const int before = key.size() - name.size();
    if (key.at(before - 1) == QLatin1Char('_'))
        return true;
    return before >= 2 && key.at(before - 1) == QLatin1Char(':')
        && key.at(before - 2) == QLatin1Char(':');
}

enum class QuoteCandidates { FirstCapture, EveryCaptureTrimmed };

QString commandFromQuotes(const RuntimeCommandMap &map, const QString &line,
                          const QVector<QRegularExpression> &patterns, QuoteCandidates mode,
                          const QString &writtenLine)
{
    for (const QRegularExpression &pattern : patterns) {
        QRegularExpressionMatchIterator it = pattern.globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            for (int k = 1; k <= pattern.captureCount(); ++k) {
                QString candidate = match.captured(k);
                if (mode == QuoteCandidates::EveryCaptureTrimmed)
                    candidate = candidate.trimmed();
                if (candidate.isEmpty())
                    continue;
                const QString command = lookupCommandForRuntimeName(map, candidate, writtenLine);
                if (!command.isEmpty())
                    return command;
                if (mode == QuoteCandidates::FirstCapture)
                    break;
            }
        }
    }
    return QString();
}

} // namespace

void addRuntimeCommandName(RuntimeCommandMap &map, const QString &runtimeName,
                           const QString &command)
{
    QString r = runtimeName.trimmed();
    const QString c = command.trimmed();
    if (r.isEmpty() || c.isEmpty())
        return;
    appendOnce(map, r, c);

    const int paren = r.indexOf(QLatin1Char('('));
    if (paren > 0) {
        r = r.left(paren).trimmed();
        if (!r.isEmpty())
            appendOnce(map, r, c);
    }
    const int scope = r.lastIndexOf(QLatin1String("::"));
    if (scope >= 0 && scope + 2 < r.size()) {
        const QString tail = r.mid(scope + 2).trimmed();
        if (!tail.isEmpty())
            appendOnce(map, tail, c);
    }
}

RuntimeCommandMap buildRuntimeCommandMap(const StdlibRegistry &registry,
                                         const BuiltinCommandCatalogue &catalogue)
{
    RuntimeCommandMap map;
    const QList<StdlibCommandInfo> commands = registry.allCommands();
    for (const StdlibCommandInfo &command : commands) {
        if (command.type == QLatin1String("class"))
            continue;
        addRuntimeCommandName(map, command.cppFunction, command.name);
    }
    for (const BuiltinCommandRecord &record : catalogue.records)
        addRuntimeCommandName(map, record.cppFunction, record.writtenName);
    for (const auto &entry : fixedListViewEntries)
        addRuntimeCommandName(map, QString::fromUtf16(entry.first),
                              QString::fromUtf16(entry.second));
    return map;
}

QString reduceLinkSymbol(const QString &symbol)
{
    static const QRegularExpression stdcallSuffix(QStringLiteral("@\\d+$"));
    static const QRegularExpression abiTag(QStringLiteral("\\[abi:[^\\]]*\\]"));
    QString n = symbol.trimmed();
    n.remove(abiTag);
    const int paren = n.indexOf(QLatin1Char('('));
    if (paren > 0)
        n = lastTopLevelWord(n.left(paren).trimmed());
    for (const QLatin1String prefix :
         {QLatin1String("__imp__"), QLatin1String("__imp_"), QLatin1String("_imp__")}) {
        if (n.startsWith(prefix) && n.size() > prefix.size()) {
            n.remove(0, prefix.size());
            break;
        }
    }
    n.remove(stdcallSuffix);
    return n;
}

QString normalizeRuntimeName(const QString &name)
{
    QString n = withoutLeadingPointerMarks(name.trimmed());
    n = withoutLeadingPointerMarks(reduceLinkSymbol(n));
    const int angle = n.indexOf(QLatin1Char('<'));
    if (angle > 0)
        n = n.left(angle).trimmed();
    while (n.endsWith(QLatin1Char(';')) || n.endsWith(QLatin1Char(','))) {
        n.chop(1);
        n = n.trimmed();
    }
    const int scope = n.lastIndexOf(QLatin1String("::"));
    if (scope >= 0 && scope + 2 < n.size())
        n = n.mid(scope + 2).trimmed();
    return n;
}

QString commandWrittenOn(const QStringList &commands, const QString &writtenLine)
{
    if (commands.isEmpty())
        return QString();
    // The longest name the line holds: 文本转整数 rather than 转整数 within it.
    const QString *written = nullptr;
    if (!writtenLine.isEmpty()) {
        for (const QString &command : commands) {
            if (writtenLine.contains(command) && (!written || command.size() > written->size()))
                written = &command;
        }
    }
    return written ? *written : commands.constFirst();
}

QString lookupCommandForRuntimeName(const RuntimeCommandMap &map, const QString &name,
                                    const QString &writtenLine)
{
    const QString n = normalizeRuntimeName(name);
    if (n.isEmpty())
        return QString();
    const auto exact = map.constFind(n);
    if (exact != map.constEnd())
        return commandWrittenOn(exact.value(), writtenLine);
    // A short name ('n', 'x') would end some key by chance; three characters after a name
    // boundary make the match mean something.
    if (n.size() < 3)
        return QString();
    const QString *best = nullptr;
    const QStringList *bestCommands = nullptr;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!endsAtNameBoundary(it.key(), n))
            continue;
        if (!best || it.key().size() < best->size()
            || (it.key().size() == best->size() && it.key() < *best)) {
            best = &it.key();
            bestCommands = &it.value();
        }
    }
    return bestCommands ? commandWrittenOn(*bestCommands, writtenLine) : QString();
}

// The quotes both searches try, in order: 'x', `x`, `x' (GNU ld) and the given straight
// double-quote pattern.
static QVector<QRegularExpression> quotePatterns(const QString &doubleQuoted)
{
    return {QRegularExpression(QStringLiteral("'([^']+)'")),
            QRegularExpression(QStringLiteral("`([^`]+)`")),
            QRegularExpression(QStringLiteral("`([^`']+)'")), QRegularExpression(doubleQuoted)};
}

QString commandFromQuotedIdentifier(const RuntimeCommandMap &map, const QString &line,
                                    const QString &writtenLine)
{
    static const QVector<QRegularExpression> patterns
        = quotePatterns(QStringLiteral("\"([A-Za-z_][A-Za-z0-9_:]*)\""));
    return commandFromQuotes(map, line, patterns, QuoteCandidates::FirstCapture, writtenLine);
}

QString commandFromQuotedText(const RuntimeCommandMap &map, const QString &line,
                              const QString &writtenLine)
{
    static const QVector<QRegularExpression> patterns
        = quotePatterns(QStringLiteral("\"([^\"]+)\""));
    return commandFromQuotes(map, line, patterns, QuoteCandidates::EveryCaptureTrimmed,
                             writtenLine);
}

// The command a generated line answers with, or empty.
static QString commandOfRuntimeCall(const RuntimeCommandMap &map, const QString &line,
                                    const QString &writtenLine)
{
    static const QRegularExpression call(QStringLiteral("\\b(ZQ_[A-Za-z0-9_]+)\\s*\\("));
    const QRegularExpressionMatch match = call.match(line);
    if (!match.hasMatch())
        return QString();
    const QString name = match.captured(1).trimmed();
    const QString command = lookupCommandForRuntimeName(map, name, writtenLine);
    if (!command.isEmpty())
        return command;
    if (name == QLatin1String("ZQ_ToRMBUpper"))
        return QStringLiteral("转人民币大写/人民币大写");
    if (name == QLatin1String("ZQ_Mod"))
        return QStringLiteral("求余/取余");
    return QString();
}

QString commandNearGeneratedLine(const RuntimeCommandMap &map, GeneratedMainSource &source,
                                 int generatedLine, const QString &writtenLine)
{
    if (generatedLine <= 0 || !source.isReadable())
        return QString();
    const QStringList &lines = source.lines();
    const int n = lines.size();
    const int start = qMin(n, generatedLine) - 1;
    for (int i = start; i >= 0 && i >= start - 220; --i) {
        const QString command = commandOfRuntimeCall(map, lines.at(i), writtenLine);
        if (!command.isEmpty())
            return command;
    }
    // Forwards up to 40 lines below; the 20 lines above it were already rejected.
    for (int i = start + 1; i <= start + 40 && i < n; ++i) {
        const QString command = commandOfRuntimeCall(map, lines.at(i), writtenLine);
        if (!command.isEmpty())
            return command;
    }
    return QString();
}
