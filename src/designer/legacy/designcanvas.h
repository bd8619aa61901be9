#pragma once

// The legacy designer's editing surface: one window design as a graphics scene whose items are
// the design's components. The canvas keeps the ordered component list and the ordered
// selection, names and places new components, removes them (undoably), answers the keyboard
// and the mouse (selection, moving, resizing, panning), zooms, lays out flex containers and
// reports every change by signals; the main window never reaches into the scene.
//
// Container membership is by component id in the properties "_parentGroupBox",
// "_parentLayout" and "_parentTabWidget" with "_tabPageIndex". Members of tab pages and of laid
// out layouts are child items of their container; group-box members are top-level items.

#include "buildrecords.h"

#include <QGraphicsView>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSet>

#include <functional>

class ComponentWidget;
class TabWidgetComponent;
class QDialog;
class QMenu;
class QRubberBand;
class QUndoStack;

// Where a component stands, with its container links: what the move commands restore. Tab
// widgets are named by id, so a placement survives the removal and rebuilding of its tab widget.
struct ComponentPlacement
{
    QPointF scenePos;
    QString tabWidgetId; // empty: not on a tab page
    int tabPage = -1;
    QString groupBoxId; // "_parentGroupBox"

    bool operator==(const ComponentPlacement &other) const;
    bool operator!=(const ComponentPlacement &other) const { return !(*this == other); }
};

class DesignCanvas : public QGraphicsView
{
    Q_OBJECT

public:
    enum InteractionMode { Idle = 0, RubberBand = 1, Moving = 2, Resizing = 3, Panning = 4 };
    // Edge bits; corners are sums (top-left 3, top-right 6, bottom-left 9, bottom-right 12).
    enum ResizeHandle { NoHandle = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };
    static constexpr int minimumResizeSize = 20;

    DesignCanvas();
    ~DesignCanvas() override;

    ComponentWidget *addComponent(ZQ::ComponentType type, const QPoint &viewPos);
    // Rebuilds one component from a record (design files, undone removals): no signal, the
    // modified flag unchanged.
    ComponentWidget *addComponentFromDesign(const ZQ::DesignComponent &record);
    void removeComponent(ComponentWidget *component, bool undoable);
    void deleteSelectedComponents();
    // Empties the design and the undo history (a design loaded next must not receive the old
    // design's components from an undo).
    void clearComponents();

    void selectComponent(ComponentWidget *component, bool add);
    void clearSelection();
    void selectAll();

    void setModified(bool modified);
    bool isModified() const { return m_modified; }
    void setZoomLevel(double level);
    double zoomLevel() const { return m_zoomLevel; }
    void setCanvasSize(int width, int height);
    int canvasWidth() const { return m_canvasWidth; }
    int canvasHeight() const { return m_canvasHeight; }
    int gridSize() const { return m_gridSize; }
    bool snapToGrid() const { return m_snapToGrid; }
    void setSnapToGrid(bool snap) { m_snapToGrid = snap; }
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool show);
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }

    QString generateComponentName(ZQ::ComponentType type) const;
    // Ids the project's other windows use: new components are not named after them.
    QSet<QString> reservedIds() const { return m_reservedIds; }
    void setReservedIds(const QSet<QString> &ids) { m_reservedIds = ids; }

    QList<ComponentWidget *> components() const { return m_components; }
    QList<ComponentWidget *> selectedComponents() const { return m_selectedComponents; }
    QUndoStack *undoStack() const { return m_undoStack; }
    ComponentWidget *componentById(const QString &id) const;

    // Movement bounds.
    QRectF mainWindowClientRect() const;
    QRectF canvasBounds() const;
    QRectF boundsFor(const QList<ComponentWidget *> &set) const;
    QPointF clampToBounds(ComponentWidget *component, const QPointF &proposed) const;

    // Mouse editing.
    ComponentWidget *componentAt(const QPoint &viewPos) const;
    int resizeHandleAt(ComponentWidget *component, const QPoint &viewPos) const;
    TabWidgetComponent *tabWidgetAt(const QPointF &scenePoint) const;
    void attachToTabPage(ComponentWidget *component, TabWidgetComponent *tabWidget);
    void detachFromTabWidget(ComponentWidget *component, TabWidgetComponent *tabWidget);
    InteractionMode interactionMode() const { return m_interactionMode; }

    // The move commands' record of a component and its restoration: membership first, then
    // the scene position.
    ComponentPlacement placementOf(ComponentWidget *component) const;
    void applyPlacement(ComponentWidget *component, const ComponentPlacement &placement);
    // Moves the component to a scene position, in its parent's coordinates when it has one.
    static void moveToScene(ComponentWidget *component, const QPointF &scenePos);

    // Flex layout.
    bool isWindowFlexLayout() const;
    void relayoutAll();

    // The design clipboard: copies live in the canvas's own list and on the system clipboard
    // (MIME type "application/x-zelqora-design-components"), so another canvas or process can
    // paste them. Pasted components are named afresh, land 20 pixels down and right of the
    // copy, at top level, selected, connected and announced like dropped ones.
    void copySelection();
    void cutSelection();
    void pasteFromClipboard();
    void duplicateSelection();
    QList<ZQ::DesignComponent> internalClipboard() const { return m_clipboard; }

    // The .zui design file. The file operations return false with a Chinese sentence in
    // lastError() for the main window's message box; a failed save keeps the old file, the
    // path and the modified flag, a failed load keeps the design shown. ".xml" paths (the
    // other designers' files) are left alone.
    QString saveToJson() const;
    bool loadFromJson(const QString &json);
    bool saveToFile(const QString &path);
    bool saveCurrentFile();
    bool loadFromFile(const QString &path);
    QString lastError() const { return m_lastError; }

    // Dissolves a horizontal or vertical layout container: its members stay where they stand,
    // freed at top level, and the container's removal is one undo step (a grid layout stays).
    void breakLayout(ComponentWidget *container);

    // The right-click menu for a viewport position: the tab control's, a component's or the
    // empty canvas's; the caller owns it. Building it selects as a right click does; its
    // entries act through their own connections.
    QMenu *buildContextMenu(const QPoint &viewPos);

    // The design-time columns and rows of a list view, the nodes of a tree view, edited in their
    // dialogs; an accepted dialog marks the design modified, a cancelled one changes nothing.
    void editListViewItems(ComponentWidget *component);
    void editTreeViewItems(ComponentWidget *component);
    // Runs the item dialogs (QDialog::exec unless replaced, as tests do).
    std::function<int(QDialog &)> runDialog;

