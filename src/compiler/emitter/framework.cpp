// The entry of the Win32 emitter: the program without a design, or the whole program of a
// design, written in one forward pass in the order of the section table (programsections.h).
// Everything the sections share is derived first, because later sections read what the
// user-code translation records (class instances, function signatures, handles it named).

#include "codegenerator.h"

#include "contextmenus.h"
#include "emitrun.h"
#include "emittertexts.h"
#include "eventstubwriter.h"
#include "identifiers.h"
#include "programsections.h"
#include "runtimefiles.h"
#include "sourcetext.h"

#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace Win32Emitter;

// Clears what an earlier run left behind, then chooses between three results: an empty string with
// an entry in errors when window names collide, the minimal text when there is neither a design
// nor an entry function, and otherwise the whole program.
QString CodeGenerator::generateFramework(Parser::ASTNode *root)
{
    errors.clear();
    externHandleNames.clear();
    userPartText.clear();
    setProgramRoot(root);
    // Two windows of one identifier would declare their handle and functions twice.
    const QString collision = collidingWindowNamesMessage();
    if (!collision.isEmpty()) {
        errors.append(collision);
        return QString();
    }
    // An entry function alone is enough for the full program, even without a design.
    if (!hasDesign && !programEntryFunction(root))
        return minimalProgramText();
    return emitWin32Program();
}

// Returns the first direct child of the program node that is a function named 主函数, is no class
// method, has no parameters and gives no result or an integer. A candidate with the right name but
// another signature is passed over and the search goes on; null means that none fits.
const Parser::ASTNode *CodeGenerator::programEntryFunction(const Parser::ASTNode *root) const
{
    if (!root || root->type != Parser::NodeProgram)
        return nullptr;
    static const QString entryName = QStringLiteral("主函数");
    const QString noResult = cppResultType(QStringLiteral("void"));
    const QString integerResult = cppResultType(QStringLiteral("整数"));
    for (const Parser::ASTNode *node : root->children) {
        // The name is compared after trimming and in NFKC form, so compatibility variants of its
        // characters match too.
        if (!node || node->type != Parser::NodeFunction
            || node->hasFlag(QStringLiteral("classMethod"))
            || nfkc(node->text.trimmed()) != entryName)
            continue;
        const bool hasParameters = std::any_of(
            node->children.cbegin(), node->children.cend(), [](const Parser::ASTNode *child) {
                return child && child->type == Parser::NodeIdentifier;
            });
        // Results are compared as C++ types, not as written, so any source type that maps to the
        // same C++ type as 整数 is accepted.
        const QString result = functionResultCppType(node);
        if (!hasParameters && (result == noResult || result == integerResult))
            return node;
    }
    return nullptr;
}

// Prepares the run, writes the sections in table order into one string and then assembles
// userPartText from the parts that come from the user's code and design.
QString CodeGenerator::emitWin32Program()
{
    EmitRun run = prepareWin32Run();
    QString text;
    QTextStream out(&text);
    for (const ProgramSection &section : programSections())
        emitSection(out, section, run);
    // The stream buffers its output, so without the flush the returned string could lack its end.
    out.flush();
    // A handler is listed under its written name and its NFKC form: each definition once.
    QSet<QString> definitions;
    // Starts with the translated user code, then takes each distinct handler definition, then the
    // design part. The last is filled by emitSection, so this has to stay after the section loop.
    userPartText = run.userCodeText;
    for (const QString &definition : qAsConst(run.handlerDefinitions)) {
        if (!definitions.contains(definition)) {
            definitions.insert(definition);
            userPartText += definition;
        }
    }
    userPartText += run.designPartText;
    return text;
}

