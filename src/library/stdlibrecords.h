#pragma once

// Value records of the support-library registry. They are plain values (implicitly shared Qt
// containers inside) so that a registry snapshot can be handed to the build thread by copy.

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

// One typed parameter of a support-library command.
struct StdlibParamInfo
{
    QString name; // as written; a default stays part of it ("接受文件 = 真")
    QString type; // Z++ type word
    bool optional = false;
    QString nativeType; // normalised C type of a .zpi parameter; empty otherwise
};

// One command of a support library. The first eight fields are those of the built-in
// catalogue's CommandInfo, in the same order, so that both kinds display alike.
struct StdlibCommandInfo
{
    QString name;
    QString category;
    QString description;
    QString syntax;
    QString example;
    QString note;
    QString returnType;
    QStringList parameters;

    QString cppFunction;
    QStringList aliases;
    bool noPinyinCompletion = false;
    QString library;
    QString type; // "class", "method", "property" or empty for a free command
    QString memberOf;
    QString cppClass;
    bool hideFromLibraryTree = false;
    QList<StdlibParamInfo> paramSpecs;
    bool nativeDeclaration = false;
    QString nativeReturnType;
    QString sourceFile;
    QString dll;
    QString cmd;
    QString invoke;
};

// One support library: a resource module, a stdlib-folder library, an external DLL library or
// the project's .zpi declarations.
struct StdlibLibraryInfo
{
    QString name;
    QString displayName;
    QString version;
    QString author;
    QString description;
    QString category;
    QStringList commandNames;
    QString runtimeCode;
    QStringList runtimePrepend;
    QStringList linkLibs;
    QSet<QString> runtimeSymbols;
    bool noRuntimeCpp = false;
    QString libraryDir;
    QStringList nativeIncludeDirs;
    QStringList nativeLibPaths;
    QStringList nativeScopedLinkLibs;
    QStringList nativeCopyDlls;
    bool builtin = false;
    bool hidden = false;
    bool external = false;
    QString externalDir;
    QStringList dllPaths;
};

Q_DECLARE_METATYPE(StdlibParamInfo)
Q_DECLARE_METATYPE(StdlibCommandInfo)
Q_DECLARE_METATYPE(StdlibLibraryInfo)
