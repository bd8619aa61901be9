#include "welcomewidget.h"

#include "apppaths.h"
#include "filemanager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

bool writeColourImage(const QString &path, const QColor &colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

QColor centreColour(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

class Recorder final : public ZQ::FileManagerBackend
{
public:
    QStringList shown;
    bool showItem(const QString &fileUri) override
    {
        shown << fileUri;
        return true;
    }
    bool openFolder(const QUrl &) override { return true; }
};

QPoint itemCentre(QListWidget *list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

} // namespace

class TestWelcome : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void placeholderWhenNothingExists();
    void missingPathsAreSkippedInOrder();
    void entryTextToolTipAndData();
    void entryIcons_data();
    void entryIcons();
    void builtInIconsWithoutThoseBesideTheProgram();
    void doubleClickOpens();
    void quickActionsSignal();
    void contextMenuOfAnEntry();
    void contextMenuBelowTheEntries();
    void logoFollowsThePixelRatio_data();
    void logoFollowsThePixelRatio();

private:
    QString file(const QString &name, const QByteArray &content = "x");

    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_appDirectory; // the program's folder, new for each test
    WelcomeWidget *m_page = nullptr;
};

void TestWelcome::init()
{
    QVERIFY(m_dir.isValid());
    m_appDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appDirectory->isValid());
    ZQ::setApplicationDirPathForTests(m_appDirectory->path());
    m_page = new WelcomeWidget;
    m_page->resize(1200, 800);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

void TestWelcome::cleanup()
{
    delete m_page;
    m_page = nullptr;
    ZQ::setApplicationDirPathForTests(QString());
}

QString TestWelcome::file(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(content);
    return path;
}

void TestWelcome::placeholderWhenNothingExists()
{
    m_page->setRecentProjects({m_dir.filePath(QStringLiteral("gone.zqproj"))});
    QListWidget *list = m_page->recentList();
    QCOMPARE(list->count(), 1);
    QListWidgetItem *placeholder = list->item(0);
    QCOMPARE(placeholder->text(), QStringLiteral("暂无最近项目\n\n点击左侧按钮创建或打开项目"));
    QVERIFY(!(placeholder->flags() & Qt::ItemIsEnabled));
    QCOMPARE(placeholder->foreground().color(), QColor(0x66, 0x66, 0x66));
    QVERIFY(placeholder->data(Qt::UserRole).toString().isEmpty());

    QSignalSpy opened(m_page, &WelcomeWidget::openRecentProjectRequested);
    emit list->itemDoubleClicked(placeholder);
    QVERIFY(opened.isEmpty());
    QCOMPARE(m_page->createRecentListMenu(itemCentre(list, 0)), nullptr);
    QCOMPARE(m_page->createRecentListMenu(QPoint(5, list->viewport()->height() - 5)), nullptr);
}

void TestWelcome::missingPathsAreSkippedInOrder()
{
    const QString a = file(QStringLiteral("A/A.zqproj"));
    const QString c = file(QStringLiteral("C/c.zc"));
    m_page->setRecentProjects({c, m_dir.filePath(QStringLiteral("B/B.zqproj")), a});
    QListWidget *list = m_page->recentList();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), c);
    QCOMPARE(list->item(1)->data(Qt::UserRole).toString(), a);
    // A refill replaces the entries.
    m_page->setRecentProjects({a});
    QCOMPARE(list->count(), 1);
}

