#include "d2dcomponents.h"

D2DComponentWidget *createD2DComponent(D2DControlType type)
{
    switch (type) {
    case D2DControlType::Window:
        return new D2DWindow;
    case D2DControlType::Button:
        return new D2DButton;
    case D2DControlType::Label:
        return new D2DLabel;
    case D2DControlType::TextBox:
        return new D2DTextBox;
    case D2DControlType::CheckBox:
        return new D2DCheckBox;
    case D2DControlType::RadioButton:
        return new D2DRadioButton;
    case D2DControlType::TextArea:
        return new D2DTextArea;
    case D2DControlType::ComboBox:
        return new D2DComboBox;
    case D2DControlType::GroupBox:
        return new D2DGroupBox;
    case D2DControlType::PictureBox:
        return new D2DPictureBox;
    case D2DControlType::None:
        break;
    }
    return nullptr;
}
