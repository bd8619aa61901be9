/*
 * Supplies the parameter hints of commands, from a table read once out of a resource or from the
 * registry's command data, and shapes them for display. A descriptor is shortened by
 * paramDisplayText(), whose result paramHintHtml() escapes and colours. The table is filled on the
 * first call of commandParamHints().
 */
#include "paramhints.h"

#include "completiondelegate.h"
#include "stdlibloader.h"

#include <QFile>

namespace {

// Kept apart from the table so that commandParamHintsLoaded() can ask without causing the load.
bool &tableLoaded()
{
    static bool loaded = false;
    return loaded;
}

void fillTable(QMap<QString, QStringList> &table)
{
    initEditorResources();
    QFile file(QStringLiteral(":/param_hints.txt"));
    // The table then stays empty and still counts as loaded; no later call tries again.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // A line is a name and its parameters, parted by tabs. With @other as the single field it
        // takes the parameters of other, which must stand on an earlier line, or the list is
        // empty. A repeated name keeps its last line.
        QStringList fields = line.split(QLatin1Char('\t'));
        const QString name = fields.takeFirst();
        if (fields.size() == 1 && fields.first().startsWith(QLatin1Char('@')))
            table[name] = table.value(fields.first().mid(1));
        else
            table[name] = fields;
    }
}

} // namespace

const QMap<QString, QStringList> &commandParamHints()
{
    static const QMap<QString, QStringList> table = [] {
        QMap<QString, QStringList> filled;
        fillTable(filled);
        tableLoaded() = true;
        return filled;
    }();
    return table;
}

bool commandParamHintsLoaded()
{
    return tableLoaded();
}

// The text [int count = 5] loses its brackets, then its default, and comes back as [int count];
// name: int gives name.
QString paramDisplayText(const QString &descriptor)
{
    QString t = descriptor.trimmed();
    if (t.isEmpty())
        return t;
    bool optional = false;
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        optional = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    const int equals = t.indexOf(QLatin1Char('='));
    if (equals > 0)
        t = t.left(equals).trimmed();
    int colon = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char(':') || t.at(i) == QChar(0xFF1A)) {
            colon = i;
            break;
        }
    }
    if (colon >= 0)
        t = t.left(colon).trimmed();
    QStringList words;
    QString current;
    for (const QChar ch : t) {
        if (ch.isSpace()) {
            if (!current.isEmpty())
                words.append(current);
            current.clear();
        } else {
            current.append(ch);
        }
    }
    if (!current.isEmpty())
        words.append(current);
    QString result;
    // Nothing is left of a text such as :int, so the descriptor is shown as it came, trimmed.
    if (words.isEmpty())
        return descriptor.trimmed();
    result = words.size() == 1 ? words.first() : words.at(0) + QLatin1Char(' ') + words.at(1);
    return optional ? QLatin1Char('[') + result + QLatin1Char(']') : result;
}

QString paramHintHtml(bool current, const QString &descriptor)
{
    const QString shown = paramDisplayText(descriptor).toHtmlEscaped();
    // The current parameter's style wins over that of an optional one.
    if (current)
        return QStringLiteral("<b style='color:#569CD6'>") + shown + QStringLiteral("</b>");
    if (descriptor.trimmed().startsWith(QLatin1Char('[')))
        return QStringLiteral("<span style=\"color:#73C991\">") + shown + QStringLiteral("</span>");
    return shown;
}

QString returnTypeHintHtml(const QString &returnType)
{
    const QString t = returnType.trimmed();
    if (t.isEmpty() || t == QStringLiteral("无") || t == QStringLiteral("（无）")
        || t == QStringLiteral("(无)"))
        return QString();
    return QStringLiteral(" <span style=\"color:#F14C4C;\">→ ") + t.toHtmlEscaped()
        + QStringLiteral("</span>");
}

QStringList splitSignatureParams(const QString &signature)
{
    const int open = signature.indexOf(QLatin1Char('('));
    const int close = signature.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return {};
    const QString inner = signature.mid(open + 1, close - open - 1).trimmed();
    if (inner.isEmpty())
        return {};
    // For f(a, [b, c], d) the pieces are a, [b, c] and d: a comma inside square brackets does not
    // split.
    QStringList pieces;
    QString piece;
    int depth = 0;
    for (const QChar ch : inner) {
        if (ch == QLatin1Char('[')) {
            ++depth;
        } else if (ch == QLatin1Char(']')) {
            // Held at 0, since a negative depth after a stray bracket would stop later commas from
            // splitting.
            depth = qMax(0, depth - 1);
        } else if (ch == QLatin1Char(',') && depth == 0) {
            pieces.append(piece.trimmed());
            piece.clear();
            continue;
        }
        piece.append(ch);
    }
    // A comma at the end adds no empty piece, though an empty one between two commas is kept.
    if (!piece.trimmed().isEmpty())
        pieces.append(piece.trimmed());
    return pieces;
}

QStringList stdlibCommandParams(StdlibLoader &registry, const QString &name)
{
    const StdlibCommandInfo info = registry.commandInfo(name);
    if (info.name.isEmpty())
        return {};
    // Declared parameters come before those read from the syntax text.
    if (!info.parameters.isEmpty())
        return info.parameters;
    if (!info.syntax.isEmpty())
        return splitSignatureParams(info.syntax);
    return {};
}
