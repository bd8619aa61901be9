#pragma once

// The generated programs of the UI back-ends outside the Win32 family. Their generators read the
// project's window files themselves; the Duilib and wxWidgets ones are not written yet and give
// an empty program.

#include <QString>
#include <QStringList>

class QTextStream;
struct D2DWindowSpec;

// The Duilib ("dezu") program of the project folder.
QString generateDuilibMain(const QString &projectPath);
// The wxWidgets ("wxwidgets") program.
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