// Derives what the sections share. The order matters: the code is translated before its text is
// searched for sections, the component types are gathered before that search, and the names and
// handlers are known before the shared empty stubs are chosen.
EmitRun CodeGenerator::prepareWin32Run()
{
    const EmitterTexts &texts = emitterTexts();
    EmitRun run;

    defaultNamedHandles.clear();
    if (programRoot)
        collectUsedControlKinds(programRoot, controlHandleNames, defaultNamedHandles);

    if (programRoot) {
        // Class instances and function signatures are collected ahead of generateUserCode, so that
        // they cover the whole program and not just what precedes the code being translated.
        classInstanceTypes.clear();
        collectGlobalClassInstances(programRoot);
        collectUserFunctionSignatures(programRoot);
        run.handlerDefinitions = collectEventHandlerDefinitions(programRoot);
        run.userCodeText = generateUserCode(programRoot);
        run.userFunctionPrototypes = generateUserFunctionPrototypes(programRoot);
        // The same lookup decided in generateFramework whether a program without a design is
        // written in full. Of the two accepted results, the one that isn't void sets
        // entryFunctionReturnsValue.
        if (const Parser::ASTNode *entry = programEntryFunction(programRoot)) {
            run.entryFunction = sanitizeIdentifier(entry->text);
            run.entryFunctionReturnsValue
                = functionResultCppType(entry) != cppResultType(QStringLiteral("void"));
        }
    }

    // Covers the main window's list and every window spec. emitSection reads this set for each
    // section, so a type absent from it can cause a section to be left out.
    usedComponentTypes.clear();
    for (const ZQ::DesignComponent &component : qAsConst(mainWindowComponents))
        usedComponentTypes.insert(component.type);
    for (const CompilerWindowBuildSpec &window : qAsConst(windowSpecs)) {
        for (const ZQ::DesignComponent &component : window.components)
            usedComponentTypes.insert(component.type);
    }

    QStringList code {run.userCodeText};
    code << run.handlerDefinitions.values();
    run.codeNamedSections = sectionsNamedByCode(code, usedComponentTypes);

    const bool nativeLook = uiBackend() == texts.backend.zqwin;
    // Needs a text box or a button in some window, and is always off with the zqwin backend.
    run.d2dControls = !nativeLook
        && (usedComponentTypes.contains(ZQ::TextBox) || usedComponentTypes.contains(ZQ::Button));

    // Remade from the records rather than taken from the registration, so that a caller that
    // set the component lists directly gets the names the code translation would use.
    run.names = ComponentNaming::controlNameTable(mainWindowComponents, windowSpecs);
    for (int i = 0; i < run.names.mainWindow.variables.size(); ++i)
        run.controlVarNames.insert(i, run.names.mainWindow.variables.at(i));
    // The key pairs the window's index with the component's index, since component indexes start
    // at 0 again in each window.
    for (auto it = run.names.windows.cbegin(); it != run.names.windows.cend(); ++it) {
        for (int i = 0; i < it->variables.size(); ++i)
            run.subControlVarNames.insert({it.key(), i}, it->variables.at(i));
    }
    // Reads run.names and run.handlerDefinitions, so both must be filled by now. emitEventHandlers
    // later looks up the same stub names to decide which stubs go to EmptyStubs.
    run.sharedEmptyStubs = sharedEmptyStubNames(
        mainWindowComponents, run.names.mainWindow.eventPrefixes, run.handlerDefinitions);

    for (const CompilerWindowBuildSpec &window : qAsConst(windowSpecs)) {
        if (window.isMainWindow) {
            run.mainWindowFile = window.uiFile;
            break;
        }
    }
    // The backend alone does not decide this: the main window's file must also end in the zqwin
    // suffix, in upper or lower case.
    run.localCoordinates
        = nativeLook && run.mainWindowFile.endsWith(texts.backend.zqwinSuffix, Qt::CaseInsensitive);
    run.captionHeight = nativeLook ? 40 : 30;

    // The menus of the main window and of the secondary windows are collected with this one
    // counter.
    int nextMenuCommandId = firstContextMenuCommandId;
    const auto menuOf = [&](const ZQ::DesignComponent &component) {
        return component.properties.value(texts.control.designContextMenu).toString();
    };
    for (int i = 0; i < mainWindowComponents.size(); ++i) {
        const QString menu = menuOf(mainWindowComponents.at(i));
        // Only components whose menu has items get an entry; emitEventHandlers takes a missing
        // index to mean that there are no menu stubs to write.
        if (menuJsonHasItems(menu))
            run.mainContextMenus.insert(i, collectMenuHandlers(menu, nextMenuCommandId));
    }
    for (int w = 0; w < windowSpecs.size(); ++w) {
        const CompilerWindowBuildSpec &window = windowSpecs.at(w);
        // The main window is skipped but still counted in w. emitEventHandlers looks menus up by
        // the same pair, so w must remain the index into windowSpecs.
        if (window.isMainWindow)
            continue;
        for (int i = 0; i < window.components.size(); ++i) {
            const QString menu = menuOf(window.components.at(i));
            if (menuJsonHasItems(menu))
                run.subContextMenus.insert({w, i}, collectMenuHandlers(menu, nextMenuCommandId));
        }
    }
    return run;
}

