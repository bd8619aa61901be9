// The Edit menu and the design tool bar's alignment: undo, redo, the clipboard and delete go to
// the current code editor, or on the design page to a design canvas; find and replace, the line
// jump, comments and formatting work on the current code editor; alignment and same size go to
// the canvas of the project's UI back-end.

#include "mainwindow.h"

#include "codeeditor.h"
#include "designcanvas.h"
#include "findreplacedialog.h"
#include "outputpanel.h"
#include "prompts.h"
#include "zqwindesigncanvas.h"

#include <QColor>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUndoStack>

namespace {

// The notice of Ctrl+I on a file that is no Z++ source.
const QColor kFormatNoticeColour(255, 200, 100);

} // namespace

CodeEditor *MainWindow::currentCodeEditor() const
{
    return m_editorTabWidget ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
                             : nullptr;
}

bool MainWindow::designPageShown() const
{
    return m_centralTabWidget && m_centralTabWidget->currentIndex() == 1;
}

void MainWindow::onUndo()
{
    if (designPageShown()) {
        // The native canvas takes the step when it has one; the legacy canvas every other time.
        if (m_zqwinCanvas && m_zqwinCanvas->undoStack()->canUndo()) {
            m_zqwinCanvas->undoStack()->undo();
            return;
        }
        if (m_designCanvas) {
            m_designCanvas->undoStack()->undo();
            return;
        }
    }
    if (CodeEditor *editor = currentCodeEditor())
        editor->undo();
}

void MainWindow::onRedo()
{
    if (designPageShown()) {
        if (m_zqwinCanvas && m_zqwinCanvas->undoStack()->canRedo()) {
            m_zqwinCanvas->undoStack()->redo();
            return;
        }
        if (m_designCanvas) {
            m_designCanvas->undoStack()->redo();
            return;
        }
    }
    if (CodeEditor *editor = currentCodeEditor())
        editor->redo();
}

void MainWindow::onCut()
{
    if (designPageShown() && m_designCanvas) {
        m_designCanvas->cutSelection();
        return;
    }
    if (CodeEditor *editor = currentCodeEditor())
        editor->cut();
}

void MainWindow::onCopy()
{
    if (designPageShown() && m_designCanvas) {
        m_designCanvas->copySelection();
        return;
    }
    if (CodeEditor *editor = currentCodeEditor())
        editor->copy();
}

void MainWindow::onPaste()
{
    if (designPageShown() && m_designCanvas) {
        m_designCanvas->pasteFromClipboard();
        return;
    }
    if (CodeEditor *editor = currentCodeEditor())
        editor->paste();
}

void MainWindow::onDelete()
{
    if (designPageShown()) {
        if (m_zqwinCanvas && !m_zqwinCanvas->selection().isEmpty()) {
            m_zqwinCanvas->deleteSelectedComponents();
            return;
        }
        if (m_designCanvas) {
            m_designCanvas->deleteSelectedComponents();
            return;
        }
    }
    if (CodeEditor *editor = currentCodeEditor())
        editor->textCursor().removeSelectedText();
}

void MainWindow::onSelectAll()
{
    // Only code: the design page has no select-all of its own.
    if (CodeEditor *editor = currentCodeEditor())
        editor->selectAll();
}

void MainWindow::ensureFindDialog()
{
    if (!m_findReplaceDialog) {
        m_findReplaceDialog = new FindReplaceDialog(this);
        followFindDialog();
    }
    if (CodeEditor *editor = currentCodeEditor())
        m_findReplaceDialog->setEditor(editor);
}

void MainWindow::onFind()
{
    ensureFindDialog();
    m_findReplaceDialog->showFindMode();
}

void MainWindow::onReplace()
{
    ensureFindDialog();
    m_findReplaceDialog->showReplaceMode();
}

void MainWindow::onGotoLine()
{
    CodeEditor *editor = currentCodeEditor();
    if (!editor)
        return;
    ZQ::IntInputRequest request;
    request.title = QStringLiteral("转到行");
    request.label = QStringLiteral("行号:");
    request.value = 1;
    request.minimum = 1;
    request.maximum = editor->document()->blockCount();
    request.step = 1;
    int line = 0;
    if (ZQ::prompts().getInt(this, request, &line))
        editor->goToLine(line);
}

void MainWindow::onToggleComment()
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->toggleLineComment();
}

void MainWindow::onFormatCode()
{
    formatCurrentEditor();
}

void MainWindow::onFormatCurrentZcFile()
{
    CodeEditor *editor = currentCodeEditor();
    if (!editor)
        return;
    const QString path = editor->filePath();
    if (path.endsWith(QLatin1String(".zc"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".zpp"), Qt::CaseInsensitive)) {
        editor->formatDocument();
        if (m_outputPanel)
            m_outputPanel->appendSuccess(QStringLiteral("源码全文格式化完成"));
        return;
    }
    if (m_outputPanel)
        m_outputPanel->appendColoredOutput(
            QStringLiteral("Ctrl+I 用于 .zc / .zpp 源码的全文格式化，当前扩展名未应用更改"),
            kFormatNoticeColour);
}

void MainWindow::alignOnDesignCanvas(void (ZQWinDesignCanvas::*native)(),
                                     void (DesignCanvas::*legacy)())
{
    // The canvases decide which selection counts and which component is the reference.
    if (currentBackendKey() == QLatin1String("zqwin") && m_zqwinCanvas)
        (m_zqwinCanvas->*native)();
    else if (m_designCanvas)
        (m_designCanvas->*legacy)();
}

void MainWindow::onAlignLeft()
{
    alignOnDesignCanvas(&ZQWinDesignCanvas::alignLeft, &DesignCanvas::alignLeft);
}

void MainWindow::onAlignRight()
{
    alignOnDesignCanvas(&ZQWinDesignCanvas::alignRight, &DesignCanvas::alignRight);
}

void MainWindow::onAlignTop()
{
    alignOnDesignCanvas(&ZQWinDesignCanvas::alignTop, &DesignCanvas::alignTop);
}

void MainWindow::onAlignBottom()
{
    alignOnDesignCanvas(&ZQWinDesignCanvas::alignBottom, &DesignCanvas::alignBottom);
}

void MainWindow::onAlignHCenter()
{
    alignOnDesignCanvas(&ZQWinDesignCanvas::alignHCenter, &DesignCanvas::alignHCenter);
}

void MainWindow::onAlignVCenter()
{
    alignOnDesignCanvas(&ZQWinDesignCanvas::alignVCenter, &DesignCanvas::alignVCenter);
}

void MainWindow::onSameWidth()
{
    alignOnDesignCanvas(&ZQWinDesignCanvas::makeSameWidth, &DesignCanvas::makeSameWidth);
}

void MainWindow::onSameHeight()
{
    alignOnDesignCanvas(&ZQWinDesignCanvas::makeSameHeight, &DesignCanvas::makeSameHeight);
}

void MainWindow::onSameSize()
{
    alignOnDesignCanvas(&ZQWinDesignCanvas::makeSameSize, &DesignCanvas::makeSameSize);
}
