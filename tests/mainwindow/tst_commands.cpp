// The Edit, Tools and View commands and the alignment of the design tool bar: where undo and
// delete go on the design page, the line jump, Ctrl+I on other files, zoom, the design page of
// each back-end, the default layout, the canvas alignment reaches, the tool windows and full
// screen.

#include "codeeditor.h"
#include "colorpickerdialog.h"
#include "d2dtoolbox.h"
#include "designcanvas.h"
#include "duilibcomponentwidget.h"
#include "duilibpropertypanel.h"
#include "duilibtoolbox.h"
#include "findreplacedialog.h"
#include "jsontooldialog.h"
#include "mainwindowfixture.h"
#include "outputpanel.h"
#include "outputtextedit.h"
#include "propertyeditor.h"
#include "savingtesting.h"
#include "snippetdialog.h"
#include "stringtooldialog.h"
#include "toolbox.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"
#include "zqwintoolbox.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QUndoStack>
#include <QtTest>

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void undoOnTheDesignPageFallsToTheLegacyStack();
    void deleteOnTheDesignPageFallsToTheLegacySelection();
    void lineDialogOffersTheLines();
    void findAndReplaceShareOneDialog();
    void formatKeyOnOtherFilesOnlyNotices();
    void zoom();
    void designPageOfEachBackend_data();
    void designPageOfEachBackend();
    void resetLayout();
    void alignmentReachesTheBackendsCanvas_data();
    void alignmentReachesTheBackendsCanvas();
    void toolWindowsAreMadeOnce_data();
    void toolWindowsAreMadeOnce();
    void fullScreenTogglesTheTopLevelWindow();

private:
    ZQTest::RuntimeFolder m_runtime; // of the save trace
    // A window with a project of the back-end open (made in the fixture's scratch folder).
    MainWindow *withProject(ZQTest::MainWindowFixture &fixture, const QString &backend);
    // Two legacy components apart from each other, both selected.
    static void twoSelectedLegacyComponents(DesignCanvas *canvas);
};

MainWindow *MainWindowTest::withProject(ZQTest::MainWindowFixture &fixture, const QString &backend)
{
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    const bool created = ZQTest::createProject(
        window->m_projectManager, QStringLiteral("演示"),
        fixture.scratchPath(QStringLiteral("projects")) + QStringLiteral("/演示"), backend);
    return created ? window : nullptr;
}

void MainWindowTest::twoSelectedLegacyComponents(DesignCanvas *canvas)
{
    ComponentWidget *a = canvas->addComponent(ZQ::Button, QPoint(40, 60));
    ComponentWidget *b = canvas->addComponent(ZQ::Button, QPoint(160, 140));
    QVERIFY(a && b);
    canvas->clearSelection();
    canvas->selectComponent(a, false);
    canvas->selectComponent(b, true);
}

void MainWindowTest::undoOnTheDesignPageFallsToTheLegacyStack()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("zqwin"));
    QVERIFY(window);
    QVERIFY(!window->m_zqwinCanvas->undoStack()->canUndo());
    twoSelectedLegacyComponents(window->m_designCanvas);
    window->m_designCanvas->alignLeft();
    QUndoStack *legacy = window->m_designCanvas->undoStack();
    const int before = legacy->index();
    QVERIFY(legacy->canUndo());

    window->m_centralTabWidget->setCurrentIndex(1);
    window->onUndo();
    QCOMPARE(legacy->index(), before - 1);
    window->onRedo();
    QCOMPARE(legacy->index(), before);
}

void MainWindowTest::deleteOnTheDesignPageFallsToTheLegacySelection()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, QStringLiteral("zqwin"));
    QVERIFY(window);
    window->m_zqwinCanvas->clearSelection();
    const int nativeCount = window->m_zqwinCanvas->components().size();
    ComponentWidget *doomed = window->m_designCanvas->addComponent(ZQ::Label, QPoint(80, 80));
    QVERIFY(doomed);
    window->m_designCanvas->clearSelection();
    window->m_designCanvas->selectComponent(doomed, false);
    const int legacyCount = window->m_designCanvas->components().size();

    window->m_centralTabWidget->setCurrentIndex(1);
    window->onDelete();
    QCOMPARE(window->m_designCanvas->components().size(), legacyCount - 1);
    QCOMPARE(window->m_zqwinCanvas->components().size(), nativeCount);
}

