#pragma once

// The ordered method entries of controls and windows that a method call is tried against.

#include "parser.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// What every method form reads of one call.
struct MethodCall
{
    const Parser::ASTNode *node = nullptr; // the call
    QString object; // the object expression
    QString member; // the member name as written
    QString normalisedMember; // trimmed, NFKC
    QList<const Parser::ASTNode *> arguments;
    QStringList texts; // the argument texts, made once before any entry is tried
};

// One method: its Chinese names, compared in NFKC form (`normalised`) or as written, and its
// English names, compared as written; a number of argument texts it takes (maxArguments -1: no
// upper bound). The first entry that matches writes the whole call.
struct MethodEntry
{
    QStringList chinese;
    QStringList english;
    bool normalised = true;
    int minArguments = 0;
    int maxArguments = -1;
    std::function<QString(const MethodCall &)> write;
};

// Whether the entry takes the call: its argument count, and one of its names.
bool methodEntryMatches(const MethodEntry &entry, const MethodCall &call);

// The entries in their eleven stretches, in the order they are tried.
const QVector<QVector<MethodEntry>> &methodEntryStretches();
