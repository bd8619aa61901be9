#pragma once

// What a call is checked against in a command's signature text (its first written form), read
// from the one aligned parse of the pieces (Semantic::signaturePieces), so that the counts, the
// names and the flags of a position always describe the same piece.

#include "semanticsyntax.h"

#include <QList>
#include <QString>
#include <QStringList>

// Pieces that are neither optional nor a variadic tail (an empty piece counts).
int requiredParameterCount(const QString &syntax);
// The names of the pieces that have a type word and a name, in order.
QStringList parameterNames(const QString &syntax);
// One flag per piece that is no variadic tail: true when optional.
QList<bool> optionalParameterFlags(const QString &syntax);
// Positions of the callback pieces, counting every piece.
QList<int> callbackParameterIndices(const QString &syntax);

// The pieces that stand for arguments (variadic tails left out), so that position i of a call
// has the name, optional flag and type of piece i; a nameless piece keeps an empty name.
QList<Semantic::SignaturePiece> argumentPieces(const QString &syntax);
