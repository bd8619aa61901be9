#pragma once

// The generated programs of the UI back-ends outside the Win32 family. Their generators read the
// project's window files themselves; they are not written yet and give an empty program.

#include <QString>

// The Duilib ("dezu") program of the project folder.
QString generateDuilibMain(const QString &projectPath);
// The wxWidgets ("wxwidgets") program.
QString generateWxMain(const QString &projectPath);
// The Direct2D ("d2dwin") program.
QString generateD2DProgram(const QString &projectPath);

// Whether the back-end belongs to the Win32 family (every name but these three).
bool isWin32FamilyBackend(const QString &uiBackend);
