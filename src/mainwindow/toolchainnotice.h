#pragma once

#include <QString>

// The rich text shown under the build console when a build found no usable tool chain (its
// output carries the marker "[ZELQORA_NO_TOOLCHAIN]"). On Windows it points to the download of
// the tool-chain archive at downloadUrl and to Visual Studio; elsewhere MSVC cannot be used at
// all, so it points to the MinGW cross compilers and the compiler choice instead (downloadUrl is
// not used there).
QString toolChainNoticeText(const QString &downloadUrl);
