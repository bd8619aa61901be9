#include "editordocumentlayout.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// More lines than this are left to the plain layout, which lays them out when they are painted.
const int linesLaidOutAtOnce = 8;

} // namespace

EditorDocumentLayout::EditorDocumentLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

void EditorDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    const QTextDocument *doc = document();
    const int count = doc->blockCount();
    const bool sameCount = count == blockCount;
    blockCount = count;
    if (sameCount) {
        // As many lines as before: the edit took away as many line breaks as it added, and the
        // lines its new text spans are all that changed.
        const QTextBlock first = doc->findBlock(from);
        const QTextBlock last = doc->findBlock(from + qMax(charsAdded, 1) - 1);
        if (first.isValid() && last.isValid()
            && last.blockNumber() - first.blockNumber() < linesLaidOutAtOnce) {
            // One line each: the plain layout repaints the line, or the whole viewport when its
            // height changed.
            for (QTextBlock block = first; block.isValid(); block = block.next()) {
                QPlainTextDocumentLayout::documentChanged(block.position(), 0, block.length());
                if (block == last)
                    break;
            }
            return;
        }
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}
