#pragma once

// The native Win32 designer's property panel: the rows of the selected item (the common rows,
// then the group of its kind), loaded from the item's property bag and written back through the
// canvas's undo steps, one "修改属性" per changed row.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ZQWinComponentWidget;
class ZQWinDesignCanvas;

class ZQWinPropertyPanel : public QWidget
{
    Q_OBJECT

public:
    // Asks for a colour: the parent of the chooser and the colour shown first; an invalid
    // colour means cancelled.
    using ColorChooser = std::function<QColor(QWidget *, const QColor &)>;

    explicit ZQWinPropertyPanel(ZQWinDesignCanvas *canvas, QWidget *parent = nullptr);
    ~ZQWinPropertyPanel() override;

    ZQWinDesignCanvas *canvas() const { return m_canvas; }
    ZQWinComponentWidget *target() const { return m_target; }

    // Makes the item the panel's target, follows its property changes and loads its rows.
    void setTarget(ZQWinComponentWidget *component);
    // Drops the target and shows the empty page.
    void clearTarget();
    // Writes the values pending in the editors into the target, one undo step per changed row.
    void syncToTarget();

    void setColorChooser(ColorChooser chooser);

signals:
    void zqwinEditEventRequested(ZQWinComponentWidget *component, const QString &eventDisplayName);

private:
    QPointer<ZQWinDesignCanvas> m_canvas;
    QPointer<ZQWinComponentWidget> m_target;
    ColorChooser m_colorChooser;
};
