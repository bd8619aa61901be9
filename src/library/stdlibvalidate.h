#pragma once

// Argument-count checks of support-library calls in generated C++ against the signatures that
// the libraries' runtime texts and the generated framework provide.

#include "stdlibloader.h"

#include <QList>
#include <QMultiMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Every ZQ_ function declared or defined in `text`, in text order, each form once.
QList<RuntimeSignature> parseRuntimeSignatures(const QString &text);

// Parameters of a parameter-list text: how many a call must and may pass.
void countParameters(const QString &parameterList, int *minArgs, int *maxArgs);

// Splits at the commas outside (), <>, [] and {}; pieces are trimmed.
QStringList splitTopLevelCommas(const QString &text);

// Whether a parameter text has a default value ("=" outside brackets).
bool hasTopLevelDefault(const QString &parameter);

// The argument counts of every call of `name` in `code`.
QSet<int> collectCallArgCounts(const QString &code, const QString &name);

// The functions that the generated Win32 framework defines, by name.
QMultiMap<QString, RuntimeSignature> frameworkRuntimeFunctions();
