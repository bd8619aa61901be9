#pragma once

// The runtime text of generated Win32 programs. It is written as real C++ files in
// resources/compiler/codegen/ and carried as the resources ":/codegen/<name>"; the external-DLL
// bridge is the support library's own file (extInvokeRuntimeSource in extlib.h), carried once.

#include <QString>
#include <QStringList>

namespace Win32Emitter {

// The name under which the section table lists the external-DLL bridge.
inline constexpr char extBridgeFileName[] = "zq_ext_invoke.cpp";

// The text of a runtime file, read as UTF-8 (each file once per process); empty when there is
// no such file.
QString runtimeFileText(const QString &name);

// Whether a runtime file of that name exists.
bool runtimeFileExists(const QString &name);

// The text of a program with no window design: the whole generated program then.
QString minimalProgramText();

// The libraries every generated program links, in the order its preamble names them by
// "#pragma comment(lib, ...)", without the ".lib" ending ("user32", "gdi32", ...). MSVC reads
// the pragmas; the MinGW build passes this list as -l options.
QStringList runtimeLinkLibraries();

// The libraries a C++ text names by "#pragma comment(lib, ...)" lines, in their order, each
// once, without the ".lib" ending.
QStringList pragmaLinkLibraries(const QString &text);

} // namespace Win32Emitter