void TestWelcome::entryTextToolTipAndData()
{
    const QString path = file(QStringLiteral("我的项目/演示.zqproj"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const QDateTime stamp(QDate(2026, 3, 4), QTime(5, 6, 7));
    QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    f.close();
    m_page->setRecentProjects({path});
    QListWidgetItem *item = m_page->recentList()->item(0);
    QCOMPARE(item->text(), QStringLiteral("演示\n%1\n最后修改: 2026-03-04 05:06").arg(path));
    QCOMPARE(item->toolTip(), path);
    QCOMPARE(item->data(Qt::UserRole).toString(), path);
    QVERIFY(item->flags() & Qt::ItemIsEnabled);
}

void TestWelcome::entryIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("project") << "p/Demo.zqproj" << QColor(Qt::red);
    QTest::newRow("project in capitals") << "p/DEMO.ZQPROJ" << QColor(Qt::red);
    QTest::newRow("code") << "p/main.Zc" << QColor(Qt::green);
    QTest::newRow("design") << "p/主窗口.zui" << QColor(Qt::blue);
    QTest::newRow("other") << "p/notes.txt" << QColor();
}

void TestWelcome::entryIcons()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    // The icons beside the program (image files under the names the program looks for).
    QVERIFY(writeColourImage(m_appDirectory->filePath(QStringLiteral("zelqora.ico")), Qt::red));
    QVERIFY(writeColourImage(
        m_appDirectory->filePath(QStringLiteral("resources/icons/file/zc_icon.ico")), Qt::green));
    QVERIFY(writeColourImage(
        m_appDirectory->filePath(QStringLiteral("resources/icons/file/zui_icon.ico")), Qt::blue));
    const QString path = file(name);
    m_page->setRecentProjects({path});
    const QColor shown = centreColour(m_page->recentList()->item(0)->icon());
    if (colour.isValid()) {
        QCOMPARE(shown, colour);
    } else {
        for (const QColor &kind : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            QVERIFY(shown != kind);
    }
}

void TestWelcome::builtInIconsWithoutThoseBesideTheProgram()
{
    QVERIFY(WelcomeWidget::appIconFilePath().isEmpty());
    for (const char *name : {"Demo.zqproj", "main.zc", "a.zui", "b.txt"}) {
        const QIcon icon = WelcomeWidget::recentEntryIcon(QString::fromUtf8(name));
        QVERIFY2(!icon.pixmap(QSize(16, 16)).isNull(), name);
    }
    // The logo falls back to the built-in image.
    QVERIFY(!WelcomeWidget::welcomeLogoPixmap(1.0).isNull());
    // zq.ico is the second choice, in native separators.
    QVERIFY(writeColourImage(m_appDirectory->filePath(QStringLiteral("zq.ico")), Qt::red));
    QCOMPARE(WelcomeWidget::appIconFilePath(),
             QDir::toNativeSeparators(m_appDirectory->filePath(QStringLiteral("zq.ico"))));
    QVERIFY(writeColourImage(m_appDirectory->filePath(QStringLiteral("zelqora.ico")), Qt::green));
    QCOMPARE(WelcomeWidget::appIconFilePath(),
             QDir::toNativeSeparators(m_appDirectory->filePath(QStringLiteral("zelqora.ico"))));
}

void TestWelcome::doubleClickOpens()
{
    const QString path = file(QStringLiteral("A/A.zqproj"));
    m_page->setRecentProjects({path});
    QSignalSpy opened(m_page, &WelcomeWidget::openRecentProjectRequested);
    QListWidget *list = m_page->recentList();
    // A double click is a press, a release and the second press, on the same entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemCentre(list, 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, itemCentre(list, 0));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toString(), path);
}

void TestWelcome::quickActionsSignal()
{
    const QList<QPair<QString, QByteArray>> buttons = {
        {QStringLiteral("  新建项目"), SIGNAL(newProjectRequested())},
        {QStringLiteral("  打开项目"), SIGNAL(openProjectRequested())},
        {QStringLiteral("  查看文档"), SIGNAL(openDocumentationRequested())},
        {QStringLiteral("  示例程序"), SIGNAL(viewExamplesRequested())},
    };
    const QList<QPushButton *> all = m_page->findChildren<QPushButton *>();
    for (const auto &entry : buttons) {
        QPushButton *button = nullptr;
        for (QPushButton *candidate : all) {
            if (candidate->text() == entry.first)
                button = candidate;
        }
        QVERIFY2(button, qPrintable(entry.first));
        QCOMPARE(button->objectName(), QStringLiteral("quickActionBtn"));
        QSignalSpy spy(m_page, entry.second.constData());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
    }
}

void TestWelcome::contextMenuOfAnEntry()
{
    const QString a = file(QStringLiteral("A/A.zqproj"));
    const QString b = file(QStringLiteral("B 项目/B.zqproj"));
    m_page->setRecentProjects({a, b});
    QListWidget *list = m_page->recentList();
    std::unique_ptr<QMenu> menu(m_page->createRecentListMenu(itemCentre(list, 1)));
    QVERIFY(menu);
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {QStringLiteral("打开此项目"), QStringLiteral("-"),
                           QStringLiteral("打开文件所在位置"), QStringLiteral("复制项目路径"),
                           QStringLiteral("-"), QStringLiteral("删除此记录"), QStringLiteral("-"),
                           QStringLiteral("清空所有记录")}));

    QSignalSpy opened(m_page, &WelcomeWidget::openRecentProjectRequested);
    QSignalSpy removed(m_page, &WelcomeWidget::removeRecentProjectRequested);
    QSignalSpy cleared(m_page, &WelcomeWidget::clearAllRecentProjectsRequested);
    menuAction(menu.get(), QStringLiteral("打开此项目"))->trigger();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toString(), b);
    menuAction(menu.get(), QStringLiteral("删除此记录"))->trigger();
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().first().toString(), b);
    menuAction(menu.get(), QStringLiteral("复制项目路径"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), b);

    Recorder recorder;
    ZQ::setFileManagerBackend(&recorder);
    menuAction(menu.get(), QStringLiteral("打开文件所在位置"))->trigger();
    ZQ::setFileManagerBackend(nullptr);
    QCOMPARE(recorder.shown, QStringList {QUrl::fromLocalFile(b).toString(QUrl::FullyEncoded)});
    QVERIFY(recorder.shown.first().contains(QLatin1String("B%20")));

    menuAction(menu.get(), QStringLiteral("清空所有记录"))->trigger();
    QCOMPARE(cleared.size(), 1);

    // The list was refilled while the menu was open: 删除此记录 no longer names the old entry.
    std::unique_ptr<QMenu> stale(m_page->createRecentListMenu(itemCentre(list, 0)));
    m_page->setRecentProjects({});
    removed.clear();
    menuAction(stale.get(), QStringLiteral("删除此记录"))->trigger();
    QVERIFY(removed.isEmpty());
}

