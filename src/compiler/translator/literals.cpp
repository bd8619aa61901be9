#include "literals.h"

#include <QStringList>

namespace {

// The longest wide literal written in one piece; longer texts are appended chunk by chunk.
constexpr int maxLiteralChunk = 8000;

} // namespace

QString escapeLiteralChar(QChar unit)
{
    switch (unit.unicode()) {
    case '\t':
        return QStringLiteral("\\t");
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case '"':
        return QStringLiteral("\\\"");
    case '\\':
        return QStringLiteral("\\\\");
    default:
        return QString(unit);
    }
}

QString translateStringLiteral(const Parser::ASTNode *node)
{
    if (!node)
        return QString();
    if (node->attribute(QStringLiteral("literalType")) != QLatin1String("string"))
        return node->text;
    // Room for a whole chunk, or for the whole text escaped when that is shorter.
    const int room = qMin(maxLiteralChunk + 32, node->text.size() * 2 + 2);
    QStringList chunks;
    QString chunk;
    chunk.reserve(room);
    const QString &text = node->text;
    for (int i = 0; i < text.size(); ++i) {
        QString piece = escapeLiteralChar(text.at(i));
        // A surrogate pair is one character: cut before it, never between its halves (each
        // half alone is no character of the source file).
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            piece += text.at(++i);
        if (!chunk.isEmpty() && chunk.size() + piece.size() > maxLiteralChunk) {
            chunks << chunk;
            chunk = QString();
            chunk.reserve(room);
        }
        chunk += piece;
    }
    chunks << chunk;
    const QChar quote = QLatin1Char('"');
    if (chunks.size() == 1)
        return QStringLiteral("std::wstring(L") + quote + chunks.first() + quote + QLatin1Char(')');
    QStringList lines {QStringLiteral("([&]()->std::wstring{"),
                       QStringLiteral("    std::wstring __zq_s;"),
                       QStringLiteral("    __zq_s.reserve(%1);").arg(node->text.size())};
    for (const QString &piece : qAsConst(chunks))
        lines << QStringLiteral("    __zq_s += L") + quote + piece + quote + QLatin1Char(';');
    lines << QStringLiteral("    return __zq_s;") << QStringLiteral("})()");
    return lines.join(QLatin1Char('\n'));
}

bool startsWithTextLiteral(const Parser::ASTNode *node)
{
    while (node) {
        if (node->type == Parser::NodeLiteral)
            return node->attribute(QStringLiteral("literalType")) == QLatin1String("string");
        if (node->type != Parser::NodeBinary || node->text != QLatin1String("+")
            || node->children.isEmpty())
            return false;
        node = node->child(0);
    }
    return false;
}
