// What the IDE's dark look shows in its docks and dialogs: every visible text stands out from
// what lies behind it (the contrast of its lightest or darkest pixel against the commonest one,
// so no font's shapes are pinned), texts are whole (a label cut by its width says the rest in a
// tool tip), and the property panel of each designer fits the dock's default width without a
// horizontal scroll bar, its "…" buttons inside the panel. Under ZQ_KEEP_SCREENSHOTS every screen
// is kept there as a PNG.

#include "mainwindowfixture.h"
#include "savingtesting.h"
#include "startup.h"

#include "contextmenudesignerdialog.h"
#include "externallibrarydialog.h"
#include "listviewitemsdialog.h"
#include "skindialog.h"
#include "treeviewitemsdialog.h"
#include "zqwindefaults.h"

#include "d2dcontroltype.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "duilibcontroltype.h"
#include "duilibdesigncanvas.h"
#include "outputpanel.h"
#include "zqwindesigncanvas.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

double relativeLuminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
        + 0.0722 * channel(qBlue(rgb));
}

double contrastRatio(QRgb a, QRgb b)
{
    double la = relativeLuminance(a);
    double lb = relativeLuminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// The contrast of the pixel that differs most from the commonest one of the area: the text's
// ink against its background, whatever the font draws. 1 when the area shows nothing.
double inkContrast(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    if (counts.isEmpty())
        return 1.0;
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(background, it.key()));
    return best;
}

QString plainText(const QString &text, bool rich)
{
    if (!rich)
        return QString(text).remove(QLatin1Char('&'));
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QString describe(const QWidget *widget, const QString &text)
{
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text.left(40));
}

// Where the widget draws its text (in its own coordinates) and that text; an empty text for a
// widget whose text is not checked.
QRect textArea(const QWidget *widget, QString *text)
{
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->pixmap() || label->movie())
            return QRect();
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        *text = plainText(label->text(), rich).trimmed();
        return label->contentsRect();
    }
    if (auto *box = qobject_cast<const QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        *text = plainText(box->text(), false);
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    if (auto *radio = qobject_cast<const QRadioButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        *text = plainText(radio->text(), false);
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    if (auto *button = qobject_cast<const QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        *text = plainText(button->text(), false);
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto *tool = qobject_cast<const QToolButton *>(widget)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly
            || (tool->text().isEmpty() && !tool->icon().isNull()))
            return QRect();
        *text = plainText(tool->text(), false);
        return tool->rect().adjusted(2, 2, -2, -2);
    }
    return QRect();
}

