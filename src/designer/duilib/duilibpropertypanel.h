#pragma once

// The Duilib property panel: the tag and the attributes of one control, with boxes for "name",
// "text", "pos" and "size" and a two-column tree of every attribute. Edits change the control's
// attributes only (a typed "pos" or "size" moves nothing) and mark the canvas modified.

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class DuilibComponentWidget;
class DuilibDesignCanvas;

class DuilibPropertyPanel : public QWidget
{
    Q_OBJECT

public:
    DuilibPropertyPanel(DuilibDesignCanvas *canvas, QWidget *parent = nullptr);
    ~DuilibPropertyPanel() override;

    // Shows the control (null: none); refreshes only when it differs from the current one.
    void setComponent(DuilibComponentWidget *comp);
    DuilibComponentWidget *component() const { return m_component; }

    void refresh();
    void fillAttributeTree();
    // A blank value removes the attribute; any other is stored as typed. Marks the canvas
    // modified when the attributes changed.
    void applyAttribute(const QString &name, const QString &value);

    QLabel *titleLabel() const { return m_title; }
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *textEdit() const { return m_textEdit; }
    QLineEdit *posEdit() const { return m_posEdit; }
    QLineEdit *sizeEdit() const { return m_sizeEdit; }
    QTreeWidget *attributeTree() const { return m_tree; }

public slots:
    void onNameEdited();
    void onTextEdited();
    void onPosEdited();
    void onSizeEdited();
    void onAttrItemChanged(QTreeWidgetItem *item, int column);

private:
    void applyBox(QLineEdit *box, const QString &name);
    void renameAttribute(const QString &from, const QString &to);
    void onComponentDestroyed();

    DuilibDesignCanvas *m_canvas;
    QPointer<DuilibComponentWidget> m_component;
    bool m_updating = false;
    QLabel *m_title = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_textEdit = nullptr;
    QLineEdit *m_posEdit = nullptr;
    QLineEdit *m_sizeEdit = nullptr;
    QTreeWidget *m_tree = nullptr;
};
