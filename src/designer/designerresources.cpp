#include "designerresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function of the global namespace: it cannot stand in ours.
static void initDesignerQrc()
{
    Q_INIT_RESOURCE(designer);
}

namespace ZQDesigner {

void initDesignerResources()
{
    static const bool done = (initDesignerQrc(), true);
    Q_UNUSED(done)
}

} // namespace ZQDesigner
