#pragma once

// The legacy designer's undo history: moving one or several components, resizing one and
// removing one. Each command holds its canvas and guarded references, so a command whose
// component was destroyed since (removed, cleared, or replaced by the rebuilt object of an
// undone removal) does nothing.
//
// Moves record placements (scene position, tab page, group box) rather than parent-local
// positions: a drag can change a component's parent, and a parent-local position read in the
// other parent would make it jump.

#include "buildrecords.h"
#include "designcanvas.h"

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QUndoCommand>

class ComponentWidget;

class MoveComponentCommand : public QUndoCommand
{
public:
    MoveComponentCommand(DesignCanvas *canvas, ComponentWidget *component,
                         const ComponentPlacement &oldPlacement,
                         const ComponentPlacement &newPlacement);
    void undo() override;
    void redo() override;

private:
    QPointer<DesignCanvas> m_canvas;
    QPointer<ComponentWidget> m_component;
    ComponentPlacement m_old;
    ComponentPlacement m_new;
};

class MoveComponentsCommand : public QUndoCommand
{
public:
    MoveComponentsCommand(DesignCanvas *canvas,
                          const QMap<ComponentWidget *, ComponentPlacement> &oldPlacements,
                          const QMap<ComponentWidget *, ComponentPlacement> &newPlacements);
    void undo() override;
    void redo() override;

private:
    struct Entry
    {
        QPointer<ComponentWidget> component;
        ComponentPlacement placement;
    };
    void apply(const QList<Entry> &entries);

    QPointer<DesignCanvas> m_canvas;
    QList<Entry> m_old;
    QList<Entry> m_new;
};

// Records the rectangle, not only the size: a resize by the left or top edge moves the
// component too.
class ResizeComponentCommand : public QUndoCommand
{
public:
    ResizeComponentCommand(DesignCanvas *canvas, ComponentWidget *component,
                           const QRectF &oldSceneRect, const QRectF &newSceneRect);
    void undo() override;
    void redo() override;

private:
    void apply(const QRectF &sceneRect);

    QPointer<DesignCanvas> m_canvas;
    QPointer<ComponentWidget> m_component;
    QRectF m_old;
    QRectF m_new;
};

class RemoveComponentCommand : public QUndoCommand
{
public:
    RemoveComponentCommand(DesignCanvas *canvas, ComponentWidget *component);
    void undo() override;
    void redo() override;
    bool isRemoved() const { return m_removed; }

private:
    struct MemberRecord
    {
        QString containerId;
        ZQ::DesignComponent record;
    };
    void recordMembers(ComponentWidget *container, QSet<ComponentWidget *> *seen);
    void restoreTabPage(ComponentWidget *component, const ZQ::DesignComponent &record,
                        TabWidgetComponent *tabWidget);
    void restoreMember(ComponentWidget *member, const ZQ::DesignComponent &record,
                       ComponentWidget *container);

    QPointer<DesignCanvas> m_canvas;
    QPointer<ComponentWidget> m_component;
    ZQ::DesignComponent m_record;
    // The members of the container and of the containers among them, each after its
    // container: group box and layout members in scene coordinates, tab-page members relative
    // to the tab widget with their page in "_tabPageIndex". The removal takes nested members
    // along, so the undo brings them back too.
    QList<MemberRecord> m_memberRecords;
    QMap<QString, QVariantMap> m_tabData; // the pages of every removed tab widget, by id
    bool m_removed = false;
};
