// The Help menu and the settings entries: the shortcut guide's search, the template library, the
// change log with and without its welcome countdown (and the first show that opens it), the
// settings dialog's cancel after a background preview, and the documentation address.

#include "changelogdialog.h"
#include "codeeditor.h"
#include "mainwindowfixture.h"
#include "modalwait.h"
#include "savingtesting.h"
#include "settingsdialog.h"
#include "testpictures.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QPushButton *buttonWithText(const QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Takes the URLs the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void shortcutSearch_data();
    void shortcutSearch();
    void templatesWithoutACodeTab();
    void templateInsertedAtTheCursor();
    void countdownGuardsTheWelcomeNote_data();
    void countdownGuardsTheWelcomeNote();
    void menuChangelogHasNoCountdown();
    void firstShowOpensTheWelcomeNoteOnce();
    void cancelledSettingsRestoreTheBackground();
    void helpOpensTheDocumentationPage();
    void helpWithoutABrowserNamesTheAddress();

private:
    ZQTest::RuntimeFolder m_runtime; // of the save trace
};

void MainWindowTest::shortcutSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected"); // lines that must be listed
    QTest::addColumn<int>("count"); // how many lines; -1 for any
    QTest::newRow("blanks around") << QStringLiteral("  保存 ")
                                   << QStringList {QStringLiteral("Ctrl+S  -  保存当前文件")} << 1;
    QTest::newRow("initials") << QStringLiteral("cs")
                              << QStringList {QStringLiteral("Ctrl+S  -  保存当前文件")} << -1;
    QTest::newRow("f7") << QStringLiteral("f7") << QStringList {QStringLiteral("F7  -  编译")} << 1;
    QTest::newRow("nothing") << QStringLiteral("zzz") << QStringList {QStringLiteral("无匹配项")}
                             << 1;
    QTest::newRow("empty") << QString()
                           << QStringList {QStringLiteral("Ctrl+Shift+D  -  向下复制当前行")} << 15;
}

void MainWindowTest::shortcutSearch()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QFETCH(int, count);
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QStringList listed;
    QString title;
    ZQTest::whenModalShows([&](QWidget *modal) {
        title = modal->windowTitle();
        auto *search = modal->findChild<QLineEdit *>();
        auto *list = modal->findChild<QListWidget *>();
        if (search && list) {
            QCOMPARE(search->placeholderText(), QStringLiteral("搜索快捷键..."));
            search->setText(query);
            listed = rows(list);
        }
        if (QPushButton *close = buttonWithText(modal, QStringLiteral("关闭")))
            close->click();
    });
    window->onShortcutsGuide();
    QCOMPARE(title, QStringLiteral("快捷键速查（支持模糊搜索）"));
    for (const QString &line : expected)
        QVERIFY2(listed.contains(line), qPrintable(listed.join(QLatin1Char('|'))));
    if (count >= 0)
        QCOMPARE(listed.size(), count);
    // The code view gave F7 up to the build.
    QVERIFY(!listed.contains(QStringLiteral("F7  -  切换到代码视图")));
}

void MainWindowTest::templatesWithoutACodeTab()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create(); // the welcome page: no code tab
    QCOMPARE(window->m_editorTabWidget->count(), 0);
    QApplication::clipboard()->clear();
    fixture.prompts().answerButton(QMessageBox::Ok);
    QStringList header;
    bool stillOpen = false;
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *templates = modal->findChild<QTreeWidget *>();
        QVERIFY(templates);
        for (int i = 0; i < templates->columnCount(); ++i)
            header << templates->headerItem()->text(i);
        QCOMPARE(templates->topLevelItemCount(), 5);
        QCOMPARE(templates->currentItem(), templates->topLevelItem(0));
        buttonWithText(modal, QStringLiteral("插入到光标"))->click();
        buttonWithText(modal, QStringLiteral("复制模板代码"))->click();
        stillOpen = modal->isVisible();
        buttonWithText(modal, QStringLiteral("关闭"))->click();
    });
    window->onTemplateLibrary();
    QCOMPARE(
        header,
        (QStringList {QStringLiteral("模板名称"), QStringLiteral("介绍"), QStringLiteral("作用")}));
    QVERIFY(stillOpen);
    const auto asked = fixture.prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).title, QStringLiteral("模板库"));
    QCOMPARE(asked.at(0).text, QStringLiteral("当前没有可插入代码的编辑器标签页。"));
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("函数 工作任务() {\n    // TODO: 任务逻辑\n}\n\n整数 线程句柄 = "
                            "启动线程(&工作任务)\n等待线程(线程句柄)"));
}

