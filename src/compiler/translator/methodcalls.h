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
    // The kind (ZQ::ComponentType) of the designed control the object expression is the handle
    // of; -1 for any other object.
    int objectKind = -1;
    // The translator's error list, for the entries that report.
    QStringList *errors = nullptr;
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
    // Only an object of this designed kind (ZQ::ComponentType); -1 for any object.
    int objectKind = -1;
    // A further test of the call, when the entry has one (the object's name, say).
    std::function<bool(const MethodCall &)> applies;
    std::function<QString(const MethodCall &)> write;
};

// Whether the entry takes the call: its argument count, its object's kind and further test,
// and one of its names.
bool methodEntryMatches(const MethodEntry &entry, const MethodCall &call);

// The entries in their eleven stretches, in the order they are tried.
const QVector<QVector<MethodEntry>> &methodEntryStretches();

// The entries of the stretches, by the methods' concern, each in its stretch's order.
namespace MethodEntries {

// Stretch 1: adding tree nodes and reading their text, and the tree view's own label editing
// and scrolling (a list view has methods of those names).
QVector<MethodEntry> treeViewItems();
// Stretch 2: window handles (centre, maximise ... refresh), drawing on a canvas, full screen.
QVector<MethodEntry> windowHandles();
// Stretch 3: background images, files loaded into text controls, a picture box's image.
QVector<MethodEntry> imagesAndFiles();
// Stretch 4: the list controls' first run (adding items, clearing, the count).
QVector<MethodEntry> listControlsFirstRun();
// Stretch 4, after the list controls: a tree view's 清空.
QVector<MethodEntry> treeViewClearing();
// Stretch 5: text boxes.
QVector<MethodEntry> textBoxes();
// Stretch 6: the list controls' second run (inserting, deleting, item texts, selection).
QVector<MethodEntry> listControlsSecondRun();
// Stretch 7, after the list controls: tree views.
QVector<MethodEntry> treeViews();
// Stretch 8: progress bars and sliders.
QVector<MethodEntry> progressBarsAndSliders();
// Stretch 9: tab controls.
QVector<MethodEntry> tabControls();
// Stretch 10: focus, balloon tips, cue banners, button notes and drop-down menus.
QVector<MethodEntry> focusAndNotes();
// Stretch 11: windows of the multi-window runtime.
QVector<MethodEntry> windowObjects();

// Helpers of the entry tables: the argument text at `index` or `absent`.
QString argumentOr(const MethodCall &call, int index, const QString &absent);
// An entry of Chinese names (matched normalised or as written) and English names.
MethodEntry methodEntry(const char *chineseNames, const char *englishNames, bool normalised,
                        int minArguments, int maxArguments,
                        std::function<QString(const MethodCall &)> write);

} // namespace MethodEntries
