#pragma once

// Declarations that make the generated program's calls into support-library runtime code
// compile where that code is defined later in the text, or in another unit once the framework
// is split: four fixed blocks, each opened by its marker comment line, and the includes they
// need. The blocks are the files ":/codegen/declarations/*.h" of the generated-program runtime.
//
// All functions work on whole texts and keep no state but compiled patterns.

#include <QString>

enum class RuntimeDeclarationBlock {
    ContextMenu, // marker "// __DA_ZOR_CTXMENU_DECL__"
    Tray, // "// __DA_ZOR_TRAY_DECL__"
    ThreadPool, // "// __DA_ZOR_THREADPOOL_DECL__"
    PrintArray, // "// __DA_ZOR_PRINT_ARRAY_DECL__"
};

// The block's text: its marker line and declaration lines, each ended by a line feed.
QString runtimeDeclarationBlock(RuntimeDeclarationBlock block);
// The block's marker line, without its line feed.
QString runtimeDeclarationMarker(RuntimeDeclarationBlock block);

// Where the preamble of a generated text ends: after the leading blank lines, preprocessor
// lines, line comments and lines inside an open #if/#ifdef/#ifndef block. 0 for an empty text.
int findPreambleEnd(const QString &text);

// Completes the declarations header of a split framework: extern lines for the simply
// initialised globals of the core text (intptr_t, std::wstring, double, bool), the user's
// function prototypes, <functional>, the context-menu, tray and print-and-array blocks, the
// prototype of __ZQ_InitGlobalVariables, and the thread-pool block when the usage text calls
// the pool and the header does not declare ZQ_ThreadPool_Create yet. Nothing is added twice.
void appendUserAndRuntimeDeclarations(QString &header, const QString &coreText,
                                      const QString &usageText);

// The code with the context-menu block (and <functional> when missing) inserted at `position`
// (clamped to the text) when the scan text (the code itself when empty) calls the context-menu
// runtime and the code has no such block yet.
QString injectContextMenuDeclarations(const QString &code, int position,
                                      const QString &scanText = QString());
// The same for the tray block, without an include.
QString injectTrayDeclarations(const QString &code, int position,
                               const QString &scanText = QString());

// The code with "#include <memory>" added after its <functional> (else <string>) include, or at
// the preamble's end, when thread starts or pool submissions need shared pointers and no such
// include is there.
QString ensureMemoryInclude(const QString &code);
