// The window settings read at start and written at close, the settings dialog's changes, and
// the window's own events: close with unsaved work, drops, the tab shortcuts and the frameless
// shell around the window.

#include "designcanvas.h"
#include "mainwindowfixture.h"
#include "outputpanel.h"
#include "outputtextedit.h"
#include "savingtesting.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QtTest>

using ZQTest::ScriptedPromptService;

namespace {

QByteArray geometryOfSize(int width, int height)
{
    QMainWindow window;
    window.resize(width, height);
    return window.saveGeometry();
}

// The frameless shell as the main window sees it: a window with the invokable fitToScreen(bool)
// that reads the property geometryRestored.
class ShellStandIn : public QWidget
{
    Q_OBJECT

public:
    Q_INVOKABLE void fitToScreen(bool forceCentre)
    {
        calls << forceCentre;
        restoredWhenFitted = property("geometryRestored");
    }

    QList<bool> calls;
    QVariant restoredWhenFitted;
};

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void dockState_data();
    void dockState();
    void clampedValues_data();
    void clampedValues();
    void shellTakesTheGeometry();
    void closeWithUnsavedWork_data();
    void closeWithUnsavedWork();
    void tabShortcuts();
    void droppedProjectFileOpensTheProject();

private:
    ZQTest::RuntimeFolder m_runtime; // of the save trace
};

void MainWindowTest::geometry_data()
{
    QTest::addColumn<QSize>("stored"); // the size of the stored geometry
    QTest::addColumn<QSize>("remembered"); // windowWidth and windowHeight, invalid for none
    QTest::addColumn<QSize>("opened");
    QTest::addColumn<bool>("kept");
    QTest::newRow("too big, remembered size")
        << QSize(5000, 3000) << QSize(1600, 1000) << QSize(1600, 1000) << false;
    QTest::newRow("too big, nothing remembered")
        << QSize(5000, 3000) << QSize() << QSize(1480, 960) << false;
    QTest::newRow("too big, remembered out of range")
        << QSize(5000, 3000) << QSize(700, 1000) << QSize(1480, 960) << false;
    QTest::newRow("usable") << QSize(1300, 900) << QSize(1600, 1000) << QSize(1300, 900) << true;
}

void MainWindowTest::geometry()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, remembered);
    QFETCH(QSize, opened);
    QFETCH(bool, kept);
    ZQTest::MainWindowFixture fixture;
    fixture.setSetting("MainWindow/geometry", geometryOfSize(stored.width(), stored.height()));
    if (remembered.isValid()) {
        fixture.setSetting("MainWindow/windowWidth", remembered.width());
        fixture.setSetting("MainWindow/windowHeight", remembered.height());
    }
    if (!kept) {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Invalid geometry data detected, clearing it"));
    }
    MainWindow *window = fixture.create();
    QCOMPARE(window->size(), opened);
    QSettings settings(fixture.settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.contains("MainWindow/geometry"), kept);
}

void MainWindowTest::dockState_data()
{
    QTest::addColumn<QVariant>("version"); // invalid: no key
    QTest::addColumn<bool>("stateKept");
    QTest::addColumn<QVariant>("versionAfter");
    QTest::addColumn<bool>("outputFloating"); // the stored layout's, when it was restored
    QTest::newRow("before versioning") << QVariant() << true << QVariant(4) << true;
    QTest::newRow("current") << QVariant(4) << true << QVariant(4) << true;
    QTest::newRow("version 3") << QVariant(3) << false << QVariant() << false;
}

void MainWindowTest::dockState()
{
    QFETCH(QVariant, version);
    QFETCH(bool, stateKept);
    QFETCH(QVariant, versionAfter);
    QFETCH(bool, outputFloating);
    ZQTest::MainWindowFixture fixture;
    // A layout of the window itself with the output dock floating.
    QByteArray state;
    {
        MainWindow *first = fixture.create();
        first->m_outputDock->setFloating(true);
        state = first->saveState(0);
        fixture.destroy();
    }
    QFile::remove(fixture.settingsPath());
    fixture.setSetting("MainWindow/state", state);
    if (version.isValid())
        fixture.setSetting("MainWindow/dockLayoutVersion", version);

    MainWindow *window = fixture.create();

    QSettings settings(fixture.settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.contains("MainWindow/state"), stateKept);
    QCOMPARE(settings.value("MainWindow/dockLayoutVersion"), versionAfter);
    QCOMPARE(window->m_outputDock->isFloating(), outputFloating);
}

void MainWindowTest::clampedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("used");
    QTest::newRow("interval 10") << "General/autoSaveInterval" << 10 << 30;
    QTest::newRow("interval 7200") << "General/autoSaveInterval" << 7200 << 3600;
    QTest::newRow("interval 60") << "General/autoSaveInterval" << 60 << 60;
    QTest::newRow("output font 4") << "Compiler/outputFontSize" << 4 << 6;
    QTest::newRow("output font 60") << "Compiler/outputFontSize" << 60 << 48;
}

void MainWindowTest::clampedValues()
{
    QFETCH(QString, key);
    QFETCH(int, stored);
    QFETCH(int, used);
    ZQTest::MainWindowFixture fixture;
    fixture.setSetting(key, stored);
    fixture.setSetting("General/autoSaveEnabled", true);
    MainWindow *window = fixture.create();
    if (key.startsWith(QLatin1String("General"))) {
        QCOMPARE(window->m_autoSaveInterval, used);
        // Running right after construction, at the interval in milliseconds.
        QVERIFY(window->m_autoSaveTimer->isActive());
        QCOMPARE(window->m_autoSaveTimer->interval(), used * 1000);
    } else {
        const auto consoles = window->m_outputPanel->findChildren<OutputTextEdit *>();
        QVERIFY(!consoles.isEmpty());
        for (OutputTextEdit *console : consoles)
            QCOMPARE(console->font().pointSize(), used);
    }
}

