#pragma once

// The outside UI libraries of the Duilib ("dezu") and wxWidgets ("wxwidgets") back-ends for a
// MinGW build. Neither is part of the IDE: a user puts a MinGW build of the library near the IDE,
// in the layout below, and the driver finds it before any tool runs.
//
//   duilib/mingw-x64/include/UIlib.h, lib/libduilib.a (static) or lib/libduilib.dll.a with
//   bin/duilib.dll (DLL form)
//   wxWidgets_mingw_x64/include/wx/wx.h, lib/libwx_baseu*.a, lib/libwx_mswu_core*.a

#include <QString>
#include <QStringList>

struct BackendKit
{
    QStringList compileFlags; // before the sources
    QStringList linkArguments; // after the sources and objects
    // wxWidgets' entry macro defines WinMain, not wWinMain: the build leaves out -municode.
    bool wideEntry = true;
    // Duilib only: the DLL copied beside the program after a good build ("" in the static form).
    QString duilibDll;
    bool duilibStatic = false;
};

// Whether the back-end needs a kit (dezu, wxwidgets).
bool backendNeedsKit(const QString &uiBackend);

// The folders searched, in order: extraRoots (tests' stand-ins), then the application folder's
// "../..", its "..", and the folder itself.
QStringList backendKitRoots(const QStringList &extraRoots);

// Finds the kit of the back-end for the platform ("x86" or "x64"). False with *error the
// Chinese message when the platform is not x64 or no root holds the kit.
bool findBackendKit(const QString &uiBackend, const QString &platform,
                    const QStringList &extraRoots, BackendKit *kit, QString *error);
