#include "callbackrules.h"

#include "apppaths.h"
#include "linescan.h"

#include <QDateTime>
#include <QSettings>
#include <QStringList>
#include <QTextCodec>

namespace {

const char *const rulesGroup = "CallbackCompletion";

struct RulesCache
{
    CallbackCompletionRules rules;
    qint64 lastRead = 0;
    std::function<qint64()> clock;
};

RulesCache &rulesCache()
{
    static RulesCache cache;
    return cache;
}

qint64 now()
{
    const RulesCache &cache = rulesCache();
    return cache.clock ? cache.clock() : QDateTime::currentMSecsSinceEpoch();
}

// Qt 5 reads the raw bytes of an INI key as Latin-1, so a key the user typed in UTF-8 (启动线程
// rather than the %U escapes the settings store writes) arrives as mojibake; it is decoded here.
QString decodedKey(const QString &key)
{
    bool wide = false;
    for (const QChar ch : key) {
        if (ch.unicode() > 0xFF)
            return key;
        wide = wide || ch.unicode() >= 0x80;
    }
    if (!wide)
        return key;
    const QByteArray bytes = key.toLatin1();
    QTextCodec::ConverterState state;
    const QString decoded
        = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars > 0 ? key : decoded;
}

// The positions of one value, in the order of their first appearance. An unquoted value with
// commas comes back from the settings store as a list of texts.
QList<int> positionsOf(const QVariant &value)
{
    const QString text = value.type() == QVariant::StringList
        ? value.toStringList().join(QLatin1Char(','))
        : value.toString();
    QList<int> positions;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int position = part.trimmed().toInt(&ok, 10);
        if (ok && position >= 0 && !positions.contains(position))
            positions.append(position);
    }
    return positions;
}

CallbackCompletionRules readRulesFile()
{
    QSettings settings(ZQ::configDirPath() + QStringLiteral("/callback_completion_rules.ini"),
                       QSettings::IniFormat);
    settings.beginGroup(QLatin1String(rulesGroup));
    if (settings.childKeys().isEmpty()) {
        settings.setValue(QStringLiteral("启动线程"), QStringLiteral("0"));
        settings.setValue(QStringLiteral("调用UI"), QStringLiteral("0"));
        settings.setValue(QStringLiteral("提交任务"), QStringLiteral("1"));
        settings.setValue(QStringLiteral("并行循环"), QStringLiteral("2"));
        settings.sync();
    }
    CallbackCompletionRules rules;
    for (const QString &key : settings.childKeys()) {
        const QList<int> positions = positionsOf(settings.value(key));
        const QString command = decodedKey(key).trimmed();
        if (!positions.isEmpty() && !command.isEmpty())
            rules.insert(command, positions);
    }
    return rules;
}

bool isCalleeChar(QChar ch)
{
    const ushort code = ch.unicode();
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('.')
        || (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0x3400 && code <= 0x4DBF);
}

} // namespace

CallbackCompletionRules loadCallbackCompletionRules()
{
    RulesCache &cache = rulesCache();
    const qint64 time = now();
    // A clock set back makes the difference negative, which counts as recent.
    if (!cache.rules.isEmpty() && time - cache.lastRead < 1200)
        return cache.rules;
    cache.lastRead = time;
    const CallbackCompletionRules rules = readRulesFile();
    if (!rules.isEmpty())
        cache.rules = rules;
    return cache.rules;
}

bool findCallArgument(const QString &linePrefix, QString &commandName, int &argumentIndex)
{
    commandName.clear();
    argumentIndex = -1;
    int commas = 0;
    const int open = openCallBefore(linePrefix, false, false, &commas);
    if (open < 0)
        return false;
    int end = open;
    while (end > 0 && linePrefix.at(end - 1).isSpace())
        --end;
    int start = end;
    while (start > 0 && isCalleeChar(linePrefix.at(start - 1)))
        --start;
    const QString callee = linePrefix.mid(start, end - start).trimmed();
    if (callee.isEmpty())
        return false;
    commandName = callee.mid(callee.lastIndexOf(QLatin1Char('.')) + 1);
    // The commas met at depth 0 on the way back to the parenthesis separate its arguments.
    argumentIndex = commas;
    return true;
}

void setCallbackRulesClockForTests(std::function<qint64()> clock)
{
    rulesCache().clock = std::move(clock);
}

void resetCallbackRulesCacheForTests()
{
    rulesCache().rules.clear();
    rulesCache().lastRead = 0;
}