void MainWindowTest::lineDialogOffersTheLines()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    CodeEditor *editor = ZQTest::addCodeTab(window->m_editorTabWidget,
                                            fixture.scratchPath(QStringLiteral("code")) + "/a.zc",
                                            QStringLiteral("一\n二\n三\n四"), false);
    window->m_editorTabWidget->setCurrentWidget(editor);

    fixture.prompts().answerInt(3);
    fixture.prompts().cancelInt();
    window->onGotoLine();
    QCOMPARE(editor->textCursor().blockNumber(), 2);
    window->onGotoLine(); // cancelled: the caret stays
    QCOMPARE(editor->textCursor().blockNumber(), 2);

    const auto asked = fixture.prompts().questions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).kind, ZQTest::ScriptedPromptService::Kind::Integer);
    QCOMPARE(asked.at(0).title, QStringLiteral("转到行"));
    QCOMPARE(asked.at(0).text, QStringLiteral("行号:"));
    QCOMPARE(asked.at(0).initial, QStringLiteral("1"));
    QCOMPARE(asked.at(0).minimum, 1);
    QCOMPARE(asked.at(0).maximum, 4);
    QCOMPARE(asked.at(0).step, 1);
}

void MainWindowTest::findAndReplaceShareOneDialog()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    editor->setPlainText(QStringLiteral("整数 计数 = 1"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    window->onFind();
    QPointer<FindReplaceDialog> dialog = window->m_findReplaceDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->editor(), static_cast<QPlainTextEdit *>(editor));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("查找"));
    QVERIFY(dialog->isVisible());
    auto *findField = dialog->findChild<QLineEdit *>();
    QVERIFY(findField);
    QCOMPARE(findField->text(), QStringLiteral("计数"));

    window->onReplace();
    QCOMPARE(window->m_findReplaceDialog, dialog.data());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("查找和替换"));
    fixture.destroy();
}

void MainWindowTest::formatKeyOnOtherFilesOnlyNotices()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    const QString messy = QStringLiteral("如果 (真) {\n输出(1)\n}\n");
    CodeEditor *editor = ZQTest::addCodeTab(
        window->m_editorTabWidget, fixture.scratchPath(QStringLiteral("code")) + "/声明.ZPI", messy,
        false);
    window->m_editorTabWidget->setCurrentWidget(editor);
    window->m_outputPanel->tabWidget()->setCurrentIndex(OutputPanel::ErrorPage);

    window->onFormatCurrentZcFile();
    QCOMPARE(editor->toPlainText(), messy);
    QVERIFY(!editor->document()->isModified());
    QCOMPARE(window->m_outputPanel->tabWidget()->currentIndex(), int(OutputPanel::BuildPage));
    const QString notice
        = QStringLiteral("Ctrl+I 用于 .zc / .zpp 源码的全文格式化，当前扩展名未应用更改");
    QTextDocument *output = window->m_outputPanel->buildOutput()->document();
    const QTextBlock line = output->find(notice).block();
    QVERIFY(line.isValid());
    QCOMPARE(line.text(), notice);
    QCOMPARE(line.begin().fragment().charFormat().foreground().color(), QColor(255, 200, 100));

    // A .zc file is formatted.
    editor->setFilePath(fixture.scratchPath(QStringLiteral("code")) + "/源码.zc");
    window->onFormatCurrentZcFile();
    QCOMPARE(editor->toPlainText(), QStringLiteral("如果 (真) {\n    输出 (1)\n}\n"));
    QVERIFY(!output->find(QStringLiteral("源码全文格式化完成")).isNull());
}

