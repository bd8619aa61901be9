#pragma once

// The completer's pinyin initials of candidate names: a hash that counts the writes made
// through it, so that initials read from it for a whole candidate list can be kept for as long
// as neither the list nor the hash changed (every keystroke looked up tens of thousands of
// document names again). Every write goes through the members below.

#include <QHash>
#include <QString>

class InitialsCache : public QHash<QString, QString>
{
public:
    using Base = QHash<QString, QString>;

    InitialsCache &operator=(const Base &other)
    {
        ++m_writes;
        Base::operator=(other);
        return *this;
    }
    iterator insert(const QString &key, const QString &value)
    {
        ++m_writes;
        return Base::insert(key, value);
    }
    QString &operator[](const QString &key)
    {
        ++m_writes;
        return Base::operator[](key);
    }
    const QString operator[](const QString &key) const { return Base::operator[](key); }
    int remove(const QString &key)
    {
        ++m_writes;
        return Base::remove(key);
    }
    void clear()
    {
        ++m_writes;
        Base::clear();
    }

    // The number of writes so far.
    quint64 writes() const { return m_writes; }

private:
    quint64 m_writes = 0;
};
