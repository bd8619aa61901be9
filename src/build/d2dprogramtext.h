#pragma once

// The fixed text of the generated Direct2D ("d2dwin") program, in the four blocks between which
// the generator writes the designed parts: the title line, the component blocks and the window
// size.

#include <QString>

namespace D2DProgramText {

// The preamble to the opening of DrawWindow, before the title line.
QString head();
// The rest of DrawWindow to the opening of CreateD2DComponents, its clearing line included.
QString body();
// The entry up to the window size.
QString entryHead();
// The rest of the entry after the window size.
QString entryTail();

} // namespace D2DProgramText
