/*
 * Finds the quoted name in a compiler or linker message and sorts it into names to decode, hide or
 * show. A caller first extracts a candidate, then tries decodeUnicodeEscapedName, and only then
 * asks the two predicates, since an escaped name also counts as generated and would otherwise be
 * hidden.
 */
#include "diagnosticidentifiers.h"

#include "identifiers.h"

#include <QRegularExpression>
#include <QVector>

QString extractErrorIdentifier(const QString &line)
{
    // A pattern is run over the whole line before the next is tried, so 'x' late in the line beats
    // “y” at its start. In "undefined reference to `foo'" the first pattern finds no pair of
    // apostrophes, and the backquote pattern yields foo.
    static const QVector<QRegularExpression> patterns = {
        QRegularExpression(QStringLiteral("'([^']+)'")),
        QRegularExpression(QStringLiteral("\u2018([^\u2019]+)\u2019")),
        QRegularExpression(QStringLiteral("`([^`']+)'")),
        QRegularExpression(QStringLiteral("\u300C([^\u300D]+)\u300D")),
        QRegularExpression(QStringLiteral("\u201C([^\u201D]+)\u201D")),
        QRegularExpression(QStringLiteral("\"([^\"]+)\"")),
    };
    for (const QRegularExpression &pattern : patterns) {
        QRegularExpressionMatchIterator it = pattern.globalMatch(line);
        while (it.hasNext()) {
            const QString candidate = it.next().captured(1).trimmed();
            if (candidate.isEmpty() || candidate.size() > 400)
                continue;
            if (candidate.contains(QLatin1String("error C"))
                || candidate.startsWith(QLatin1String("main.cpp"), Qt::CaseInsensitive))
                continue;
            return candidate;
        }
    }
    return QString();
}

// The character whose code is the four hexadecimal digits at `at`; false when one is no digit.
static bool readHexCode(const QString &text, int at, QChar *out)
{
    // The caller must make sure that four characters follow from `at`. `out` stays untouched on
    // failure.
    ushort code = 0;
    for (int k = 0; k < 4; ++k) {
        const ushort c = text.at(at + k).unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        code = ushort(code * 16 + digit);
    }
    *out = QChar(code);
    return true;
}

QString decodeUnicodeEscapedName(const QString &name)
{
    // The spelling the translator gives a user's name reads back exactly.
    const QString user = userNameOfIdentifier(name);
    if (!user.isEmpty())
        return user;
    int pos = 0;
    while (pos < name.size() && name.at(pos) == QLatin1Char('_'))
        ++pos;
    if (pos >= name.size())
        return QString();

    // Example: in "_u4E2D_u6587" the leading underscore is already skipped, so the short form
    // takes "u4E2D" (position 1 to 6) and the long form "_u6587" (6 to 12). One character outside
    // an escape rejects the whole name, so no half-decoded text is returned.
    QString decoded;
    while (pos < name.size()) {
        const int left = name.size() - pos;
        QChar c;
        if (left >= 6 && name.at(pos) == QLatin1Char('_') && name.at(pos + 1) == QLatin1Char('u')) {
            if (!readHexCode(name, pos + 2, &c))
                return QString();
            pos += 6;
        } else if (left >= 5 && name.at(pos) == QLatin1Char('u')) {
            if (!readHexCode(name, pos + 1, &c))
                return QString();
            pos += 5;
        } else {
            return QString();
        }
        decoded.append(c);
    }
    return decoded;
}

bool isGeneratedIdentifier(const QString &name)
{
    // Matches anywhere in the name, so "x_u4e2d" counts as generated, while "zu_count" does not.
    static const QRegularExpression escape(QStringLiteral("_u[0-9a-f]{4}"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (name.isEmpty())
        return false;
    return name.startsWith(QLatin1String("ZQ_")) || name.startsWith(QLatin1String("__u"))
        || escape.match(name).hasMatch();
}

bool isPresentableIdentifier(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n.contains(QLatin1String("::")) || n.contains(QLatin1String("ZQ_")))
        return false;
    if (n.contains(QLatin1Char('<')) && n.contains(QLatin1Char('>')))
        return false;
    if (n.contains(QLatin1String("intptr_t")) || n.contains(QLatin1String("size_t"))
        || n.contains(QLatin1String("wchar_t")))
        return false;
    // The parenthesis is required so that a plain name such as "myFunction" stays presentable.
    if (n.contains(QLatin1String("function"), Qt::CaseInsensitive) && n.contains(QLatin1Char('(')))
        return false;
    return true;
}
