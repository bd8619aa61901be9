#include "zqwinpropertypanel.h"

#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"

ZQWinPropertyPanel::ZQWinPropertyPanel(ZQWinDesignCanvas *canvas, QWidget *parent)
    : QWidget(parent)
    , m_canvas(canvas)
{
}

ZQWinPropertyPanel::~ZQWinPropertyPanel() = default;

void ZQWinPropertyPanel::setTarget(ZQWinComponentWidget *component)
{
    m_target = component;
}

void ZQWinPropertyPanel::clearTarget()
{
    m_target = nullptr;
}

void ZQWinPropertyPanel::syncToTarget() { }

void ZQWinPropertyPanel::setColorChooser(ColorChooser chooser)
{
    m_colorChooser = std::move(chooser);
}
