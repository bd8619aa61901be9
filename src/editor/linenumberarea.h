#pragma once

// The gutter at the left of the code editor: line numbers, breakpoint dots and the boxes of the
// caret's line and of lines with errors. It only forwards: the editor paints it and decides what a
// click does.

#include <QWidget>

class CodeEditor;

class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(CodeEditor *editor);

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CodeEditor *editor;
};
