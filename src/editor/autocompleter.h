#pragma once

// The completion engine behind the Z++ code editor. It holds every name the editor can offer
// while the user types (keywords, commands and "#" constants of the catalogue, support-library
// commands and classes, built-in types, component kinds with their members and events, code
// snippets, and the functions, variables and types of the document being edited) and ranks them
// against what was typed: by prefix, by pinyin initials (qwbcd for 取文本长度), by a Chinese
// prefix followed by initials, and by edit distance.
//
// One engine per editor, created, filled and asked on the GUI thread only; nothing in it locks.

#include "completionranking.h"
#include "initialscache.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class SnippetManager;

class AutoCompleter : public QObject
{
    Q_OBJECT

public:
    explicit AutoCompleter(QObject *parent = nullptr);

    // --- filling (once, right after construction, then rebuildPinyinCache()) ---
    // Fills every list: keywords, the catalogue's commands and "#" names, the built-in
    // constants, the support-library commands and classes (loading the registry when it is not
    // loaded yet), the component kinds, types, members and events, the built-in snippets and the
    // records of `snippetStore` when one is given. Calls ensureBuiltinCommandCatalogue().
    void loadCompletionSources(const SnippetManager *snippetStore = nullptr);
    // Adds the "#" names of the program's command catalogue that are not in `constants` yet.
    void loadCatalogueConstants();
    // Adds the "#" names of one catalogue file; false when it cannot be read as a catalogue.
    bool readCatalogueConstants(const QString &path);
    // The 19 built-in snippets, by name.
    void loadBuiltinSnippets();
    // Offers the records of the user's snippet store (the main window's; not owned) on top of
    // the snippets already loaded, and follows its snippetsChanged: a record added, changed or
    // removed in the store is offered, updated or withdrawn at once (a withdrawn record gives
    // back the built-in snippet it covered). nullptr withdraws the store's records.
    void setSnippetStore(const SnippetManager *store);
    // The member lists of the component types under their English and Chinese keys, and the
    // generic members offered when an object's type cannot be told.
    void loadComponentMembers();
    // The event lists of the component types, and the events offered with the generic members.
    void loadComponentEvents();

    // --- pinyin initials and abbreviations ---
    // Stores the initials of every candidate name that has none cached yet.
    void rebuildPinyinCache();
    // The one candidate name that `word` abbreviates (by initials, or Chinese characters mixed
    // with initials), or an empty string when it fits none or more than one.
    QString resolveAbbreviation(const QString &word);
    // The one candidate whose initials equal the ASCII-letter `word` (case ignored), or empty.
    QString resolveInitialsAbbreviation(const QString &word);

    // --- matching and entry points ---
    // Scores the candidates of `names` against `query`; unsorted, in the order of `names`.
    QList<CompletionItem> matchCandidates(const QStringList &names, const QString &query,
                                          const QString &category);
    // Labels for the word being typed and the text before the cursor: marker, name, "|",
    // initials.
    QStringList completionsFor(const QString &query, const QString &text);
    QList<CompletionItem> collectCandidates(const QString &query, const QString &text);
    // Bare constant names for a query after "#" (or any other query).
    QStringList constantCompletions(const QString &query);
    QStringList matchConstants(const QStringList &names, const QString &query);
    // Bare property and method names of `type` that fit `query`, best first.
    QStringList memberCompletions(const QString &type, const QString &query);
    // The member names of a type (English or Chinese name), else the generic members.
    QStringList membersOfType(const QString &type) const;
    // The English component type an object name suggests ("Button"), or empty.
    QString guessComponentType(const QString &objectName) const;
    // The Chinese component kind an object name carries (按钮12 -> 按钮), or empty.
    QString typeNameFromObjectName(const QString &objectName) const;
    // The English type of the component kind whose initials `word` best abbreviates, or empty.
    QString componentTypeFromInitials(const QString &word) const;
    // The type the document scan recorded for a name, or empty.
    QString symbolTypeOf(const QString &name) const;
    // The pinyin initials of a name from the cache (which the scans and rebuildPinyinCache
    // fill), computed when the cache holds none.
    QString cachedInitials(const QString &name) const;

    // --- the document and the registrations of the main window ---
    // Records the document's types with their members, typed variables, functions and their
    // parameters. The caller empties `variables` and `userFunctions` before each scan.
    void scanDocumentSymbols(const QString &text);
    // Sets the recorded type of a name (never of a keyword) and caches its initials.
    void recordSymbolType(const QString &name, const QString &type);
    // Command names of the command library: plain names join `functions`, "type.member" names
    // add the member to the type (and to its English type when the type is a Chinese kind).
    void registerCommandNames(const QStringList &names);
    // Component names of the designs: plain names join `componentNames`, "owner.member" names
    // add the member to the owner the same way.
    void registerComponentNames(const QStringList &names);

