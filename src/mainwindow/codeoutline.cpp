#include "codeoutline.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVector>

#include <algorithm>

int findFunctionEndLine(const QString &text, int start)
{
    if (start < 1 || text.isEmpty())
        return start;
    QVector<int> lineStarts;
    lineStarts.reserve(text.size() / 48 + 4);
    lineStarts.append(0);
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            lineStarts.append(i + 1);
    }
    if (start > lineStarts.size())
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

void fillCodeOutline(QTreeWidget *tree, const QString &text)
{
    if (!tree)
        return;
    tree->clear();
    static const QRegularExpression declaration(QStringLiteral("^\\s*(函数|子程序)\\s+(.+)$"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        const QString line = lines.at(index).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        const QRegularExpressionMatch match = declaration.match(line);
        if (!match.hasMatch())
            continue;
        const int number = index + 1;
        QString signature = match.captured(2).trimmed();
        const int brace = signature.indexOf(QLatin1Char('{'));
        if (brace >= 0)
            signature = signature.left(brace).trimmed();
        const int end = findFunctionEndLine(text, number);
        auto *item = new QTreeWidgetItem(tree);
        item->setText(0, match.captured(1) + QLatin1Char(' ') + signature);
        item->setText(1,
                      number < end ? QStringLiteral("%1-%2").arg(number).arg(end)
                                   : QString::number(number));
        item->setData(0, Qt::UserRole, number);
    }
    tree->resizeColumnToContents(1);
}
