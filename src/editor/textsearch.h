#pragma once

// The search behind the find and replace dialog: every match of a plain text or a regular
// expression in a document, line by line (no match spans lines).

#include <QString>
#include <QVector>

class QTextDocument;

struct TextSearchOptions
{
    QString text;
    bool caseSensitive = false;
    // Plain search only: the characters beside an occurrence must not be letters or digits
    // (an underscore is a boundary, a CJK character is not).
    bool wholeWord = false;
    // `text` is a pattern with Unicode properties.
    bool regularExpression = false;
};

struct TextMatch
{
    int position = 0; // in the document
    int length = 0;
    int blockNumber = 0;
    int column = 0; // within the block
};

// The matches in document order; zero-length matches of a pattern are left out. Nothing for an
// empty text. False for an invalid pattern, with its error text in `error` when given.
bool findTextMatches(const QTextDocument *document, const TextSearchOptions &options,
                     QVector<TextMatch> &matches, QString *error = nullptr);