    // --- member-name correction of a finished line ---
    // Rewrites pairs of abbreviations such as an.wb into an object and a member (按钮1.文本).
    QString correctMemberNames(const QString &line);
    // The member of `type` that `word` clearly abbreviates, or empty.
    QString bestMemberForInitials(const QString &type, const QString &word);
    // An object of `type` from `componentNames`, else the first name of that kind, or empty.
    QString sampleObjectName(const QString &type) const;

    // --- the candidate lists (each carries one category; a name may sit in several) ---
    QStringList keywords; // 关键字
    QStringList types; // 类型: built-in types, support-library classes, document types
    QStringList functions; // 函数: catalogue commands, support-library and registered commands
    QStringList constants; // 常量: "#" names
    QStringList componentTypes; // 组件: the component kinds
    QMap<QString, QStringList> typeMembers; // type key -> members (属性 or 方法 by name)
    QMap<QString, QStringList> typeEvents; // component type key -> events (事件)
    QStringList genericMembers; // members offered when no list is found for an object
    QStringList events; // events offered with genericMembers
    QMap<QString, QString> snippets; // 代码片段: name -> inserted text
    QMap<QString, QString> variables; // 变量: document name -> declared type
    QMap<QString, QString> userFunctions; // 用户函数: name -> "name(parameters)"
    // name -> lower-case initials; a hash, as every keystroke looks up thousands of names and
    // nothing reads the cache in key order
    InitialsCache pinyinCache;
    QSet<QString> noPinyinNames; // never matched by initials from the main lists
    QSet<QString> externalNames; // commands of external libraries (marker "⧉ ")
    QStringList componentNames; // plain component names of the current design

private:
    QPointer<const SnippetManager> m_snippetStore;
    QMetaObject::Connection m_snippetStoreConnection;
    QSet<QString> m_storeSnippetNames; // names the store supplied at the last merge
    QMap<QString, QString> m_coveredSnippets; // name -> the text a store record replaced

    // The initials and labels of the keys of one map list (variables, user functions,
    // snippets), kept while neither the map nor `pinyinCache` changed.
    struct KeyListLabels
    {
        QMap<QString, QString> keys;
        quint64 initialsWrites = 0;
        std::vector<QString> initials;
        std::vector<QString> labels; // built when first needed
    };
    KeyListLabels m_variableLabels;
    KeyListLabels m_userFunctionLabels;
    KeyListLabels m_snippetLabels;

private:
    void mergeSnippetStore();
    QString initialsCachingMissing(const QString &name);
    // The one name of the candidate lists that passes the test (`memberTest` for the member
    // lists), or empty when none or several do.
    QString uniqueCandidate(const std::function<bool(const QString &)> &mainTest,
                            const std::function<bool(const QString &)> &memberTest);
    // Plain names join `plainNames` when new, "owner.member" names add the member to the owner.
    void registerNames(const QStringList &names, QStringList &plainNames);
    void registerQualifiedName(const QString &entry);
    // Appends the candidates of `names` (a list, or the keys of a map) that match `query`, in
    // their order; they point into `names` and at `category`, which must outlive them.
    struct KeyListLabels;
    // With `kept`, the initials (and the places of the labels) of the names come from it.
    template<typename Names>
    void scoreCandidates(const Names &names, const QString &query, const QString &category,
                         std::vector<ScoredCandidate> &out, KeyListLabels *kept = nullptr);
    // The candidates of the plain context, best first, each name once; they point into the
    // candidate lists, which must not change while they are used.
    std::vector<ScoredCandidate> plainCandidates(const QString &query);
    // As scoreCandidates over the keys of `map`, with their initials and labels kept in `kept`.
    void scoreKeyCandidates(const QMap<QString, QString> &map, KeyListLabels &kept,
                            const QString &query, const QString &category,
                            std::vector<ScoredCandidate> &out);
    // The properties, then the methods, of `members` scored against `query`; unsorted.
    QList<CompletionItem> memberItems(const QStringList &members, const QString &query);
};

// True when a member name is a method (it has a parameter list or starts with an action verb),
// false for a property.
bool isMethodMember(const QString &name);
// Clears both outputs, then files each name, in order, under methods or properties.
void splitMembersByKind(const QStringList &members, QStringList &properties, QStringList &methods);
// Unit-cost edit distance over UTF-16 code units, case-sensitive.
int levenshteinDistance(const QString &a, const QString &b);

// The English component type of the first kind name that `objectName` begins with
// (按钮1 -> Button, 图片框2 -> PictureBox), or empty.
QString componentTypeByNamePrefix(const QString &objectName);

// Chinese component kind names and aliases to English type names (按钮 -> Button).
const QMap<QString, QString> &componentTypeAliases();
// The nine members at the head of most member lists, and the eleven events at the head of
// every event list.
QStringList commonMemberNames();
QStringList commonEventNames();

// True when `word` abbreviates `name` position by position: a Chinese character of the word
// stands for itself, an ASCII letter for the initial of the name's character there.
bool matchesMixedAbbreviation(const QString &word, const QString &name);
