#pragma once

// What the control creation frame hands to the block of one control kind: the values every
// kind block writes its statements from, and the place it is written in.

#include <QString>

namespace Win32Emitter {

// Where a control is created: the main window's own controls (pass 1 of CreateControls), the
// controls on tab pages (pass 2, and pass 3 for the contents of group boxes on tab pages: the
// same block, with the group box as parent), and the creation function of a secondary window.
enum class CreationContext { MainWindow, TabPage, SecondaryWindow };

struct ControlFrame
{
    CreationContext context = CreationContext::MainWindow;
    QString handle; // H: the control's handle variable
    QString text; // T: the "text" property through escapeWideText
    QString style; // S: the style text of the context
    QString geometry; // G: four scaled numbers
    // P: the parent window expression: "hwnd", a layout's or a group box's handle in the main
    // window; "hTabPanel" on a tab page, or the group box's handle inside a group box there.
    QString parent;
    // R: the window the geometry scales against; the secondary window's own handle there, the
    // parent elsewhere.
    QString scaleWindow;
    int index = 0; // N: the list index; the control identifier is IDC_CTRL_<N>
    // The creation's menu argument when the frame sets one: "NULL" for every control of a
    // secondary window (its procedure knows its controls by handle, and its list indexes name
    // no identifier), its tab pages' too. Empty: the context's own (menuArgument).
    QString menu;
    int width = 10; // the design size, at least 10 each
    int height = 10;
    int x = 0; // the design position within the parent, as the geometry has it
    int y = 0;

    // "(HMENU)IDC_CTRL_<N>" in the main window and on its tab pages, "NULL" in a secondary
    // window, unless the frame sets `menu`.
    QString menuArgument() const
    {
        if (!menu.isEmpty())
            return menu;
        return context == CreationContext::SecondaryWindow
            ? QStringLiteral("NULL")
            : QStringLiteral("(HMENU)IDC_CTRL_") + QString::number(index);
    }
};

// How the creation passes place one window's controls (CodeGenerator::emitControlPasses).
struct WindowPlacement
{
    // The context of the window's own controls: MainWindow or SecondaryWindow. Its tab pages
    // take the tab-page blocks in either.
    CreationContext context = CreationContext::MainWindow;
    // The window's handle expression: the parent of its own controls and, in a secondary
    // window, the window every geometry there scales against.
    QString window;
    // Subtracted from design positions unless they are window-local already.
    int originX = 0;
    int originY = 0;
    int captionHeight = 30;
    bool local = false;
};

// Whether the kind block of a component type writes a window in the context: every kind does
// in every context but springs. The common block and the tab registration follow only a
// created window (createcontrols.cpp).
bool controlKindIsCreated(int type, CreationContext context);

// A combo box's field and item heights and its design size, scaled against the frame's
// scale window: after its creation with room for the drop-down list, and again after its font
// in a secondary window (listcontrols.cpp).
QString comboBoxSizing(const ControlFrame &frame);

// Four spaces in the main window and secondary windows, twelve in the tab-page blocks.
inline QString frameIndent(CreationContext context)
{
    return QString(context == CreationContext::TabPage ? 12 : 4, QLatin1Char(' '));
}

} // namespace Win32Emitter
