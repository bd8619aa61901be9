#pragma once

// Colours Z++ source in the code editor. Most rules are word lists (keywords, commands,
// component members and events, "#" constants, control kinds) searched in each line, with CJK
// ideographs counted as word characters; a few are patterns (numbers, declarations, parameters,
// calls, function definitions). Strings and comments are found first and shield their contents
// from every later rule.
//
// Block states carried from line to line:
//   0          nothing open
//   1          inside an unclosed block comment
//   100 + n    inside a raw string whose delimiter has n hyphens (0 to 32)
//   133        the line ended with a raw-string prefix R; the quote may follow on the next line
//
// GUI thread only.

#include "syntaxcolors.h"

#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QVector>

#include <functional>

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
    // The names of one word list by their first character, rebuilt when the list changes: a line
    // is read once for the names of a list instead of once per name. The rare name that may
    // overlap itself is searched for on its own, as the search that goes on after each
    // occurrence it found passes over some of its occurrences.
    struct NameIndex
    {
        QStringList names; // the list the index was built for (shared with it)
        bool atWordStarts = false;
        QHash<QChar, QVector<int>> byFirstCharacter;
        QVector<int> searchedAlone;
    };
    // The occurrences of the names that `accepted` (start, length) lets through, where a word
    // starts or anywhere, into nameMatches in the list's order (each name's from left to right).
    void findNames(const QString &text, const QStringList &names, NameIndex &index,
                   bool atWordStarts, const std::function<bool(int, int)> &accepted);
    void highlightWords(const QString &text, const QStringList &names, NameIndex &index,
                        const QTextCharFormat &format, bool (*followerAllowed)(QChar),
                        bool checkFollower);
    void highlightMatches(const QString &text, const QRegularExpression &pattern,
                          const QTextCharFormat &format);
    void highlightFunctionDefinitions(const QString &text);
    void highlightTypedNames(const QString &text, const QRegularExpression &pattern);
    void highlightCalls(const QString &text);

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

    NameIndex keywordIndex;
    NameIndex commandIndex;
    NameIndex extraCommandIndex;
    NameIndex memberIndex;
    NameIndex constantIndex;
    // The names found in the line being coloured: position in the list and start.
    QVector<QPair<int, int>> nameMatches;

    QRegularExpression componentPattern;
    QVector<Range> stringRanges; // of the line highlighted last
    QVector<Range> commentRanges;
};

// A character that may stand inside a name: a Unicode letter or digit, "_" or a CJK ideograph.
bool isHighlighterWordChar(QChar ch);