// The faults of the visible texts under scope, drawn into shot (the picture of scope's window).
QStringList textFaults(QWidget *scope, const QImage &shot)
{
    QStringList faults;
    QWidget *root = scope->window();
    const QList<QWidget *> widgets = scope->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != root->window())
            continue;
        QString text;
        const QRect area = textArea(widget, &text);
        if (text.isEmpty())
            continue;
        const QRect seen = widget->visibleRegion().boundingRect();
        if (seen.isEmpty())
            continue; // scrolled away or behind another page
        // Squeezed below the height of its lines (a layout given less room than it asks).
        const auto *label = qobject_cast<const QLabel *>(widget);
        const int lines = label && label->wordWrap() ? 1 : text.count(QLatin1Char('\n')) + 1;
        const int high
            = (lines - 1) * widget->fontMetrics().lineSpacing() + widget->fontMetrics().height();
        if (area.height() < high)
            faults << QStringLiteral("%1: %2 of %3 px high")
                          .arg(describe(widget, text))
                          .arg(area.height())
                          .arg(high);
        // The ink is read where the whole height of the text shows (not on a row half scrolled
        // out of view).
        if (!area.isEmpty() && seen.top() <= area.top() && seen.bottom() >= area.bottom()) {
            const QPoint offset = widget->mapTo(root, QPoint(0, 0));
            const double contrast = inkContrast(shot, area.intersected(seen).translated(offset));
            if (contrast < 3.0)
                faults << QStringLiteral("%1: contrast %2")
                              .arg(describe(widget, text))
                              .arg(contrast, 0, 'f', 2);
        }

        // A check box's own box stands out from the ground as well, checked or not.
        if (auto *box = qobject_cast<const QCheckBox *>(widget)) {
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect indicator
                = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            if (seen.contains(indicator)) {
                const QRect inShot = indicator.translated(widget->mapTo(root, QPoint(0, 0)));
                const double contrast = inkContrast(shot, inShot.adjusted(-2, -2, 2, 2));
                if (contrast < 1.5)
                    faults << QStringLiteral("%1: box contrast %2")
                                  .arg(describe(widget, text))
                                  .arg(contrast, 0, 'f', 2);
            }
        }

        // Whole: the text's width fits where it is drawn, and that place is not clipped.
        if (label && label->wordWrap())
            continue;
        int needed = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            needed = std::max(needed, widget->fontMetrics().horizontalAdvance(line));
        if (auto *button = qobject_cast<const QAbstractButton *>(widget);
            button && !button->icon().isNull())
            needed += button->iconSize().width();
        if (needed == 0)
            continue;
        // Clipped at a side by a parent: a scroll area's viewport or the dialog's edge (a row
        // scrolled half out of view at the bottom is not cut).
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        if (label)
            alignment = label->alignment();
        else if (qobject_cast<const QPushButton *>(widget)
                 || qobject_cast<const QToolButton *>(widget))
            alignment = Qt::AlignCenter;
        const QRect drawn
            = QStyle::alignedRect(widget->layoutDirection(), alignment,
                                  QSize(std::min(needed, area.width()), area.height()), area)
                  .intersected(widget->rect());
        const bool clipped = seen.left() > drawn.left() || seen.right() < drawn.right();
        // Only a label may shorten its text, with "…" and the whole text in its tool tip.
        const bool elided
            = label && label->text().endsWith(QStringLiteral("…")) && !label->toolTip().isEmpty();
        if ((area.width() < needed || clipped) && !elided)
            faults << QStringLiteral("%1: cut (%2 of %3 px)")
                          .arg(describe(widget, text))
                          .arg(std::min(area.width(), seen.width()))
                          .arg(needed);
    }
    return faults;
}

