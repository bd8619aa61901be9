#include "codeoutline.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVector>

#include <algorithm>

namespace {

// Offsets of the first character of every line: built once per outline, since every declaration
// looks its start and its closing brace up in it (one table per declaration made the outline
// quadratic in the document).
QVector<int> lineStartsOf(const QString &text)
{
    QVector<int> lineStarts;
    lineStarts.reserve(text.size() / 48 + 4);
    lineStarts.append(0);
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            lineStarts.append(i + 1);
    }
    return lineStarts;
}

int endLineFrom(const QString &text, const QVector<int> &lineStarts, int start)
{
    if (start < 1 || text.isEmpty() || start > lineStarts.size())
        return start;

    bool lineComment = false;
    bool blockComment = false;
    bool inString = false;
    bool braceSeen = false;
    int depth = 0;
    const int size = text.size();
    for (int i = lineStarts.at(start - 1); i < size; ++i) {
        const QChar ch = text.at(i);
        if (lineComment) {
            if (ch == QLatin1Char('\n'))
                lineComment = false;
        } else if (blockComment) {
            if (ch == QLatin1Char('*') && i + 1 < size && text.at(i + 1) == QLatin1Char('/')) {
                blockComment = false;
                ++i;
            }
        } else if (inString) {
            if (ch == QLatin1Char('\\')) {
                if (i + 1 < size)
                    ++i;
            } else if (ch == QLatin1Char('"')) {
                inString = false;
            }
        } else if (ch == QLatin1Char('/') && i + 1 < size && text.at(i + 1) == QLatin1Char('/')) {
            lineComment = true;
            ++i;
        } else if (ch == QLatin1Char('/') && i + 1 < size && text.at(i + 1) == QLatin1Char('*')) {
            blockComment = true;
            ++i;
        } else if (ch == QLatin1Char('"')) {
            inString = true;
        } else if (ch == QLatin1Char('{')) {
            ++depth;
            braceSeen = true;
        } else if (ch == QLatin1Char('}') && braceSeen && depth > 0) {
            if (--depth == 0) {
                const auto after = std::upper_bound(lineStarts.cbegin(), lineStarts.cend(), i);
                return int(after - lineStarts.cbegin());
            }
        }
    }
    return start;
}

} // namespace

int findFunctionEndLine(const QString &text, int start)
{
    if (start < 1 || text.isEmpty())
        return start;
    return endLineFrom(text, lineStartsOf(text), start);
}

namespace {

// Whether the line, after its leading blanks, begins with a declaration keyword: most lines do
// not, and this keeps the expression off them.
bool mayDeclare(const QStringRef &line)
{
    int i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    const QStringRef rest = line.mid(i);
    return rest.startsWith(QStringLiteral("函数")) || rest.startsWith(QStringLiteral("子程序"));
}

void setTextIfChanged(QTreeWidgetItem *item, int column, const QString &text, bool *changed)
{
    if (item->text(column) == text)
        return;
    item->setText(column, text);
    *changed = true;
}

} // namespace

void fillCodeOutline(QTreeWidget *tree, const QString &text)
{
    if (!tree)
        return;
    static const QRegularExpression declaration(QStringLiteral("^\\s*(函数|子程序)\\s+(.+)$"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QVector<int> lineStarts = lineStartsOf(text);
    // The items are updated in place: a keystroke seldom changes the outline, and a rebuild of
    // thousands of items (with the column fitted to them) costs far more than the scan.
    int row = 0;
    bool rangesChanged = false;
    for (int index = 0; index < lineStarts.size(); ++index) {
        // The lines are read in place: only a declaration's line becomes a string of its own.
        const int from = lineStarts.at(index);
        const int to = index + 1 < lineStarts.size() ? lineStarts.at(index + 1) - 1 : text.size();
        const QStringRef view = text.midRef(from, to - from);
        if (!mayDeclare(view))
            continue;
        const QString line = view.trimmed().toString();
        const QRegularExpressionMatch match = declaration.match(line);
        if (!match.hasMatch())
            continue;
        const int number = index + 1;
        QString signature = match.captured(2).trimmed();
        const int brace = signature.indexOf(QLatin1Char('{'));
        if (brace >= 0)
            signature = signature.left(brace).trimmed();
        const int end = endLineFrom(text, lineStarts, number);
        QTreeWidgetItem *item = tree->topLevelItem(row);
        if (!item) {
            item = new QTreeWidgetItem(tree);
            rangesChanged = true;
        }
        ++row;
        bool unused = false;
        setTextIfChanged(item, 0, match.captured(1) + QLatin1Char(' ') + signature, &unused);
        setTextIfChanged(item, 1,
                         number < end ? QStringLiteral("%1-%2").arg(number).arg(end)
                                      : QString::number(number),
                         &rangesChanged);
        if (item->data(0, Qt::UserRole) != QVariant(number))
            item->setData(0, Qt::UserRole, number);
    }
    while (tree->topLevelItemCount() > row) {
        delete tree->takeTopLevelItem(tree->topLevelItemCount() - 1);
        rangesChanged = true;
    }
    if (rangesChanged)
        tree->resizeColumnToContents(1);
}
