#pragma once

// From the C++ names in compiler and linker messages back to the Z++ commands the user wrote.
//
// Messages name the runtime functions of the generated program (ZQ_ListView_AddRow), never the
// command (列表视图.添加行). The map is made from the support-library registry of the build, the
// built-in command catalogue and a few fixed list-view entries, in that order of precedence, and
// the look-ups find the command behind a runtime name, behind the quoted names of an error line,
// or behind the runtime calls written near a line of the generated C++.

#include <QHash>
#include <QString>
#include <QStringList>

struct BuiltinCommandCatalogue;
struct StdlibRegistry;
class GeneratedMainSource;

// Runtime name to the Z++ command names that translate into it, first added first, each once.
using RuntimeCommandMap = QHash<QString, QStringList>;

// The map of one build: every support-library command that is not a class, then every catalogue
// record with a runtime function, then the fixed list-view entries.
RuntimeCommandMap buildRuntimeCommandMap(const StdlibRegistry &registry,
                                         const BuiltinCommandCatalogue &catalogue);

// Adds `command` under `runtimeName`, under the name cut before a parameter list, and under
// the last part of a qualified name ("A::B::get(x)" also as "A::B::get" and "get").
void addRuntimeCommandName(RuntimeCommandMap &map, const QString &runtimeName,
                           const QString &command);

// The bare function name of a linker symbol: a declaration loses its parameter list, return
// type and g++ ABI tags ("void __cdecl ZQ_Foo(int)", "ZQ_Foo[abi:cxx11](int)" -> "ZQ_Foo"), an
// import its "_imp__"/"__imp_" prefix and a stdcall name its "@N" ("_imp__GetPixel@12" ->
// "GetPixel").
QString reduceLinkSymbol(const QString &symbol);

// The key a quoted name is looked up under: without leading "&" and "*", the reductions of
// reduceLinkSymbol, template arguments, trailing ";" and "," and any qualification.
QString normalizeRuntimeName(const QString &name);

// Of the commands of one runtime name, the one the user wrote: the longest that stands in
// writtenLine (the Z++ line of the diagnostic), else the first. Several commands translate
// into one function (到整数, 取整, 转整数 into ZQ_ToInt), and a message names the one on the line.
QString commandWrittenOn(const QStringList &commands, const QString &writtenLine);

// The command of the normalised name; else of the key that ends with it at a name boundary ("_"
// or "::"), for names of three characters or more; else empty. Of several such keys the
// shortest answers (the first in code-unit order among equals). Of its commands the one written
// on writtenLine answers (commandWrittenOn), the first when it is empty.
QString lookupCommandForRuntimeName(const RuntimeCommandMap &map, const QString &name,
                                    const QString &writtenLine = QString());

// The command of the first name quoted in a line ('x', `x`, `x' or "identifier") that has one.
QString commandFromQuotedIdentifier(const RuntimeCommandMap &map, const QString &line,
                                    const QString &writtenLine = QString());
// The same over any quoted text ("…" of any characters), every capture tried trimmed.
QString commandFromQuotedText(const RuntimeCommandMap &map, const QString &line,
                              const QString &writtenLine = QString());

// The command of the nearest runtime call at or above a generated line (at most 220 lines up),
// else of the first one in the 40 lines below it; only the first "ZQ_…(" of a line counts, and
// ZQ_ToRMBUpper and ZQ_Mod answer with their operation names when the map does not know them.
// Empty when none is found or the file cannot be read.
QString commandNearGeneratedLine(const RuntimeCommandMap &map, GeneratedMainSource &source,
                                 int generatedLine, const QString &writtenLine = QString());
