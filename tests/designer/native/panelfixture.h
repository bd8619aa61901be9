#pragma once

// What the native property panel's tests share: a canvas with a panel beside it, and the
// editors of the panel found by their row labels as a user reads them (a row inside a group
// box is found by the group's title and its label).

#include "nativecanvas.h"
#include "zqwinpropertypanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QUndoStack>

#include <memory>

namespace ZQTest {

// The field of a row: the one whose label reads `label`, in the group box titled `group`, or
// in the main form when `group` is empty. Found by the label's buddy, so that a row another
// control type took out of its form is found as well.
inline QWidget *panelField(ZQWinPropertyPanel *panel, const QString &label,
                           const QString &group = QString())
{
    QWidget *page = panel->editorPage()->widget();
    QWidget *scope = group.isEmpty() ? page : nullptr;
    for (QGroupBox *box : page->findChildren<QGroupBox *>()) {
        if (!group.isEmpty() && box->title() == group)
            scope = box;
    }
    if (!scope)
        return nullptr;
    for (QLabel *text : scope->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (text->text() == label && text->buddy())
            return text->buddy();
    }
    return nullptr;
}

struct PanelFixture
{
    PanelFixture()
        : canvas(newNativeCanvas())
        , panel(std::make_unique<ZQWinPropertyPanel>(canvas.get()))
    {
        panel->resize(360, 900);
    }

    ZQWinComponentWidget *add(ZQWinControlType type, QPointF at = QPointF(40, 60))
    {
        return canvas->addComponent(type, at, true);
    }

    QWidget *field(const QString &label, const QString &group = QString()) const
    {
        return panelField(panel.get(), label, group);
    }

    template<typename Editor>
    Editor *editor(const QString &label, const QString &group = QString()) const
    {
        QWidget *row = field(label, group);
        if (auto *direct = qobject_cast<Editor *>(row))
            return direct;
        return row ? row->findChild<Editor *>() : nullptr;
    }
    QLineEdit *line(const QString &label, const QString &group = QString()) const
    {
        return editor<QLineEdit>(label, group);
    }
    QCheckBox *check(const QString &label, const QString &group = QString()) const
    {
        return editor<QCheckBox>(label, group);
    }
    QComboBox *combo(const QString &label, const QString &group = QString()) const
    {
        return editor<QComboBox>(label, group);
    }

    // Types the text into a line edit as a user finishing the edit would.
    static void finish(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }

    QUndoStack *undo() const { return canvas->undoStack(); }

    std::unique_ptr<ZQWinDesignCanvas> canvas;
    std::unique_ptr<ZQWinPropertyPanel> panel;
};

} // namespace ZQTest
