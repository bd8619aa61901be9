#pragma once

// Which of many needles occur in a text, in one pass over the text (an Aho-Corasick automaton):
// the same answers as calling QString::contains for each needle (case-sensitive, UTF-16 code
// units), at a cost of the text's length plus the needles' total length instead of their
// product.

#include <QString>
#include <QStringList>
#include <QVector>

namespace ZQ {

class SubstringSet
{
public:
    // Empty needles never occur (unlike QString::contains, which finds the empty text anywhere):
    // the callers test non-empty names only.
    explicit SubstringSet(const QStringList &needles);

    // Sets found[i] when needles[i] occurs in `text`, leaving the other entries as they are;
    // `found` is resized to the number of needles when smaller.
    void markFound(const QString &text, QVector<bool> *found) const;
    QVector<bool> found(const QString &text) const;

    int size() const { return m_needleNext.size(); }

private:
    int child(int state, ushort unit) const;

    // States in breadth-first order, 0 the root. The edges of state s are
    // m_edgeUnits[m_edgeStart[s] .. m_edgeStart[s + 1]), sorted by unit; edge e leads to state
    // e + 1 (every state but the root is entered by exactly one edge, in state order). The
    // root's are also in a direct table when it has many, as most characters of a text are looked
    // up there.
    QVector<int> m_edgeStart;
    QVector<ushort> m_edgeUnits;
    QVector<int> m_rootTable;
    QVector<int> m_failure;
    QVector<int> m_output; // nearest state along the failure links that ends a needle, or -1
    QVector<int> m_needleHead; // first needle ending at a state, or -1
    QVector<int> m_needleNext; // next needle ending at the same state, or -1
};

} // namespace ZQ
