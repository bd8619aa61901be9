#pragma once

// The completion engine's scan of a document for its own symbols, line by line: the types it
// declares with their members, typed variables, and user functions with their parameters. The
// types and members join the engine's lists as the lines are read (they stay for the engine's
// life); the variables and functions come out as records, which the engine's maps take in text
// order, a later record of a name replacing an earlier one.
//
// One scanner serves one pass over lines in text order: the whole text (AutoCompleter::
// scanDocumentSymbols), or the blocks of the editor that an edit touched (the editor keeps each
// block's records and its state between lines, and reads again only what changed).

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

class AutoCompleter;

class DocumentSymbolScanner
{
public:
    // What the scan carries from line to line: the brace depth and the type whose body is open
    // (with the depth of its members).
    struct State
    {
        int depth = 0;
        QString current;
        int typeDepth = -1;
        bool operator==(const State &other) const
        {
            return depth == other.depth && typeDepth == other.typeDepth && current == other.current;
        }
    };
    // A typed variable (name, declared type) or a user function (name, "name(parameters)").
    struct Record
    {
        bool function = false;
        QString name;
        QString value;
        bool operator==(const Record &other) const
        {
            return function == other.function && name == other.name && value == other.value;
        }
    };
    using Records = QVector<Record>;

    explicit DocumentSymbolScanner(AutoCompleter &engine);

    // Reads one line: adds the types and members it declares to the engine at once, and appends
    // its variables and functions to `records`.
    void scanLine(QStringView line, State &state, Records &records);
    // The records into the engine's maps, in order.
    static void apply(const Records &records, AutoCompleter &engine);
    // Whether a line read added a type (the lines read before it may then read differently).
    bool addedTypes() const { return m_addedTypes; }

private:
    void recordVariable(const QString &name, const QString &type, Records &records);

    AutoCompleter &m_engine;
    // The positions in the engine's types of the names beginning with each character, in list
    // order: a line is compared with the types of its own first character only.
    QHash<QChar, QVector<int>> m_typesByFirst;
    bool m_addedTypes = false;
};
