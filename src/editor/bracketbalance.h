#pragma once

// How the ASCII brackets of one line change the nesting depth, kept per line so that the editor's
// search for a bracket's partner can step over whole lines instead of reading each of them. The
// highlighter stores one record with every line it colours (it sees every changed line).

#include <QString>
#include <QTextBlockUserData>

struct BracketBalance : QTextBlockUserData
{
    // Per bracket pair ( ), [ ], { }: counting the opening bracket +1 and the closing one -1,
    // the sum over the line, the smallest sum of a prefix and the largest sum of a suffix.
    int delta[3] = {0, 0, 0};
    int minPrefix[3] = {0, 0, 0};
    int maxSuffix[3] = {0, 0, 0};

    static BracketBalance *of(const QString &line);
};

// The pair index of a bracket character (0 for ( and ), 1 for [ and ], 2 for { and }), or -1.
int bracketPairIndex(QChar ch);
