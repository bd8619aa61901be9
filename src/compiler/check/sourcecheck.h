#pragma once

// The editor's live check of a document's plain text: bracket and quote balance, literal values
// of the wrong kind in property assignments, and calls of names that are neither built in nor
// known to the caller. It reads text only (no lexer, no parser) and runs on the GUI thread.

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

// One diagnostic for the editor.
struct ZqSyntaxIssue
{
    int line = 0; // from 1
    int column = 0; // from 1, in UTF-16 code units (a tab counts as one)
    QString message;
};

Q_DECLARE_METATYPE(ZqSyntaxIssue)

// The kind of the right-hand side of a property assignment.
enum class ValueKind { Unknown = 0, Text = 1, Number = 2, Logical = 3 };

// Runs the checks in order: brackets and quotes; then, only when those found nothing, property
// values and (except in ".zpi" declaration files) unknown commands. `knownNames` are the names
// the caller knows to be defined; `fileName` may be empty for an unsaved document.
QList<ZqSyntaxIssue> checkSource(const QStringList &knownNames, const QString &fileName,
                                 const QString &text);

// The live check of one open document, kept from call to call: after an edit only the lines it
// touched (and lines whose start moved into or out of a comment or string) are examined again;
// the bracket and quote balance, one fast pass, is always taken over the whole text. Its
// results are those of checkSource on the same text.
class SourceChecker
{
public:
    SourceChecker();
    ~SourceChecker();
    SourceChecker(const SourceChecker &) = delete;
    SourceChecker &operator=(const SourceChecker &) = delete;

    // The whole text, examined anew.
    QList<ZqSyntaxIssue> check(const QStringList &knownNames, const QString &fileName,
                               const QString &text);
    // The text after an edit of the text of the previous call: `removed` characters at
    // `position` replaced by `added` ones (as QTextDocument::contentsChange reports it). A
    // change that does not fit the previous text, other names or another kind of file make it
    // a whole check.
    QList<ZqSyntaxIssue> checkChange(const QStringList &knownNames, const QString &fileName,
                                     const QString &text, int position, int removed, int added);
    // Forgets the previous text.
    void reset();

    struct LineState;
    struct Line;
    struct Kept;
    struct LineMap;
    struct NameIndex;
    struct ScanMemo;

private:
    QList<ZqSyntaxIssue> run(const QStringList &knownNames, const QString &fileName,
                             const QString &text, int position, int removed, int added);
    void remember(const QString &text, int position, int removed, int added, const LineMap &map,
                  const QStringList &knownNames, const QString &fileName, bool examine);
    static QString propertyMessageLine(const QString &message, int line);
    // Whether an edit so described turns the previous call's text into `text`.
    bool fitsPrevious(const QString &text, int position, int removed, int added) const;

    std::vector<Kept> lines;
    QStringList callerNames;
    QSet<QString> callerNameSet;
    // Views of callerNameSet's names, for look-ups without a string per name.
    std::unique_ptr<NameIndex> callerNameIndex;
    bool previousDeclarationFile = false;
    int previousLength = -1;
    std::unique_ptr<ScanMemo> scanMemo;
};

// Bracket and quote balance over the whole text. Full-width brackets count as their ASCII
// partners, and text in double or single quotes and in comments ("//" to the line end, nested
// "/* */", in the slash spellings the lexer accepts) is skipped. The later checks skip comments
// too.
QList<ZqSyntaxIssue> checkBracketBalance(const QString &text);

// True when some message speaks of a bracket ("括号") or a quote ("引号").
bool hasBracketOrQuoteIssue(const QList<ZqSyntaxIssue> &issues);

// Keywords, built-in command names and support-library command names, built on the first call
// and then kept.
QSet<QString> checkSourceKnownNames();

// Appends an issue for every "name(" or "name（" whose name is not in `known` (member calls and
// names that begin with a digit are not examined).
void reportUnknownCommands(const QString &text, const QSet<QString> &known,
                           QList<ZqSyntaxIssue> &issues);

// Appends an issue for every "object.property = literal" whose literal does not fit the kind
// (text, numeric, logical) of a known control property.
void checkPropertyAssignments(const QString &text, QList<ZqSyntaxIssue> &issues);

// The kind of a trimmed right-hand side: 真/假, an integer or decimal, a double-quoted text, or
// Unknown for anything else.
ValueKind classifyPropertyValue(const QString &value);

// Supplies the names of the support-library commands. The checker cuts each name before "(" and
// also knows the part after its last ".". Without a provider (the default, and after setting a
// null one) it reads the support-library registry: every command record that is not of type
// "class", in the registry's key order, loading the registry first when needed. Tests set their
// own provider before the first check.
using SupportLibraryCommandNames = std::function<QStringList()>;
void setSupportLibraryCommandNamesProvider(SupportLibraryCommandNames provider);

// Tests only: forgets the known-name set so that the next check builds it again.
void resetSourceCheckerTablesForTests();
