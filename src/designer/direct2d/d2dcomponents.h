#pragma once

// The ten kinds of item of a Direct2D design, one class each. They differ only in the face they
// paint (d2dpainting.cpp), which imitates the dark look of the generated self-drawn program.

#include "d2dcomponentwidget.h"

class D2DWindow : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DWindow()
        : D2DComponentWidget(D2DControlType::Window)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

class D2DButton : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DButton()
        : D2DComponentWidget(D2DControlType::Button)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

class D2DLabel : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DLabel()
        : D2DComponentWidget(D2DControlType::Label)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

class D2DTextBox : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DTextBox()
        : D2DComponentWidget(D2DControlType::TextBox)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

class D2DCheckBox : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DCheckBox()
        : D2DComponentWidget(D2DControlType::CheckBox)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

class D2DRadioButton : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DRadioButton()
        : D2DComponentWidget(D2DControlType::RadioButton)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

class D2DTextArea : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DTextArea()
        : D2DComponentWidget(D2DControlType::TextArea)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

class D2DComboBox : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DComboBox()
        : D2DComponentWidget(D2DControlType::ComboBox)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

class D2DGroupBox : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DGroupBox()
        : D2DComponentWidget(D2DControlType::GroupBox)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

class D2DPictureBox : public D2DComponentWidget
{
    Q_OBJECT

public:
    D2DPictureBox()
        : D2DComponentWidget(D2DControlType::PictureBox)
    {
    }

protected:
    void paintControl(QPainter *painter) override;
};

// A new item of the kind, not yet in a scene; null for a kind outside 0-9.
D2DComponentWidget *createD2DComponent(D2DControlType type);