void keepShot(const QImage &shot, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// What a user sees once the layouts settled: a page shown for the first time is polished then,
// and the room its style sheet asks for climbs up through one posted request per level.
void settle()
{
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

QImage shotOf(QWidget *window, const QString &name)
{
    settle();
    const QImage shot = window->grab().toImage();
    keepShot(shot, name);
    return shot;
}

// A menu entry's text without its mnemonic: "编译设置(&E)..." is "编译设置...".
QString menuText(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
}

// A dialog as shown: no smaller than its content needs, its texts readable and whole.
QStringList dialogFaults(QWidget *dialog, const QString &name)
{
    settle();
    QStringList faults;
    if (QLayout *layout = dialog->layout()) {
        const QSize needed = layout->minimumSize();
        if (dialog->width() < needed.width() || dialog->height() < needed.height())
            faults << QStringLiteral("the dialog is %1x%2, its content needs %3x%4")
                          .arg(dialog->width())
                          .arg(dialog->height())
                          .arg(needed.width())
                          .arg(needed.height());
    }
    return faults << textFaults(dialog, shotOf(dialog, name));
}

QAction *menuAction(QMainWindow *window, const QString &menuTitle, const QString &actionText)
{
    for (QAction *top : window->menuBar()->actions()) {
        if (!top->menu() || menuText(top->text()) != menuTitle)
            continue;
        for (QAction *action : top->menu()->actions()) {
            if (menuText(action->text()) == actionText)
                return action;
        }
    }
    return nullptr;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    // The main window at the shell's default size with a new project of that back-end, past
    // the welcome page; null when the project could not be made.
    static MainWindow *shownWithProject(ZQTest::MainWindowFixture &fixture, const QString &backend,
                                        QString *path);

private slots:
    void initTestCase();
    void dialogsAreReadable_data();
    void dialogsAreReadable();
    void dialogsOfTheDesignersAreReadable_data();
    void dialogsOfTheDesignersAreReadable();
    void propertyPanelsFitTheDock_data();
    void propertyPanelsFitTheDock();
    void outputHintIsWhole();
    void dockTabsAreWhole();
};

MainWindow *MainWindowTest::shownWithProject(ZQTest::MainWindowFixture &fixture,
                                             const QString &backend, QString *path)
{
    MainWindow *window = fixture.create();
    window->resize(1400, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->leaveWelcomePage();
    *path = fixture.scratchPath(QStringLiteral("p")) + QStringLiteral("/演示");
    if (!ZQTest::createProject(window->m_projectManager, QStringLiteral("演示"), *path, backend))
        return nullptr;
    return window;
}

void MainWindowTest::initTestCase()
{
    // The IDE's own look: Fusion, the dark palette, the style sheet, Qt's Chinese texts.
    ZQTest::MainWindowFixture fixture;
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    ZQ::prepareIdeApplication(*qApp);
    qInstallMessageHandler(testHandler);
}

void MainWindowTest::dialogsAreReadable_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("page");
    const auto row = [](const char *menu, const char *action, int page = -1) {
        QTest::newRow(QStringLiteral("%1/%2/%3").arg(menu, action).arg(page).toUtf8())
            << QString::fromUtf8(menu) << QString::fromUtf8(action) << page;
    };
    row("编译", "编译设置...");
    row("项目", "项目设置...");
    for (int page = 0; page < 5; ++page)
        row("工具", "设置...", page);
    row("工具", "窗口句柄查看器");
    row("工具", "颜色选择器");
    row("工具", "JSON工具");
    row("工具", "字符串工具");
    row("工具", "代码片段管理器");
    row("帮助", "快捷键速查...");
    row("帮助", "模板库...");
    row("帮助", "更新日志...");
    row("帮助", "关于...");
    row("文件", "新建项目...");
    row("编辑", "查找...");
    row("编辑", "替换...");
    row("编辑", "查找...>替换...");
}

void MainWindowTest::dialogsAreReadable()
{
    QFETCH(QString, menu);
    QFETCH(QString, action);
    QFETCH(int, page);
    ZQTest::MainWindowFixture fixture;
    QString path;
    MainWindow *window = shownWithProject(fixture, QStringLiteral("win32"), &path);
    QVERIFY(window);
    window->openFile(path + QStringLiteral("/source/main.zc"));

    // "查找...>替换..." gives the commands in the order a user gives them.
    QList<QAction *> commands;
    for (const QString &step : action.split(QLatin1Char('>'))) {
        commands << menuAction(window, menu, step);
        QVERIFY2(commands.constLast(), qPrintable(menu + QLatin1Char('/') + step));
    }
    const QString name = QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char('/'), '-');
    QStringList faults;
    bool seen = false;
    const auto look = [&](QWidget *dialog) {
        seen = true;
        if (page >= 0) {
            QStackedWidget *pages = dialog->findChild<QStackedWidget *>();
            if (!pages || page >= pages->count()) {
                faults << QStringLiteral("no page %1").arg(page);
                return;
            }
            pages->setCurrentIndex(page);
        }
        faults << dialogFaults(dialog, name);
    };
    const QSet<QWidget *> before = QApplication::topLevelWidgets().toSet();
    // A modal dialog is looked at from its own loop; the watch ends with this case (a command
    // that opens no modal dialog leaves nothing running into the next one).
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        watch.stop();
        look(dialog);
        if (auto *modal = qobject_cast<QDialog *>(dialog))
            modal->reject();
        else
            dialog->close();
    });
    watch.start();
    for (QAction *command : qAsConst(commands))
        command->trigger();
    watch.stop();
    // A window the command shows without a modal loop.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!seen && !before.contains(top) && top->isVisible() && !qobject_cast<QMenu *>(top)) {
            look(top);
            top->close();
        }
    }
    QTRY_VERIFY(seen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The dialogs a designer, the shell or a project-tree entry opens, made as they make them.
void MainWindowTest::dialogsOfTheDesignersAreReadable_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"skin", "list-view", "tree-view", "context-menu", "native-colour",
                             "external-library", "message-box", "file-dialog", "font-dialog"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void MainWindowTest::dialogsOfTheDesignersAreReadable()
{
    QFETCH(QString, kind);
    ZQTest::MainWindowFixture fixture;
    QString path;
    MainWindow *window = shownWithProject(fixture, QStringLiteral("win32"), &path);
    QVERIFY(window);
    std::unique_ptr<QDialog> dialog;
    if (kind == QLatin1String("skin"))
        dialog = std::make_unique<SkinDialog>(window);
    else if (kind == QLatin1String("list-view"))
        dialog = std::make_unique<ListViewItemsDialog>(window);
    else if (kind == QLatin1String("tree-view"))
        dialog = std::make_unique<TreeViewItemsDialog>(window);
    else if (kind == QLatin1String("context-menu"))
        dialog = std::make_unique<ContextMenuDesignerDialog>(path, QStringLiteral("按钮1"),
                                                             QString(), window);
    else if (kind == QLatin1String("native-colour"))
        dialog = std::make_unique<ZQWinColorChooser>(QColor(0x20, 0x20, 0x20), window);
    else if (kind == QLatin1String("message-box")) {
        // As the IDE's questions are made: the close question with its three buttons.
        auto box = std::make_unique<QMessageBox>(window);
        box->setIcon(QMessageBox::Question);
        box->setWindowTitle(QStringLiteral("保存更改"));
        box->setText(QStringLiteral("以下文件已修改，是否保存？\n\nmain.zc\n主窗口.zui"));
        box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        dialog = std::move(box);
    } else if (kind == QLatin1String("file-dialog")) {
        // Qt's own dialogs, as the IDE opens them on this host (no platform dialog).
        dialog = std::make_unique<QFileDialog>(window, QStringLiteral("打开项目"), path);
    } else if (kind == QLatin1String("font-dialog")) {
        dialog = std::make_unique<QFontDialog>(window);
    } else
        dialog = std::make_unique<ExternalLibraryDialog>(QList<StdlibLibraryInfo>(), window);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QStringList faults = dialogFaults(dialog.get(), QStringLiteral("designer-") + kind);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void MainWindowTest::propertyPanelsFitTheDock_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("control"); // a button on the window, else the window itself
    for (const char *backend : {"win32", "zqwin", "dezu", "d2dwin"}) {
        for (const bool control : {false, true}) {
            QTest::newRow(
                QStringLiteral("%1-%2").arg(backend, control ? "button" : "window").toUtf8())
                << QString::fromLatin1(backend) << control;
        }
    }
}

void MainWindowTest::propertyPanelsFitTheDock()
{
    QFETCH(QString, backend);
    QFETCH(bool, control);
    ZQTest::MainWindowFixture fixture;
    QString path;
    MainWindow *window = shownWithProject(fixture, backend, &path);
    QVERIFY(window);
    QApplication::processEvents();

    if (backend == QLatin1String("zqwin")) {
        ZQWinDesignCanvas *canvas = window->m_zqwinCanvas;
        QVERIFY(canvas->mainWindowItem());
        ZQWinComponentWidget *item = control
            ? canvas->addComponent(ZQWinControlType::Button, QPointF(20, 20), true)
            : canvas->mainWindowItem();
        QVERIFY(item);
        canvas->selectComponent(item, false);
    } else if (backend == QLatin1String("dezu")) {
        if (control)
            window->addDuilibControlAtCenter(DuilibControlType::Button);
        const QList<DuilibComponentWidget *> all = window->m_duilibCanvas->allComponents();
        QVERIFY(!all.isEmpty());
        window->m_duilibCanvas->selectComponent(all.last(), false);
    } else if (backend == QLatin1String("d2dwin")) {
        D2DComponentWidget *added = window->m_d2dCanvas->addComponent(
            control ? D2DControlType::Button : D2DControlType::TextBox, QPointF(20, 20), true);
        QVERIFY(added);
        window->m_d2dCanvas->selectComponent(added);
    } else {
        DesignCanvas *canvas = window->m_designCanvas;
        ComponentWidget *item = control
            ? canvas->addComponent(ZQ::ComponentType::Button, QPoint(60, 80))
            : canvas->componentById(QStringLiteral("主窗口"));
        QVERIFY(item);
        canvas->selectComponent(item, false);
    }
    window->m_propertiesDock->raise();
    QApplication::processEvents();
    QWidget *panel = window->m_propertyStack->currentWidget();
    QVERIFY(panel->isVisible());
    const QString name = QStringLiteral("properties-") + QString::fromUtf8(QTest::currentDataTag());
    const QImage shot = shotOf(window, name);
    for (QAbstractScrollArea *area : panel->findChildren<QScrollArea *>()) {
        if (area->isVisible() && static_cast<QScrollArea *>(area)->widget())
            keepShot(static_cast<QScrollArea *>(area)->widget()->grab().toImage(),
                     name + QStringLiteral("-whole"));
    }

    QStringList faults;
    for (QAbstractScrollArea *area : panel->findChildren<QAbstractScrollArea *>()) {
        if (area->isVisible() && area->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("%1 scrolls sideways")
                          .arg(QString::fromLatin1(area->metaObject()->className()));
    }
    faults << textFaults(panel, shot);
    // Every "…" button lies inside the panel across, where a click reaches it: inside the
    // viewport of the scroll area that holds it.
    for (QAbstractButton *button : panel->findChildren<QAbstractButton *>()) {
        if (!button->isVisible()
            || (!button->text().contains(QStringLiteral("…"))
                && button->text() != QLatin1String("...")))
            continue;
        QRect across(button->mapTo(panel, QPoint(0, 0)), button->size());
        QRect room = panel->rect();
        for (QWidget *up = button->parentWidget(); up && up != panel; up = up->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(up))
                room &= QRect(area->viewport()->mapTo(panel, QPoint(0, 0)),
                              area->viewport()->size());
        }
        if (across.left() < room.left() || across.right() > room.right())
            faults << QStringLiteral("\"…\" button at x %1-%2 outside %3-%4")
                          .arg(across.left())
                          .arg(across.right())
                          .arg(room.left())
                          .arg(room.right());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void MainWindowTest::outputHintIsWhole()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->resize(1400, 900);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->leaveWelcomePage();
    // The hint of a command of the library, as the caret on its name gives it.
    QVERIFY(!window->commandHelpHtml(QStringLiteral("信息框")).isEmpty());
    auto *hint = window->m_outputPanel->findChild<QLabel *>(QStringLiteral("toolbarHint"));
    QVERIFY(hint);
    QVERIFY(!hint->text().isEmpty());
    const QImage shot = shotOf(window, QStringLiteral("output-hint"));
    const QRect seen = hint->visibleRegion().boundingRect();
    QVERIFY2(
        seen.top() <= hint->contentsRect().top() && seen.bottom() >= hint->contentsRect().bottom(),
        qPrintable(QStringLiteral("shows %1 px of %2").arg(seen.height()).arg(hint->height())));
    const QStringList faults = textFaults(window->m_outputPanel, shot);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The tabs of the docks that share a side show their titles whole at the docks' default widths
// (neither "组…" nor scroll arrows).
void MainWindowTest::dockTabsAreWhole()
{
    ZQTest::MainWindowFixture fixture;
    QString path;
    MainWindow *window = shownWithProject(fixture, QStringLiteral("win32"), &path);
    QVERIFY(window);
    shotOf(window, QStringLiteral("dock-tabs"));
    int bars = 0;
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        // The docks' tab bars are the main window's own children.
        if (!bar->isVisible() || bar->parentWidget() != window)
            continue;
        ++bars;
        for (int i = 0; i < bar->count(); ++i) {
            const int text = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
            QVERIFY2(bar->tabRect(i).width() > text && bar->rect().contains(bar->tabRect(i)),
                     qPrintable(QStringLiteral("%1: %2 px for %3 px of text")
                                    .arg(bar->tabText(i))
                                    .arg(bar->tabRect(i).width())
                                    .arg(text)));
        }
        for (QToolButton *arrow : bar->findChildren<QToolButton *>())
            QVERIFY2(!arrow->isVisible(), "the tabs scroll");
    }
    QCOMPARE(bars, 2);
}

QTEST_MAIN(MainWindowTest)
#include "tst_dark_screens.moc"
