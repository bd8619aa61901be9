#pragma once

// The design surface of a Duilib ("dezu") window: a graphics view holding one tree of control
// items under a single Window item, one item per element of the XML window file. The canvas
// owns the scene, keeps the list of all controls and the selection, creates controls with their
// default attributes, stacks the children of the Window and of vertical and horizontal layouts
// as the Duilib runtime does, zooms, pans, moves controls with the arrow keys, toggles check
// boxes and option buttons in place, deletes controls, takes drops from the palette, and reads
// and writes the window file (duilibxmlfile.cpp).
//
// Invariants: the scene rectangle is (0, 0, designWidth + 60, designHeight + 60); the root is
// the only top-level item, at (0, 0); every other control is the graphics child of its
// parentComponent and listed in its childComponents; exactly the controls in the selection
// carry the selected mark; the lists never hold a destroyed control.

#include "duilibcomponentwidget.h"

#include <QGraphicsView>
#include <QList>
#include <QString>

class QTextStream;
class QXmlStreamReader;

class DuilibDesignCanvas : public QGraphicsView
{
    Q_OBJECT

public:
    // Deeper documents are refused: every walk of the design takes one frame per level.
    static constexpr int maxNestingDepth = 256;

    explicit DuilibDesignCanvas(QWidget *parent = nullptr);
    ~DuilibDesignCanvas() override;

    DuilibComponentWidget *rootComponent() const { return m_root; }
    // Every control, in order of creation (after a load: document order, parents first).
    QList<DuilibComponentWidget *> allComponents() const { return m_all; }
    QList<DuilibComponentWidget *> selectedComponents() const { return m_selection; }
    bool isModified() const { return m_modified; }
    QString currentFilePath() const { return m_currentFilePath; }
    int designWidth() const { return m_designWidth; }
    int designHeight() const { return m_designHeight; }
    int gridSize() const { return m_gridSize; }
    double zoom() const { return m_zoom; }
    // A sentence for the user about the last failed load or save; empty after a success.
    QString lastError() const { return m_lastError; }

    // Sets the modified flag; fileModified only when it was clear.
    void setModified();

    // A control with its default attributes, the graphics child of parent (else of the root,
    // else standing alone in the scene) at scenePoint.
    DuilibComponentWidget *createComponent(DuilibControlType type, const QPointF &scenePoint,
                                           DuilibComponentWidget *parent);
    // A control dropped or asked for at scenePoint: into the container under it (or the
    // container of the control under it, or the root), selected, and stacked by the layout.
    DuilibComponentWidget *addControlAt(DuilibControlType type, const QPointF &scenePoint);
    // The topmost visible control under the point other than the root.
    DuilibComponentWidget *componentAt(const QPointF &scenePoint) const;

    void selectComponent(DuilibComponentWidget *comp, bool add);
    void clearSelection();
    // Deletes the control and its descendants; never the root.
    void deleteComponent(DuilibComponentWidget *comp);
    void deleteSelectedComponents();
    // The context menu's delete: also announces the selection when it shrank.
    void deleteComponentFromMenu(DuilibComponentWidget *comp);

    // Stacks the children of the Window or of a vertical or horizontal layout.
    void layoutChildren(DuilibComponentWidget *container);
    // Lays out the control and then everything below it, parents first.
    void relayoutAll(DuilibComponentWidget *comp);
    void onRootResized(DuilibComponentWidget *comp);
    // Only "visible" = "false", exactly, hides a control.
    static bool isVisibleByAttribute(const DuilibComponentWidget *comp);

    // Replaces the design with the file's; false (with lastError) when it cannot.
    bool loadFromFile(const QString &path);
    // Writes the design to path, or to currentFilePath when path is empty.
    bool saveToFile(const QString &path);
    // Shows no design and no file, unmodified (the project it belonged to was closed).
    void closeDesign();

signals:
    void fileModified();
    void componentSelected(DuilibComponentWidget *comp);
    void selectionChanged();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    static void applyDefaultAttributes(DuilibComponentWidget *comp);
    // Sets the attribute when it is absent or empty; true when it did.
    static bool setAttributeIfMissing(DuilibComponentWidget *comp, const QString &name,
                                      const QString &value);
    static bool hasGroupTitle(const DuilibComponentWidget *container);
    // The "分组" title label of a Container, as its child at its origin; not connected.
    DuilibComponentWidget *makeGroupTitleLabel(DuilibComponentWidget *container);
    void connectControl(DuilibComponentWidget *comp);
    // Marks the control, announces it when it was not marked, and lists it once.
    void addToSelection(DuilibComponentWidget *comp);
    void announceSelected(DuilibComponentWidget *comp);
    void setDesignSize(int width, int height);

    // The window file (duilibxmlfile.cpp).
    bool parseXml(const QString &text);
    void readChildElements(QXmlStreamReader &reader, DuilibComponentWidget *parent);
    DuilibComponentWidget *readElement(QXmlStreamReader &reader, DuilibComponentWidget *parent);
    void writeElement(QTextStream &out, const DuilibComponentWidget *comp, int depth) const;
    void fixTitleBarButtons(DuilibComponentWidget *root);
    void markTitleBarItems(DuilibComponentWidget *root);
    void attachChildren(DuilibComponentWidget *root);
    bool normalizeLoadedDefaults(DuilibComponentWidget *root);
    void discardDesign();
    void setParseError(const QXmlStreamReader &reader);

    QGraphicsScene *m_scene = nullptr;
    QString m_currentFilePath;
    QString m_lastError;
    bool m_modified = false;
    int m_designWidth = 960;
    int m_designHeight = 640;
    int m_gridSize = 10;
    double m_zoom = 1.0;
    DuilibComponentWidget *m_root = nullptr;
    QList<DuilibComponentWidget *> m_all;
    QList<DuilibComponentWidget *> m_selection;
    bool m_announcingSelection = false;
    bool m_panning = false;
    QPoint m_lastPanPoint;
};

// Calls fn on comp and then on everything below it, parents before their children, in
// document order. It keeps its own stack, so a deep tree costs no call frames.
template<typename Fn> void forEachDuilibComponent(DuilibComponentWidget *comp, Fn fn)
{
    if (!comp)
        return;
    QList<DuilibComponentWidget *> stack {comp};
    while (!stack.isEmpty()) {
        DuilibComponentWidget *current = stack.takeLast();
        fn(current);
        const QList<DuilibComponentWidget *> &children = current->childComponents();
        for (int i = children.size() - 1; i >= 0; --i)
            stack.append(children.at(i));
    }
}
