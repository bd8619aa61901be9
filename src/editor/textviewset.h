#pragma once

// A set of texts for the duplicate checks of one completion update: a flat table of views into
// strings that outlive it, so that adding tens of thousands of names costs no node, copy or
// free of its own (a QSet<QString> of the labels took longer to build and free than the labels
// themselves). A text can also be looked up as two parts, a marker and a name, without joining
// them first.

#include <QString>
#include <QStringView>

#include <vector>

class TextViewSet
{
public:
    explicit TextViewSet(int expected = 0)
    {
        m_entries.reserve(size_t(qMax(expected, 0)));
        rehash(tableSizeFor(expected));
    }

    // Adds the text unless the set holds it; the characters must stay in place while the set
    // lives. True when added.
    bool insert(QStringView text)
    {
        const int before = size();
        return add(text) == before;
    }

    // The number of the text in the order the texts were added (a new one gets the next).
    int add(QStringView text)
    {
        if (2 * (m_entries.size() + 1) > m_slots.size())
            rehash(m_slots.size() * 2);
        size_t slot = hashOf(text, {}) & (m_slots.size() - 1);
        for (; m_slots[slot] >= 0; slot = (slot + 1) & (m_slots.size() - 1)) {
            if (m_entries[size_t(m_slots[slot])] == text)
                return m_slots[slot];
        }
        m_slots[slot] = int(m_entries.size());
        m_entries.push_back(text);
        return m_slots[slot];
    }

    int size() const { return int(m_entries.size()); }

    bool contains(QStringView text) const { return contains({}, text); }

    // Whether the set holds `front` followed by `back`.
    bool contains(QStringView front, QStringView back) const
    {
        size_t slot = hashOf(front, back) & (m_slots.size() - 1);
        for (; m_slots[slot] >= 0; slot = (slot + 1) & (m_slots.size() - 1)) {
            const QStringView entry = m_entries[size_t(m_slots[slot])];
            if (entry.size() == front.size() + back.size() && entry.startsWith(front)
                && entry.mid(front.size()) == back)
                return true;
        }
        return false;
    }

private:
    static size_t tableSizeFor(int expected)
    {
        size_t size = 16;
        while (size < 2 * size_t(qMax(expected, 0)) + 2)
            size *= 2;
        return size;
    }

    // FNV-1a over the UTF-16 code units of both parts, as if they were one text.
    static size_t hashOf(QStringView front, QStringView back)
    {
        quint64 hash = 14695981039346656037ull;
        for (const QStringView part : {front, back}) {
            for (const QChar ch : part) {
                hash = (hash ^ ch.unicode()) * 1099511628211ull;
            }
        }
        return size_t(hash ^ (hash >> 29));
    }

    void rehash(size_t size)
    {
        m_slots.assign(size, -1);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            size_t slot = hashOf(m_entries[i], {}) & (size - 1);
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & (size - 1);
            m_slots[slot] = int(i);
        }
    }

    std::vector<QStringView> m_entries;
    std::vector<int> m_slots; // index into m_entries, -1 for a free slot
};
