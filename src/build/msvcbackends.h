#pragma once

// What an MSVC build needs beyond the tool chain: the outside UI library of a Duilib ("dezu") or
// wxWidgets ("wxwidgets") program and the flexbox kit (Taitank's sources) of a program that uses
// flex layout. None of them is part of the IDE; they are looked for in folders near it
// (ZQ::applicationDirPath()) before any tool runs:
//
//   duilib/x64-windows-static/include/UIlib.h, lib/duilib.lib, and bin/duilib.dll for the DLL
//   form, in the IDE folder's "../..", its "..", the folder itself;
//   wxWidgets_x64/ with wxbase32u.lib, include/wx/wx.h and mswu/, in the same three folders;
//   thirdparty/Taitank/src/taitank.h with its .cc files, in the IDE folder, "..", "../..".
//
// The searches read the file system anew each build and keep no state; the kit's marker file in
// the build folder remembers that the last build compiled the kit.

#include <QString>
#include <QStringList>

class Compiler;

struct MsvcDuilib
{
    QString includeFolder; // canonical; "" when not found
    QString libraryFolder;
    bool dll = false; // lib/../bin/duilib.dll exists: linked as a DLL, else statically
};

// For back-end "dezu": false with the Chinese *error when the platform is not x64 or no folder
// holds both UIlib.h and duilib.lib.
bool findMsvcDuilib(const QString &platform, MsvcDuilib *duilib, QString *error);

struct MsvcWxWidgets
{
    QString folder; // canonical wxWidgets_x64; "" when not found
    QString includeFolder;
    QString includeMsvcFolder; // include/msvc when it exists
};

// For back-end "wxwidgets": false with the Chinese *error when the platform is not x64 or no
// folder holds wxbase32u.lib, include/wx/wx.h and mswu.
bool findMsvcWxWidgets(const QString &platform, MsvcWxWidgets *wx, QString *error);

struct LayoutKit
{
    QString folder; // canonical thirdparty/Taitank/src; "" when not found or not in use
    QStringList sources; // the .cc files found, in the kit's order
    QStringList objects; // their objects in the build folder: taitank.obj, ...
    bool inUse() const { return !folder.isEmpty(); }
};

// The kit's eight source names (without ".cc"), in the order they are compiled and linked.
const QStringList &layoutKitSourceNames();

// The kit as found near the IDE; empty when no folder holds taitank.h.
LayoutKit findLayoutKit();

// ".zq_layout_enabled": "1" while the build folder's objects are compiled with the kit.
inline constexpr char layoutMarkerName[] = ".zq_layout_enabled";

// Applies the flex decision to the build folder: in use, writes the marker; not in use, empties
// *kit and, when the marker says the last build used the kit, deletes what was compiled with its
// definition (the kit's objects, the precompiled header, the framework objects and their
// built-hashes) and then the marker.
void applyLayoutKitSwitch(const QString &buildFolder, bool inUse, LayoutKit *kit);

// After a good build of a "dezu" program: duilib.dll beside the executable for the DLL form
// (a failed copy appends its message to *errors), none for the static form, and the project's
// ui/*.xml window layouts, which the program loads from its own folder.
void finishMsvcDuilib(Compiler &controller, const MsvcDuilib &duilib, const QString &exeFolder,
                      const QString &projectPath, QStringList *errors);
