#pragma once

// What the control creation frame hands to the block of one control kind: the values every
// kind block writes its statements from, and the place it is written in.

#include <QString>

namespace Win32Emitter {

// Where a control is created: the three passes of CreateControls (the main window's own
// controls, those on tab pages, the contents of group boxes on tab pages) and the creation
// function of a secondary window.
enum class CreationContext { MainWindow, TabPage, TabGroupBox, SecondaryWindow };

struct ControlFrame
{
    CreationContext context = CreationContext::MainWindow;
    QString handle; // H: the control's handle variable
    QString text; // T: the "text" property through escapeWideText
    QString style; // S: the style text of the context
    QString geometry; // G: four scaled numbers
    QString parent; // P: the parent window expression
    // R: the window the geometry scales against; the secondary window's own handle there, the
    // parent elsewhere.
    QString scaleWindow;
    int index = 0; // N: the list index; the control identifier is IDC_CTRL_<N>
    int width = 10; // the design size, at least 10 each
    int height = 10;
};

// Four spaces in the main window and secondary windows, twelve in the tab-page blocks.
inline QString frameIndent(CreationContext context)
{
    return QString(
        context == CreationContext::TabPage || context == CreationContext::TabGroupBox ? 12 : 4,
        QLatin1Char(' '));
}

} // namespace Win32Emitter
