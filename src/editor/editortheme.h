#pragma once

// The colours the code editor paints itself, and the font of a theme. The editor fills and uses
// the first six colours; the remaining slots are carried for the highlighter's record of the same
// type.

#include <QColor>
#include <QFont>
#include <QString>

struct EditorTheme
{
    QString name;
    QColor background; // behind the text (the underlay)
    QColor text;
    QColor gutterBackground;
    QColor lineNumber;
    QColor currentLine; // current line on a plain refresh
    QColor currentLineWithBrackets; // current line on a caret refresh (with the bracket pair)
    QColor slot7;
    QColor slot8;
    QColor slot9;
    QColor slot10;
    QColor slot11;
    QColor slot12;
    QColor slot13;
    QColor slot14;
    QFont font;
};
