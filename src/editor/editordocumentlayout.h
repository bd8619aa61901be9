#pragma once

// The code editor's document layout: the plain-text layout, told of an edit that keeps the
// number of lines one line at a time. The plain layout reads the end of an edit as its start
// plus the removed and the added characters together, and drops the layout of every line in
// between and repaints the whole viewport once the edit reaches a second line. A highlighter
// that recolours the edited line makes that range the line twice over (and Qt's highlighter
// recolours the next line after a deletion), so every keystroke on a coloured line repainted the
// whole viewport. Such an edit now lays out its few lines again and repaints those of them whose
// height stayed, as a plain editor does for a keystroke.

#include <QPlainTextDocumentLayout>

class EditorDocumentLayout : public QPlainTextDocumentLayout
{
public:
    explicit EditorDocumentLayout(QTextDocument *document);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // The document's number of blocks after the last change (-1 before the first).
    int blockCount = -1;
};
