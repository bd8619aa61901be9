#include "codeoutline.h"

#include "blockscan.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTreeWidget>

namespace {

// Whether the line, after its leading blanks, begins with a declaration keyword: most lines do
// not, and this keeps the expression off them.
bool mayDeclare(const QString &line)
{
    int i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    const QStringRef rest = line.midRef(i);
    return rest.startsWith(QStringLiteral("函数")) || rest.startsWith(QStringLiteral("子程序"));
}

void setTextIfChanged(QTreeWidgetItem *item, int column, const QString &text, bool *changed)
{
    if (item->text(column) == text)
        return;
    item->setText(column, text);
    *changed = true;
}

// Between lines only a block comment carries on: a string or a line comment ends with its line.
struct LineState
{
    bool inComment = false;
    bool operator==(const LineState &other) const { return inComment == other.inComment; }
};

// What one line adds to the outline: its declaration (keyword and signature, both empty when it
// declares nothing) and its braces outside strings and comments, in order.
struct LineRecord
{
    QString keyword;
    QString signature;
    QByteArray braces;
    bool isEmpty() const { return keyword.isEmpty() && braces.isEmpty(); }
    bool operator==(const LineRecord &other) const
    {
        return keyword == other.keyword && signature == other.signature && braces == other.braces;
    }
};

using OutlineLines = BlockScan<LineState, LineRecord>;

void scanLine(const QString &text, LineState &state, LineRecord &record)
{
    // A declaration inside a block comment is no declaration.
    if (!state.inComment && mayDeclare(text)) {
        static const QRegularExpression declaration(QStringLiteral("^\\s*(函数|子程序)\\s+(.+)$"),
                                                    QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = declaration.match(text.trimmed());
        if (match.hasMatch()) {
            QString signature = match.captured(2).trimmed();
            const int brace = signature.indexOf(QLatin1Char('{'));
            if (brace >= 0)
                signature = signature.left(brace).trimmed();
            record.keyword = match.captured(1);
            record.signature = signature;
        }
    }
    bool inString = false;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar ch = text.at(i);
        const bool slashNext = i + 1 < size && text.at(i + 1) == QLatin1Char('/');
        if (state.inComment) {
            if (ch == QLatin1Char('*') && slashNext) {
                state.inComment = false;
                ++i;
            }
        } else if (inString) {
            if (ch == QLatin1Char('\\'))
                ++i;
            else if (ch == QLatin1Char('"'))
                inString = false;
        } else if (ch == QLatin1Char('/') && slashNext) {
            break;
        } else if (ch == QLatin1Char('/') && i + 1 < size && text.at(i + 1) == QLatin1Char('*')) {
            state.inComment = true;
            ++i;
        } else if (ch == QLatin1Char('"')) {
            inString = true;
        } else if (ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
            record.braces.append(char(ch.unicode()));
        }
    }
}

// The 0-based line of the brace that closes the block opened at or after line `start`, or
// `start` when none does: a closing brace before the first opening one does not count.
int endLineFrom(const std::vector<OutlineLines::Block> &lines, int start)
{
    int depth = 0;
    bool braceSeen = false;
    for (int line = start; line < int(lines.size()); ++line) {
        for (const char brace : lines[size_t(line)].entries.braces) {
            if (brace == '{') {
                ++depth;
                braceSeen = true;
            } else if (braceSeen && depth > 0 && --depth == 0) {
                return line;
            }
        }
    }
    return start;
}

// The outline's records of one document, kept with it (a child object) and told of every change.
class DocumentOutline : public QObject
{
public:
    static DocumentOutline *of(QTextDocument *document)
    {
        auto *outline = static_cast<DocumentOutline *>(
            document->findChild<QObject *>(objectNameOf(), Qt::FindDirectChildrenOnly));
        return outline ? outline : new DocumentOutline(document);
    }

    // Brings the records up to date; the revision returned is new whenever the outline may
    // read differently than at the last call (unique over every document).
    quint64 update()
    {
        const bool changed = m_lines.update(m_document, LineState(), scanLine);
        if (changed || m_revision == 0 || m_blockCount != m_document->blockCount()) {
            static quint64 lastRevision = 0;
            m_revision = ++lastRevision;
            m_blockCount = m_document->blockCount();
        }
        return m_revision;
    }
    const std::vector<OutlineLines::Block> &lines() const { return m_lines.blocks(); }

private:
    explicit DocumentOutline(QTextDocument *document)
        : QObject(document)
        , m_document(document)
    {
        setObjectName(objectNameOf());
        connect(document, &QTextDocument::contentsChange, this,
                [this](int position, int, int added) {
                    m_lines.noteChange(m_document, position, added);
                });
    }
    static QString objectNameOf() { return QStringLiteral("zqCodeOutline"); }

    QTextDocument *m_document;
    OutlineLines m_lines;
    quint64 m_revision = 0;
    int m_blockCount = -1;
};

const char *const revisionProperty = "zqOutlineRevision";

} // namespace

int findFunctionEndLine(const QString &text, int start)
{
    if (start < 1 || text.isEmpty())
        return start;
    QTextDocument document;
    document.setPlainText(text);
    DocumentOutline *outline = DocumentOutline::of(&document);
    outline->update();
    if (start > int(outline->lines().size()))
        return start;
    return endLineFrom(outline->lines(), start - 1) + 1;
}

void fillCodeOutline(QTreeWidget *tree, QTextDocument *document)
{
    if (!tree || !document)
        return;
    DocumentOutline *outline = DocumentOutline::of(document);
    const quint64 revision = outline->update();
    // The tree already shows this document as it stands (a tree emptied since holds no items
    // where the document has declarations).
    if (tree->property(revisionProperty).toULongLong() == revision
        && tree->topLevelItemCount() == tree->property("zqOutlineRows").toInt())
        return;
    const std::vector<OutlineLines::Block> &lines = outline->lines();
    // The items are updated in place: an edit seldom changes the outline, and a rebuild of
    // thousands of items (with the column fitted to them) costs far more than the pass.
    int row = 0;
    bool rangesChanged = false;
    for (int index = 0; index < int(lines.size()); ++index) {
        const LineRecord &record = lines[size_t(index)].entries;
        if (record.keyword.isEmpty())
            continue;
        const int number = index + 1;
        const int end = endLineFrom(lines, index) + 1;
        QTreeWidgetItem *item = tree->topLevelItem(row);
        if (!item) {
            item = new QTreeWidgetItem(tree);
            rangesChanged = true;
        }
        ++row;
        bool unused = false;
        setTextIfChanged(item, 0, record.keyword + QLatin1Char(' ') + record.signature, &unused);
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
    tree->setProperty(revisionProperty, revision);
    tree->setProperty("zqOutlineRows", row);
}

void fillCodeOutline(QTreeWidget *tree, const QString &text)
{
    QTextDocument document;
    document.setPlainText(text);
    fillCodeOutline(tree, &document);
}
