#pragma once

// The native Win32 designer's canvas: a view over its own scene that holds one window item and
// the control items placed on it (children of the window, so their positions are window-local).
// It keeps the design's component list, the selection, the default-name counters and the undo
// stack, reads and writes the .zqwin window file, and handles the user's edits: creation from
// the palette, deletion, selection by click, rubber band and keys, alignment and equal sizes,
// nudges, zoom, panning, the item's right-click menu and drops from the palette.
//
// Moving and resizing one item with the mouse is the item's own gesture; it reports the finished
// edit, which becomes an undo step here. Every other geometry change goes through applyGeometry,
// and z order and lock changes through pushPropertyCommand, so each is undoable and marks the
// design modified.

#include "zqwincontroltype.h"

#include <QGraphicsView>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QMenu;
class QUndoStack;
class ZQWinComponentWidget;

class ZQWinDesignCanvas : public QGraphicsView
{
    Q_OBJECT

public:
    explicit ZQWinDesignCanvas(QWidget *parent = nullptr);
    ~ZQWinDesignCanvas() override;

    // Pseudo-keys of pushPropertyCommand that change the item rather than its property bag: its
    // id, its original name, its z value and its lock.
    static const QString idKey;
    static const QString nameKey;
    static const QString zKey;
    static const QString lockedKey;

