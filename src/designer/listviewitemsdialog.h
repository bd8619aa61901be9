#pragma once

// The design-time columns and rows of a list view or table: the caller hands in what the
// component stores, runs the dialog and, after Accepted, takes headers() and items() back.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

struct ListViewHeader
{
    QString title;
    int width = 100; // pixels
    int alignment = 0; // 0 left ("左对齐"), 1 centre ("居中"), 2 right ("右对齐")
};

class ListViewItemsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ListViewItemsDialog(QWidget *parent = nullptr);

    void setHeaders(const QList<ListViewHeader> &headers);
    // A width that is no number or below 20 reads as 100; no chosen alignment as 0.
    QList<ListViewHeader> headers() const;
    // One cell per column: texts past the columns are dropped, missing ones are empty.
    void setItems(const QList<QStringList> &rows);
    QList<QStringList> items() const;

private slots:
    void onAddHeader();
    void onRemoveHeader();
    void onAddItem();
    void onRemoveItem();
    void onHeadersChanged();
    // One item column per header row (at least one), titled by the header or "列<n>".
    void syncItemColumns();

private:
    void setupUi();
    void setHeaderRow(int row, const ListViewHeader &header);
    int columnCount() const;

    QTableWidget *m_headerTable = nullptr;
    QTableWidget *m_itemTable = nullptr;
};
