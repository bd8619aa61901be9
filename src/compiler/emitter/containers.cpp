// The kinds without a Win32 control of their own: a panel becomes a plain STATIC window, and
// so does every kind a place has no block for; a layout becomes a STATIC container without
// text, which hands its children's notifications on to the top-level window (a STATIC would
// keep them); springs leave no window.

#include "codegenerator.h"

#include "controlframe.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace {

bool isLayout(int type)
{
    return type == ZQ::HorizontalLayout || type == ZQ::VerticalLayout || type == ZQ::GridLayout;
}

void writeLayoutContainer(QTextStream &out, const ControlFrame &f)
{
    out << "    " << f.handle
        << " = CreateWindowW(L\"STATIC\", L\"\", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, "
        << f.geometry << ", " << f.parent << ", NULL, g_hInstance, NULL);\n"
        << "    ZQ_AttachContainerForwarding(" << f.handle << ");\n";
}

} // namespace

void CodeGenerator::emitContainer(QTextStream &out, const ZQ::DesignComponent &c,
                                  const ControlFrame &f) const
{
    switch (f.context) {
    case CreationContext::MainWindow:
    case CreationContext::SecondaryWindow:
        if (isLayout(c.type)) {
            writeLayoutContainer(out, f);
            return;
        }
        out << "    " << f.handle << " = CreateWindowW(L\"STATIC\", L\"" << f.text << "\", "
            << f.style << ", " << f.geometry << ", " << f.parent << ", NULL, g_hInstance, NULL);\n";
        return;
    case CreationContext::TabPage:
        // Layouts too: on a tab page their controls stand on the page, not in them.
        out << "            " << f.handle << " = CreateWindowW(L\"STATIC\", L\"" << f.text << "\", "
            << f.style << " | WS_VISIBLE, " << f.geometry << ", " << f.parent
            << ", NULL, g_hInstance, NULL);\n";
        return;
    }
}
