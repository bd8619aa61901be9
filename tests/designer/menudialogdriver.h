#pragma once

// Driving the right-click menu designer as a user does: its buttons by their texts, typing into
// the tree's cell editors, the icon mode chooser and the image field; and reading the tree back
// as one line of text ("菜单项:打开=打开{—}|分割线|子菜单:编辑[菜单项:复制=复制{—}]").

#include "contextmenudesignerdialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace MenuDialogTest {

inline QPushButton *button(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Clicks the button; false when the dialog has none of that text.
inline bool click(QWidget *dialog, const QString &text)
{
    QPushButton *b = button(dialog, text);
    if (!b)
        return false;
    b->click();
    return true;
}

inline QTreeWidget *tree(QWidget *dialog)
{
    return dialog->findChild<QTreeWidget *>();
}

inline QComboBox *modeCombo(QWidget *dialog)
{
    return dialog->findChild<QComboBox *>();
}

inline QLineEdit *sourceEdit(QWidget *dialog)
{
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
        if (edit->isReadOnly())
            return edit;
    }
    return nullptr;
}

// Key presses with the text's characters (QTest::keyClicks sends Latin-1 only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline QModelIndex cellIndex(QTreeWidget *tree, QTreeWidgetItem *row, int column)
{
    QTreeWidgetItem *parent = row->parent();
    const QModelIndex parentIndex = parent ? cellIndex(tree, parent, 0) : QModelIndex();
    const int position = parent ? parent->indexOfChild(row) : tree->indexOfTopLevelItem(row);
    return tree->model()->index(position, column, parentIndex);
}

// The editor open on the cell, if any.
inline QLineEdit *cellEditor(QTreeWidget *tree, QTreeWidgetItem *row, int column)
{
    return qobject_cast<QLineEdit *>(tree->indexWidget(cellIndex(tree, row, column)));
}

// Types into the cell's open editor (opening one when none is) and commits with Enter; false
// when no editor opened or it stayed open.
inline bool typeIntoCell(QTreeWidget *tree, QTreeWidgetItem *row, int column, const QString &text)
{
    if (!cellEditor(tree, row, column))
        tree->editItem(row, column);
    QLineEdit *editor = cellEditor(tree, row, column);
    if (!editor)
        return false;
    editor->selectAll();
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes the editor by a queued call.
    QCoreApplication::sendPostedEvents();
    return !cellEditor(tree, row, column);
}

// The row at a path of child positions ("1/0": the first child of the second top-level row).
inline QTreeWidgetItem *rowAt(QTreeWidget *tree, const QString &path)
{
    QTreeWidgetItem *row = tree->invisibleRootItem();
    for (const QString &step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        row = row ? row->child(step.toInt()) : nullptr;
    }
    return row == tree->invisibleRootItem() ? nullptr : row;
}

// The tree as the user sees its columns: kind:text=handler{icon} for items, kind:text[children]
// for sub-menus, the kind alone for other rows.
inline QString describeRows(QTreeWidgetItem *parent)
{
    QStringList rows;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *row = parent->child(i);
        const QString kind
            = row->data(0, Qt::UserRole).toMap().value(QStringLiteral("kind")).toString();
        QString text = row->text(0);
        if (kind == QLatin1String("item"))
            text += QLatin1Char(':') + row->text(1) + QLatin1Char('=') + row->text(2)
                + QLatin1Char('{') + row->text(3) + QLatin1Char('}');
        else if (kind == QLatin1String("submenu"))
            text += QLatin1Char(':') + row->text(1) + QLatin1Char('[') + describeRows(row)
                + QLatin1Char(']');
        rows << text;
    }
    return rows.join(QLatin1Char('|'));
}

inline QString describe(QTreeWidget *tree)
{
    return describeRows(tree->invisibleRootItem());
}

// A project folder holding the test data's images/open.png.
inline bool projectWithOpenImage(const QString &folder)
{
    return QDir(folder).mkpath(QStringLiteral("images"))
        && QFile::copy(QStringLiteral(ZQ_TEST_DATA_DIR "/images/open.png"),
                       folder + QStringLiteral("/images/open.png"));
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace MenuDialogTest