public slots:
    // Stacking of the selected components (windows keep theirs behind everything); no z goes
    // below 0.
    void bringToFront();
    void bringForward();
    void sendBackward();
    void sendToBack();
    void toggleLockSelection();
    // The window's flex layout; horizontal and vertical make the selected components grow.
    void setWindowFlexHorizontal();
    void setWindowFlexVertical();
    void clearWindowFlexLayout();
    // Alignment on the selection's common edge or centre line, one undo step each; positions
    // are the components' own (relative to their container), a window counts but stays.
    void alignLeft();
    void alignRight();
    void alignTop();
    void alignBottom();
    void alignHCenter();
    void alignVCenter();
    // The first selected component's width, height or size for every selected one.
    void makeSameWidth();
    void makeSameHeight();
    void makeSameSize();

signals:
    void componentSelected(ComponentWidget *component);
    void componentDeselected(ComponentWidget *component);
    void selectionChanged();
    void componentAdded(ComponentWidget *component);
    void componentRemoved(QString componentId);
    void componentMoved(ComponentWidget *component);
    void componentResized(ComponentWidget *component);
    void componentPropertyChanged(ComponentWidget *component, QString property, QVariant value);
    void componentEventTriggered(ComponentWidget *component, QString eventName, QVariantList args);
    void modificationChanged(bool modified);
    void zoomLevelChanged(double level);
    void contextMenuRequested(QPoint pos);
    void editEventRequested(ComponentWidget *component, QString eventName);
    void designContextMenuEditRequested(ComponentWidget *component);
    void gotoCommandLibraryRequested(QString componentTypeName);
    void uiLoaded();

protected:
    // Palette drags ("application/x-zq-component", the kind as decimal digits) only; the
    // scene's items see no drag events.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void onSceneSelectionChanged();
    void onComponentMoved();
    void onComponentResized();
    void onComponentEventTriggered(ComponentWidget *component, QString eventName,
                                   QVariantList args);
    void onComponentCutRequested(ComponentWidget *component);
    void onComponentCopyRequested(ComponentWidget *component);
    void onComponentDeleteRequested(ComponentWidget *component);

private:
    friend class RemoveComponentCommand;

    void connectComponent(ComponentWidget *component, bool withEvents);
    bool inScene(const ComponentWidget *component) const;
    QList<ComponentWidget *> selectedInScene() const;
    QPointF clampDisplacement(const QPointF &d, const QRectF &united, const QRectF &bounds) const;
    QPointF snapped(const QPointF &point) const;
    void nudgeSelection(int key, bool largeStep);
    void updateHoverCursor(const QPoint &viewPos);
    void startRubberBand();
    void finishMove();
    void finishResize();
    void finishRubberBand();
    void reorderForFlex();
    void setWindowFlex(const QString &direction);
    // The selection without entries gone from the scene, which it also drops from the list.
    QList<ComponentWidget *> cleanedSelection();
    enum class AlignEdge { Left, Right, Top, Bottom, HCenter, VCenter };
    void alignSelection(AlignEdge edge);
    void resizeSelectionLikeFirst(bool width, bool height);
    // The direct members of a container, for its removal and its removal's record.
    QList<ComponentWidget *> containerMembers(ComponentWidget *container) const;
    void fillTabMenu(QMenu *menu, TabWidgetComponent *tabWidget, const QPoint &viewPos);
    void fillComponentMenu(QMenu *menu, ComponentWidget *component);
    void fillEditAndStackingEntries(QMenu *menu, ComponentWidget *component, bool stacking);
    void removeTabPage(TabWidgetComponent *tabWidget, int page);
    void renameTabPage(TabWidgetComponent *tabWidget, int page);

    QGraphicsScene *m_scene = nullptr;
    QList<ComponentWidget *> m_components;
    QList<ComponentWidget *> m_selectedComponents;
    int m_canvasWidth = 800;
    int m_canvasHeight = 600;
    int m_gridSize = 4;
    bool m_snapToGrid = true;
    bool m_showGrid = false;
    double m_zoomLevel = 1.0;
    QUndoStack *m_undoStack = nullptr;
    bool m_modified = false;
    QSet<QString> m_reservedIds;
    QString m_filePath;
    int m_pasteCounter = 0;
    QList<ZQ::DesignComponent> m_clipboard;
    QString m_lastError;

    InteractionMode m_interactionMode = Idle;
    QPoint m_pressPos;
    QPoint m_lastMousePos;
    int m_activeResizeHandle = NoHandle;
    QRectF m_resizeStartRect;
    QMap<ComponentWidget *, QPointF> m_dragStartPositions;
    QMap<ComponentWidget *, QPointF> m_dragStartScenePositions;
    QMap<ComponentWidget *, ComponentPlacement> m_dragStartPlacements;
    QRubberBand *m_rubberBand = nullptr;

    bool m_relayouting = false;
    bool m_breakingLayout = false;
};
