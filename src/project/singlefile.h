#pragma once

// Single-file programs (".zq"): a code section after the marker line "===ZQ_CODE===" and an
// optional UI section after "===ZQ_UI===". A text without the code marker is all code.

#include <QString>

namespace ZQ {

struct SingleFileSections
{
    QString code;
    QString ui;
};

SingleFileSections splitSingleFileProgram(const QString &text);

} // namespace ZQ
