#pragma once

// Page "错误" of the output panel: a flat five-column table of diagnostics (type, file, line,
// column, message) from builds and from the editor's live syntax check, with running counts of
// error, warning and information rows. A double-click asks to open the file at the row's place.

#include <QList>
#include <QTreeWidget>

#include <functional>

class ErrorListWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ErrorListWidget(QWidget *parent = nullptr);
    ~ErrorListWidget() override;

    // Appends a row coloured by its type text ("错误", "警告", anything else as information).
    // Counts nothing: the panel's addError and addWarning count through countAddedRow.
    void addItem(const QString &type, const QString &file, int line, int column,
                 const QString &message);
    // Counts one row of type ("错误", "警告", "信息"; others count nothing) and emits the counts.
    void countAddedRow(const QString &type);
    // Removes every row and emits countsChanged(0, 0, 0).
    void clearAll();
    // Removes the rows of exactly file whose message starts with prefix (case-sensitive), lowers
    // the counts (never below 0) and emits the counts once, also when nothing was removed.
    void removeFileItemsWithPrefix(const QString &file, const QString &prefix);
    // Removes the rows for which drop(file, message) holds, lowers the counts and emits them
    // once, also when nothing was removed.
    void removeItemsIf(const std::function<bool(const QString &, const QString &)> &drop);
    // The lines (row order, repeats kept) of the rows of exactly file that belong to the same
    // fault as message: the same function of a return-type error, the same variable of a
    // duplicate definition, else the identical message.
    QList<int> relatedErrorLines(const QString &file, const QString &message) const;

    int errorCount() const { return m_errorCount; }
    int warningCount() const { return m_warningCount; }
    int infoCount() const { return m_infoCount; }

signals:
    void itemLocationClicked(const QString &file, int line, int column, const QString &message);
    void countsChanged(int errors, int warnings, int infos);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void copySelected();
    void copyAll();
    void showContextMenu(const QPoint &pos);

private:
    void emitCounts();

    int m_errorCount = 0;
    int m_warningCount = 0;
    int m_infoCount = 0;
};
