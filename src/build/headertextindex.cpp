/*
 * Narrows substring questions about a growing header to the lines sharing a word with the text,
 * where it can. The constructor and appendLine pass lines to indexLine, which records line numbers
 * per word; contains takes the shortest list and checks those lines. The header, its split lines
 * and the word table must therefore change together.
 */
#include "headertextindex.h"

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Calls take(start, length) for every run of word characters of the text.
template<typename Take> void forEachWord(const QString &text, Take take)
{
    const int size = text.size();
    int i = 0;
    while (i < size) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < size && isWordChar(text.at(i)))
            ++i;
        take(start, i - start);
    }
}

} // namespace

HeaderTextIndex::HeaderTextIndex(QString &header)
    : m_header(header)
    , m_lines(header.split(QLatin1Char('\n')))
{
    for (int i = 0; i < m_lines.size(); ++i)
        indexLine(i);
}

void HeaderTextIndex::indexLine(int number)
{
    const QString &line = m_lines.at(number);
    forEachWord(line, [&](int start, int length) {
        QVector<int> &lines = m_linesOfWord[line.mid(start, length)];
        // Numbers arrive in ascending order, so checking the last entry keeps a line listed once
        // per word, even when it is indexed again.
        if (lines.isEmpty() || lines.constLast() != number)
            lines.append(number);
    });
}

bool HeaderTextIndex::contains(const QString &text) const
{
    if (text.contains(QLatin1Char('\n')))
        return m_header.contains(text);
    const QVector<int> *rarest = nullptr;
    bool found = false;
    forEachWord(text, [&](int start, int length) {
        // An end word may be part of a longer one in the header: for "oid run(" only "run" counts,
        // since "oid" may stand inside "void".
        if (start == 0 || start + length == text.size())
            return;
        const auto it = m_linesOfWord.constFind(text.mid(start, length));
        static const QVector<int> none;
        // A word the header lacks gives an empty list, which makes the answer false.
        const QVector<int> *lines = it == m_linesOfWord.constEnd() ? &none : &it.value();
        if (!found || lines->size() < rarest->size())
            rarest = lines;
        found = true;
    });
    if (!found)
        return m_header.contains(text);
    for (int number : *rarest) {
        if (m_lines.at(number).contains(text))
            return true;
    }
    return false;
}

void HeaderTextIndex::appendLine(const QString &line)
{
    m_header += line;
    m_header += QLatin1Char('\n');
    if (line.contains(QLatin1Char('\n'))) {
        // Rare (a signature broken over lines): the index is made again.
        m_lines = m_header.split(QLatin1Char('\n'));
        m_linesOfWord.clear();
        for (int i = 0; i < m_lines.size(); ++i)
            indexLine(i);
        return;
    }
    // The line joins what followed the last line feed, and a new empty last line begins.
    const int last = m_lines.size() - 1;
    // Entries for words this join lengthens stay behind; they cost an extra look, not a wrong
    // answer, as contains checks the line's text.
    m_lines[last] += line;
    indexLine(last);
    m_lines.append(QString());
}
