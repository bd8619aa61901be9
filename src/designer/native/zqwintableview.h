#pragma once

// The native table (a Win32 list view in report mode): a header with the column captions, an
// optional row-header band that grows with the table's width, and as many whole rows of the
// data as fit, striped, with grid lines.
//
// Its data are JSON texts that the table editor writes: "listViewHeaders" an array of column
// objects ({"title", "width", "alignment"}), "listViewItems" an array of rows, each an array of
// cell texts.

#include "zqwincomponentwidget.h"

#include <QList>
#include <QStringList>

// The column captions of a "listViewHeaders" text: elements that are no object are skipped, a
// missing or non-text "title" is an empty caption; no columns for a text that is no JSON array.
QStringList parseTableHeaderTitles(const QString &json);
// The rows of a "listViewItems" text: elements that are no array are skipped, a cell that is no
// JSON string is empty; no rows for a text that is no JSON array.
QList<QStringList> parseTableRows(const QString &json);

class ZQWinTableView : public ZQWinComponentWidget
{
    Q_OBJECT

public:
    ZQWinTableView();

protected:
    void paintControl(QPainter *painter) override;
};
