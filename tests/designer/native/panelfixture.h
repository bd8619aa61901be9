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

    // The field of a row: the form layout row whose label reads `label`, in the group box
    // titled `group`, or in the main form when `group` is empty.
    QWidget *field(const QString &label, const QString &group = QString()) const
    {
        QWidget *page = panel->editorPage()->widget();
        QWidget *scope = page;
        if (!group.isEmpty()) {
            scope = nullptr;
            for (QGroupBox *box : page->findChildren<QGroupBox *>()) {
                if (box->title() == group)
                    scope = box;
            }
        }
        auto *form = scope ? qobject_cast<QFormLayout *>(scope->layout()) : nullptr;
        for (int row = 0; form && row < form->rowCount(); ++row) {
            QLayoutItem *labelItem = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem *fieldItem = form->itemAt(row, QFormLayout::FieldRole);
            auto *text = labelItem ? qobject_cast<QLabel *>(labelItem->widget()) : nullptr;
            if (text && text->text() == label && fieldItem)
                return fieldItem->widget();
        }
        return nullptr;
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
