#pragma once

// The highlighter's word lists in one index, so that a line is read once for the names of all of
// them: at each position the names that begin with its character are looked up by their lengths
// (a set of lengths per first character) in a hash index of every name, which says the lists a
// name belongs to. Searching the line once per name cost about 2,000 searches a line.
//
// A name that may overlap itself is searched for on its own: the search that goes on after each
// occurrence it found passes over some occurrences that a reading of every position takes.
//
// GUI thread only (one index per highlighter).

#include "textindex.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <vector>

class HighlightWordIndex
{
public:
    // Keywords, commands, extra commands and members are found where a word starts; constants
    // and control kinds anywhere.
    enum List { Keywords, Commands, ExtraCommands, Members, Constants, ControlTypes, ListCount };
    using Lists = std::array<const QStringList *, ListCount>;

    struct Hit
    {
        int at;
        int length;
    };
    using Hits = std::array<QVector<Hit>, ListCount>;

    // Builds the index again when a list is not the one it was built for.
    void update(const Lists &lists);
    // Every occurrence of a name of each list in the line (unordered), the hits of each list
    // emptied first. For ControlTypes only the longest name at a position.
    void find(const QString &text, Hits &hits) const;

private:
    void build(const Lists &lists);

    std::array<QStringList, ListCount> m_lists; // shared with the lists the index was built for
    TextIndex<int> m_names; // name -> bit set of its lists
    // The slot of a first character in m_lengths (0: no name begins with it).
    std::vector<quint16> m_slots;
    struct Lengths
    {
        quint64 atWordStarts = 0; // bit n - 1 for a name of n units
        quint64 anywhere = 0;
    };
    std::vector<Lengths> m_lengths;
    // Names searched on their own (self-overlapping, or too long for a set of lengths).
    std::array<QStringList, ListCount> m_alone;
    bool m_built = false;
};
