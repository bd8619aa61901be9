#pragma once

// The constant texts the Win32 emitter writes or compares, in one table grouped by role. Each
// is created once, on first use of emitterTexts().

#include <QString>

namespace Win32Emitter {

struct EmitterTexts
{
    struct Backend
    {
        QString zqwin; // the native self-drawn back-end
        QString zqwinSuffix; // native designer files, compared without regard to case
        QString direct2dInclude; // the Direct2D standard-controls include
    } backend;

    struct Names
    {
        QString controlFormat; // default control name, %1 the component index
        QString separator;
        QString nameProperty;
        QString parentTabWidget;
        QString mainWindowHandle;
        QString subWindowHandlePrefix;
        QString windowHandle;
        QString mainContextMenuFactory;
        QString subContextMenuFactory;
        QString boolReturn; // the prefix of a handler returning bool
    } names;

    struct WindowProperties
    {
        QString titleBarColor, borderResizable, text, icon, startPosition, windowState, opacity,
            topMost, borderless, resizable, minimizeBox, maximizeBox, showInTaskbar,
            backgroundImage, backgroundMode, backColor;
    } window;

    struct ControlProperties
    {
        QString backColor, foreColor, borderColor, cornerRadius, textAlign, alignment, readOnly,
            maxLength, password, placeholder, wordWrap, tabWidth, showLineNumbers, syntaxHighlight,
            pictureBorderWidth, pictureBorderColor, imagePath, imageScaleMode, antialias,
            threeState, checkState, checkAlign, checked, groupName, editable, items, selectedIndex,
            selectionMode, sorted, horizontalScroll, itemHeight, columnWidth, gridLines, checkBoxes,
            headerBackColor, headerForeColor, rowHeaderVisible, rowHeaderWidth, rowHeaderTitle,
            buttons, flatButtons, tabPaddingX, tabPaddingY, tabMinWidth, currentIndex,
            contextMenuEnabled, designContextMenu;
    } control;

    struct Values
    {
        QString bottom, left, right; // tab positions
        QString cppTrue, cppFalse;
    } values;

    struct Colours
    {
        QString black, white, buttonFace, silver, darkGrey, transparent;
        QString zqwinTitleBar; // title bar of the self-drawn main window
        QString zqwinClient; // client background of the self-drawn main window
    } colours;

    struct Runtime
    {
        QString loadImageStretch, loadImageScaled;
        QString scaledGeometry; // %1 the window handle, %2..%5 x, y, width, height
        QString scaledGeometryInWindow; // %1..%4 x, y, width, height against "hwnd"
    } runtime;

    // Window style fragments; a leading " | " is part of the text.
    struct Styles
    {
        QString ownerDraw, orOwnerDraw, autoCheckBox, auto3State, autoRadioButton, groupBox,
            orRightButton, orRight, orCenter, comboDropDown, comboDropDownList, orMultipleSel,
            orExtendedSel, orNoSel, orSort, orHScroll, orMultiLineHScroll,
            orMultiLineVScrollHScroll, orAutoHScrollHScroll, orRichEditBody, orRichEditVisibleBody,
            childControl, popupWindow, popupFrameWindow;
    } styles;
};

const EmitterTexts &emitterTexts();

} // namespace Win32Emitter
