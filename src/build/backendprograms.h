#pragma once

// The generated programs of the UI back-ends outside the Win32 family. Their generators read only
// the project's main-window file, ui/主窗口.xml; the Z++ source takes no part.

#include "parser.h"

#include <QPair>
#include <QString>
#include <QStringList>

class QTextStream;
struct D2DWindowSpec;

// The Duilib ("dezu") window size: the first Window tag's size attribute, 960 × 640 without one
// or when a part is below 1.
QPair<int, int> readDuilibWindowSize(const QString &projectPath);
// The Duilib program of the project folder: a borderless window that Duilib fills from the window
// file beside the executable at run time.
QString generateDuilibMain(const QString &projectPath);

// The wxWidgets ("wxwidgets") window size, 800 × 600 by default.
QPair<int, int> readWxWindowSize(const QString &projectPath);
// The first Window tag's text attribute with its XML references decoded (an unknown entity stays
// as written); "" without one.
QString readWxWindowTitle(const QString &projectPath);
// The wxWidgets program: one frame with the designed size and title (the folder's name when the
// title is empty).
QString generateWxMain(const QString &projectPath);
// The Direct2D ("d2dwin") program: a borderless window drawn with Direct2D and DirectWrite,
// with the buttons, labels and text boxes of ui/主窗口.xml. A missing window file gives an
// 800 × 600 window without components.
QString generateD2DProgram(const QString &projectPath);
// The same for a window already read.
QString generateD2DProgram(const D2DWindowSpec &spec);

// Each line followed by one line feed.
void writeLines(QTextStream &out, const QStringList &lines);

// Whether the back-end belongs to the Win32 family (every name but these three).
bool isWin32FamilyBackend(const QString &uiBackend);
// The new-project dialog's name of a generated back-end ("DUI窗口", "WX窗口", "高级自绘窗口").
QString generatedBackendDisplayName(const QString &uiBackend);

// What a build of a generated back-end tells the user: that the project's Z++ code is left out
// (when the parsed program holds any), and, for Duilib, a window file that is not well-formed XML
// (the program is still built; Duilib's own reader decides at run time).
QStringList generatedBackendWarnings(const QString &uiBackend, const QString &projectPath,
                                     const Parser::ASTNode *root);
