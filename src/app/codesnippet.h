#pragma once

// One code template of the snippet store: a plain value record, copied freely.

#include <QJsonObject>
#include <QMetaType>
#include <QString>

struct CodeSnippet
{
    QString name; // unique key; an empty name stands for "no snippet"
    QString content; // the template text, any number of lines
    QString category; // free grouping label, may be empty
    QString description;
    QString shortcut; // stored and shown only: no key binding, not searched
    bool isBuiltIn = false; // one of the built-in templates: never deleted, never written

    // The six members "name", "content", "category", "description", "shortcut", "isBuiltIn".
    QJsonObject toJson() const;
    // Lenient: a missing or mistyped string member reads as "", a missing or mistyped
    // "isBuiltIn" as false; other members are ignored.
    static CodeSnippet fromJson(const QJsonObject &object);

    bool operator==(const CodeSnippet &other) const;
    bool operator!=(const CodeSnippet &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(CodeSnippet)
