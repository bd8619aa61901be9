// The user-code part of a generated Win32 program: the user classes, the global variables with
// their initialisation function, and the user functions with their forward declarations.
//
// A global whose initial value is a constant (literals and operators over literals) is
// initialised where it is declared. Every other initial value is assigned in
// __ZQ_InitGlobalVariables, which the program entry calls first, in source order together with
// the file-scope assignments: a global initialised from another global, or from a call, then
// sees the values assigned before it instead of the default values that static initialisation
// would give it.

#include "codegenerator.h"

#include "cppliteral.h"
#include "identifiers.h"
#include "sourcetext.h"

#include <vector>

namespace {

using Node = Parser::ASTNode;

bool isPlainUserFunction(const Node *node)
{
    return node && node->type == Parser::NodeFunction && !node->text.contains(QLatin1Char('.'))
        && !node->hasFlag(QStringLiteral("classMethod"));
}

// Whether every node of the expression is a literal, an operator or an array literal. Walked
// with a heap stack: operator chains are as deep as the source is long.
bool isConstantExpression(const Node *node)
{
    std::vector<const Node *> pending {node};
    while (!pending.empty()) {
        const Node *current = pending.back();
        pending.pop_back();
        if (!current)
            return false;
        switch (current->type) {
        case Parser::NodeLiteral:
            break;
        case Parser::NodeUnary:
        case Parser::NodeBinary:
        case Parser::NodeConditional:
        case Parser::NodeArrayLiteral:
            if (current->type != Parser::NodeArrayLiteral && current->children.isEmpty())
                return false;
            for (const Node *child : current->children)
                pending.push_back(child);
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

bool containsCallNode(const Parser::ASTNode *node)
{
    std::vector<const Node *> pending;
    if (node)
        pending.push_back(node);
    while (!pending.empty()) {
        const Node *current = pending.back();
        pending.pop_back();
        if (current->type == Parser::NodeCall)
            return true;
        for (const Node *child : current->children) {
            if (child)
                pending.push_back(child);
        }
    }
    return false;
}

void CodeGenerator::collectGlobalClassInstances(const Parser::ASTNode *root)
{
    if (!root || root->type != Parser::NodeProgram)
        return;
    for (const Node *node : root->children) {
        if (!node || node->type != Parser::NodeDeclaration || !isClassInstanceDeclaration(node))
            continue;
        const QString className = node->attribute(QStringLiteral("className")).trimmed();
        const QString name = node->text.trimmed();
        if (name.isEmpty())
            continue;
        classInstanceTypes.insert(sanitizeIdentifier(name), className);
        classInstanceTypes.insert(name, className);
    }
}

QString CodeGenerator::translateGlobalDeclaration(const Parser::ASTNode *node, QString &init)
{
    const QString declaration = translateDeclaration(node, 0);
    const Node *value = node->child(0);
    if (!value || isConstantExpression(value))
        return declaration;
    // "type name = value;\n" becomes "type name;\n" here and "name = value;" in the
    // initialisation function. A type that C++ must deduce from the value takes it from there.
    const QString identifier = sanitizeIdentifier(node->text);
    const QString separator = QLatin1Char(' ') + identifier + QStringLiteral(" = ");
    const int at = declaration.indexOf(separator);
    if (at < 0 || !declaration.endsWith(QLatin1String(";\n")))
        return declaration;
    QString type = declaration.left(at);
    const int valueStart = at + separator.size();
    const QString valueText = declaration.mid(valueStart, declaration.size() - 2 - valueStart);
    if (type == QLatin1String("auto"))
        type = QStringLiteral("std::decay_t<decltype(") + valueText + QStringLiteral(")>");
    init += QStringLiteral("    ") + identifier + QStringLiteral(" = ") + valueText
        + QStringLiteral(";\n");
    return type + QLatin1Char(' ') + identifier + QStringLiteral(";\n");
}

QString CodeGenerator::generateUserCode(const Parser::ASTNode *root)
{
    if (!root)
        return QString();
    currentHandlerObject.clear();
    QString text;

    const QString structs = generateUserStruct(root);
    if (!structs.isEmpty())
        text += QStringLiteral("// User-defined classes\n") + structs + QLatin1Char('\n');

    for (const Node *node : root->children) {
        if (node && node->type == Parser::NodeDeclaration && isClassInstanceDeclaration(node)
            && classInstanceCppClass(node) == QLatin1String("ZQ_TimerClass")) {
            // The guard is shared with the emitter's identical placeholder and with the timer
            // library, whose runtime defines it with the real class: whichever comes first
            // wins. It must precede every global instance of the class.
            text += QStringLiteral(
                "// ZQ_TimerClass: must precede global instances (see codegen_window stub)\n"
                "#ifndef ZQ_TIMERCLASS_DEFINED\n"
                "#define ZQ_TIMERCLASS_DEFINED\n"
                "class ZQ_TimerClass {\n"
                "public:\n"
                "    intptr_t start(intptr_t, const std::function<void()>& = "
                "std::function<void()>()) { return 0; }\n"
                "    void stop() {}\n"
                "    bool isRunning() const { return false; }\n"
                "};\n"
                "static void ZQ_TimerClass_ProcessPosted() {}\n"
                "static bool ZQ_TimerClass_TryHandleWmTimer(HWND, UINT_PTR) { return false; }\n"
                "#endif\n"
                "\n");
            break;
        }
    }

    QString init;
    bool globalsHeading = false;
    for (const Node *node : root->children) {
        if (!node)
            continue;
        if (node->type == Parser::NodeDeclaration) {
            if (!globalsHeading) {
                text += QStringLiteral("// User global variables\n");
                globalsHeading = true;
            }
            currentHandlerObject.clear();
            // Both halves of a global carry its line: the C++ compiler's errors in either are
            // the declaration's.
            QString initPart;
            QString declaration = translateGlobalDeclaration(node, initPart);
            markGeneratedLines(declaration, node->line, false);
            markGeneratedLines(initPart, node->line, false);
            text += declaration;
            init += initPart;
        } else if (node->type == Parser::NodeExpressionStatement && node->child(0)
                   && node->child(0)->type == Parser::NodeAssignment) {
            currentHandlerObject.clear();
            QString assignment = translateExpressionStatement(node, 1);
            markGeneratedLines(assignment, node->line, false);
            init += assignment;
        }
    }
    if (globalsHeading)
        text += QLatin1Char('\n');

    text += QStringLiteral("// Global variables initialization function\n"
                           "void __ZQ_InitGlobalVariables() {\n")
        + init + QStringLiteral("}\n\n");

    QList<const Node *> functions;
    for (const Node *node : root->children) {
        if (isPlainUserFunction(node))
            functions.append(node);
    }
    text += QStringLiteral("// User function forward declarations\n");
    for (const Node *function : qAsConst(functions)) {
        const QString signature = sanitizeIdentifier(function->text) + QLatin1Char('(')
            + userFunctionParameterList(function).join(QStringLiteral(", ")) + QLatin1Char(')');
        text += QStringLiteral("// DEBUG: Generating declaration for ") + signature
            + QLatin1Char('\n') + functionResultCppType(function) + QLatin1Char(' ') + signature
            + QStringLiteral(";\n");
    }
    if (!functions.isEmpty())
        text += QLatin1Char('\n');

    for (const Node *function : qAsConst(functions))
        text += userFunctionDefinition(function);
    currentHandlerObject.clear();
    return text;
}

QString CodeGenerator::userFunctionDefinition(const Parser::ASTNode *function)
{
    const QString name = sanitizeIdentifier(function->text);
    QString text = functionResultCppType(function) + QLatin1Char(' ') + name + QLatin1Char('(')
        + userFunctionParameterList(function).join(QStringLiteral(", ")) + QStringLiteral(") {\n")
        + QStringLiteral("// DEBUG: Generated function ") + ZQ::cppCommentText(function->text)
        + QStringLiteral(" -> ") + name + QLatin1Char('\n');
    // The parameters' types for the body; a parameter typed with a class makes member calls on
    // it resolve to that class inside the body only.
    QStringList classParameters;
    for (const Node *parameter : function->children) {
        if (!parameter || parameter->type != Parser::NodeIdentifier)
            continue;
        const QString p = parameter->text.trimmed();
        QString type = parameter->attribute(QStringLiteral("paramType"));
        if (!parameter->attributes.contains(QStringLiteral("paramType")))
            type = QStringLiteral("auto");
        if (!p.isEmpty()) {
            varTypes.insert(p, type);
            varTypes.insert(nfkc(p), type);
            varTypes.insert(sanitizeIdentifier(p), type);
        }
        if (type.isEmpty() || type == QLatin1String("auto"))
            continue;
        QString className = classRegistryIndex().keyByCppName.value(type);
        if (className.isEmpty())
            className = userClassKeyForTypeWord(type);
        if (className.isEmpty())
            continue;
        classInstanceTypes.insert(parameter->text, className);
        classInstanceTypes.insert(sanitizeIdentifier(parameter->text), className);
        classParameters << parameter->text << sanitizeIdentifier(parameter->text);
    }
    currentHandlerObject.clear();
    if (const Node *body = functionBody(function))
        text += translateStatementList(body, 1);
    for (const QString &key : qAsConst(classParameters))
        classInstanceTypes.remove(key);
    return text + QStringLiteral("}\n\n");
}