void MainWindowTest::shellTakesTheGeometry()
{
    ZQTest::MainWindowFixture fixture;
    fixture.setSetting("MainWindow/geometry", geometryOfSize(1300, 900));
    ShellStandIn shell;
    MainWindow *window = fixture.create(&shell);
    QCOMPARE(shell.size(), QSize(1300, 900));
    QCOMPARE(shell.calls, QList<bool> {false});
    QCOMPARE(shell.restoredWhenFitted, QVariant(true));

    shell.resize(1250, 850);
    window->saveWindowSettings();
    window->m_settings->sync();
    QSettings settings(fixture.settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("MainWindow/windowWidth").toInt(), 1250);
    QCOMPARE(settings.value("MainWindow/windowHeight").toInt(), 850);
    fixture.destroy();
}

void MainWindowTest::closeWithUnsavedWork_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<int>("answer"); // NoButton: no question
    QTest::addColumn<bool>("accepted");
    QTest::newRow("unnamed empty tab") << "empty tab" << int(QMessageBox::NoButton) << true;
    QTest::newRow("modified design, cancel") << "design" << int(QMessageBox::Cancel) << false;
    QTest::newRow("modified design, discard") << "design" << int(QMessageBox::Discard) << true;
    QTest::newRow("modified design, saved") << "design" << int(QMessageBox::Save) << true;
    QTest::newRow("design whose write fails")
        << "failing design" << int(QMessageBox::Save) << false;
}

void MainWindowTest::closeWithUnsavedWork()
{
    QFETCH(QString, work);
    QFETCH(int, answer);
    QFETCH(bool, accepted);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    const QString project = fixture.scratchPath("p") + "/Demo";
    QVERIFY(ZQTest::createProject(window->m_projectManager, "Demo", project));
    window->m_designCanvas->setModified(false);
    if (work == QLatin1String("empty tab")) {
        ZQTest::addCodeTab(window->m_editorTabWidget, QString(), QStringLiteral("  \n"), false);
    } else {
        const QString design
            = project + (work == QLatin1String("design") ? "/ui/另一.zui" : "/ui/占位.zui");
        if (work != QLatin1String("design"))
            QVERIFY(QDir().mkpath(design));
        window->m_designCanvas->setFilePath(design);
        window->m_designCanvas->setModified(true);
    }
    ScriptedPromptService &script = fixture.prompts();
    const int asked = script.questions().size();
    if (answer != QMessageBox::NoButton)
        script.answerButton(QMessageBox::StandardButton(answer));
    if (work == QLatin1String("failing design"))
        script.answerButton(QMessageBox::Ok);

    QCloseEvent event;
    window->closeEvent(&event);

    QCOMPARE(event.isAccepted(), accepted);
    const QList<ScriptedPromptService::Question> questions = script.questions().mid(asked);
    if (answer == QMessageBox::NoButton) {
        QCOMPARE(questions.size(), 0);
        return;
    }
    QCOMPARE(questions[0].title, QStringLiteral("保存更改"));
    QCOMPARE(questions[0].text, QStringLiteral("项目有未保存的更改。\n是否保存?"));
    if (work == QLatin1String("failing design"))
        QVERIFY(questions[1].text.startsWith(QStringLiteral("无法保存界面文件: ")));
    if (answer == QMessageBox::Save && accepted)
        QVERIFY(QFileInfo::exists(project + "/ui/另一.zui"));
}

void MainWindowTest::tabShortcuts()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QTabWidget *tabs = window->m_editorTabWidget;
    QCOMPARE(window->m_nextTabShortcut->key(), QKeySequence("Ctrl+Tab"));
    QCOMPARE(window->m_previousTabShortcut->key(), QKeySequence("Ctrl+Shift+Tab"));
    tabs->clear();
    emit window->m_nextTabShortcut->activated(); // no tab: nothing happens
    QCOMPARE(tabs->count(), 0);
    for (const char *name : {"a.zc", "b.zc", "c.zc"})
        ZQTest::addCodeTab(tabs, QString::fromLatin1(name), QString(), false);
    tabs->setCurrentIndex(2);
    emit window->m_nextTabShortcut->activated();
    QCOMPARE(tabs->currentIndex(), 0);
    emit window->m_previousTabShortcut->activated();
    QCOMPARE(tabs->currentIndex(), 2);
    emit window->m_previousTabShortcut->activated();
    QCOMPARE(tabs->currentIndex(), 1);
}

void MainWindowTest::droppedProjectFileOpensTheProject()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    const QString project = fixture.scratchPath("p") + "/Demo";
    {
        ProjectManager maker;
        QVERIFY(ZQTest::createProject(&maker, "Demo", project));
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(project + "/Demo.zqproj")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    window->dragEnterEvent(&enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    window->dropEvent(&drop);

    QVERIFY(window->m_projectManager->hasOpenProject());
    QCOMPARE(window->m_projectManager->currentProject().name, QStringLiteral("Demo"));
    // Not opened as text.
    for (int i = 0; i < window->m_editorTabWidget->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->widget(i));
        QVERIFY(!editor || !editor->filePath().endsWith(QLatin1String(".zqproj")));
    }
}

QTEST_MAIN(MainWindowTest)
#include "tst_window_settings.moc"
