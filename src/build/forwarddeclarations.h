#pragma once

// Prototypes for the functions the entry and controls units of a split framework call but do
// not define themselves: the functions those units define (so their order does not matter) and
// the ZQ_ runtime functions of the framework core and the support-library runtime. Free
// functions on whole texts; no state but compiled patterns.

#include <QString>
#include <QStringList>

// A prototype line for every function the code defines with one of the plain return types
// (void, bool, int, intptr_t, double, float, std::wstring, LRESULT, HWND, HBITMAP) at the start
// of a line and its parameters on that line, unless the header has it.
void appendDefinedFunctionPrototypes(QString &header, const QString &code);

// Declarations of the ZQ_ functions the code calls and the header does not declare yet, with
// their signatures as the primary source defines them, else as the secondary source does.
void appendRuntimeForwardDeclarations(QString &header, const QString &code,
                                      const QString &primarySource, const QString &secondarySource);

// The signatures (each followed by ";", without "static" and "inline", on one line) under which
// the source defines or declares `name`, in order of occurrence and without repeats.
QStringList findSignatures(const QString &source, const QString &name);

// Whether a one-line snippet reads as a declaration of `name`: a type, the name and a parameter
// list without braces, and nothing that makes it a statement (an assignment, a control keyword,
// a return, a plain call without a type).
bool isCandidateSignature(const QString &snippet, const QString &name);
