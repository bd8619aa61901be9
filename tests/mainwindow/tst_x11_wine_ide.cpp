// The IDE end to end, tried as a new user would: the window the start-up makes, on the display
// of scripts/x11-run.sh with its window manager, where the programs the IDE builds and the
// window inspector run as well. Real pointer and keys (xdotool) for every click, drag and
// shortcut; the code is typed into the editor that has the keyboard focus. Once per look:
//   1. on the welcome page "  新建项目", name Demo, the look, "创建": the design page shows 主窗口;
//   2. 按钮 dragged from the palette onto the window; in the standard look the property panel's
//      文本 row captions it 确定, and a second button 取消 and labels 你好世界 and 世界你好 are
//      dropped and captioned the same way; where the designer writes handlers a double-click on the
//      button shows its handler in main.zc with the caret on its body line, and the call is typed
//      there;
//   3. Ctrl+F5 builds and starts the program; its window is looked at as a person sees it (the
//      captions drawn on faces of their own, Chinese glyphs rather than boxes), the inspector
//      clicks its button, the output shows what the handler printed, and closing the program
//      reports its exit code 0;
//   4. a line the C++ compiler refuses, Ctrl+F5: an error row on its line of main.zc, and a
//      double-click on the row puts the caret there.
// Debugging, in a project of two sources: breakpoints set with F8 on the caret's line, F5
// builds and starts the program, a click on its button stops it at each breakpoint with a box
// that names the file, the line, its text and the handler's variable; 确定 goes on, and a second
// F5 runs the same executable, whose 取消 ends it.
// With ZQ_KEEP_SCREENSHOTS set, the whole display is written there after each step
// (ide_<look>_<n>_<step>.png), and so are the pictures of the programs' windows.

#include "buildrecorder.h"
#include "mainwindowfixture.h"
#include "patientbuild.h"

#include "applog.h"
#include "codeeditor.h"
#include "componentwidget.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "editortestsupport.h"
#include "errorlistwidget.h"
#include "inspector.h"
#include "newprojectdialog.h"
#include "palettesearch.h"
#include "propertyeditor.h"
#include "propertyeditors.h"
#include "screenshot.h"
#include "startup.h"
#include "welcomewidget.h"
#include "x11pointer.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"

#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace BuildTesting;

namespace {

// A full build of the framework takes minutes on a loaded machine; the wait ends with the build.
constexpr qint64 kBuildLimitMs = 900000;

bool run(ZQTest::X11Pointer &pointer)
{
    const bool ok = pointer.run(ZQTest::wineWaitMs());
    if (!ok)
        qWarning("%s", qPrintable(pointer.errorText()));
    return ok;
}

bool clickAt(const QWidget *widget, const QPoint &local, int count = 1)
{
    ZQTest::X11Pointer pointer;
    pointer.moveTo(widget, local).click(Qt::LeftButton, count);
    return run(pointer);
}

bool keys(const QString &chord)
{
    ZQTest::X11Pointer pointer;
    pointer.key(chord);
    return run(pointer);
}

bool waitFor(const std::function<bool()> &done, qint64 limitMs = ZQTest::wineWaitMs())
{
    return QTest::qWaitFor(done, int(limitMs));
}

// Acts on the modal dialog that an input is about to open: its exec() holds the caller's stack,
// so the act runs from a timer inside the dialog's own loop once the dialog is shown.
class ModalActor
{
public:
    explicit ModalActor(std::function<QString(QWidget *)> act)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            m_timer.stop();
            QPointer<QWidget> guarded(modal);
            m_error = act(modal);
            m_done = true;
            // The caller's wait runs below the dialog's loop: a failed act ends the dialog, or
            // the wait would never come back.
            if (!m_error.isEmpty() && guarded && guarded->isVisible()) {
                if (auto *dialog = qobject_cast<QDialog *>(guarded.data()))
                    dialog->reject();
                else
                    guarded->close();
            }
        });
        m_timer.start();
    }
    // The dialog has been acted on and is gone; its error text, empty when all went well.
    bool waitUntilDone(QString *error)
    {
        const bool done = waitFor([this] { return m_done && !QApplication::activeModalWidget(); });
        if (!done) {
            *error = m_done ? QStringLiteral("the dialog stayed open: ") + m_error
                            : QStringLiteral("the dialog never showed");
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        } else {
            *error = m_error;
        }
        return done && m_error.isEmpty();
    }

private:
    QTimer m_timer;
    QString m_error;
    bool m_done = false;
};

