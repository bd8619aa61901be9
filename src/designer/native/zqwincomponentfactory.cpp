#include "zqwincomponentfactory.h"

#include "zqwinbutton.h"
#include "zqwinchoicecontrols.h"
#include "zqwingroupbox.h"
#include "zqwinlabel.h"
#include "zqwinpicturebox.h"
#include "zqwintableview.h"
#include "zqwintextcontrols.h"
#include "zqwinwindow.h"

ZQWinComponentWidget *createZqwinComponent(ZQWinControlType type)
{
    switch (type) {
    case ZQWinControlType::Window:
        return new ZQWinWindow;
    case ZQWinControlType::Button:
        return new ZQWinButton;
    case ZQWinControlType::Label:
        return new ZQWinLabel;
    case ZQWinControlType::TextBox:
        return new ZQWinTextBox;
    case ZQWinControlType::CheckBox:
        return new ZQWinCheckBox;
    case ZQWinControlType::RadioButton:
        return new ZQWinRadioButton;
    case ZQWinControlType::TextArea:
        return new ZQWinTextArea;
    case ZQWinControlType::ComboBox:
        return new ZQWinComboBox;
    case ZQWinControlType::GroupBox:
        return new ZQWinGroupBox;
    case ZQWinControlType::TableView:
        return new ZQWinTableView;
    case ZQWinControlType::PictureBox:
        return new ZQWinPictureBox;
    }
    return nullptr;
}
