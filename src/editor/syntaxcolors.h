#pragma once

// The colours of the Z++ code editor: one record for the highlighter's token classes and the few
// colours the editor paints itself, the named schemes the settings dialog offers, and the reading
// of the user's choice from the settings file.

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

#include <array>

class QSettings;

struct SyntaxColors
{
    SyntaxColors(); // the scheme "VS Code 暗色"

    QColor keyword; // bold in the highlighter
    QColor type;
    QColor function; // built-in commands
    QColor string;
    QColor number;
    QColor comment; // italic in the highlighter
    QColor constant; // "#" constants
    QColor component;
    QColor variable;
    QColor userFunction;
    QColor memberEvent;
    QColor operatorColor; // "operator" is reserved in C++
    QColor bracket; // carried by the schemes only
    QColor bracketMatch;
    QColor background;
    QColor currentLine;
    QColor text;
    QColor lineNumber;
    QColor lineNumberBackground; // carried by the schemes only

    bool operator==(const SyntaxColors &other) const;
    bool operator!=(const SyntaxColors &other) const { return !(*this == other); }
};

struct ColorSchemePreset
{
    QString name;
    SyntaxColors colors;
};

Q_DECLARE_METATYPE(SyntaxColors)

// The 24 named schemes, in the order the settings dialog lists them. Built anew on every call.
QList<ColorSchemePreset> colorSchemePresets();

// The position in colorSchemePresets() of the scheme of that name: exact match of the trimmed
// name first, then ignoring case; -1 when none matches.
int colorSchemeIndex(const QString &name);

// The scheme of that name, found as colorSchemeIndex() finds it; the defaults when none matches.
SyntaxColors colorSchemeByName(const QString &name);

// The 16 colours of the custom scheme with their keys in group "Editor", in the order the
// settings dialog lists them; type, bracket and lineNumberBackground have no key.
struct SyntaxColorKey
{
    const char *key;
    QColor SyntaxColors::*member;
};
const std::array<SyntaxColorKey, 16> &customSyntaxColorKeys();

// Reads the 16 custom colours into *colors from settings, whose current group is "Editor". A
// colour that is missing, or that the settings file spells wrongly, takes the default of its
// member (opaque) rather than painting the editor with an invalid colour.
void readCustomSyntaxColors(QSettings *settings, SyntaxColors *colors);

// The scheme the settings select (group "Editor": "colorScheme", falling back to
// "defaultColorScheme"; "自定义" reads the custom colours; a custom colour that is no colour keeps
// its default). The group "Editor" is read at the top level; the caller's current group is entered
// again before returning.
SyntaxColors loadSyntaxColors(QSettings *settings);