void MainWindowTest::zoom()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    const int start = editor->fontPointSize;
    for (int i = 0; i < 120; ++i)
        window->onZoomIn();
    QCOMPARE(editor->fontPointSize, start + 120);
    QCOMPARE(editor->font().pointSize(), start + 120);

    window->onZoomReset();
    QCOMPARE(editor->fontPointSize, 12);
    QCOMPARE(editor->font().pointSize(), 12);

    for (int i = 0; i < 20; ++i)
        window->onZoomOut();
    QCOMPARE(editor->fontPointSize, 1);
    QCOMPARE(editor->font().pointSize(), 1);
}

void MainWindowTest::designPageOfEachBackend_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("page");
    QTest::newRow("zqwin") << QStringLiteral("zqwin") << 2;
    QTest::newRow("d2dwin") << QStringLiteral("d2dwin") << 3;
    QTest::newRow("dezu") << QStringLiteral("dezu") << 0;
    QTest::newRow("win32") << QStringLiteral("win32") << 1;
}

void MainWindowTest::designPageOfEachBackend()
{
    QFETCH(QString, backend);
    QFETCH(int, page);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, backend);
    QVERIFY(window);
    window->m_centralTabWidget->setCurrentIndex(0);
    window->designStack()->setCurrentIndex(page == 1 ? 2 : 1);
    window->showToolboxPage(window->m_toolBox);

    window->onSwitchToDesign();
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 1);
    QCOMPARE(window->designStack()->currentIndex(), page);
    QWidget *palette = window->m_toolboxStack->currentWidget();
    switch (page) {
    case 0:
        QVERIFY(qobject_cast<DuilibToolBox *>(palette));
        break;
    case 1:
        QCOMPARE(palette, static_cast<QWidget *>(window->m_toolBox));
        break;
    case 2:
        QVERIFY(qobject_cast<ZQWinToolBox *>(palette));
        break;
    case 3:
        QVERIFY(qobject_cast<D2DToolBox *>(palette));
        break;
    }

    // The property page is the designer's.
    QWidget *properties = window->m_propertyStack->currentWidget();
    if (page == 0)
        QCOMPARE(properties, static_cast<QWidget *>(window->m_duilibPropertyPanel));
    else if (page == 2)
        QCOMPARE(properties, static_cast<QWidget *>(window->m_zqwinPropertyPanel));
    else
        QCOMPARE(properties, static_cast<QWidget *>(window->m_propertyEditor));

    // The tab alone (the switch bar, a click on the tab) shows the same page and properties.
    window->onSwitchToCode();
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 0);
    window->designStack()->setCurrentIndex(page == 0 ? 1 : 0);
    window->m_centralTabWidget->setCurrentIndex(1);
    QCOMPARE(window->designStack()->currentIndex(), page);
    QCOMPARE(window->m_propertyStack->currentWidget(), properties);
}

void MainWindowTest::resetLayout()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    const QList<QDockWidget *> five {window->m_projectDock, window->m_toolboxDock,
                                     window->m_commandLibraryDock, window->m_propertiesDock,
                                     window->m_outputDock};
    for (QDockWidget *dock : five)
        dock->hide();
    window->removeDockWidget(window->m_outputDock);
    window->addDockWidget(Qt::TopDockWidgetArea, window->m_outputDock);
    window->m_codeOutlineDock->hide();

    window->onResetLayout();
    for (QDockWidget *dock : five)
        QVERIFY2(!dock->isHidden(), qPrintable(dock->windowTitle()));
    QVERIFY(window->m_codeOutlineDock->isHidden()); // left as it was
    QCOMPARE(window->dockWidgetArea(window->m_projectDock), Qt::LeftDockWidgetArea);
    QCOMPARE(window->dockWidgetArea(window->m_toolboxDock), Qt::LeftDockWidgetArea);
    QCOMPARE(window->dockWidgetArea(window->m_commandLibraryDock), Qt::LeftDockWidgetArea);
    QCOMPARE(window->dockWidgetArea(window->m_propertiesDock), Qt::RightDockWidgetArea);
    QCOMPARE(window->dockWidgetArea(window->m_outputDock), Qt::BottomDockWidgetArea);
    QVERIFY(
        window->tabifiedDockWidgets(window->m_toolboxDock).contains(window->m_commandLibraryDock));
    QVERIFY(!window->tabifiedDockWidgets(window->m_toolboxDock).contains(window->m_projectDock));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已恢复默认布局"));
}

