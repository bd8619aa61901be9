#pragma once

// The names of one check run, each numbered once, in the order it is first added. A name is found
// again by one probe of a flat table that holds its hash and number side by side: no allocation
// per name, and a look-up touches one slot of that table and the text. Node tables of Qt's hashes
// cost a scattered node per name, which in a program of 200,000 names no longer fits the caches
// and made every look-up slower as the program grew.

#include <QString>
#include <QStringView>

#include <vector>

namespace Semantic {

class NameIndex
{
public:
    // The number of `name`, or -1 when it was never added.
    int find(QStringView name) const;
    // The number of `text`, added when new. The index refers to `text` and never copies it: the
    // string must stay alive and unchanged as long as the index is used.
    int add(const QString &text);
    int size() const { return int(texts.size()); }
    const QString &text(int id) const { return *texts[size_t(id)]; }
    // Room for `count` names without growing.
    void reserve(int count);

private:
    static quint32 hashOf(QStringView name);
    int probe(QStringView name, quint32 hash) const; // slot position; an empty one when absent
    void rehash(size_t capacity);

    // (hash << 32) | (number + 1), 0 for an empty slot; linear probing, at most half full.
    std::vector<quint64> table;
    std::vector<QStringView> views; // compared on a probe, without going through the QString
    std::vector<const QString *> texts;
};

} // namespace Semantic
