#pragma once

// Every message of the pre-generation check. Each begins with "第 %1 行：" filled with the line
// in the merged build source: the build controller reads the line from that prefix and maps it to
// the file and line the user sees.

#include <QString>

namespace Semantic {

// Appended to three call messages: the catalogue and the runtime may disagree.
QString commandOutOfSyncHint();

// The line number of a message's leading "第 %1 行：" prefix, or `fallback` when it has none.
int messageLine(const QString &message, int fallback);

namespace Message {

// Functions and globals.
QString duplicateFunction(int line, const QString &name, int firstLine);
QString overloadDiffersOnlyInReturn(int line, const QString &name, int firstLine,
                                    const QString &firstReturn, const QString &laterReturn);
QString duplicateGlobal(int line, const QString &name);
QString unusedGlobal(int line, const QString &name);

// Scopes and names.
QString localShadowsGlobal(int line, const QString &name);
QString duplicateInScope(int line, const QString &name);
QString hashPrefixedGlobal(int line, const QString &name);
QString undeclaredIdentifier(int line, const QString &name, const QString &suggestion);
QString undeclaredSuggestion(QStringView name);

// Return values and unused names.
QString valueFromVoidFunction(int line, const QString &function, const QString &category);
QString wrongReturnCategory(int line, const QString &function, const QString &declared,
                            const QString &category);
QString missingReturnValue(int line, const QString &function, const QString &declared);
QString unusedParameter(int line, const QString &name);
QString unusedVariable(int line, const QString &name);

// Literals assigned to control properties.
QString numberToTextProperty(int line, const QString &path, const QString &numberCategory);
QString logicalToTextProperty(int line, const QString &path);
QString textToNumericProperty(int line, const QString &path);
QString logicalToNumericProperty(int line, const QString &path);
QString numberToLogicalProperty(int line, const QString &path);
QString textToLogicalProperty(int line, const QString &path);

// Methods of user classes and free user functions.
QString methodTooFewArguments(int line, const QString &className, const QString &method, int argc,
                              int required);
QString methodTooManyArguments(int line, const QString &className, const QString &method, int argc,
                               int total);
QString propertyCalledAsMethod(int line, const QString &className, const QString &member);
QString unknownMethod(int line, const QString &className, const QString &method);
QString noOverloadForCount(int line, const QString &function, int argc);
QString overloadTooManyArguments(int line, const QString &function, int argc);
QString parameterCategory(int line, const QString &function, const QString &ordinal,
                          const QString &category);
QString callbackWithoutAmpersand(int line, const QString &callee, int position);
QString argumentMustNotBeEmpty(int line, const QString &callee, const QString &ordinal,
                               const QString &parameterName);

// Catalogue and support-library commands.
QString timestampTooManyArguments(int line, int argc);
QString timestampNeedsText(int line);
QString commandTooFewArgumentsManyForms(int line, const QString &command, int argc);
QString commandMissingArguments(int line, const QString &command, const QString &missing);
QString commandTooManyArguments(int line, const QString &command, int argc, int maximum);
QString commandAlternativesRefused(int line, const QString &command, const QString &ordinal,
                                   const QString &declaredType);

// Unknown names and constructors.
QString unknownName(int line, const QString &name);
// A catalogue command whose support-library module this version does not have yet.
QString missingSupportModule(int line, const QString &command, const QString &module);
QString constructorTooFewArguments(int line, const QString &className, int argc, int required);
QString constructorTooManyArguments(int line, const QString &className, int argc, int total);
QString noConstructor(int line, const QString &className);

// Initial values.
QString emptyValueToVariable(int line, const QString &target);
QString textToScalar(int line, const QString &typeName, const QString &name);
QString scalarMismatch(int line, const QString &typeName, const QString &name);
QString arrayFromText(int line, const QString &name, const QString &pattern);
QString arrayFromEmpty(int line, const QString &name);
QString arrayDimensionMismatch(int line, const QString &name, const QString &declared,
                               const QString &actual);
QString arrayFromOther(int line, const QString &name);

// A tree too deep to walk to its end; without the line prefix for a line below 1.
QString nestingTooDeep(int line, int limit);
// An integer literal outside the 64-bit range of 整数.
QString integerLiteralTooLarge(int line, const QString &literal);

// Operators whose operands the generated program cannot combine. `op` is the operator as the
// user reads it, the categories are category words (文本, 数组 ...).
QString operandsNotComparable(int line, const QString &op, const QString &left,
                              const QString &right);
QString operandNotArithmetic(int line, const QString &op, const QString &category);
QString operandNotLogical(int line, const QString &op, const QString &category);
QString conditionalBranchesDiffer(int line, const QString &first, const QString &second);
QString conditionNotLogical(int line, const QString &category);

} // namespace Message
} // namespace Semantic
