#pragma once

// The snippet store: the built-in code templates plus the user's own, keyed by name, kept in
// "snippets.json" (a JSON array of CodeSnippet objects) in the user's application-data folder.
// Every change is written to that file at once, so nothing the user adds is lost when the IDE
// closes; a file there that does not hold a snippet array is never overwritten, so a damaged
// file stays on disk for repair. GUI thread only.

#include "codesnippet.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

class SnippetManager : public QObject
{
    Q_OBJECT

public:
    // The store on the standard file: the application-data folder (created when missing)
    // + "/snippets.json". Loads it, then adds the built-in templates.
    explicit SnippetManager(QObject *parent = nullptr);
    // The same on another file (tests, tools); an empty path keeps the store in memory only.
    explicit SnippetManager(const QString &filePath, QObject *parent = nullptr);

    QString filePath() const { return m_filePath; }

    // Merges the array in filePath into the store (records of the same name are replaced,
    // "isBuiltIn" as the file says). False, with nothing stored, when the file cannot be read
    // or does not hold an array. Emits nothing.
    bool loadSnippets(const QString &filePath);
    // Writes every record that is not built in, in name order. Refuses (false) to replace a
    // file that holds something other than a JSON array.
    bool saveSnippets(const QString &filePath);
    // (Re)inserts the twelve built-in templates, then writes the store's file.
    bool addBuiltInSnippets();

    // Stores the record under its name, replacing any record of that name. False for an empty
    // name.
    bool addSnippet(const CodeSnippet &snippet);
    // Replaces the record stored under name. When the record carries another name it moves
    // there; that is refused (false) for an empty name or one another record has.
    bool updateSnippet(const QString &name, const CodeSnippet &snippet);
    // Removes a record that is not built in.
    bool removeSnippet(const QString &name);

    // The record of name; an empty record when none is stored.
    CodeSnippet snippet(const QString &name) const;
    QList<CodeSnippet> allSnippets() const; // name order
    QStringList categories() const; // distinct non-empty categories, in no defined order
    // Records whose name, content, description or category contains keyword, ignoring case;
    // an empty keyword matches all. Name order.
    QList<CodeSnippet> searchSnippets(const QString &keyword) const;

    // Merges a file of the same format as user snippets (built-ins of the same name are
    // replaced). True when at least one record was stored.
    bool importSnippets(const QString &filePath);
    // Writes the records of names in that order (all user records, in name order, when names
    // is empty). False, touching nothing, when no record was taken.
    bool exportSnippets(const QString &filePath, const QStringList &names);

    // The built-in templates, in their fixed order.
    static QList<CodeSnippet> builtInSnippets();

signals:
    void snippetsChanged();

private:
    void open(const QString &filePath);
    // Writes the store's own file after a change; a store without a file keeps to memory.
    bool persist();

    QMap<QString, CodeSnippet> m_snippets;
    QString m_filePath;
};
