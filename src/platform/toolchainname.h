#pragma once

#include <QString>

namespace ZQPlatform {

// The tool chain a build uses when neither the project nor the settings name one: "MSVC" on
// Windows; "MinGW" elsewhere, where the MSVC tool chain cannot be installed and Debian's MinGW
// cross compilers build the programs.
QString defaultToolChainName();

} // namespace ZQPlatform
