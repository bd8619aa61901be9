#pragma once

// The translator object: the one object through which a parsed Z++ program becomes C++ text.
// The build controller creates one and reuses it for every build, on its worker thread only.
//
// It holds four kinds of state:
//  - two tables read once by the constructor from the translator's resources and never changed:
//    the command and constant name table and the default-argument table;
//  - what a build registers before translation: the windows and their components, and from them
//    every name by which Z++ code may refer to a control or window (`controlHandleNames`);
//  - what the build controller hands over: class registry, variable types, merged source, UI
//    back-end, beautification settings and the support-library registry snapshot;
//  - the working state of one translation and its error messages.
//
// The data members are public: every translation operation is a member of this class, spread
// over one source file per concern (see the groups below), and the build controller and tests
// read the state directly. Add new operations to the group of their concern, in a source file of
// their own when the concern is new.

#include "buildrecords.h"
#include "parser.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct StdlibRegistry;

// One parameter of a user function in `CodeGenerator::userFunctionParams`.
struct UserFunctionParam
{
    QString cppType; // C++ type of the parameter
    QString name; // the parameter name after sanitizeIdentifier
    QString defaultValue; // the default-value expression in C++; empty when there is none
    bool hasDefault = false;
    bool isOptional = false;
    bool isReference = false;
};

class CodeGenerator
{
public:
    // Reads the name and default-argument tables (codegenerator.cpp).
    CodeGenerator();
    CodeGenerator(const CodeGenerator &) = delete;
    CodeGenerator &operator=(const CodeGenerator &) = delete;

    // --- build set-up (codegenerator.cpp) ---

    // Empties what belongs to one build before its windows are registered: the registered
    // windows and components, the control-name table, the handle-variable sets, the main-window
    // name, the handler context, the design flag and the registry snapshot.
    void resetForBuild();
    void setClassRegistry(const ClassRegistryMap &registry);
    void setVarTypes(const VarTypesMap &types);
    QString uiBackend() const;
    void setUiBackend(const QString &backend);
    void setUseBeautification(bool on);
    void setBeautificationScheme(int scheme);
    void addExternHandleName(const QString &name);
    // The support-library registry that command resolution consults for this build. Without
    // one, the loader's current snapshot is used.
    void setRegistry(std::shared_ptr<const StdlibRegistry> registry);
    std::shared_ptr<const StdlibRegistry> registry() const;

    // --- window and control registration (controlregistration.cpp) ---

    // Single-window build: the main window's top-level components.
    void setMainWindowComponents(const QList<ZQ::DesignComponent> &components);
    // Project build: one call per window, in the order of the request.
    void addWindowSpec(const QString &windowName, const QString &windowFile,
                       const QList<ZQ::DesignComponent> &components, bool isMainWindow,
                       bool isStartupWindow);
    // For the semantic checks: window name to the names its controls answer to, and control
    // name to its kind word. Both are empty in a single-window build.
    QMap<QString, QSet<QString>> windowControlNames() const;
    QMap<QString, QString> controlKindsByName() const;

    // --- command names and default arguments (commandresolution.cpp, defaultarguments.cpp) ---

    // The C++ function (or constant text) for a command name as written; never empty.
    QString resolveCommandName(const QString &name) const;
    // The text for an argument written empty at `position`: its default, or "0" without one.
    QString defaultArgumentText(const QString &function, int position) const;
    // The defaults appended after `writtenCount` arguments: the texts from that position up to
    // the first parameter without default. A parameter without default ends the list, so a call
    // never gets an empty argument between filled ones; the caller reports the missing one.
    QStringList trailingDefaultArguments(const QString &function, int writtenCount) const;

    // --- control identifiers and handles (controlhandles.cpp) ---

    // Appends to the shared declaration header the control-ID macros of the main window's
    // components and the external declarations of `externHandleNames` that it lacks.
    void generateControlIdHeader(QString &header) const;
    // The C++ handle expression of a control written as window and control name (as the user
    // wrote them), or an empty text when the name is no control.
    QString resolveControlHandle(const QString &windowName, const QString &controlName) const;
    // The same for a control name alone, the window name (possibly empty) helping to choose.
    QString resolveControlByName(const QString &controlName, const QString &windowName) const;
    // The handle of the first component of `window` that answers to the (trimmed) name.
    QString findControlHandleInWindow(const QString &name, const QString &nameNfkc,
                                      const CompilerWindowBuildSpec &window) const;
    // Whether `candidate` answers to the wanted name: not empty after trimming, and it or its
    // NFKC form equals the name or its NFKC form.
    static bool matchesControlName(const QString &name, const QString &nameNfkc,
                                   const QString &candidate);

    // --- user classes (userclassscan.cpp) ---

    // Adds to `classRegistry` the user classes defined in the source text.
    void scanUserClassDefinitions(const QString &source);

    // --- state, in this order ---

    QList<ZQ::DesignComponent> mainWindowComponents; // per build
    QSet<int> usedComponentTypes; // refilled by the Win32 emitter
    QMap<QString, QString> classInstanceTypes; // instance variable -> Z++ class name
    ClassRegistryMap classRegistry;
    VarTypesMap varTypes;
    QList<CompilerWindowBuildSpec> windowSpecs; // per build, in registration order
    QString mainWindowName; // per build; empty in a single-window build
    QString uiBackendName = QStringLiteral("win32");
    bool useBeautification = false;
    int beautificationScheme = 3;
    QMap<QString, QString> commandNameMap; // Z++ command or constant -> C++ text
    QMap<QString, QString> controlHandleNames; // per build: name -> handle variable
    QSet<QString> jsonObjectVariables;
    QString currentHandlerObject; // per build: window of the handler being translated
    bool hasDesign = false; // per build
    QString sourceText; // the merged source of the build
    Parser::ASTNode *programRoot = nullptr; // not owned
    QString currentUserClass;
    QSet<QString> currentClassMembers;
    QMap<QString, QString> userTypeCppNames;
    QMap<QString, QList<UserFunctionParam>> userFunctionParams;
    QMap<QString, QStringList> defaultArguments; // runtime function -> default per parameter
    QSet<QString> usedHandleVariables; // per build
    QSet<QString> externHandleNames; // per build
    // Translation errors in the order found: complete Chinese messages. The build controller
    // reads a copy after generation; a non-empty list fails the build.
    QStringList errors;

private:
    void loadNameTables();

    // commandNameMap keyed by the NFKC form of each key, the first key in key order winning:
    // the last resort of command resolution, built with the table.
    QMap<QString, QString> commandNamesByForm;
    std::shared_ptr<const StdlibRegistry> stdlibRegistry;
};

// --- free functions kept with the object (codegenerator.cpp) ---

// The Chinese kind word of a ZQ::ComponentType code ("按钮"); "未知" for codes without one.
QString controlKindName(int type);
// Whether a design component's properties set a background colour other than opaque white.
bool hasCustomBackColor(const QMap<QString, QVariant> &properties);
// Four spaces per nesting level.
QString indentSpaces(int level);

// The canonical word of an alternative command name; otherwise the name itself, trimmed and in
// NFKC form (commandresolution.cpp).
QString commandAliases(const QString &name);
