#pragma once

// The list of loaded external DLL libraries from which the user picks those to unload: one row
// per library (its display name, then " + " and its first DLL's file name), the library's key as
// the row's data and its folder and DLL paths as the tool tip; "卸载选中项" accepts, "取消"
// rejects. The main window runs it modally; tests read and select its rows without running it.

#include "stdlibrecords.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

class ExternalLibraryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ExternalLibraryDialog(const QList<StdlibLibraryInfo> &libraries,
                                   QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    // The selected rows in the order they were selected: their keys and their texts.
    QStringList selectedKeys() const;
    QStringList selectedTexts() const;

    static QString rowText(const StdlibLibraryInfo &library);
    static QString rowToolTip(const StdlibLibraryInfo &library);

private:
    QListWidget *m_list = nullptr;
};
