// One keystroke in a 20,000-line file of a project with 20 side files, in its parts: the typed
// character with its re-highlight and completion update (also in the member contexts), the
// whole symbol scan behind the side files (read from the cache), and the live check that Return
// runs, after an edit and from scratch.

#include "autocompleter.h"
#include "codeeditor.h"
#include "editorbenchdocument.h"
#include "sidefiles.h"
#include "sourcecheck.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>

#include <benchmark/benchmark.h>

namespace {

// A project folder with 20 side files of 300 lines each and main.zc holding the large document.
struct Project
{
    QTemporaryDir dir;
    QString mainFile;

    Project()
    {
        for (int i = 0; i < 20; ++i) {
            QFile file(dir.filePath(QStringLiteral("side%1.zpp").arg(i)));
            file.open(QIODevice::WriteOnly);
            for (int line = 0; line < 100; ++line)
                file.write(QStringLiteral("函数 辅助%1_%2(整数 a) {\n    整数 局部 = a\n}\n")
                               .arg(i)
                               .arg(line)
                               .toUtf8());
        }
        mainFile = dir.filePath(QStringLiteral("main.zc"));
        QFile main(mainFile);
        main.open(QIODevice::WriteOnly);
        main.write(largeDocument().toUtf8());
    }
};

struct Editor
{
    Project project;
    CodeEditor editor;

    Editor()
    {
        setSupportLibraryCommandNamesProvider([] { return QStringList(); });
        editor.resize(900, 700);
        editor.show();
        editor.setPlainText(largeDocument());
        editor.setFilePath(project.mainFile);
        QTextCursor cursor(editor.document()->findBlockByNumber(10002));
        cursor.movePosition(QTextCursor::EndOfBlock);
        editor.setTextCursor(cursor);
        QApplication::processEvents();
    }

    void type(const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&editor, &press);
    }

    void backspace()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(&editor, &press);
    }
};

// The key handler's share: insert, re-highlight the line, caret refresh, completion update.
void BM_KeyPress(benchmark::State &state)
{
    Editor e;
    for (auto _ : state) {
        e.type(QStringLiteral("计"));
        e.backspace();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeyPress)->Unit(benchmark::kMicrosecond);

// Member completion: typing "按钮1." (the dot opens the members of the object's guessed kind) and
// "按钮1.标" (the members that begin with 标), each key press with its backspace.
void BM_MemberKeyPress(benchmark::State &state)
{
    Editor e;
    e.type(QStringLiteral("按钮1"));
    for (auto _ : state) {
        e.type(QStringLiteral("."));
        e.backspace();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MemberKeyPress)->Unit(benchmark::kMicrosecond);

void BM_PartialMemberKeyPress(benchmark::State &state)
{
    Editor e;
    e.type(QStringLiteral("按钮1."));
    for (auto _ : state) {
        e.type(QStringLiteral("标"));
        e.backspace();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PartialMemberKeyPress)->Unit(benchmark::kMicrosecond);

// The whole symbol scan of the side text (from the cache) and the document, as the editor runs it
// after opening or when a new type appears; after an edit it reads only the touched blocks
// (bench_editor_largefile times a keystroke with it).
void BM_SymbolScanWithCachedSideFiles(benchmark::State &state)
{
    Editor e;
    autoIncludeText(e.project.mainFile, e.editor.sideFiles); // fills the cache
    for (auto _ : state) {
        const QString side = autoIncludeText(e.project.mainFile, e.editor.sideFiles);
        e.editor.autoCompleter->variables.clear();
        e.editor.autoCompleter->userFunctions.clear();
        e.editor.autoCompleter->scanDocumentSymbols(side + e.editor.toPlainText());
    }
    state.counters["reads"] = e.editor.sideFiles.fileReads();
}
BENCHMARK(BM_SymbolScanWithCachedSideFiles)->Unit(benchmark::kMillisecond);

// The live check the editor runs after an edit (Return, focus leaving): the outline brought up
// to date and the checker's pass over the edited lines plus the balance of the whole text.
void BM_LiveCheck(benchmark::State &state)
{
    Editor e;
    QMetaObject::invokeMethod(&e.editor, "runSyntaxCheck");
    for (auto _ : state) {
        e.type(QStringLiteral("1"));
        QMetaObject::invokeMethod(&e.editor, "runSyntaxCheck");
    }
}
BENCHMARK(BM_LiveCheck)->Unit(benchmark::kMillisecond);

// The same check of the whole text from scratch, as a first check or a changed name list
// makes it.
void BM_WholeLiveCheck(benchmark::State &state)
{
    Editor e;
    e.type(QStringLiteral("1"));
    const QString text = e.editor.toPlainText();
    for (auto _ : state)
        benchmark::DoNotOptimize(checkSource(e.editor.userFunctionNames, e.project.mainFile, text));
}
BENCHMARK(BM_WholeLiveCheck)->Unit(benchmark::kMillisecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
