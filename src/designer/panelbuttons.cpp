#include "panelbuttons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QVariant>

namespace ZQDesigner {

namespace {

// Text room on each side, and the border the style sheet draws.
constexpr int sidePadding = 3;
constexpr int border = 1;
const char *const leastWidthProperty = "zqPanelButtonLeastWidth";

void fitPanelButton(QPushButton *button)
{
    const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
    button->setFixedWidth(qMax(button->property(leastWidthProperty).toInt(),
                               textWidth + 2 * (sidePadding + border) + 4));
}

// Fits its button again whenever the button's font changes: a row is made before it joins the
// panel, whose font is larger than the application's.
class RefitOnFontChange : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange) {
            if (auto *button = qobject_cast<QPushButton *>(watched))
                fitPanelButton(button);
        }
        return false;
    }
};

} // namespace

QPushButton *panelButton(const QString &text, QWidget *parent, int leastWidth)
{
    auto *button = new QPushButton(text, parent);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 2px %1px; }").arg(sidePadding));
    button->setProperty(leastWidthProperty, leastWidth);
    button->installEventFilter(new RefitOnFontChange(button));
    fitPanelButton(button);
    return button;
}

} // namespace ZQDesigner
