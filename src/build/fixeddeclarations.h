#pragma once

// The three fixed lists of runtime declarations every framework declaration header carries,
// because extraction from the core cannot be relied on for them: the fallback block, the file
// and directory functions the main unit links, and the symbols the controls unit calls. The
// lists are the files ":/codegen/declarations/{fallback,file_api,controls_side}.h" of the
// generated-program runtime, read once per process. The lists declare what the runtime defines:
// ZQ_FileSize returns long long (an int would cut the size of files above 2 GiB), and there is no
// text-joining operator+ of two ZQ_Any values (next to ZQ_Any's own operator+ it would make
// every sum of two values ambiguous in the units that see it).

#include <QString>
#include <QStringList>

enum class FixedDeclarationList {
    Fallback, // "// ----- 运行时符号声明（后备） -----"
    FileApi, // "// ----- 文件与目录 API（framework TU 实现，供 main.cpp 链接） -----"
    ControlsSide, // "// ----- CreateControls / 设计器生成（controls TU）依赖的框架符号 -----"
};

// The list's heading comment line, without its line feed.
QString fixedDeclarationHeading(FixedDeclarationList list);

// The list's declaration lines in their order, without line feeds (the 32-bit operators of the
// fallback block stand between their #if and #endif lines).
QStringList fixedDeclarationLines(FixedDeclarationList list);
