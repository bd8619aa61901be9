#pragma once

// Reading Win32 declarations of a project's ".zpi" files: one C prototype per declaration
// ("HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName)") becomes a support-library
// command whose parameter and return types are Z++ type words. These functions only read text
// and produce records; registering them is in zpiregistry.h.

#include "stdlibrecords.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Library key and category of the project's declarations.
QString zpiLibraryKey(); // "__project_zpi__"
QString zpiCategory(); // "项目 WinAPI"

// Drops qualifiers, calling conventions, linkage words and annotations (_In_, _Out_opt_ ...)
// and folds white space: "const WCHAR * name" becomes "WCHAR*name".
QString normalizeCType(const QString &cText);

// Z++ type word of a normalised C type; empty when the type is not supported.
QString cTypeToZppType(const QString &cType);

// Splits a C parameter list at the commas outside parentheses and square brackets.
QStringList splitCParams(const QString &paramList);

// Splits one parameter into its normalised C type and name (empty for a bare type such as
// "HWND"). False for "void", function pointers and texts that name no supported type.
bool parseCParam(const QString &paramText, QString *cType, QString *name);

// Reads one declaration into *command (which may be null). On failure *error (may be null) gets
// the reason ("签名格式无法识别", "返回类型暂不支持", "参数格式暂不支持", "参数类型暂不支持"); an
// empty text or a preprocessor line fails without one. Neither output changes on failure.
bool parseZpiDeclaration(const QString &declaration, StdlibCommandInfo *command,
                         QString *error = nullptr);

// The type names the project's ".zt" files declare; they map to themselves as C types. Set at
// every registration and kept until the next one (process-wide, safe from any thread).
void setZpiProjectTypeNames(const QSet<QString> &names);
QSet<QString> zpiProjectTypeNames();
