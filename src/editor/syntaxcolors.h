#pragma once

// The colours of the Z++ code editor: one record for the highlighter's token classes and the few
// colours the editor paints itself, the named schemes the settings dialog offers, and the reading
// of the user's choice from the settings file.

#include <QColor>
#include <QList>
#include <QString>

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

// The 24 named schemes, in the order the settings dialog lists them. Built anew on every call.
QList<ColorSchemePreset> colorSchemePresets();

// The scheme of that name: exact match of the trimmed name first, then ignoring case; the
// defaults when none matches.
SyntaxColors colorSchemeByName(const QString &name);

// The scheme the settings select (group "Editor": "colorScheme", falling back to
// "defaultColorScheme"; "自定义" reads the custom colours; a custom colour that is no colour keeps
// its default). The group "Editor" is read at the top level; the caller's current group is entered
// again before returning.
SyntaxColors loadSyntaxColors(QSettings *settings);
