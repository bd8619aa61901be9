#pragma once

// What a line scanner that carries a state from line to line found in each block of a document,
// kept from edit to edit: each block keeps the state at its start and at its end and what it
// yielded. An edit marks the blocks it touched as stale (keeping the list in step with the
// document's blocks); an update reads again from the first stale block until a later block
// starts in the state it held, so an edit costs its own lines, not the document. Callers gather
// their lists from the blocks in document order, and only when some block's entries changed.
//
// GUI thread only, like the document.

#include <QTextBlock>
#include <QTextDocument>

#include <vector>

template<typename State, typename Entries> class BlockScan
{
public:
    struct Block
    {
        bool valid = false;
        State start;
        State end;
        Entries entries;
    };

    // After the document's contentsChange(position, removed, added).
    void noteChange(const QTextDocument *doc, int position, int added)
    {
        const int blockCount = doc->blockCount();
        const int first = doc->findBlock(position).blockNumber();
        const int lastNew
            = doc->findBlock(qBound(0, position + added, doc->characterCount() - 1)).blockNumber();
        const int lastOld = lastNew - (blockCount - int(m_blocks.size()));
        if (first < 0 || lastNew < first || lastOld < first || lastOld >= int(m_blocks.size())) {
            // Not an edit of the blocks held: every block is read again.
            invalidate();
            return;
        }
        // The blocks of the edited range keep their old entries (the callers' lists still hold
        // them) until they are read again; blocks the edit took away leave the lists stale.
        const int oldCount = lastOld - first + 1;
        const int newCount = lastNew - first + 1;
        const auto begin = m_blocks.begin();
        if (oldCount > newCount) {
            for (auto it = begin + first + newCount; it != begin + first + oldCount; ++it) {
                if (!it->entries.isEmpty())
                    m_entriesChanged = true;
            }
            m_blocks.erase(begin + first + newCount, begin + first + oldCount);
        } else if (newCount > oldCount) {
            m_blocks.insert(begin + first + oldCount, size_t(newCount - oldCount), Block());
        }
        for (int i = first; i < first + newCount; ++i)
            m_blocks[size_t(i)].valid = false;
        if (m_lastStale >= first + oldCount)
            m_lastStale += newCount - oldCount;
        m_firstStale = qMin(m_firstStale, first);
        m_lastStale = qMax(m_lastStale, first + newCount - 1);
    }

    // Every block is read again at the next update.
    void invalidate()
    {
        m_blocks.clear();
        m_firstStale = 0;
        m_lastStale = -1;
        m_entriesChanged = true;
    }

    // Reads the stale blocks with `scan(const QString &blockText, State &state, Entries
    // &entries)`, the first block starting in `initial`; true when some block's entries differ
    // from what they were at the last update.
    template<typename Scan> bool update(const QTextDocument *doc, const State &initial, Scan scan)
    {
        if (int(m_blocks.size()) != doc->blockCount()) {
            m_blocks.assign(size_t(doc->blockCount()), Block());
            m_firstStale = 0;
            m_entriesChanged = true;
            readAll(doc, initial, scan);
            return true;
        }
        if (!(m_initial == initial)) {
            m_initial = initial;
            m_firstStale = 0;
        }
        const int count = int(m_blocks.size());
        // Past m_lastStale every block is valid: a block that starts as it did there ends the
        // reading.
        const int lastStale = m_blocks.empty() ? -1 : qMin(m_lastStale, count - 1);
        int index = m_firstStale;
        State state = index > 0 ? m_blocks[size_t(index - 1)].end : initial;
        QTextBlock block = doc->findBlockByNumber(index);
        while (index < count && block.isValid()) {
            Block &record = m_blocks[size_t(index)];
            if (record.valid && record.start == state) {
                // From here on the blocks read as before, up to the next stale one.
                int next = index + 1;
                while (next <= lastStale && m_blocks[size_t(next)].valid)
                    ++next;
                if (next > lastStale)
                    break;
                index = next;
                state = m_blocks[size_t(index - 1)].end;
                block = doc->findBlockByNumber(index);
                continue;
            }
            const Entries previous = record.entries;
            record.start = state;
            record.end = state;
            record.entries = Entries();
            scan(block.text(), record.end, record.entries);
            record.valid = true;
            if (!(record.entries == previous))
                m_entriesChanged = true;
            state = record.end;
            ++index;
            block = block.next();
        }
        m_firstStale = count;
        m_lastStale = -1;
        const bool changed = m_entriesChanged;
        m_entriesChanged = false;
        return changed;
    }

    const std::vector<Block> &blocks() const { return m_blocks; }

private:
    // Every block from the document's raw text, read in one pass (a block's own text is found
    // in the document's fragment tree each time, which costs more than the scan of a line).
    template<typename Scan> void readAll(const QTextDocument *doc, const State &initial, Scan scan)
    {
        const QString raw = doc->toRawText();
        State state = initial;
        int index = 0;
        int from = 0;
        while (index < int(m_blocks.size())) {
            int end = raw.indexOf(QChar(QChar::ParagraphSeparator), from);
            if (end < 0)
                end = raw.size();
            Block &record = m_blocks[size_t(index)];
            record.start = state;
            record.end = state;
            scan(raw.mid(from, end - from), record.end, record.entries);
            record.valid = true;
            state = record.end;
            from = end + 1;
            ++index;
        }
        m_initial = initial;
        m_firstStale = int(m_blocks.size());
        m_lastStale = -1;
        m_entriesChanged = false;
    }

    std::vector<Block> m_blocks;
    // The stale blocks lie between these two (both included).
    int m_firstStale = 0;
    int m_lastStale = -1;
    bool m_entriesChanged = true;
    State m_initial;
};

// The lines of a block as the document's plain text has them: a line separator inside the block
// breaks the line and a no-break space reads as a blank.
template<typename ReadLine> void forEachPlainLine(const QString &blockText, ReadLine readLine)
{
    const QChar lineSeparator(QChar::LineSeparator);
    const QChar noBreakSpace(QChar::Nbsp);
    if (!blockText.contains(lineSeparator) && !blockText.contains(noBreakSpace)) {
        readLine(blockText);
        return;
    }
    QString plain = blockText;
    plain.replace(noBreakSpace, QLatin1Char(' '));
    for (const QString &line : plain.split(lineSeparator))
        readLine(line);
}