// Name Demo and the look typed and picked in the new-project dialog, then "创建".
QString fillNewProjectDialog(QWidget *modal, const QString &lookText)
{
    auto *dialog = qobject_cast<NewProjectDialog *>(modal);
    if (!dialog)
        return QStringLiteral("not the new-project dialog: %1")
            .arg(modal->metaObject()->className());
    // Shown is enough: the click into the name field gives it the keyboard, as a user's does.
    if (!QTest::qWaitForWindowExposed(dialog, ZQTest::wineWaitMs()))
        return QStringLiteral("the new-project dialog never showed");
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("nameEdit"));
    auto *look = dialog->findChild<QComboBox *>(QStringLiteral("uiKindCombo"));
    auto *create = dialog->findChild<QPushButton *>(QStringLiteral("createButton"));
    if (!name || !look || !create)
        return QStringLiteral("the dialog lacks its name field, look list or create button");

    ZQTest::X11Pointer pointer;
    pointer.moveTo(name, name->rect().center()).click().key(QStringLiteral("ctrl+a"));
    pointer.type(QStringLiteral("Demo"));
    if (!run(pointer) || !waitFor([name] { return name->text() == QLatin1String("Demo"); }))
        return QStringLiteral("the name field holds \"%1\"").arg(name->text());

    const int wanted = look->findText(lookText);
    if (wanted < 0)
        return QStringLiteral("no look \"%1\"").arg(lookText);
    if (look->currentIndex() != wanted) {
        if (!clickAt(look, look->rect().center())
            || !waitFor([look] { return look->view()->isVisible(); }))
            return QStringLiteral("the look list did not open");
        QAbstractItemView *list = look->view();
        const QRect entry = list->visualRect(look->model()->index(wanted, 0));
        if (!clickAt(list->viewport(), entry.center()) || !waitFor([look, wanted] {
                return look->currentIndex() == wanted && !look->view()->isVisible();
            }))
            return QStringLiteral("the look list shows \"%1\"").arg(look->currentText());
    }
    if (!create->isEnabled())
        return QStringLiteral("创建 is disabled: %1").arg(create->toolTip());
    if (!clickAt(create, create->rect().center()))
        return QStringLiteral("the click on 创建 failed");
    return QString();
}

QPushButton *buttonWithText(const QWidget *parent, const QString &text)
{
    const auto buttons = parent->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

// A dock that shares its place with others shows once its tab is clicked, as a user does.
bool bringDockToFront(QMainWindow *window, QDockWidget *dock)
{
    if (!dock->visibleRegion().isEmpty())
        return true;
    const auto bars = window->findChildren<QTabBar *>();
    for (QTabBar *bar : bars) {
        if (bar->parentWidget() != window || !bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == dock->windowTitle())
                return clickAt(bar, bar->tabRect(i).center())
                    && waitFor([dock] { return !dock->visibleRegion().isEmpty(); });
        }
    }
    return false;
}

// The children step's windows by their text.
QHash<QString, QJsonObject> childrenByText(const ZQTest::Inspection &seen, int step)
{
    QHash<QString, QJsonObject> found;
    for (const QJsonValue &value : seen.step(step).value(u("children")).toArray())
        found.insert(value.toObject().value(u("text")).toString(), value.toObject());
    return found;
}

QString errorRows(const ErrorListWidget *errors)
{
    QStringList rows;
    for (int i = 0; i < errors->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = errors->topLevelItem(i);
        rows << item->text(1) + QLatin1Char(':') + item->text(2) + QLatin1Char(' ') + item->text(4);
    }
    return rows.join(QLatin1Char('\n'));
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void ide_data();
    void ide();
    void debug();

private:
    // The application as the IDE prepares it (look, log), QtTest's message handler kept.
    void prepareApplication();
    // The whole display, under ZQ_KEEP_SCREENSHOTS.
    void shot(const QString &look, const QString &step);
    bool waitForLine(MainWindow *window, const QString &line,
                     qint64 limitMs = ZQTest::wineWaitMs());
    // Makes the IDE the active window again after a program's window had the focus, as a click
    // on its title bar does.
    bool activate(QWidget *shell);
    // The design canvas of the look in front, its viewport and the main window's rectangle in
    // viewport coordinates.
    QWidget *canvasViewport(MainWindow *window, const QString &backend);
    QRect designedWindowRect(MainWindow *window, const QString &backend);
    QRect componentRect(MainWindow *window, const QString &backend, const QString &id);
    // The Direct2D control's rectangle in the client area of the program's window: the designer
    // draws the window's title band as part of the window, as the program does.
    QRect d2dProgramRect(MainWindow *window, const QString &id);

    // The palette entry of the kind dragged onto the design page's viewport at the point; an
    // error text, empty when it was dropped.
    static QString dropFromPalette(MainWindow *window, const QString &category, const QString &kind,
                                   QWidget *viewport, const QPoint &at);
    // An error text, empty when the standard look's item took the text.
    static QString captionLegacyItem(MainWindow *window, const QString &id, const QString &text);
    // "  新建项目" on the welcome page, name Demo and the look in the dialog, "创建".
    bool newProjectFromWelcomePage(MainWindow *window, const QString &lookText, QString *error);

    int m_shot = 0;
};

void MainWindowTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_INSPECTOR();
    ZQ_REQUIRE_X11_POINTER();
    // One display for the IDE, the programs it starts and the inspector.
    QCOMPARE(ZQTest::testDisplay(), qEnvironmentVariable("DISPLAY"));
    qputenv("ZQ_WINEPREFIX", ZQTest::testWinePrefix().toUtf8());
    qputenv("DA_ZOR_SKIP_CHANGELOG_WELCOME", "1");
}