void MainWindowTest::alignmentReachesTheBackendsCanvas_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("native");
    QTest::newRow("zqwin") << QStringLiteral("zqwin") << true;
    QTest::newRow("win32") << QStringLiteral("win32") << false;
    QTest::newRow("d2dwin") << QStringLiteral("d2dwin") << false;
}

void MainWindowTest::alignmentReachesTheBackendsCanvas()
{
    QFETCH(QString, backend);
    QFETCH(bool, native);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = withProject(fixture, backend);
    QVERIFY(window);
    ZQWinDesignCanvas *nativeCanvas = window->m_zqwinCanvas;
    ZQWinComponentWidget *a
        = nativeCanvas->addComponent(ZQWinControlType::Button, QPointF(20, 40), true);
    ZQWinComponentWidget *b
        = nativeCanvas->addComponent(ZQWinControlType::Button, QPointF(140, 90), true);
    QVERIFY(a && b);
    nativeCanvas->selectComponent(a, false);
    nativeCanvas->selectComponent(b, true);
    twoSelectedLegacyComponents(window->m_designCanvas);
    const int nativeSteps = nativeCanvas->undoStack()->count();
    const int legacySteps = window->m_designCanvas->undoStack()->count();

    window->onAlignLeft();
    window->onSameWidth();
    QCOMPARE(nativeCanvas->undoStack()->count() > nativeSteps, native);
    QCOMPARE(window->m_designCanvas->undoStack()->count() > legacySteps, !native);
}

void MainWindowTest::toolWindowsAreMadeOnce_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("title");
    QTest::newRow("JSON") << QByteArray("onJsonTool") << QStringLiteral("JSON工具");
    QTest::newRow("string") << QByteArray("onStringTool") << QStringLiteral("字符串工具");
    QTest::newRow("colour") << QByteArray("onColorPicker") << QString();
    QTest::newRow("snippets") << QByteArray("onSnippetManager") << QString();
}

void MainWindowTest::toolWindowsAreMadeOnce()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, title);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    auto dialogOf = [window, slot]() -> QDialog * {
        if (slot == "onJsonTool")
            return window->m_jsonToolDialog;
        if (slot == "onStringTool")
            return window->m_stringToolDialog;
        if (slot == "onColorPicker")
            return window->m_colorPickerDialog;
        return window->m_snippetDialog;
    };
    QVERIFY(!dialogOf());
    QVERIFY(QMetaObject::invokeMethod(window, slot.constData()));
    QPointer<QDialog> first = dialogOf();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->parentWidget(), static_cast<QWidget *>(window));
    if (!title.isEmpty()) {
        QCOMPARE(first->windowTitle(), title);
        QCOMPARE(first->minimumSize(), QSize(700, 600));
    }
    if (auto *picker = qobject_cast<ColorPickerDialog *>(first.data()))
        QCOMPARE(picker->currentColor(), QColor(255, 128, 0));

    first->close(); // closing only hides it
    QVERIFY(QMetaObject::invokeMethod(window, slot.constData()));
    QVERIFY(first);
    QCOMPARE(dialogOf(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(window->findChildren<QDialog *>().count(first.data()), 1);
}

void MainWindowTest::fullScreenTogglesTheTopLevelWindow()
{
    ZQTest::MainWindowFixture fixture;
    QWidget shell;
    MainWindow *window = fixture.create(&shell);
    shell.show();
    QVERIFY(!shell.isFullScreen());

    window->onFullScreen();
    QVERIFY(shell.isFullScreen());
    QVERIFY(!window->isFullScreen());
    window->onFullScreen();
    QVERIFY(!shell.isFullScreen());
    fixture.destroy();
}

QTEST_MAIN(MainWindowTest)
#include "tst_commands.moc"