    QString filePath() const { return m_filePath; }
    // The file the design is saved to; "" for a design of no file (a closed project's).
    void setFilePath(const QString &path) { m_filePath = path; }
    QUndoStack *undoStack() const { return m_undoStack; }
    QList<ZQWinComponentWidget *> components() const { return m_components; }
    QList<ZQWinComponentWidget *> selection() const { return m_selection; }
    QGraphicsScene *canvasScene() const { return m_scene; }
    ZQWinComponentWidget *mainWindowItem() const { return m_mainWindow; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    double zoom() const { return m_zoom; }
    int gridSize() const { return m_gridSize; }
    bool snapToGrid() const { return m_snapToGrid; }
    // A Chinese sentence saying why the last loadFromFile or saveToFile returned false.
    QString lastError() const { return m_lastError; }

    // The file. Loading replaces the design only when the whole file reads as a JSON object;
    // saving keeps the old file (and the path and modified flag) on any failure.
    bool loadFromFile(const QString &path);
    bool saveToFile(const QString &path);
    void saveToCurrentFile();

    // The per-item JSON snapshot the undo steps rebuild removed items from.
    QJsonObject snapshotComponent(ZQWinComponentWidget *comp) const;
    ZQWinComponentWidget *restoreComponent(const QJsonObject &snapshot);
    ZQWinComponentWidget *findComponentByInstanceId(const QString &instanceId) const;
    void removeComponentNow(ZQWinComponentWidget *comp);
    void clearComponents();
    void connectComponent(ZQWinComponentWidget *comp);
    void pushPropertyCommand(ZQWinComponentWidget *comp, const QString &key,
                             const QVariant &oldValue, const QVariant &newValue);

    QString generateComponentName(ZQWinControlType type);
    void rebuildNameCounters();

    // Editing.
    ZQWinComponentWidget *addComponent(ZQWinControlType type, const QPointF &position,
                                       bool windowLocal);
    QPointF findFreePosition(ZQWinControlType type) const;
    void requestRemoveComponent(ZQWinComponentWidget *comp);
    void deleteSelectedComponents();
    void selectComponent(ZQWinComponentWidget *comp, bool add);
    void clearSelection();
    QList<ZQWinComponentWidget *> movableSelection() const;
    static QRectF boundsOf(const QList<ZQWinComponentWidget *> &items);
    void applyGeometry(ZQWinComponentWidget *comp, const QPointF &position, const QSizeF &size);
    void alignLeft();
    void alignHCenter();
    void alignRight();
    void alignTop();
    void alignVCenter();
    void alignBottom();
    void makeSameWidth();
    void makeSameHeight();
    void makeSameSize();
    ZQWinComponentWidget *componentAt(const QPointF &scenePos) const;

    // The item's right-click menu, owned by the caller; showContextMenu runs it modally.
    QMenu *buildContextMenu(ZQWinComponentWidget *comp);
    void showContextMenu(ZQWinComponentWidget *comp, const QPoint &globalPos);

    // The events the "事件" sub-menu offers for a kind, in menu order.
    static QStringList eventsOfType(ZQWinControlType type);

signals:
    void modificationChanged(bool modified);
    void componentSelected(ZQWinComponentWidget *comp);
    void componentDeselected(ZQWinComponentWidget *comp);
    void selectionChanged();
    void openPropertiesRequested();
    void componentAdded(ZQWinComponentWidget *comp);
    void componentRemoved(QString id);
    void editEventRequested(ZQWinComponentWidget *comp, QString eventName);
    void designContextMenuEditRequested(ZQWinComponentWidget *comp);
    void gotoCommandLibraryRequested(QString componentTypeName);
    void uiLoaded();
    void componentEventTriggered(ZQWinComponentWidget *comp, QString eventName, QVariantList args);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onComponentGeometryCommitted(ZQWinComponentWidget *comp, QPointF oldPos, QSizeF oldSize,
                                      QPointF newPos, QSizeF newSize);
    void onComponentEventTriggered(ZQWinComponentWidget *comp, QString eventName,
                                   QVariantList args);

private:
    ZQWinComponentWidget *createComponentFromJson(const QJsonObject &element,
                                                  const QString &coordSpace);
    // Puts a new item into the scene: a control into mainWindowItem when there is one, a window
    // at top level (the first becoming mainWindowItem).
    void placeItem(ZQWinComponentWidget *comp, const QPointF &position);
    QPointF snapped(const QPointF &point) const;
    // selectComponent adding, without its selectionChanged.
    void addToSelection(ZQWinComponentWidget *comp);
    // One undo macro over the movable selection; `change` gives each item's new geometry.
    void
    arrangeSelection(const QString &text,
                     const std::function<QRectF(ZQWinComponentWidget *, const QRectF &)> &change);
    void alignSelection(const QString &text, Qt::Orientation axis, qreal fraction);
    void makeSame(const QString &text, bool width, bool height);
    // The topmost control whose shape holds the point, else (when `windows`) the topmost
    // window there.
    ZQWinComponentWidget *itemAt(const QPointF &scenePos, bool windows) const;
    void nudge(int dx, int dy);
    void finishRubberBand(const QPoint &releasePos);
    void addEventsMenu(QMenu *menu, ZQWinComponentWidget *comp);
    void addDesignMenuEntries(QMenu *menu, ZQWinComponentWidget *comp);
    void addAlignMenu(QMenu *menu);
    void addItemEntries(QMenu *menu, ZQWinComponentWidget *comp);
    static ZQWinControlType dropType(const class QMimeData *data, bool *usable);
    // Scrolls to the scene's top-left corner, where the windows are placed; while the canvas
    // is hidden, at its next show (a first show centres the view on the scene).
    void revealSceneTopLeft();

    QGraphicsScene *m_scene = nullptr;
    QString m_filePath;
    QString m_lastError;
    bool m_modified = false;
    int m_gridSize = 10;
    bool m_snapToGrid = true;
    double m_zoom = 1.0;
    ZQWinComponentWidget *m_mainWindow = nullptr;
    QList<ZQWinComponentWidget *> m_components;
    QList<ZQWinComponentWidget *> m_selection;
    bool m_panning = false;
    QPoint m_panLastPos;
    bool m_rubberBandActive = false;
    QPoint m_rubberBandOrigin;
    QPoint m_rubberBandCurrent;
    bool m_rubberBandAdditive = false;
    bool m_revealTopLeftOnShow = true;
    QMap<ZQWinControlType, int> m_nameCounters;
    QUndoStack *m_undoStack = nullptr;
};