void MainWindowTest::cleanup()
{
    ZQ::closeDebugLog();
}

void MainWindowTest::prepareApplication()
{
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    ZQ::prepareIdeApplication(*qApp);
    qInstallMessageHandler(testHandler);
}

void MainWindowTest::shot(const QString &look, const QString &step)
{
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (keep.isEmpty())
        return;
    QDir().mkpath(keep);
    ++m_shot;
    // What the last changes made painted first: the screen is read from the server.
    QCoreApplication::processEvents();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *top : windows) {
        if (top->isVisible())
            top->repaint();
    }
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    QVERIFY(screen.save(QDir(keep).filePath(
        u("ide_%1_%2_%3.png").arg(look).arg(m_shot, 2, 10, QLatin1Char('0')).arg(step))));
}

bool MainWindowTest::waitForLine(MainWindow *window, const QString &line, qint64 limitMs)
{
    if (waitFor([&] { return buildOutputLines(window->m_outputPanel).contains(line); }, limitMs))
        return true;
    qWarning("waited for \"%s\"; the build console holds:\n%s", qPrintable(line),
             qPrintable(buildOutput(window->m_outputPanel).right(6000)));
    return false;
}

bool MainWindowTest::activate(QWidget *shell)
{
    if (shell->isActiveWindow())
        return true;
    shell->activateWindow();
    shell->raise();
    return QTest::qWaitForWindowActive(shell, ZQTest::wineWaitMs());
}

QWidget *MainWindowTest::canvasViewport(MainWindow *window, const QString &backend)
{
    if (backend == QLatin1String("zqwin"))
        return window->m_zqwinCanvas->viewport();
    if (backend == QLatin1String("d2dwin"))
        return window->m_d2dCanvas->viewport();
    return window->m_designCanvas->viewport();
}

QRect MainWindowTest::designedWindowRect(MainWindow *window, const QString &backend)
{
    if (backend == QLatin1String("zqwin")) {
        ZQWinDesignCanvas *canvas = window->m_zqwinCanvas;
        const ZQWinComponentWidget *item = canvas->mainWindowItem();
        return item ? canvas->mapFromScene(item->sceneBoundingRect()).boundingRect() : QRect();
    }
    if (backend == QLatin1String("d2dwin")) {
        D2DDesignCanvas *canvas = window->m_d2dCanvas;
        const D2DComponentWidget *item = canvas->mainWindow();
        return item ? canvas->mapFromScene(item->sceneBoundingRect()).boundingRect() : QRect();
    }
    DesignCanvas *canvas = window->m_designCanvas;
    for (const ComponentWidget *component : canvas->components()) {
        if (component->componentType() == ZQ::Window)
            return canvas->mapFromScene(component->sceneBoundingRect()).boundingRect();
    }
    return QRect();
}

QRect MainWindowTest::componentRect(MainWindow *window, const QString &backend, const QString &id)
{
    if (backend == QLatin1String("zqwin")) {
        ZQWinDesignCanvas *canvas = window->m_zqwinCanvas;
        for (const ZQWinComponentWidget *item : canvas->components()) {
            if (item->id() == id)
                return canvas->mapFromScene(item->sceneBoundingRect()).boundingRect();
        }
        return QRect();
    }
    if (backend == QLatin1String("d2dwin")) {
        D2DDesignCanvas *canvas = window->m_d2dCanvas;
        for (const D2DComponentWidget *item : canvas->components()) {
            if (item != canvas->mainWindow() && item->id() == id)
                return canvas->mapFromScene(item->sceneBoundingRect()).boundingRect();
        }
        return QRect();
    }
    DesignCanvas *canvas = window->m_designCanvas;
    const ComponentWidget *item = canvas->componentById(id);
    return item ? canvas->mapFromScene(item->sceneBoundingRect()).boundingRect() : QRect();
}

QRect MainWindowTest::d2dProgramRect(MainWindow *window, const QString &id)
{
    D2DDesignCanvas *canvas = window->m_d2dCanvas;
    for (const D2DComponentWidget *item : canvas->components()) {
        if (item != canvas->mainWindow() && item->id() == id)
            return item->geometry().translated(-canvas->mainWindow()->pos()).toRect();
    }
    return QRect();
}

QString MainWindowTest::dropFromPalette(MainWindow *window, const QString &category,
                                        const QString &kind, QWidget *viewport, const QPoint &at)
{
    if (!bringDockToFront(window, window->m_toolboxDock))
        return QStringLiteral("the palette does not show");
    auto *tree = window->m_toolboxStack->currentWidget()->findChild<QTreeWidget *>();
    QTreeWidgetItem *entry = tree ? ZQTest::treeEntry(tree, category, kind) : nullptr;
    if (!entry)
        return QStringLiteral("the palette has no %1 under %2").arg(kind, category);
    QTreeWidgetItem *parent = entry->parent();
    if (!parent->isExpanded()
        && (!clickAt(tree->viewport(), tree->visualItemRect(parent).center(), 2)
            || !waitFor([parent] { return parent->isExpanded(); })))
        return QStringLiteral("the category %1 does not open").arg(category);
    tree->scrollToItem(entry);
    if (!viewport->rect().contains(at))
        return QStringLiteral("the drop point %1,%2 lies outside the canvas's %3x%4")
            .arg(at.x())
            .arg(at.y())
            .arg(viewport->width())
            .arg(viewport->height());
    ZQTest::X11Pointer pointer;
    pointer.dragTo(tree->viewport(), tree->visualItemRect(entry).center(), viewport, at);
    return run(pointer) ? QString() : QStringLiteral("the drag of %1 failed").arg(kind);
}