void MainWindowTest::templateInsertedAtTheCursor()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    editor->setPlainText(QStringLiteral("前后"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor); // "后" is replaced
    editor->setTextCursor(cursor);
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *templates = modal->findChild<QTreeWidget *>();
        QVERIFY(templates);
        QTreeWidgetItem *timer = templates->topLevelItem(2);
        QCOMPARE(timer->text(0), QStringLiteral("定时器模板"));
        templates->setCurrentItem(timer);
        emit templates->itemDoubleClicked(timer, 0);
        buttonWithText(modal, QStringLiteral("关闭"))->click();
    });
    window->onTemplateLibrary();
    QCOMPARE(
        editor->toPlainText(),
        QStringLiteral("前定时器类 计时器\n函数 周期任务() {\n    输出(\"tick\")\n}\n整数 任务ID = "
                       "计时器.启动(1000, &周期任务)"));
}

void MainWindowTest::countdownGuardsTheWelcomeNote_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close request") << QStringLiteral("close");
    QTest::newRow("OK") << QStringLiteral("ok");
}

void MainWindowTest::countdownGuardsTheWelcomeNote()
{
    QFETCH(QString, way);
    ZQTest::MainWindowFixture fixture;
    fixture.setSetting(QStringLiteral("General/changelogWelcomeShown"), false);
    MainWindow *window = fixture.create();
    QStringList labels;
    bool guardedOpen = false;
    bool okEnabledAfter = false;
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *dialog = qobject_cast<ChangelogDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("更新日志"));
        auto *label = dialog->findChild<QLabel *>();
        auto *timer = dialog->findChild<QTimer *>();
        auto *box = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(label && timer && box);
        QPushButton *ok = box->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        QVERIFY(!ok->isEnabled());
        labels << label->text();
        // Each way out does nothing while the countdown runs.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        ok->click();
        guardedOpen = dialog->isVisible() && dialog->result() == 0;
        for (int tick = 0; tick < 5; ++tick) {
            QMetaObject::invokeMethod(timer, "timeout");
            labels << (label->isHidden() ? QStringLiteral("<hidden>") : label->text());
        }
        okEnabledAfter = ok->isEnabled() && !timer->isActive();
        if (way == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (way == QLatin1String("close"))
            dialog->close();
        else
            ok->click();
        if (dialog->isVisible()) // a failed way would leave the test waiting
            dialog->done(QDialog::Rejected);
    });
    showChangelogDialog(window, true);
    QVERIFY(guardedOpen);
    QCOMPARE(labels,
             (QStringList {QStringLiteral("5 秒后可关闭"), QStringLiteral("4 秒后可关闭"),
                           QStringLiteral("3 秒后可关闭"), QStringLiteral("2 秒后可关闭"),
                           QStringLiteral("1 秒后可关闭"), QStringLiteral("<hidden>")}));
    QVERIFY(okEnabledAfter);
    QSettings settings(fixture.settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("General/changelogWelcomeShown")).toBool(), true);
}

void MainWindowTest::menuChangelogHasNoCountdown()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    bool enabled = false;
    bool labelled = true;
    QString html;
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *dialog = qobject_cast<ChangelogDialog *>(modal);
        QVERIFY(dialog);
        QVERIFY(!dialog->countdownActive);
        auto *box = dialog->findChild<QDialogButtonBox *>();
        enabled = box->button(QDialogButtonBox::Ok)->isEnabled();
        labelled = dialog->findChild<QLabel *>() != nullptr;
        html = dialog->findChild<QTextBrowser *>()->toPlainText();
        QTest::keyClick(dialog, Qt::Key_Escape); // closes at once
        if (dialog->isVisible())
            dialog->done(QDialog::Accepted);
    });
    window->onChangelog();
    QVERIFY(enabled);
    QVERIFY(!labelled);
    QVERIFY(html.contains(QStringLiteral("当前版本：") + QCoreApplication::applicationVersion()));
    QVERIFY(html.contains(QStringLiteral("可从 帮助 → 更新日志 再次查看。")));
    QSettings settings(fixture.settingsPath(), QSettings::IniFormat);
    QVERIFY(!settings.contains(QStringLiteral("General/changelogWelcomeShown")));
}

void MainWindowTest::firstShowOpensTheWelcomeNoteOnce()
{
    ZQTest::MainWindowFixture fixture;
    qunsetenv("DA_ZOR_SKIP_CHANGELOG_WELCOME"); // the fixture restores it
    MainWindow *window = fixture.create();
    int opened = 0;
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *dialog = qobject_cast<ChangelogDialog *>(modal);
        QVERIFY(dialog);
        ++opened;
        QVERIFY(dialog->countdownActive && !dialog->closable);
        dialog->closable = true;
        dialog->reject();
    });
    window->show();
    QTRY_COMPARE(opened, 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QSettings settings(fixture.settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("General/changelogWelcomeShown")).toBool(), true);

    // A later window of the same settings shows nothing.
    fixture.create()->show();
    QTest::qWait(400);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(opened, 1);
    fixture.destroy();
}

