#pragma once

// The kinds of control the native Win32 designer places, and what each kind's items share:
// the Chinese display name, the smallest size a gesture leaves, the event a double-click asks
// the code side to edit, and the legacy kind number a build record carries. Kinds are stored as
// ints; a value outside 0 to 10 is unknown ("未知", 30 × 20, "单击", record kind 36).

#include <QMetaType>
#include <QSizeF>
#include <QString>

enum class ZQWinControlType : int {
    Window = 0,
    Button = 1,
    Label = 2,
    TextBox = 3,
    CheckBox = 4,
    RadioButton = 5,
    TextArea = 6,
    ComboBox = 7,
    GroupBox = 8,
    TableView = 9,
    PictureBox = 10,
};
Q_DECLARE_METATYPE(ZQWinControlType)

QString zqwinTypeDisplayName(ZQWinControlType type);
QSizeF zqwinMinimumSize(ZQWinControlType type);
QString zqwinDefaultEventName(ZQWinControlType type);
// The ZQ::ComponentType of a native kind's build record.
int zqwinLegacyComponentType(ZQWinControlType type);
