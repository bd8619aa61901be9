#pragma once

// The kinds of item a Direct2D ("d2dwin") window design holds: the main window and nine
// controls. The numbers are what the palette's drag data, the JSON design form and the undo
// snapshots store; None (10) is what a look-up that finds no kind gives.

#include <QMetaType>
#include <QSizeF>
#include <QString>

enum class D2DControlType : int {
    Window = 0,
    Button = 1,
    Label = 2,
    TextBox = 3,
    CheckBox = 4,
    RadioButton = 5,
    TextArea = 6,
    ComboBox = 7,
    GroupBox = 8,
    PictureBox = 9,
    None = 10,
};

Q_DECLARE_METATYPE(D2DControlType)

inline uint qHash(D2DControlType type, uint seed = 0)
{
    return ::qHash(int(type), seed);
}

// Button to PictureBox: the kinds a canvas adds and a window file stores as elements.
inline bool isD2DControlKind(D2DControlType type)
{
    return int(type) >= int(D2DControlType::Button) && int(type) <= int(D2DControlType::PictureBox);
}

// "按钮", "文本框" ...; "未知" for a value outside 0-9.
QString d2dTypeDisplayName(D2DControlType type);
// The size a new item of the kind gets; 100 × 30 outside 0-9.
QSizeF d2dDefaultSize(D2DControlType type);
// The element of a control in the window file ("Button", "Edit" ...); empty outside 1-9.
QString d2dElementName(D2DControlType type);
// The control kind of an element name, compared exactly; None for any other name.
D2DControlType d2dTypeForElement(const QString &element);
