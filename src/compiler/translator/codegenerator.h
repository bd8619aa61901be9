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
#include "componentnaming.h"
#include "parser.h"
#include "stdlibrecords.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

struct BuiltinCommandCatalogue;

class QTextStream;
struct MethodCall;
struct StdlibCommandInfo;
struct StdlibRegistry;
namespace Win32Emitter {
struct ControlFrame;
struct EmitRun;
struct ProgramSection;
struct WindowPlacement;
} // namespace Win32Emitter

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
    // Replaces the registry, then adds the classes that `sourceText` defines (userclassscan.h):
    // set the source first.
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
    // name to its kind word. A single-window build answers its main window's components under
    // 主窗口 and the id of the window's own record.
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
    // The handle variables of a window's components, by position (empty for its own record):
    // those of `controlNames` for a registered window.
    QStringList windowHandleNames(const CompilerWindowBuildSpec &window) const;
    // The designed component whose handle variable `handle` is: a control, or a window's own
    // record for "g_hWndMain" and "g_hWnd_" + window name; null for none. Points into the
    // registered lists.
    const ZQ::DesignComponent *designComponentOfHandle(const QString &handle) const;
    // The read of a property of the handle's designed kind, or an empty text.
    QString kindPropertyRead(const QString &handle, const QString &member) const;
    // Whether `candidate` answers to the wanted name: not empty after trimming, and it or its
    // NFKC form equals the name or its NFKC form.
    static bool matchesControlName(const QString &name, const QString &nameNfkc,
                                   const QString &candidate);

    // --- Win32 program emitter: entry and layout (src/compiler/emitter/framework.cpp) ---

    // The generated program of a build. Clears `errors` and `externHandleNames`, stores `root`
    // (may be null) as the program root, and returns emitWin32Program() when a design was
    // registered or the program has an entry function, else the fixed program without a
    // design. The emitter adds no errors itself; the user-code translation it runs may.
    // Refills `userPartText`.
    QString generateFramework(Parser::ASTNode *root);
    // The program's entry function: the first top-level 函数 主函数() without parameters that
    // returns 整数 or nothing; null when there is none. A program without a design runs it in
    // place of a window; a designed one calls it after the main window's creation event.
    const Parser::ASTNode *programEntryFunction(const Parser::ASTNode *root) const;
    // The whole program of the registered design: prepareWin32Run, then every section of the
    // layout whose condition holds, in order, through emitSection.
    QString emitWin32Program();
    // What the sections share, derived once before any is written: the default-named handles
    // of the code, the translated user code, `usedComponentTypes`, the control variable names,
    // the main window's file and the design's context-menu ids.
    Win32Emitter::EmitRun prepareWin32Run();
    // Writes one section when its condition holds for the run: runtime files, or the member
    // that writes an emitter step.
    void emitSection(QTextStream &out, const Win32Emitter::ProgramSection &section,
                     Win32Emitter::EmitRun &run);
    // Adds to `handles` the handle variable of every identifier below `node` that is written
    // as a control-kind word and a number (按钮7) and that `registeredNames` does not hold.
    static void collectUsedControlKinds(const Parser::ASTNode *node,
                                        const QMap<QString, QString> &registeredNames,
                                        QSet<QString> &handles);

    // --- Win32 program emitter: the steps written from the design, one member per step ---

    // "// DA_ZOR_WNDPROC_BEGIN", the forward declarations, the timer-class fallback, the
    // context-menu declarations, the painting helpers and WndProc with every case, up to the
    // line before "// DA_ZOR_WNDPROC_END" (windowprocedure.cpp).
    void emitWindowProcedure(QTextStream &out, Win32Emitter::EmitRun &run);
    // CreateControls between "// DA_ZOR_CREATECONTROLS_BEGIN" and its end marker: the default
    // font and the font DPI, the three passes and the tail (createcontrols.cpp).
    void emitCreateControls(QTextStream &out, Win32Emitter::EmitRun &run);
    // The three creation passes over one window's components (its own controls, those on tab
    // pages, the contents of group boxes on tab pages) and the sizing of its tab panels; the
    // main window's CreateControls and each secondary window's creation function write them
    // (createcontrols.cpp). afterControl, when given, is called after each control's statements,
    // where the next control's may start a new function.
    void emitControlPasses(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                           const QStringList &handles,
                           const Win32Emitter::WindowPlacement &placement,
                           const std::function<void()> &afterControl = {}) const;
    // The creation statements of one control by its kind, in the frame's context; kinds not
    // created yet write nothing, and a secondary window a comment line for the kinds it does not
    // create (createcontrols.cpp).
    void emitControlKindBlock(QTextStream &out, const ZQ::DesignComponent &component,
                              const Win32Emitter::ControlFrame &frame) const;
    // The common per-control block after a kind block, in the form of the frame's context
    // (nothing inside group boxes on tab pages). Font heights use the creation function's
    // `_zqFontDpi`, which every creation function declares once (commonproperties.cpp).
    void emitCommonControlProperties(QTextStream &out, const ZQ::DesignComponent &component,
                                     const Win32Emitter::ControlFrame &frame) const;
    // Per window that is not the main window: its procedure, class and CreateWindow_ function
    // (secondarywindows.cpp).
    void emitSecondaryWindows(QTextStream &out, Win32Emitter::EmitRun &run);
    // The message for two windows that are not the main window whose names give one identifier
    // (they would declare their handle and functions twice); empty when there are none.
    QString collidingWindowNamesMessage() const;
    // One secondary window's declarations, procedure and creation function, by its position in
    // the registered window list (secondarywindows.cpp).
    void emitSecondaryWindow(QTextStream &out, const Win32Emitter::EmitRun &run, int w) const;
    // wWinMain, ending with the line "// Event handler implementations" (programentry.cpp):
    // the main window's, or without a design the entry that runs the entry function.
    void emitProgramEntry(QTextStream &out, Win32Emitter::EmitRun &run);
    void emitProcessSetUp(QTextStream &out);
    void emitEntryFunctionProgram(QTextStream &out, const Win32Emitter::EmitRun &run);
    // The event handlers after it: emitEventHandlers, declared below.

    // --- Win32 program emitter: declarations from the design (src/compiler/emitter) ---

    // "// Control IDs" and "#define IDC_CTRL_<i> <1001 + i>" per main-window component, the
    // window's own record included (controlids.cpp).
    void emitControlIds(QTextStream &out) const;
    // "// Global variables": instance, main window and user-interface thread, "g_hWnd_<window>"
    // per secondary window, one HWND per control of every window (the window records left out)
    // and one per handle of `usedHandleVariables` and `defaultNamedHandles` not declared
    // otherwise. Each handle declared
    // enters run.declaredHandles (the default-named ones excepted) and every one is registered
    // with addExternHandleName (globals.cpp).
    void emitGlobals(QTextStream &out, Win32Emitter::EmitRun &run);
    // The forward declarations of the user functions (userhooks.cpp).
    void emitUserFunctionPrototypes(QTextStream &out, const Win32Emitter::EmitRun &run) const;
    // "// User-defined functions" and the translated user code; nothing without user code
    // (userhooks.cpp).
    void emitUserCode(QTextStream &out, const Win32Emitter::EmitRun &run) const;
    // "// Event handler declarations": the main window's eighteen, then those of each
    // main-window control's kind (handlerdeclarations.cpp).
    void emitHandlerDeclarations(QTextStream &out, const Win32Emitter::EmitRun &run) const;

    // --- Win32 program emitter: event stubs and the kind blocks ---

    // "// Event handler implementations": the handler definitions, the main window's events and
    // the secondary windows' creation events with ZQ_CallWindowCreateEvent, then the event
    // stubs of the main window's and the other windows' controls (eventstubs.cpp,
    // windowevents.cpp).
    void emitEventHandlers(QTextStream &out, const Win32Emitter::EmitRun &run) const;
    // The creation statements of a button (buttons.cpp) and of a single- or multi-line text box
    // (textboxes.cpp) in the frame's context; the common per-control block is the frame's.
    void emitButton(QTextStream &out, const ZQ::DesignComponent &component,
                    const Win32Emitter::ControlFrame &frame) const;
    void emitTextBox(QTextStream &out, const ZQ::DesignComponent &component,
                     const Win32Emitter::ControlFrame &frame) const;
    // Check boxes and radio buttons (checkboxes.cpp), group boxes (groupboxes.cpp), labels
    // (labels.cpp), picture boxes and drawing canvases (pictures.cpp), and the plain STATIC
    // windows of panels, layouts and the kinds without a block of their own (containers.cpp).
    void emitCheckBox(QTextStream &out, const ZQ::DesignComponent &component,
                      const Win32Emitter::ControlFrame &frame) const;
    void emitGroupBox(QTextStream &out, const ZQ::DesignComponent &component,
                      const Win32Emitter::ControlFrame &frame) const;
    void emitLabel(QTextStream &out, const ZQ::DesignComponent &component,
                   const Win32Emitter::ControlFrame &frame) const;
    void emitPictureBox(QTextStream &out, const ZQ::DesignComponent &component,
                        const Win32Emitter::ControlFrame &frame) const;
    void emitDrawingCanvas(QTextStream &out, const ZQ::DesignComponent &component,
                           const Win32Emitter::ControlFrame &frame) const;
    void emitContainer(QTextStream &out, const ZQ::DesignComponent &component,
                       const Win32Emitter::ControlFrame &frame) const;
    // Combo boxes, list boxes and list views, table views included (listcontrols.cpp).
    void emitComboBox(QTextStream &out, const ZQ::DesignComponent &component,
                      const Win32Emitter::ControlFrame &frame) const;
    void emitListBox(QTextStream &out, const ZQ::DesignComponent &component,
                     const Win32Emitter::ControlFrame &frame) const;
    void emitListView(QTextStream &out, const ZQ::DesignComponent &component,
                      const Win32Emitter::ControlFrame &frame) const;
    // Rich text boxes and super text boxes (richtextboxes.cpp).
    void emitRichTextBox(QTextStream &out, const ZQ::DesignComponent &component,
                         const Win32Emitter::ControlFrame &frame) const;
    // Progress bars and sliders (valuekinds.cpp), tab controls (tabcontrols.cpp) and tree views
    // (treeviews.cpp).
    void emitProgressBar(QTextStream &out, const ZQ::DesignComponent &component,
                         const Win32Emitter::ControlFrame &frame) const;
    void emitSlider(QTextStream &out, const ZQ::DesignComponent &component,
                    const Win32Emitter::ControlFrame &frame) const;
    void emitTabControl(QTextStream &out, const ZQ::DesignComponent &component,
                        const Win32Emitter::ControlFrame &frame) const;
    void emitTreeView(QTextStream &out, const ZQ::DesignComponent &component,
                      const Win32Emitter::ControlFrame &frame) const;

    // === assignments, user functions, user classes and user code ===

    // --- property setters (propertysetters.cpp) ---

    // The setter call for assigning `value` to the control property `property` (trimmed, NFKC)
    // of the control `handle`; `writtenName` is the member as written, trimmed. std::nullopt when
    // the name is no settable property; an empty text when a literal value of the wrong kind
    // was rejected (the message, on `line`, naming the member path of `target`, is in `errors`).
    std::optional<QString> translatePropertySetter(const QString &property,
                                                   const QString &writtenName,
                                                   const QString &handle, const QString &value,
                                                   const Parser::ASTNode *target,
                                                   const Parser::ASTNode *valueNode, int line);

    // --- assignments (assignments.cpp; translatePropertyAssignment is declared below) ---

    // The Z++ class of a class-instance variable (by its sanitised name, else as written), or an
    // empty text.
    QString classInstanceTypeOf(const QString &name) const;
    // The registry key of the class of an object expression: only a variable has one.
    QString objectClassRegistryKey(const Parser::ASTNode *object) const;

    // --- user functions and event handlers (userfunctions.cpp) ---

    // Rebuilds `userFunctionParams`: every top-level function without a dot, under its name
    // with "_" and its parameter count, and under its bare name the longest list met. Nothing
    // for a null root.
    void collectUserFunctionSignatures(const Parser::ASTNode *root);
    // The C++ definitions of the event handlers (top-level functions named object.event), under
    // their name and its trimmed NFKC form.
    QMap<QString, QString> collectEventHandlerDefinitions(const Parser::ASTNode *root);
    // One handler's definition, translated in its window context (restored afterwards).
    QString generateEventHandlerDefinition(const Parser::ASTNode *function);
    // Sets `currentHandlerObject` to the window whose controls a handler's bare names mean: the
    // first part of window.control.event or of window.窗口事件, else the main window.
    void setEventWindowContext(const QString &functionName);

    // --- C++ types of user functions and classes (usertypes.cpp) ---

    // The parameter declarations of a function ("intptr_t a", "std::wstring& b").
    QStringList userFunctionParameterList(const Parser::ASTNode *function) const;
    // The C++ type of one parameter and of a function's result, by the one type rule of
    // cppParameterType / cppResultType, user classes under their structure's name.
    QString parameterCppType(const Parser::ASTNode *parameter) const;
    QString functionResultCppType(const Parser::ASTNode *function) const;
    // A type word naming a user class ("ZQ_User_学生_t", in the registry's or the parser's form)
    // replaced by the name of the class's structure; any other word unchanged.
    QString userTypeWord(const QString &word) const;
    // The registry key of the user class a "ZQ_User_" type word names, or an empty text.
    QString userClassKeyForTypeWord(const QString &word) const;
    // The structure name of a user class: from `userTypeCppNames`, else formed from the name.
    QString userStructName(const QString &classKey) const;

    // --- user class structures (userstructs.cpp) ---

    // The structures of the user classes: a full one for each class of the program, a data-only
    // one for each user class of the registry without a class node. Rebuilds
    // `userTypeCppNames` (not for a null root).
    QString generateUserStruct(const Parser::ASTNode *root);
    // Data-only placeholder structures of every user class of the registry, for programs whose
    // text defines none.
    QString generateClassRegistryStructs() const;

    // --- user-function prototypes (prototypes.cpp) ---

    // One declaration per top-level user function, after sorted forward declarations of the
    // user structures they name.
    QString generateUserFunctionPrototypes(const Parser::ASTNode *root) const;

    // --- the user code (usercode.cpp) ---

    // The user classes, the globals with __ZQ_InitGlobalVariables, and the user functions with
    // their forward declarations.
    QString generateUserCode(const Parser::ASTNode *root);
    // Enters the global class instances into `classInstanceTypes` (raw and sanitised names).
    void collectGlobalClassInstances(const Parser::ASTNode *root);

    // === statements, expressions and types ===
    // Every translation below reads nodes only. A null node gives an empty text. Bodies are
    // written four spaces per level, each line ended by "\n"; expressions come without
    // indentation or line break. Problems are appended to `errors` and translation goes on.
    //
    // Chains of operators, members, calls and indexes nest on their left side as deep as the
    // source is long. The expression walks follow such a left spine with a heap stack, never by
    // recursion, and stop beyond Semantic::maxExpressionDepth with the check's message; all other
    // nesting is bounded by the parser.

    // --- statements (statements.cpp) ---

    // The statements of a block, one after another, without braces.
    QString translateStatementList(const Parser::ASTNode *node, int level);
    // One statement; declarations, returns and expression statements with a line above 0 end
    // with " // ZQ_LINE:" and the line, which the tool-chain diagnostics read back.
    QString translateStatement(const Parser::ASTNode *node, int level);
    // The expression of an expression statement and ";" on one line (no marker).
    QString translateExpressionStatement(const Parser::ASTNode *node, int level);

    // --- declarations (declarations.cpp) ---

    // One declaration line (no marker). Records the variable's type, its class or its being a
    // dictionary, and reports initialisers of the wrong shape or type.
    QString translateDeclaration(const Parser::ASTNode *node, int level);
    // A general value holds no array: the message for an array literal given to a 通用
    // variable, in a declaration or an assignment.
    void reportArrayInGeneralValue(int line, const QString &name);
    // The C++ class of a class-instance declaration, or an empty text.
    QString classInstanceCppClass(const Parser::ASTNode *node) const;

    // --- conditions, if, while and loops (controlflow.cpp) ---

    // A condition: "=" at its top, or under its "&&" and "||", is written "==".
    QString translateCondition(const Parser::ASTNode *node);
    QString translateIf(const Parser::ASTNode *node, int level);
    QString translateWhile(const Parser::ASTNode *node, int level);
    // The six loop forms of `loopType` ("count" when missing).
    QString translateLoop(const Parser::ASTNode *node, int level);

    // --- selection, for-each and array literals (selection.cpp) ---

    // A chain of comparisons against the selector, saved once, inside braces of its own.
    QString translateSwitchStatement(const Parser::ASTNode *node, int level);
    // An index loop from 0 over the array's elements, inside braces of its own.
    QString translateForEachLoop(const Parser::ASTNode *node, int level);
    // A brace initialiser of std::vector<ZQ_Any> (rows of them for nested literals).
    QString translateArrayLiteral(const Parser::ASTNode *node);

    // --- expressions (expressions.cpp) ---

    QString translateExpression(const Parser::ASTNode *node);
    QString translateTernary(const Parser::ASTNode *node);
    QString translateIdentifier(const Parser::ASTNode *node);
    QString translateInfix(const Parser::ASTNode *node);
    QString translateUnary(const Parser::ASTNode *node);
    // x[k]: a dictionary read for a dictionary variable and a text key, else an array read.
    QString translateIndexAccess(const Parser::ASTNode *node);

    // --- type inference (typeinference.cpp) ---

    // The Z++ type word of an expression (整数, 小数, 文本, 逻辑, 数组, 二维数组, 三维数组, 字节集,
    // 句柄, 对象); 通用 when it cannot be told. Never empty.
    QString inferExpressionType(const Parser::ASTNode *node);
    // Canonical type of the first declaration of a variable or parameter in the program, or
    // an empty text.
    QString findDeclaredType(const QString &name) const;
    // Canonical result type of the first matching function definition: a method of the class
    // when `className` is given, else a free function; an empty text when none says.
    QString findFunctionReturnType(const QString &name, const QString &className) const;

    // --- argument types (argumenttypes.cpp) ---

    // Compares each argument's inferred type with the parameter type of the support-library
    // record and appends one message per argument that does not fit. `line` below 1: none.
    void checkCommandArgumentTypes(const QString &name,
                                   const QList<const Parser::ASTNode *> &arguments,
                                   const StdlibCommandInfo &record, int line);

    // --- C++ types of type words (typemapping.cpp) ---

    // The C++ type of a type word of this program: the classes of the registry first (library
    // classes as their runtime class, user classes as their struct name), then the shared table
    // of typemapping.h. One rule for parameters and results; only 空 and, for a result, an
    // absent type give void.
    QString cppParameterType(const QString &typeWord) const;
    QString cppResultType(const QString &typeWord) const;
    // The C++ type of a class named by a type word, or an empty text when it names no class.
    QString classTypeToCpp(const QString &typeWord) const;

    // --- control property reads (propertyreads.cpp) ---

    // The getter call reading `property` of the control `handle`, or an empty text when the name
    // is no readable property.
    static QString translatePropertyRead(const QString &handle, const QString &property);

    // === calls and member access ===
    // Calls of commands, user functions, classes and methods, and member accesses, with the
    // signature checks and their Chinese messages (calls.cpp, callarguments.cpp,
    // commandforms.cpp, methodcalls.cpp, memberaccess.cpp).

    // The C++ text of a call: a command or user function (name resolution, signature checks,
    // argument texts, the command forms), a class-name constructor call or a method call. An
    // undefined name is reported and gives "0".
    QString translateCall(const Parser::ASTNode *node);
    // The C++ text of a member access: control properties through the runtime's getters, window
    // handles, engine state, "#" constants, container sizes, else object "." member. Reports
    // nothing.
    QString translateMemberAccess(const Parser::ASTNode *node);
    // The registry key of a class name: the name itself when it is a key, else the first key
    // whose NFKC form equals the name's; empty otherwise.
    QString classRegistryKey(const QString &name) const;
    // What every method form reads of a method call (a call whose callee is a member access):
    // the object expression, the member names, the argument nodes and their texts
    // (methodcalls.h).
    MethodCall methodCallOf(const Parser::ASTNode *call);

    // --- assignments (assignments.cpp): the property setters, class members, JSON elements
    // and socket moves of the group above ---

    QString translatePropertyAssignment(const Parser::ASTNode *node);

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
    // Per build: the variable, handle and event names of every registered window's components,
    // remade by each registration.
    ComponentNaming::ControlNameTable controlNames;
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
    // Handles of controls the code names by a default name (按钮7) that the design lacks;
    // refilled by the Win32 emitter.
    QSet<QString> defaultNamedHandles;
    QSet<QString> externHandleNames; // per build
    // The part of the last generated program that the user's code and design wrote: the user
    // code, the handler definitions, CreateControls and the secondary windows. The build decides
    // from it which support libraries the program uses, so that what the framework itself
    // calls or declares selects none.
    QString userPartText;
    // Translation errors in the order found: complete Chinese messages. The build controller
    // reads a copy after generation; a non-empty list fails the build.
    QStringList errors;

    // Sets the program root and drops what was indexed over the previous tree.
    void setProgramRoot(Parser::ASTNode *root);