// The standard look's item selected by a click on the canvas and its 文本 row in the property
// panel given the text: a click into the row, Ctrl+A and the characters typed, as a user does.
QString MainWindowTest::captionLegacyItem(MainWindow *window, const QString &id,
                                          const QString &text)
{
    DesignCanvas *canvas = window->m_designCanvas;
    ComponentWidget *item = canvas->componentById(id);
    if (!item)
        return QStringLiteral("no %1 on the canvas").arg(id);
    const QRect place = canvas->mapFromScene(item->sceneBoundingRect()).boundingRect();
    PropertyEditor *panel = window->m_propertyEditor;
    if (!clickAt(canvas->viewport(), place.center())
        || !waitFor([panel, item] { return panel->component() == item; }))
        return QStringLiteral("a click on %1 did not show it in the property panel").arg(id);
    if (!bringDockToFront(window, window->m_propertiesDock))
        return QStringLiteral("the property panel does not show");
    auto *row = qobject_cast<StringPropertyEditor *>(panel->editors().value(u("text")));
    if (!row)
        return QStringLiteral("the panel has no text row for %1").arg(id);
    QLineEdit *field = row->lineEdit();
    if (field->visibleRegion().isEmpty())
        return QStringLiteral("the text row of %1 is out of sight").arg(id);
    if (!clickAt(field, field->rect().center()) || !waitFor([field] { return field->hasFocus(); })
        || !keys(u("ctrl+a"))
        || !waitFor([field] { return field->selectedText() == field->text(); }))
        return QStringLiteral("the text row of %1 did not take the keyboard").arg(id);
    EditorTest::typeInto(field, text);
    if (!waitFor([item, text] { return item->getProperty(u("text")).toString() == text; }))
        return QStringLiteral("%1 holds the text \"%2\"")
            .arg(id, item->getProperty(u("text")).toString());
    return QString();
}

bool MainWindowTest::newProjectFromWelcomePage(MainWindow *window, const QString &lookText,
                                               QString *error)
{
    QPushButton *newProject = buttonWithText(window->m_welcomeWidget, u("  新建项目"));
    if (!newProject) {
        *error = QStringLiteral("the welcome page has no 新建项目");
        return false;
    }
    ModalActor dialog([&](QWidget *modal) { return fillNewProjectDialog(modal, lookText); });
    ZQTest::X11Pointer pointer;
    pointer.moveTo(newProject, newProject->rect().center()).click();
    pointer.start(); // the click opens the dialog's own loop
    return dialog.waitUntilDone(error) && pointer.waitForFinished(ZQTest::wineWaitMs());
}

void MainWindowTest::ide_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("lookText");
    // The program's main window: its class and window text.
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("windowText");
    QTest::addColumn<QString>("buttonClass");
    QTest::addColumn<QString>("caption");
    QTest::newRow("win32") << u("win32") << u("标准窗口") << u("ZQWnd") << u("Demo")
                           << u("ZQ_D2DPushButton") << u("确定");
    QTest::newRow("zqwin") << u("zqwin") << u("ZQ窗口") << u("ZQWnd") << u("Demo") << u("Button")
                           << QString();
    // The Direct2D window draws its controls and its title (the designed one) itself, its
    // window text is the back-end's name, and its designer writes no handlers.
    QTest::newRow("d2dwin") << u("d2dwin") << u("高级自绘窗口") << u("D2DAdvancedWindow")
                            << u("高级自绘窗口") << QString() << QString();
}

