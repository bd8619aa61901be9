#pragma once

// Colours Z++ source in the code editor. Most rules are word lists (keywords, commands,
// component members and events, "#" constants, control kinds) found in each line through one
// index of all of them, with CJK ideographs counted as word characters; a few are patterns
// (numbers, declarations, parameters, calls, function definitions), each read by a scanner of
// its own that takes what the pattern would match (a regular expression per rule and line cost
// more than the rest of the colouring). Strings and comments are found first and shield their
// contents from every later rule.
//
// Block states carried from line to line:
//   0          nothing open
//   1          inside an unclosed block comment
//   100 + n    inside a raw string whose delimiter has n hyphens (0 to 32)
//   133        the line ended with a raw-string prefix R; the quote may follow on the next line
//
// GUI thread only.

#include "highlightwords.h"
#include "syntaxcolors.h"

#include <QPair>
#include <QSet>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QVector>

class SyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    using Range = QPair<int, int>; // [start, end) within a line

    explicit SyntaxHighlighter(QTextDocument *document);

    // Adds command names that are not known yet (case-sensitive), then rehighlights.
    void addCommandNames(const QStringList &names);
    // Sets the formats' colours from `colors` (keywords bold, comments italic). Does not
    // rehighlight.
    void applyColorsToFormats();
    // Whether the document position lies inside a comment, judged by the same string and comment
    // scan that colours its line, starting from the state the previous line ends in. A line or
    // block comment that runs to the end of its line includes the position at that end. False
    // without a document or for a position outside it.
    bool isInComment(int documentPosition) const;

    // The strings and comments of one line, as the colouring finds them. `endState` is the state
    // the strings and comments leave (0, 1, 100 + n or 133).
    struct LineScan
    {
        QVector<Range> stringRanges;
        QVector<Range> commentRanges;
        // Every string and comment in the order the colouring paints them (a later one paints
        // over an earlier one): true for a comment.
        QVector<QPair<Range, bool>> spans;
        bool commentReachesEnd = false; // a line comment or an unclosed block comment
        int endState = 0;
        bool finished = false; // the whole line continues a block comment
    };
    static LineScan scanLine(const QString &text, int previousState);

    // The pattern that matches a control kind with the word characters after it (按钮1).
    static QString buildComponentPattern(const QStringList &controlTypes);

    SyntaxColors colors;

    // The word lists, filled at construction (members longest first, control kinds longest
    // first).
    QStringList keywords;
    QStringList commandNames;
    QStringList extraCommandNames;
    QStringList constantNames;
    QStringList memberNames;
    QStringList controlTypeNames;
    QSet<QString> knownNames; // never coloured as user functions

protected:
    void highlightBlock(const QString &text) override;

private:
    void buildRules();
    void rebuildKnownNames();
    bool isProtected(int position) const;
    void paintWords(const QString &text, HighlightWordIndex::List list,
                    const QTextCharFormat &format, bool (*followerAllowed)(QChar));
    void highlightNumbers(const QString &text);
    void highlightFunctionDefinitions(const QString &text);
    void highlightComponents(const QString &text);
    void highlightDeclarations(const QString &text);
    void highlightParameters(const QString &text);
    void highlightCalls(const QString &text);
    void highlightOperators(const QString &text);

    QTextCharFormat keywordFormat;
    QTextCharFormat typeFormat;
    QTextCharFormat stringFormat;
    QTextCharFormat numberFormat;
    QTextCharFormat commentFormat;
    QTextCharFormat functionFormat;
    QTextCharFormat operatorFormat;
    QTextCharFormat componentFormat;
    QTextCharFormat variableFormat;
    QTextCharFormat constantFormat;
    QTextCharFormat userFunctionFormat;
    QTextCharFormat memberEventFormat;

    HighlightWordIndex wordIndex;
    HighlightWordIndex::Hits wordHits; // of the line being coloured

    QVector<Range> stringRanges; // of the line highlighted last
    QVector<Range> commentRanges;
};

// A character that may stand inside a name: a Unicode letter or digit, "_" or a CJK ideograph.
bool isHighlighterWordChar(QChar ch);