void TestWelcome::contextMenuBelowTheEntries()
{
    m_page->setRecentProjects({file(QStringLiteral("A/A.zqproj"))});
    QListWidget *list = m_page->recentList();
    const QPoint below(10, list->viewport()->height() - 5);
    QVERIFY(!list->itemAt(below));
    std::unique_ptr<QMenu> menu(m_page->createRecentListMenu(below));
    QVERIFY(menu);
    QCOMPARE(menuTexts(menu.get()), QStringList {QStringLiteral("清空所有记录")});
}

void TestWelcome::logoFollowsThePixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("side");
    QTest::newRow("1") << qreal(1.0) << 256;
    QTest::newRow("1.5") << qreal(1.5) << 384;
    QTest::newRow("1.25 rounds up") << qreal(1.25) << 320;
    QTest::newRow("2") << qreal(2.0) << 512;
}

void TestWelcome::logoFollowsThePixelRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(int, side);
    for (bool besideTheProgram : {false, true}) {
        if (besideTheProgram)
            QVERIFY(writeColourImage(m_appDirectory->filePath(QStringLiteral("zq.ico")), Qt::red));
        const QPixmap logo = WelcomeWidget::welcomeLogoPixmap(ratio);
        QCOMPARE(logo.size(), QSize(side, side));
        QCOMPARE(logo.devicePixelRatio(), ratio);
        QCOMPARE(logo.size() / logo.devicePixelRatio(), QSize(256, 256));
        const QColor centre = logo.toImage().pixelColor(side / 2, side / 2);
        QCOMPARE(centre == QColor(Qt::red), besideTheProgram);
    }
}

QTEST_MAIN(TestWelcome)
#include "tst_welcome.moc"
