#include "callsignature.h"

#include <algorithm>

QList<Semantic::SignaturePiece> argumentPieces(const QString &syntax)
{
    QList<Semantic::SignaturePiece> pieces = Semantic::signaturePieces(syntax);
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const Semantic::SignaturePiece &p) { return p.variadic; }),
                 pieces.end());
    return pieces;
}

int requiredParameterCount(const QString &syntax)
{
    int count = 0;
    for (const Semantic::SignaturePiece &piece : argumentPieces(syntax))
        count += piece.optional ? 0 : 1;
    return count;
}

QStringList parameterNames(const QString &syntax)
{
    QStringList names;
    for (const Semantic::SignaturePiece &piece : argumentPieces(syntax)) {
        if (!piece.name.isEmpty())
            names.append(piece.name);
    }
    return names;
}

QList<bool> optionalParameterFlags(const QString &syntax)
{
    QList<bool> flags;
    for (const Semantic::SignaturePiece &piece : argumentPieces(syntax))
        flags.append(piece.optional);
    return flags;
}

QList<int> callbackParameterIndices(const QString &syntax)
{
    return Semantic::callbackParameterIndexes(syntax);
}
