#pragma once

// The design surface of a Direct2D ("d2dwin") window: a graphics view over its own 2000 × 2000
// scene holding the main window item and the control items. It adds controls (from the
// palette's drag or on request) with unique default names, removes them, keeps a single
// selection, records additions, removals and finished moves and resizes on its own undo stack,
// keeps the modified flag of the design file, zooms with Ctrl+wheel and draws a grid. Reading
// and writing the window file are in d2dwindowfile.cpp.
//
// Invariants: components() holds the main window first, then every control in the order the
// file stores them; the selection holds at most one item, every one of them carrying its
// selected mark; the undo commands name their component by its instance key, which is unique on
// the canvas, so a removal's undo that re-creates a control keeps the older and newer commands
// working.

#include "d2dcomponentwidget.h"

#include <QGraphicsView>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

class QGraphicsScene;
class QUndoStack;

class D2DDesignCanvas : public QGraphicsView
{
    Q_OBJECT

public:
    // The main window's title bar: a point relative to the window is below it.
    static constexpr qreal titleBarHeight = 32;

    explicit D2DDesignCanvas(QWidget *parent = nullptr);
    ~D2DDesignCanvas() override;

    QUndoStack *undoStack() const { return m_undoStack; }
    D2DComponentWidget *mainWindow() const { return m_mainWindow; }
    QList<D2DComponentWidget *> components() const { return m_components; }
    QList<D2DComponentWidget *> selectedComponents() const { return m_selectedComponents; }
    QString currentFile() const { return m_currentFile; }
    void setCurrentFile(const QString &path) { m_currentFile = path; }
    bool modified() const { return m_modified; }
    double zoom() const { return m_zoom; }
    // A sentence for the user about the last failed load; empty after a successful one.
    QString lastLoadError() const { return m_lastLoadError; }

    // A control of kind 1-9 at the point (scene coordinates, or relative to the main window's
    // client area), named uniquely, recorded on the undo stack; null for any other kind.
    D2DComponentWidget *addComponent(D2DControlType type, const QPointF &point,
                                     bool relativeToWindow);
    // Removes a control through the undo stack; never the main window. componentRemoved is
    // emitted just before the item is destroyed: receivers may read it but must not keep it.
    void removeComponent(D2DComponentWidget *comp);
    // Takes a control out of the design and destroys it, outside the undo stack.
    void discardComponent(D2DComponentWidget *comp);
    void selectComponent(D2DComponentWidget *comp);
    void clearSelection();
    // Destroys every item but the main window and forgets the names handed out.
    void clearComponents();
    // A new canvas's main window, no file, unmodified (the project it belonged to was closed).
    void closeDesign();
    // "按钮1", "按钮2" ...: the first name of the kind's word not used on this canvas.
    QString generateUniqueName(D2DControlType type);
    // The control with the instance key, the main window included; null when there is none.
    D2DComponentWidget *componentForInstanceKey(const QString &key) const;

    // The snapshot of an item: kind, id, name, instance key, scene position, size, properties.
    QJsonObject componentToJson(const D2DComponentWidget *comp) const;
    // A control from a snapshot, through addComponent; null for a kind outside 1-9.
    D2DComponentWidget *createComponentFromJson(const QJsonObject &snapshot);

    // The XML window file, or (read only) the JSON design form. A failed load changes nothing
    // (the design, currentFile, the undo stack, modified) and sets lastLoadError.
    bool loadFromFile(const QString &path);
    bool loadFromXml(const QString &path);
    // Writes the XML window file to path, or to currentFile when path is empty.
    bool saveToFile(const QString &path);

signals:
    void componentSelectionChanged();
    void componentAdded(D2DComponentWidget *comp);
    void componentRemoved(D2DComponentWidget *comp);
    void componentModified(D2DComponentWidget *comp, const QString &key, const QVariant &newVal);
    void fileModifiedChanged(bool modified);
    void canvasContextMenuRequested(const QPoint &pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private slots:
    void onComponentSelected(D2DComponentWidget *comp);
    void onComponentGeometryChanged(D2DComponentWidget *comp);
    void onGeometryEditCommitted(D2DComponentWidget *comp, const QPointF &oldPos,
                                 const QSizeF &oldSize, const QPointF &newPos,
                                 const QSizeF &newSize);

private:
    friend class D2DAddComponentCommand;
    friend class D2DRemoveComponentCommand;

    void createMainWindow();
    // The main window as a new canvas has it (size, place, properties); its key stays.
    void resetMainWindow();
    void connectComponent(D2DComponentWidget *comp);
    // addComponent with the instance key the control gets (a new one when empty).
    D2DComponentWidget *addControl(D2DControlType type, const QPointF &point, bool relativeToWindow,
                                   const QString &instanceKey);
    // A new control of the kind with its initial properties, not yet on the canvas.
    static D2DComponentWidget *makeControl(D2DControlType type);
    // Puts the item on the scene and into components at index (the end when out of range),
    // stacked below the controls that follow it.
    void insertComponent(D2DComponentWidget *comp, int index);
    // The undo stack's re-creation of a control at its former index: no command, no new name.
    D2DComponentWidget *restoreComponent(const QJsonObject &snapshot, int index);
    // The snapshot's instance key, or a new one when it is empty or already on the canvas.
    QString freeInstanceKey(const QString &key) const;
    void markModified();
    void setModified(bool modified);

    // The file's side (d2dwindowfile.cpp).
    bool loadFromJsonText(const QByteArray &bytes, const QString &path);
    void finishLoad(const QString &path);
    bool failLoad(const QString &error);
    bool writeWindowFile(const QString &path);

    QGraphicsScene *m_scene = nullptr;
    QUndoStack *m_undoStack = nullptr;
    QString m_currentFile;
    bool m_modified = false;
    D2DComponentWidget *m_mainWindow = nullptr;
    QList<D2DComponentWidget *> m_components;
    QList<D2DComponentWidget *> m_selectedComponents;
    QSet<QString> m_usedNames;
    // Per name word, the number from which generateUniqueName looks for a free name: names are
    // only ever added to m_usedNames (until it is cleared), so no lower number frees up.
    QHash<QString, int> m_nextNameNumber;
    double m_zoom = 1.0;

    QString m_lastLoadError;
};
