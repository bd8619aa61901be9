#include "componentfactory.h"

#include "buttoncomponents.h"
#include "containercomponents.h"
#include "labelcomponent.h"
#include "listcomponents.h"
#include "rangecomponents.h"
#include "tabwidgetcomponent.h"
#include "textcomponents.h"
#include "windowcomponent.h"

ComponentWidget *createComponent(int type)
{
    switch (type) {
    case ZQ::Window:
        return new WindowComponent;
    case ZQ::GroupBox:
        return new GroupBoxComponent;
    case ZQ::TabWidget:
        return new TabWidgetComponent;
    case ZQ::Panel:
        return new PanelComponent;
    case ZQ::Button:
        return new ButtonComponent;
    case ZQ::Label:
        return new LabelComponent;
    case ZQ::TextBox:
        return new TextBoxComponent;
    case ZQ::TextArea:
        return new TextAreaComponent;
    case ZQ::RichEdit:
        return new RichEditComponent;
    case ZQ::SuperTextBox:
        return new VirtualTextBoxComponent;
    case ZQ::CheckBox:
        return new CheckBoxComponent;
    case ZQ::RadioButton:
        return new RadioButtonComponent;
    case ZQ::ComboBox:
        return new ComboBoxComponent;
    case ZQ::ListBox:
        return new ListBoxComponent;
    case ZQ::ProgressBar:
        return new ProgressBarComponent;
    case ZQ::Slider:
        return new SliderComponent;
    case ZQ::TreeView:
        return new TreeViewComponent;
    case ZQ::ListView:
    case ZQ::Table:
        return new ListViewComponent;
    case ZQ::DrawingCanvas:
        return new DrawingCanvasComponent;
    case ZQ::PictureBox:
        return new PictureBoxComponent;
    case ZQ::HorizontalLayout:
        return new HorizontalLayoutComponent;
    case ZQ::VerticalLayout:
        return new VerticalLayoutComponent;
    case ZQ::GridLayout:
        return new GridLayoutComponent;
    case ZQ::HorizontalSpacer:
        return new HorizontalSpacerComponent;
    case ZQ::VerticalSpacer:
        return new VerticalSpacerComponent;
    default:
        return nullptr;
    }
}
