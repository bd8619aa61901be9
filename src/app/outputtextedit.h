#pragma once

// A console page of the output panel: coloured lines appended at the end, at most 10000 lines
// kept. The user may still select, type and paste in it; an append never moves the cursor or
// the selection of a console the user is not working in, it only scrolls to the end.

#include <QPlainTextEdit>

class OutputTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit OutputTextEdit(QWidget *parent = nullptr);
    ~OutputTextEdit() override;

    // Appends text and a line break in colour, taken literally (no mark-up, no links).
    void appendColoredLine(const QString &text, const QColor &color);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool hasFocusInside() const;
    void followEnd();
};
