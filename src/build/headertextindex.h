#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Whether a generated header already holds a text, answered as QString::contains over the whole
// header would answer it, while the header grows line by line. A declaration header of a window
// of thousands of controls gains tens of thousands of lines, each after such a question, and a
// search of the whole header each time made writing its build folder take most of a minute.
//
// The header's lines are indexed by their words (runs of letters, digits and '_'). A text of one
// line that the header holds lies within one of its lines, and each word the text holds with
// another character on both sides is a whole word of that line too: the text is looked for only
// in the lines that hold the rarest such word. Other texts are looked for in the whole header.
class HeaderTextIndex
{
public:
    // header must outlive the index and change only through appendLine.
    explicit HeaderTextIndex(QString &header);

    bool contains(const QString &text) const;
    // Appends the line and a line feed to the header.
    void appendLine(const QString &line);

private:
    void indexLine(int number);

    QString &m_header;
    // The header split at its line feeds; the last entry is what follows the last one.
    QStringList m_lines;
    QHash<QString, QVector<int>> m_linesOfWord;
};
