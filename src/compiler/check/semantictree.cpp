/*
 * Answers small questions about syntax-tree nodes for the semantic check. checkPropertyLiteral
 * joins the pieces: it looks up the property's kind in the table of propertyValueKind, compares it
 * with the literal's type word and names the target through memberAccessPath. literalCategory
 * builds on the type tables and falls back to reading the literal's text. The tree is only read,
 * and both walks through nested nodes are loops, so deep nesting costs no call stack.
 */
#include "semantictree.h"

#include "semanticmessages.h"
#include "semanticsyntax.h"
#include "semantictypes.h"

#include <QVector>

namespace Semantic {

QString memberAccessPath(const Parser::ASTNode *node)
{
    // Walked down the object chain without recursion: a chain can be very long.
    QStringList parts;
    // The outermost member is met first, so each name is put in front. The loop stops at a null
    // child, at a node of another type or at a member without children; the last two still add
    // their text below.
    while (node && node->type == Parser::NodeMember && !node->children.isEmpty()) {
        parts.prepend(node->text);
        node = node->child(0);
    }
    if (node)
        parts.prepend(node->text);
    return parts.join(QLatin1Char('.'));
}

QString checkPropertyLiteral(int line, const Parser::ASTNode *target, const Parser::ASTNode *value)
{
    // Anything but a literal assigned to a member access passes without a message, as does an
    // empty literal.
    if (!target || !value || target->type != Parser::NodeMember
        || value->type != Parser::NodeLiteral || value->hasFlag(QStringLiteral("isEmpty")))
        return QString();
    const QString lt = value->attribute(QStringLiteral("literalType"));
    if (lt == QLatin1String("empty"))
        return QString();
    // The table holds NFKC names, so the property must be normalised before the lookup; a
    // full-width "ｔｅｘｔ" is then found as "text".
    const PropertyValueKind kind
        = propertyValueKind(target->text.normalized(QString::NormalizationForm_KC).trimmed());
    if (kind == PropertyValueKind::None)
        return QString();
    const QString path = memberAccessPath(target);
    const bool number = lt == QLatin1String("int") || lt == QLatin1String("double");
    const bool text = lt == QLatin1String("string");
    const bool logical = lt == QLatin1String("bool");
    switch (kind) {
    case PropertyValueKind::Text:
        if (number) {
            return Message::numberToTextProperty(
                line, path,
                lt == QLatin1String("int") ? QStringLiteral("整数") : QStringLiteral("小数"));
        }
        if (logical)
            return Message::logicalToTextProperty(line, path);
        break;
    case PropertyValueKind::Numeric:
        if (text)
            return Message::textToNumericProperty(line, path);
        if (logical)
            return Message::logicalToNumericProperty(line, path);
        break;
    case PropertyValueKind::Logical:
        if (number)
            return Message::numberToLogicalProperty(line, path);
        if (text)
            return Message::textToLogicalProperty(line, path);
        break;
    case PropertyValueKind::None:
        break;
    }
    return QString();
}

int diagnosticLine(int line, const Parser::ASTNode *a, const Parser::ASTNode *b)
{
    if (line > 0)
        return line;
    if (a && a->line > 0)
        return a->line;
    if (b && b->line > 0)
        return b->line;
    return 1;
}

bool isEmptyArgument(const Parser::ASTNode *node)
{
    if (!node || node->hasFlag(QStringLiteral("isEmpty")))
        return true;
    if (node->type != Parser::NodeLiteral)
        return false;
    const QString lt = node->attribute(QStringLiteral("literalType"));
    // A literal typed "string" with no text is not empty here: "" is a real argument. Missing text
    // counts only when the type word is missing too.
    return lt == QLatin1String("empty") || (lt.isEmpty() && node->text.isEmpty());
}

// The node must not be null; unlike isEmptyArgument, this reads it without a test.
QString literalCategory(const Parser::ASTNode *node)
{
    const QString lt = node->attribute(QStringLiteral("literalType")).trimmed();
    // Handled here because literalTypeCategory does not know "float".
    if (lt == QLatin1String("float"))
        return decimalCategory();
    const QString typed = literalTypeCategory(lt);
    if (!typed.isEmpty())
        return typed;
    const QString s = node->text.trimmed();
    bool ok = false;
    // Integers are tried before decimals because "12" also reads as a double. Digits too large for
    // 64 bits fail here and end up as a decimal.
    s.toLongLong(&ok, 10);
    if (ok)
        return integerCategory();
    s.toDouble(&ok);
    if (ok)
        return decimalCategory();
    if (s == QStringLiteral("真") || s == QStringLiteral("假") || s == QLatin1String("true")
        || s == QLatin1String("false"))
        return logicalCategory();
    return textCategory();
}

int arrayLiteralDepth(const Parser::ASTNode *node)
{
    // Breadth first, one level of nested literals at a time, without recursion.
    if (!node || node->type != Parser::NodeArrayLiteral)
        return 0;
    int depth = 0;
    QVector<const Parser::ASTNode *> level {node};
    // Each round counts one level and gathers the literals inside it, so the deepest branch
    // decides. {{1,2},{3}} gives one literal, then two, then none: depth 2. An empty literal has
    // depth 1.
    while (!level.isEmpty()) {
        ++depth;
        QVector<const Parser::ASTNode *> next;
        for (const Parser::ASTNode *literal : qAsConst(level)) {
            for (const Parser::ASTNode *element : literal->children) {
                if (element && element->type == Parser::NodeArrayLiteral)
                    next.append(element);
            }
        }
        level.swap(next);
    }
    return depth;
}

} // namespace Semantic