void MainWindowTest::cancelledSettingsRestoreTheBackground()
{
    ZQTest::MainWindowFixture fixture;
    const QString pictures = fixture.scratchPath(QStringLiteral("pictures"));
    const QString stored
        = ZQTest::writePng(pictures + QStringLiteral("/stored.png"), QSize(8, 8), Qt::darkBlue);
    const QString preview
        = ZQTest::writePng(pictures + QStringLiteral("/preview.png"), QSize(8, 8), Qt::red);
    fixture.setSetting(QStringLiteral("Editor/editorBackgroundImage"), stored);
    fixture.setSetting(QStringLiteral("Editor/editorBackgroundOpacity"), 30);
    MainWindow *window = fixture.create();
    window->leaveWelcomePage();
    auto *second = window->setupCodeEditor();
    window->m_editorTabWidget->addTab(second, QStringLiteral("第二"));
    QList<CodeEditor *> editors;
    for (int i = 0; i < window->m_editorTabWidget->count(); ++i)
        editors << qobject_cast<CodeEditor *>(window->m_editorTabWidget->widget(i));
    QCOMPARE(editors.size(), 2);

    QStringList previewed;
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *dialog = qobject_cast<SettingsDialog *>(modal);
        QVERIFY(dialog);
        emit dialog->editorBackgroundLivePreview(preview, 80);
        for (CodeEditor *editor : qAsConst(editors))
            previewed << editor->backgroundUnderlay->imagePath;
        dialog->reject();
    });
    window->onSettings();
    QCOMPARE(previewed, (QStringList {preview, preview}));
    for (CodeEditor *editor : qAsConst(editors)) {
        QCOMPARE(editor->backgroundUnderlay->imagePath, stored);
        QCOMPARE(editor->backgroundUnderlay->opacity, 0.3);
    }
    // The dialog is kept for the next use.
    SettingsDialog *dialog = window->m_settingsDialog;
    QVERIFY(dialog);
    ZQTest::whenModalShows([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    window->onThemeManager();
    QCOMPARE(window->m_settingsDialog, dialog);
    QCOMPARE(dialog->findChild<QListWidget *>()->currentRow(), 1);
}

void MainWindowTest::helpOpensTheDocumentationPage()
{
    ZQTest::MainWindowFixture fixture;
    fixture.setSetting(QStringLiteral("Help/siteUrl"), QStringLiteral("https://docs.example.org/"));
    MainWindow *window = fixture.create();
    UrlCatcher catcher;
    // The desktop's browser, as $BROWSER names one.
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("BROWSER", "true");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    window->onHelp();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    qputenv("BROWSER", browser);
    QCOMPARE(catcher.urls,
             (QList<QUrl> {QUrl(QStringLiteral("https://docs.example.org/doc.html"))}));

    fixture.prompts().answerButton(QMessageBox::Ok);
    window->onPluginManager();
    QCOMPARE(fixture.prompts().questions().constLast().text,
             QStringLiteral("插件管理功能即将推出..."));
}

void MainWindowTest::helpWithoutABrowserNamesTheAddress()
{
    ZQTest::MainWindowFixture fixture;
    fixture.setSetting(QStringLiteral("Help/siteUrl"), QStringLiteral("https://docs.example.org"));
    // A desktop that knows no handler of web addresses: xdg-open would start and print its
    // complaint where no user reads it.
    QTemporaryDir desktop;
    QVERIFY(desktop.isValid());
    const QList<QByteArray> names {"BROWSER", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};
    QList<QByteArray> saved;
    for (const QByteArray &name : names)
        saved << qgetenv(name.constData());
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < names.size(); ++i)
            qputenv(names.at(i).constData(), saved.at(i));
    });
    qunsetenv("BROWSER");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(desktop.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(desktop.path()));
    MainWindow *window = fixture.create();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    fixture.prompts().answerButton(QMessageBox::Ok);
    window->onHelp();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QVERIFY(catcher.urls.isEmpty());
    QCOMPARE(fixture.prompts().questions().size(), 1);
    const QString text = fixture.prompts().questions().constLast().text;
    QVERIFY2(text.contains(QStringLiteral("https://docs.example.org/doc.html")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("浏览器")), qPrintable(text));
}

QTEST_MAIN(MainWindowTest)
#include "tst_help.moc"