// Drops a section this program doesn't need, then hands it to its writer. The run is not const
// because the two design sections add their text to designPartText.
void CodeGenerator::emitSection(QTextStream &out, const ProgramSection &section, EmitRun &run)
{
    if (!sectionIsWritten(section, usedComponentTypes, !run.userCodeText.isEmpty(), run.d2dControls,
                          run.codeNamedSections))
        return;
    switch (section.writer) {
    case SectionWriter::RuntimeFiles:
        out << sectionRuntimeText(section);
        return;
    case SectionWriter::ControlIds:
        emitControlIds(out);
        return;
    case SectionWriter::Globals:
        emitGlobals(out, run);
        return;
    case SectionWriter::Prototypes:
        emitUserFunctionPrototypes(out, run);
        return;
    case SectionWriter::UserCode:
        emitUserCode(out, run);
        return;
    case SectionWriter::HandlerDeclarations:
        emitHandlerDeclarations(out, run);
        return;
    case SectionWriter::WindowProcedure:
        emitWindowProcedure(out, run);
        return;
    case SectionWriter::CreateControls:
    case SectionWriter::SecondaryWindows: {
        // Written from the design: kept aside as well for the build's library detection.
        QString part;
        QTextStream partOut(&part);
        if (section.writer == SectionWriter::CreateControls)
            emitCreateControls(partOut, run);
        else
            emitSecondaryWindows(partOut, run);
        // The text is still in the stream's buffer until this flush; reading part earlier could
        // miss some of it.
        partOut.flush();
        run.designPartText += part;
        out << part;
        return;
    }
    case SectionWriter::ProgramEntry:
        emitProgramEntry(out, run);
        return;
    case SectionWriter::EventHandlers:
        emitEventHandlers(out, run);
        return;
    }
}

// Adds to handles the handle name of each identifier that reads as a control kind word plus a
// number and is not a registered control. If 按钮 is a kind word, an unregistered 按钮2 is such a
// name.
void CodeGenerator::collectUsedControlKinds(const Parser::ASTNode *node,
                                            const QMap<QString, QString> &registeredNames,
                                            QSet<QString> &handles)
{
    // Expressions nest as deep as the source is long: a stack on the heap, not recursion.
    std::vector<const Parser::ASTNode *> pending;
    // Null nodes are kept off the stack here and where children are pushed, so the loop can use
    // current without a test.
    if (node)
        pending.push_back(node);
    while (!pending.empty()) {
        const Parser::ASTNode *current = pending.back();
        pending.pop_back();
        if (current->type == Parser::NodeIdentifier) {
            const QString written = current->text.trimmed();
            const QString form = nfkc(written);
            // A registered name under either spelling ends the work on this node, and its children
            // are not visited.
            if (registeredNames.contains(written) || registeredNames.contains(form))
                continue;
            for (const QString &word : ComponentNaming::controlKindWords()) {
                // The first kind word that fits settles it; one identifier adds at most one
                // handle.
                if (!ComponentNaming::numberAfterKindWord(written, form, word).isEmpty()) {
                    handles.insert(controlHandleName(sanitizeIdentifier(written)));
                    break;
                }
            }
        }
        // In reverse, so that children are visited in source order.
        for (int i = current->children.size() - 1; i >= 0; --i) {
            if (const Parser::ASTNode *child = current->children.at(i))
                pending.push_back(child);
        }
    }
}