private:
    void loadNameTables();

    // === assignments, user functions, user classes and user code: internals ===

    // The member assignment forms: a user-class field, or a control property through the
    // setter table; std::nullopt when neither applies.
    std::optional<QString> translateMemberAssignment(const Parser::ASTNode *node,
                                                     const QString &value, int line);
    // The property key of a member access on a user-class instance (the exact key, else the
    // first whose NFKC form matches); empty when the object is no user-class instance or its
    // class has no such property.
    QString userClassFieldKey(const Parser::ASTNode *member) const;
    // Whether the member call's object is an instance of a user class that has the method.
    bool userClassMethodCalled(const Parser::ASTNode *callee) const;
    // The C++ lvalue an assignment to an array element stores into: the runtime's ZQ_ArrayAt
    // at each level of the index chain, on a variable or a user-class field. Empty when the
    // target is no such chain (another base, or a dictionary read on the way).
    QString elementStoreTarget(const Parser::ASTNode *target);
    QString fullUserStruct(const Parser::ASTNode *classNode);
    // One global's declaration; a value that is not constant goes into `init` instead.
    QString translateGlobalDeclaration(const Parser::ASTNode *node, QString &init);
    QString userFunctionDefinition(const Parser::ASTNode *function);

    // === statements, expressions and types: internals ===

    // What a left-spine walk carries up from one level to the next.
    struct SpineValue
    {
        QString text; // the C++ text
        QString type; // the inferred type; filled only where a two-operand parent needs it
        bool textLead = false; // startsWithTextLiteral of the node
    };
    // The child whose translation the node's own is built on, followed by the expression walk
    // instead of recursion; null for a node translated on its own.
    const Parser::ASTNode *expressionSpineChild(const Parser::ASTNode *node) const;
    // The node's translation from the translation of its spine child.
    SpineValue translateOnSpine(const Parser::ASTNode *node, const SpineValue &child,
                                bool parentNeedsType);
    // The node's translation when it has no spine child (the dispatch of translateExpression).
    QString translateExpressionNode(const Parser::ASTNode *node);
    QString infixText(const Parser::ASTNode *node, const SpineValue &left,
                      const QString &rightType);
    QString indexAccessText(const Parser::ASTNode *node, const QString &indexed);
    // Inference of a node that is not an arithmetic operator (no spine).
    QString inferNodeType(const Parser::ASTNode *node);
    QString inferCallType(const Parser::ASTNode *node);
    QString inferIdentifierType(const Parser::ASTNode *node);
    // The condition of a node that is not "&&" or "||" over two operands.
    QString translateConditionNode(const Parser::ASTNode *node);
    // Where a 跳出 or 继续 can go: loops open around the statement being translated, and
    // selections that are themselves outside every loop (such a selection is its 跳出's
    // target, as users of switch statements expect; inside a loop 跳出 leaves the loop).
    int openLoops = 0;
    int openBreakSelections = 0;
    bool selectionBreakSeen = false; // a 跳出 ended the innermost such selection
    struct Nesting
    {
        explicit Nesting(int &count)
            : count(count)
        {
            ++count;
        }
        ~Nesting() { --count; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;
        int &count;
    };
    QString translateBreakOrContinue(const Parser::ASTNode *node, const QString &indent);
    // The vector initialiser of an array literal of `depth` levels (at least 2): rows become
    // vectors one level down, an element that is no literal a row of one element.
    QString nestedArrayLiteral(const Parser::ASTNode *node, int depth);
    // Appends the too-deep message once (it may come from inference and translation alike).
    void reportExpressionTooDeep(const Parser::ASTNode *top);

    // === calls and member access: internals ===

    // Calls and member accesses on the expression spine: the object whose translation the node
    // is built on (null when the object is a name, or for a window-qualified property read),
    // and the node's translation given it (ignored when there is no spine child).
    const Parser::ASTNode *callSpineChild(const Parser::ASTNode *node) const;
    const Parser::ASTNode *memberAccessSpineChild(const Parser::ASTNode *node) const;
    QString translateCallOn(const Parser::ASTNode *node, const QString &spineText);
    QString translateMemberAccessOn(const Parser::ASTNode *node, const QString &spineText);

    // One call on its way through the command path and the common tail.
    struct CallSite
    {
        const Parser::ASTNode *node = nullptr;
        const Parser::ASTNode *callee = nullptr;
        QList<const Parser::ASTNode *> arguments;
        QString calleeText; // as written; empty for a callee that is no name
        QString cppName;
        StdlibCommandInfo record; // the command's signature record; an empty name when none
        int line = 0; // of the messages; 0 selects the wording without line
        QStringList texts; // the argument texts
        bool userFunction = false;
        bool parametersByCount = false; // the list came from the key name + "_" + count
        QList<UserFunctionParam> parameters;
    };
    // calls.cpp
    QString translateCommandCall(CallSite &site);
    QString translateCallTail(CallSite &site);
    // The call of a command whose name holds a point (文件.读取(…)); `taken` false when the
    // callee is no such command.
    QString dottedCommandCall(const Parser::ASTNode *node, bool *taken);
    // Whether the user-function table knows the name: itself, or with "_" and a count.
    bool isUserFunctionName(const QString &name) const;
    // callarguments.cpp
    void checkCallSignature(const CallSite &site);
    void buildArgumentTexts(CallSite &site);
    // commandforms.cpp: the window commands (their own argument texts), then number to text,
    // output and dialogs on the argument texts. False when the form does not complete the call.
    bool windowCommandForm(CallSite &site, QString *result);
    bool outputAndDialogForms(CallSite &site, QString *result);
    // callbacks.cpp: user functions named as callbacks become lambdas of the runtime's integer
    // shape; the parameter count of such a function (its list, else the first candidate count
    // it has a key for, else `fallback`).
    void applyCallbackAdapters(CallSite &site);
    int userFunctionArity(const QString &name, std::initializer_list<int> candidates,
                          int fallback) const;
    // The parameter count an HTTP request's progress callback is called with (1, 2 or 3).
    int httpCallbackArity(const QString &name) const;
    // threadforms.cpp: thread start, pool task, UI thread, hotkeys, the byte-array HTTP request,
    // pool task with arguments and join-all, in this order. False when none completes the call.
    bool threadAndCallbackForms(CallSite &site, QString *result);
    // The C++ class of a library class name (registry, then the connection classes' own).
    QString libraryClassCppName(const QString &className) const;
    // valueforms.cpp: the encoding conversions and rounding to decimals; an encoding form that
    // rewrites only its first argument leaves the call to the plain form.
    bool encodingAndRoundingForms(CallSite &site, QString *result);
    // Whether an argument of 输出 calls an array command that gives nothing.
    bool callsResultlessArrayCommand(const Parser::ASTNode *argument, QString *name) const;
    // libraryclasses.cpp: a method of a library or user class instance, by the class the parser
    // marked (always completes the call) or by the instance's declared class (only when the
    // class's table has the method).
    bool libraryObjectMethodCall(const CallSite &site, MethodCall &call, QString *result);
    // methodcalls.cpp; `objectTranslation` gives the object's translation, made once.
    QString translateMethodCall(CallSite &site, const QString *objectText);
    MethodCall methodCallHead(const Parser::ASTNode *call,
                              const std::function<const QString &()> &objectTranslation);
    // The list-control lookup of the head: the control the object names, by its name.
    void findListControl(MethodCall &call, const Parser::ASTNode *objectNode, bool windowControl);
    // memberaccess.cpp: the member access with the object's translation when it is known.
    QString memberAccessText(const Parser::ASTNode *node, const QString *objectText);
    QString windowQualifiedPropertyRead(const Parser::ASTNode *node) const;
    QString controlMemberText(const Parser::ASTNode *node, const QString &object) const;

    // Declarations and function definitions of `programRoot`, indexed by name on first use.
    struct ProgramIndex;
    const ProgramIndex &programIndex() const;
    mutable std::shared_ptr<ProgramIndex> programIndexCache;
    // The class registry's keys by the NFKC form of the key, by the entry's C++ name and by the
    // parser's C++ name of the key (user classes only), the first key in key order winning;
    // remade when `classRegistry` no longer shares its data with the indexed copy.
    struct ClassRegistryIndex
    {
        ClassRegistryMap registry; // shares the indexed map's data while that map is unchanged
        QHash<QString, QString> keyByForm;
        QHash<QString, QString> keyByCppName;
        QHash<QString, QString> keyByParserName;
    };
    const ClassRegistryIndex &classRegistryIndex() const;
    mutable std::shared_ptr<ClassRegistryIndex> classRegistryIndexCache;

    // commandNameMap keyed by the NFKC form of each key, the first key in key order winning:
    // the last resort of command resolution, built with the table.
    QMap<QString, QString> commandNamesByForm;
    // commandNameMap hashed, built with the table: type inference and identifier translation
    // look up every name there. Null when the name is not in the table.
    QHash<QString, QString> commandNameLookup;
    const QString *findCommandName(const QString &name) const;
    std::shared_ptr<const StdlibRegistry> stdlibRegistry;
    // The built-in command catalogue's return type of a command (builtinCommandReturnType),
    // from a copy of the catalogue taken on first use in a build: type inference asks for every
    // identifier, and the shared catalogue is behind a lock.
    QString catalogueReturnType(const QString &name) const;
    // The return type that the support libraries of the build give a command written `written`
    // (its alias `alias`), NFKC forms included; empty when none does.
    QString libraryReturnType(const QString &written, const QString &alias) const;
    // Answers by name that hold while the build's registry (and the name table) stay the same:
    // the same commands are called all over a program. Forgotten when the registry changes.
    struct NameMemo
    {
        QHash<QString, QString> answers;
        std::shared_ptr<const StdlibRegistry> of;
        const QString *find(const std::shared_ptr<const StdlibRegistry> &registry,
                            const QString &name)
        {
            if (registry != of) {
                answers.clear();
                of = registry;
            }
            const auto it = answers.constFind(name);
            return it == answers.constEnd() ? nullptr : &*it;
        }
        const QString &remember(const QString &name, const QString &answer)
        {
            return *answers.insert(name, answer);
        }
    };
    mutable NameMemo libraryReturnTypes; // libraryReturnType
    mutable NameMemo resolvedCommandNames; // resolveCommandName
    QString resolveCommandNameIn(const StdlibRegistry &libraries, const QString &name) const;
    mutable NameMemo windowCommandNames; // windowCommandForm: a command's C++ name
    mutable std::shared_ptr<const BuiltinCommandCatalogue> catalogueCopy;
};