void MainWindowTest::ide()
{
    QFETCH(QString, backend);
    QFETCH(QString, lookText);
    QFETCH(QString, windowClass);
    QFETCH(QString, windowText);
    QFETCH(QString, buttonClass);
    QFETCH(QString, caption);
    const bool writesHandlers = backend != QLatin1String("d2dwin");

    RuntimeDirSandbox runtime;
    ZQTest::MainWindowFixture fixture;
    // The real build controller, whose tools may take longer on a busy machine.
    MainWindow::setCompilerFactoryForTests(ZQTest::patientCompiler);
    const QString location = fixture.scratchPath(backend);
    fixture.setSetting(u("Project/defaultPath"), location);
    prepareApplication();
    std::unique_ptr<FramelessMainWindow> shell = ZQ::createIdeWindow({u("zelqora")});
    auto *window = qobject_cast<MainWindow *>(shell->contentWidget());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(shell.get(), ZQTest::wineWaitMs()));

    // 1. A new project from the welcome page.
    QCOMPARE(window->m_centralStack->currentWidget(), window->welcomePageWidget());
    QString error;
    const bool created = newProjectFromWelcomePage(window, lookText, &error);
    if (!created)
        shot(backend, u("dialog-failed"));
    QVERIFY2(created, qPrintable(error));
    const QString folder = location + u("/Demo");
    QVERIFY(QFileInfo::exists(folder + u("/Demo.zqproj")));
    QCOMPARE(window->m_projectManager->currentProject().uiBackend, backend);
    QCOMPARE(window->m_centralStack->currentWidget(), window->m_workspaceWidget);
    QTRY_COMPARE(window->m_centralTabWidget->currentIndex(), 1);
    QWidget *viewport = canvasViewport(window, backend);
    QTRY_VERIFY(viewport->isVisible());
    if (backend == QLatin1String("zqwin")) {
        QVERIFY(window->m_zqwinCanvas->mainWindowItem());
        QCOMPARE(window->m_zqwinCanvas->mainWindowItem()->id(), u("主窗口"));
    } else if (backend == QLatin1String("d2dwin")) {
        QVERIFY(window->m_d2dCanvas->mainWindow());
        QCOMPARE(window->m_d2dCanvas->mainWindow()->getProperty(u("text")).toString(), u("Demo"));
    } else {
        QVERIFY(window->m_designCanvas->componentById(u("主窗口")));
    }
    shot(backend, u("created"));
    const QRect designed = designedWindowRect(window, backend);
    QVERIFY(!designed.isEmpty());
    QVERIFY2(viewport->rect().contains(designed.topLeft() + QPoint(80, 100)),
             qPrintable(QStringLiteral("window %1,%2 %3x%4 in a viewport of %5x%6")
                            .arg(designed.x())
                            .arg(designed.y())
                            .arg(designed.width())
                            .arg(designed.height())
                            .arg(viewport->width())
                            .arg(viewport->height())));

    // 2. 按钮 from the palette onto the window.
    const QString category = backend == QLatin1String("d2dwin") ? u("输入") : u("基础组件");
    error = dropFromPalette(window, category, u("按钮"), viewport,
                            designed.topLeft() + QPoint(80, 100));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!componentRect(window, backend, u("按钮1")).isEmpty(),
                             ZQTest::wineWaitMs());
    shot(backend, u("dropped"));
    if (backend == QLatin1String("win32")) {
        // Captions typed into the property panel, a label and a second button beside them:
        // pairs whose texts differ only in their Chinese characters, which boxes drawn for
        // missing glyphs would make look the same.
        QVERIFY2((error = captionLegacyItem(window, u("按钮1"), u("确定"))).isEmpty(),
                 qPrintable(error));
        const struct
        {
            const char *kind;
            QPoint at;
            const char *id;
            const char *text;
        } added[] = {{"标签", {80, 170}, "标签1", "你好世界"},
                     {"按钮", {260, 100}, "按钮2", "取消"},
                     {"标签", {260, 170}, "标签2", "世界你好"}};
        for (const auto &one : added) {
            error = dropFromPalette(window, category, u(one.kind), viewport,
                                    designed.topLeft() + one.at);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QTRY_VERIFY_WITH_TIMEOUT(window->m_designCanvas->componentById(u(one.id)),
                                     ZQTest::wineWaitMs());
            QVERIFY2((error = captionLegacyItem(window, u(one.id), u(one.text))).isEmpty(),
                     qPrintable(error));
        }
        shot(backend, u("captions"));
    }

    // Where the designer writes handlers a double-click on the button shows its handler.
    CodeEditor *editor = nullptr;
    int callLine = 0;
    if (writesHandlers) {
        QVERIFY(clickAt(viewport, componentRect(window, backend, u("按钮1")).center(), 2));
        QTRY_COMPARE(window->m_centralTabWidget->currentIndex(), 0);
        editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
        QVERIFY(editor);
        QCOMPARE(QFileInfo(editor->filePath()).fileName(), u("main.zc"));
        const QString signature = u("函数 按钮1.单击() {");
        QVERIFY2(editor->toPlainText().contains(signature), qPrintable(editor->toPlainText()));
        const QTextBlock body = editor->textCursor().block();
        QCOMPARE(body.text(), u("\t"));
        QCOMPARE(body.previous().text(), signature);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        EditorTest::typeInto(QApplication::focusWidget(), u("输出(\"已点击\")"));
        const QString handler = signature + u("\n\t输出(\"已点击\")\n}");
        QVERIFY2(editor->toPlainText().contains(handler), qPrintable(editor->toPlainText()));
        callLine = editor->textCursor().blockNumber() + 1;
        shot(backend, u("handler"));
    }

    // 3. Ctrl+F5: built, started, looked at, its button clicked, closed.
    QVERIFY(activate(shell.get()));
    QVERIFY(keys(u("ctrl+F5")));
    QVERIFY(waitForLine(window, u("编译成功！"), kBuildLimitMs));
    QVERIFY(waitForLine(window, u("正在启动程序...")));
    const QString key = ZQ::normalizeProjectPath(folder);
    QTRY_VERIFY_WITH_TIMEOUT(window->m_runningProjects.contains(key), ZQTest::wineWaitMs());
    const QString exeOption
        = u("exe=") + ZQTest::windowsPath(folder + u("/build/x64/release/Demo.exe"));
    const QStringList programWindow
        = {u("wait"), exeOption, u("class=") + windowClass, u("title=") + windowText};
    const QString shotFile = QDir(location).filePath(u("program-%1.bmp").arg(backend));
    const ZQTest::Inspection looked = ZQTest::inspect(
        programWindow
        + QStringList {u("children"), u("screenshot"), u("file=") + ZQTest::windowsPath(shotFile)});
    QVERIFY2(looked.ok, qPrintable(looked.log));
    const ZQTest::Screenshot picture(shotFile, looked.step(2));
    QVERIFY2(!picture.isNull(), qPrintable(shotFile));
    const QJsonArray client = looked.step(0).value(u("client")).toArray();
    const QRect clientRect(0, 0, client.at(0).toInt(), client.at(1).toInt());

    if (backend == QLatin1String("d2dwin")) {
        // Everything is drawn on the one window: the title on its band, the button's caption
        // on a face that is not the window's background (the corner far from the button).
        const QImage title = picture.area(QRect(0, 0, clientRect.width() - 3 * 45, 32));
        QVERIFY2(ZQTest::colourCount(title) > 2, qPrintable(shotFile));
        const QRect buttonArea = d2dProgramRect(window, u("按钮1"));
        QVERIFY2(clientRect.contains(buttonArea), qPrintable(shotFile));
        const QImage face = picture.area(buttonArea);
        QVERIFY2(ZQTest::colourCount(face) > 2, qPrintable(shotFile));
        const QRgb background = ZQTest::commonColour(
            picture.area(QRect(clientRect.center(), clientRect.bottomRight())));
        QVERIFY2(ZQTest::commonColour(face) != background, qPrintable(shotFile));
        shot(backend, u("running"));
    } else {
        // The button the handler belongs to by its class (and caption), the other windows by
        // their texts.
        const QHash<QString, QJsonObject> byText = childrenByText(looked, 1);
        int buttonId = 0;
        QRect buttonArea;
        for (const QJsonValue &value : looked.step(1).value(u("children")).toArray()) {
            const QJsonObject child = value.toObject();
            if (child.value(u("class")).toString().compare(buttonClass, Qt::CaseInsensitive) == 0
                && (caption.isEmpty() || child.value(u("text")).toString() == caption)) {
                buttonId = child.value(u("id")).toInt();
                buttonArea = ZQTest::inspectorRect(child.value(u("rect")).toArray());
            }
        }
        QVERIFY2(buttonId != 0, qPrintable(looked.log));
        // The program's window shows its button: the caption on a face that is not the window's.
        const QRgb background = ZQTest::commonColour(picture.area(clientRect));
        const QImage face = picture.area(buttonArea);
        QVERIFY2(ZQTest::colourCount(face) > 2, qPrintable(shotFile));
        QVERIFY2(ZQTest::commonColour(face) != background, qPrintable(shotFile));
        if (backend == QLatin1String("win32")) {
            // The captions the panel gave: each pair drawn with its own glyphs, the second
            // button on a face of its own, the labels' text on the window.
            const auto areaOf = [&](const char *text) {
                const QJsonObject child = byText.value(u(text));
                return child.value(u("visible")).toBool()
                    ? picture.area(ZQTest::inspectorRect(child.value(u("rect")).toArray()))
                    : QImage();
            };
            QCOMPARE(byText.value(u("取消")).value(u("class")).toString(), buttonClass);
            for (const char *text : {"确定", "取消", "你好世界", "世界你好"})
                QVERIFY2(ZQTest::colourCount(areaOf(text)) > 2,
                         qPrintable(u(text) + u(" ") + shotFile + u("\n") + looked.log));
            QVERIFY2(ZQTest::commonColour(areaOf("取消")) != background, qPrintable(shotFile));
            for (const auto &pair :
                 {std::make_pair("确定", "取消"), std::make_pair("你好世界", "世界你好")}) {
                QCOMPARE(areaOf(pair.first).size(), areaOf(pair.second).size());
                QVERIFY2(!ZQTest::samePixels(areaOf(pair.first), areaOf(pair.second)),
                         qPrintable(shotFile));
            }
        }
        const ZQTest::Inspection clicked
            = ZQTest::inspect(programWindow + QStringList {u("click"), u("id=%1").arg(buttonId)});
        QVERIFY2(clicked.ok, qPrintable(clicked.log));
        QVERIFY(waitForLine(window, u("已点击")));
        shot(backend, u("running"));
    }
    const ZQTest::Inspection closed = ZQTest::inspect(programWindow + QStringList {u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    QVERIFY(waitForLine(window, u("程序已退出（项目路径: %1），退出码: 0").arg(key)));
    QTRY_VERIFY(!window->m_runningProjects.contains(key));
    shot(backend, u("closed"));
    if (!writesHandlers)
        return; // no line of the user's code to break

    // 4. A line the C++ compiler refuses (the checks leave "#" constants to the Windows headers,
    // which have none of this name): an error row on its line, and a double-click there leads
    // to it.
    QVERIFY(activate(shell.get()));
    {
        QTextCursor end(editor->document()->findBlockByNumber(callLine - 1));
        end.movePosition(QTextCursor::EndOfBlock);
        QVERIFY(clickAt(editor->viewport(), editor->cursorRect(end).center() + QPoint(40, 0)));
    }
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
    QCOMPARE(editor->textCursor().blockNumber() + 1, callLine);
    QVERIFY(editor->textCursor().atBlockEnd());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EditorTest::typeInto(QApplication::focusWidget(), u("输出(#ZQ_NO_SUCH_CONSTANT)"));
    const int failingLine = callLine + 1;
    // The build's save tidied the lines of step 2.
    const QTextBlock typed = editor->document()->findBlockByNumber(failingLine - 1);
    QVERIFY2(typed.text().trimmed() == u("输出(#ZQ_NO_SUCH_CONSTANT)")
                 && typed.previous().text().contains(u("\"已点击\""))
                 && typed.next().text() == u("}"),
             qPrintable(editor->toPlainText()));
    QVERIFY(keys(u("ctrl+F5")));
    // The build empties the error list when it starts; rows and no build running: it has ended.
    ErrorListWidget *errors = window->m_outputPanel->errorList();
    QTRY_VERIFY_WITH_TIMEOUT(!window->m_isCompiling && errors->topLevelItemCount() > 0,
                             kBuildLimitMs);
    const QString main = QFileInfo(folder + u("/source/main.zc")).absoluteFilePath();
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < errors->topLevelItemCount() && !row; ++i) {
        QTreeWidgetItem *item = errors->topLevelItem(i);
        const QString message = item->text(4);
        if (QFileInfo(item->text(1)).absoluteFilePath() == main
            && item->text(2).toInt() == failingLine
            && (message.startsWith(u("编译错误（第")) || message.startsWith(u("编译报错（第"))))
            row = item;
    }
    QVERIFY2(
        row,
        qPrintable(errorRows(errors) + u("\n") + buildOutput(window->m_outputPanel).right(4000)));
    QVERIFY(!window->m_runningProjects.contains(key));
    // The caret elsewhere first, so that the double-click is what brings it to the line.
    editor->moveCursor(QTextCursor::Start);
    QTRY_VERIFY(errors->isVisible());
    errors->scrollToItem(row);
    shot(backend, u("error"));
    QVERIFY(clickAt(errors->viewport(), errors->visualItemRect(row).center(), 2));
    QTRY_COMPARE(window->m_centralTabWidget->currentIndex(), 0);
    QCOMPARE(window->m_editorTabWidget->currentWidget(), static_cast<QWidget *>(editor));
    QTRY_COMPARE(editor->textCursor().blockNumber() + 1, failingLine);
    shot(backend, u("error-line"));
}

