#pragma once

// Small functions that several sections of the Win32 emitter share: comparing design values,
// reading "#RRGGBB" colours, escaping text for C++ literals, writing colour and tree-item calls,
// finding the user's handler of an event and telling whether an alias names another control.

#include "buildrecords.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

namespace Win32Emitter {

// The creation pass a control is written in: the first writes four spaces of indentation, the
// second (controls on tab pages) twelve.
enum class CreationPass { First, Second };

// The font a control's design properties ask for: face (empty, "默认" and "默认体" mean
// "Microsoft YaHei UI"), size in points (9 when absent or below 1), weight, italic, underline
// and strike-out.
struct DesignFont
{
    QString face;
    int size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};
DesignFont designFont(const QMap<QString, QVariant> &properties);

// True when the value, trimmed and in NFKC form, equals the NFKC form of the constant.
bool sameNormalizedText(const QString &value, const char *constantUtf8);

// Red, green and blue of "#RRGGBB" (the "#" optional; of eight digits the low six count); the
// three defaults when the text is shorter than six digits or not hexadecimal.
QList<int> parseHexColor(const QString &text, int red, int green, int blue);

// The text for the inside of a C++ string literal: tab, line feed and carriage return as their
// short escapes, quote and backslash after a backslash, other control characters as octal
// escapes; every other character, non-ASCII included, unchanged.
QString escapeCppString(const QString &text);

// Writes `setter(handle, (int)RGB(r, g, b));` from a "#RRGGBB" property of the map, or nothing
// when the property is absent or not exactly six hexadecimal digits.
void emitColorCall(QTextStream &out, const QMap<QString, QVariant> &properties,
                   const QString &property, const QString &setter, const QString &handle,
                   CreationPass pass);

// Writes the calls that add the tree items of `items` (objects with "text" and "children")
// under parentVariable (top level when empty) of the tree view `handle`. An item with children
// gets a block with its own variable, "_tvP<n>" in the first pass and "_tvTabP<n>" in the
// second, n counting on from counter.
void emitTreeItems(QTextStream &out, const QJsonArray &items, const QString &parentVariable,
                   const QString &handle, int &counter, CreationPass pass);

// The first key of handlerDefinitions that an alias followed by suffix (".单击") names, as
// written or in its trimmed NFKC form; empty when none does.
QString findHandlerDefinition(const QStringList &aliases, const QString &suffix,
                              const QMap<QString, QString> &handlerDefinitions);

// Whether a control of the window other than the one at ownIndex answers to candidate. False
// for an empty candidate and for the control's own name.
bool aliasUsedByOtherControl(const QString &candidate, const QString &ownName,
                             const QList<ZQ::DesignComponent> &components, int ownIndex);

// The same test over components and then over the sub-window's own components, leaving out its
// window record and its layouts.
bool aliasUsedInSubWindow(const QString &candidate, const QString &ownName,
                          const QList<ZQ::DesignComponent> &components, int ownIndex,
                          const CompilerWindowBuildSpec &window);

// A design of many controls is written as parts of at most this many controls each, every part
// a function of its own (the creation code, the cases of WM_COMMAND): g++ compiled one function
// of all of them in time that grew faster than the design, and 10,000 controls ran past the
// tool time-out. Designs of up to this many controls keep the one function.
constexpr int controlsPerPart = 100;

// The definition of ZQ_NOINLINE, unless one came before: the parts stay functions of their own
// where an optimiser would put a function called once back into its caller.
QString noInlineDefinition();

// The Chinese kind word of a component type code ("按钮"; "未知" for codes without one).
QString controlKindNameOf(int type);

} // namespace Win32Emitter