// --- free functions kept with the object (codegenerator.cpp) ---

// The Chinese kind word of a ZQ::ComponentType code ("按钮"); "未知" for codes without one.
QString controlKindName(int type);
// Whether a design component's properties set a background colour other than opaque white.
bool hasCustomBackColor(const QMap<QString, QVariant> &properties);
// Four spaces per nesting level.
QString indentSpaces(int level);

// The 17 window events, in their fixed order: a handler window.event with one of them names a
// window, not a control (userfunctions.cpp).
const QStringList &windowEventNames();
// The first block child of a function or method node: its body; null when it has none
// (userfunctions.cpp).
const Parser::ASTNode *functionBody(const Parser::ASTNode *function);
// Whether the node or a node below it is a call (usercode.cpp).
bool containsCallNode(const Parser::ASTNode *node);

// Ends each non-blank line of `text` that has no source-line marker yet with the marker of Z++
// line `line` (nothing for a line of 0 or less); with firstLineOnly, only its first line. The
// tool-chain diagnostics read an error's Z++ line from the marker of its own generated line.
void markGeneratedLines(QString &text, int line, bool firstLineOnly);

// Whether a declaration declares a class instance (`isClassInstance` "true" in any case or "1",
// or a `cppClass` other than "auto") (declarations.cpp).
bool isClassInstanceDeclaration(const Parser::ASTNode *node);

// The canonical word of an alternative command name; otherwise the name itself, trimmed and in
// NFKC form (commandresolution.cpp).
QString commandAliases(const QString &name);
