#pragma once

// One MSVC build as the driver has worked it out before any tool runs: the tool chain, the
// options and folders, the layout of the build folder with the gate of every part, the resource
// object, the flexbox kit and the script engine. The direct, stepwise and batch modes and the
// finishing steps all read it.

#include "hashfiles.h"
#include "msvcbackends.h"
#include "msvcoptions.h"
#include "quickjsbuild.h"

#include <QString>
#include <QStringList>

// The gate of sources compiled with the program that are no part of the generated layout (the
// flexbox kit's, the engine's): a hash file pair like a part's, the fingerprint of the sources'
// bytes and the options they are compiled with.
struct SourceSetGate
{
    QString name; // the hash file is name + ".hash", the built-hash file name + "_built.hash"
    QString fingerprint;
    bool needed = false; // an object is missing or the fingerprint is not the built one
};

struct MsvcBuildPlan
{
    // Platform, configuration, tool-chain root, libraries, folders of the back-ends and of the
    // kit, the engine's header folder, sources and libraries, the executable, the main unit and
    // the resource object ("" for none).
    MsvcOptionInputs options;
    QString setupScript; // setenv.bat of the tool-chain folder or a vcvars script
    bool toolchainMode = false; // the tool-chain folder (options.toolchainRoot) is used
    QString toolchainFingerprint; // msvcToolchainFingerprint
    QString buildFolder;
    BuildHashFiles::BuildLayout layout;
    BuildHashFiles::PartGateOptions gateOptions; // ".obj" and the tool key of the parts
    BuildHashFiles::SplitGates gates; // only under the framework split
    QString resourceScript; // the script a resource compile reads
    bool resourceReused = false; // the resource object is current: no resource compile
    LayoutKit kit; // empty when the program does not use flex layout
    MsvcDuilib duilib;
    ScriptEngineBuild engine;
    QString settingsPath; // the engine's DLL setting; "" for the IDE's settings file
    QString projectPath; // "" without a project
    bool hasIcon = false;
    QStringList runtimeDlls; // of the support libraries the program uses
    // Stepwise only: the engine's objects when it is compiled from sources, and the two gates.
    QStringList engineObjects;
    SourceSetGate kitGate;
    SourceSetGate engineGate;

    bool compilesResources() const { return !options.resourceObject.isEmpty() && !resourceReused; }
};