void MainWindowTest::debug()
{
    RuntimeDirSandbox runtime;
    ZQTest::MainWindowFixture fixture;
    // The real build controller, whose tools may take longer on a busy machine.
    MainWindow::setCompilerFactoryForTests(ZQTest::patientCompiler);
    const QString location = fixture.scratchPath(u("debug"));
    fixture.setSetting(u("Project/defaultPath"), location);
    prepareApplication();
    std::unique_ptr<FramelessMainWindow> shell = ZQ::createIdeWindow({u("zelqora")});
    auto *window = qobject_cast<MainWindow *>(shell->contentWidget());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(shell.get(), ZQTest::wineWaitMs()));

    // A new project from the welcome page with a button on its window and two sources.
    QString error;
    QVERIFY2(newProjectFromWelcomePage(window, u("标准窗口"), &error), qPrintable(error));
    const QString folder = location + u("/Demo");
    QCOMPARE(window->m_centralStack->currentWidget(), window->m_workspaceWidget);
    DesignCanvas *canvas = window->m_designCanvas;
    QVERIFY(canvas->loadFromFile(folder + u("/ui/主窗口.zui")));
    QVERIFY(canvas->addComponent(ZQ::Button, QPoint(120, 140)));
    const QString main = folder + u("/source/main.zc");
    const QString tool = folder + u("/source/工具.zc");
    writeFile(main,
              "函数 按钮1.单击() {\n"
              "    整数 计数 = 41\n"
              "    计数 = 加一(计数)\n"
              "    输出(\"第三：\" + 到文本(计数))\n"
              "}\n");
    writeFile(tool, "函数 加一(整数 n) 返回 整数 {\n    返回 n + 1\n}\n");

    // F8 on the second statement of the handler and on the function's line in 工具.zc, on the
    // code page.
    if (window->m_centralTabWidget->currentIndex() != 0) {
        QTabBar *pages = window->m_centralTabWidget->tabBar();
        QVERIFY(clickAt(pages, pages->tabRect(0).center()));
        QTRY_COMPARE(window->m_centralTabWidget->currentIndex(), 0);
    }
    for (const auto &mark : {qMakePair(main, 3), qMakePair(tool, 2)}) {
        window->openFile(mark.first);
        auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
        QVERIFY(editor);
        QTRY_VERIFY(editor->isVisible());
        const QTextBlock block = editor->document()->findBlockByNumber(mark.second - 1);
        QTextCursor end(block);
        end.movePosition(QTextCursor::EndOfBlock);
        QVERIFY(activate(shell.get()));
        QVERIFY(clickAt(editor->viewport(), editor->cursorRect(end).center()));
        QTRY_COMPARE(editor->textCursor().blockNumber() + 1, mark.second);
        QVERIFY(keys(u("F8")));
        QTRY_COMPARE(editor->breakpoints, QList<int> {mark.second});
    }
    shot(u("debug"), u("breakpoints"));

    QVERIFY(keys(u("F5")));
    QVERIFY(waitForLine(window, u("编译成功！"), kBuildLimitMs));
    QVERIFY(waitForLine(window, u("正在启动程序...")));
    const QString key = ZQ::normalizeProjectPath(folder);
    const QString exeOption
        = u("exe=") + ZQTest::windowsPath(folder + u("/build/x64/release/Demo.exe"));
    const auto clickButton = [&] {
        const ZQTest::Inspection seen
            = ZQTest::inspect({u("wait"), exeOption, u("title=Demo"), u("children")});
        int buttonId = 0;
        for (const QJsonValue &value : seen.step(1).value(u("children")).toArray()) {
            const QJsonObject child = value.toObject();
            if (child.value(u("class")).toString() == u("ZQ_D2DPushButton"))
                buttonId = child.value(u("id")).toInt();
        }
        const ZQTest::Inspection clicked = ZQTest::inspect(
            {u("wait"), exeOption, u("title=Demo"), u("click"), u("id=%1").arg(buttonId)});
        if (!seen.ok || buttonId == 0 || !clicked.ok)
            qWarning("%s\n%s", qPrintable(seen.log), qPrintable(clicked.log));
        return seen.ok && buttonId != 0 && clicked.ok;
    };
    QVERIFY(clickButton());

    const ZQTest::Inspection first = ZQTest::inspect({u("msgbox"), exeOption});
    QVERIFY2(first.ok, qPrintable(first.log));
    shot(u("debug"), u("stopped"));
    QCOMPARE(first.step(0).value(u("title")).toString(), u("Z++ 调试器"));
    const QString firstText = first.step(0).value(u("text")).toString();
    for (const QString &part : {u("断点暂停"), u("文件: main\n"), u("行号: 3\n"),
                                u("\n计数 = 加一(计数)\n"), u("变量值:\n计数 = 41")})
        QVERIFY2(firstText.contains(part), qPrintable(firstText));
    QVERIFY(!buildOutputLines(window->m_outputPanel).contains(u("第三：42")));
    const ZQTest::Inspection goOn = ZQTest::inspect({u("msgbox"), exeOption, u("button=ok")});
    QVERIFY2(goOn.ok, qPrintable(goOn.log));
    // The stop in the second source.
    const ZQTest::Inspection second = ZQTest::inspect({u("msgbox"), exeOption, u("button=ok")});
    QVERIFY2(second.ok, qPrintable(second.log));
    const QString secondText = second.step(0).value(u("text")).toString();
    for (const QString &part : {u("文件: 工具\n"), u("行号: 2\n"), u("\n返回 n + 1\n")})
        QVERIFY2(secondText.contains(part), qPrintable(secondText));
    QVERIFY(waitForLine(window, u("第三：42")));
    const ZQTest::Inspection closed
        = ZQTest::inspect({u("wait"), exeOption, u("title=Demo"), u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    const QString exitLine = u("程序已退出（项目路径: %1），退出码: 0").arg(key);
    QVERIFY(waitForLine(window, exitLine));
    QTRY_VERIFY(!window->m_runningProjects.contains(key));

    // F5 again: nothing changed, the same executable; 取消 ends it.
    QVERIFY(activate(shell.get()));
    QVERIFY(keys(u("F5")));
    QVERIFY(waitForLine(window, u("无修改且断点未变化，跳过编译，直接调试运行...")));
    QVERIFY(clickButton());
    const ZQTest::Inspection cancelled
        = ZQTest::inspect({u("msgbox"), exeOption, u("button=cancel")});
    QVERIFY2(cancelled.ok, qPrintable(cancelled.log));
    QTRY_VERIFY_WITH_TIMEOUT(buildOutputLines(window->m_outputPanel).count(exitLine) == 2,
                             ZQTest::wineWaitMs());
    QTRY_VERIFY(!window->m_runningProjects.contains(key));
    QCOMPARE(buildOutputLines(window->m_outputPanel).count(u("第三：42")), 1);
    shot(u("debug"), u("cancelled"));
}

QTEST_MAIN(MainWindowTest)
#include "tst_x11_wine_ide.moc"
