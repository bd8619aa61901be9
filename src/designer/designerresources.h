#pragma once

namespace ZQDesigner {

// Registers the designers' compiled-in resources (":/designer/..."). Call it before a style
// sheet or icon names one of them; calling it again does nothing.
void initDesignerResources();

} // namespace ZQDesigner
