// The frameless window on a real X server with a window manager, under a real pointer: moving by
// the title bar, resizing by the edge bands, the resize cursors over the children, maximising and
// the drag that restores, the keyboard focus of the content, closing, and the skins as painted.
// With ZQ_KEEP_SCREENSHOTS set, screenshots of the shell in six skins are kept in that folder.

#include "apppaths.h"
#include "customtitlebar.h"
#include "framelessmainwindow.h"
#include "skindialog.h"
#include "skinmanager.h"
#include "x11pointer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Waits on what the window manager does: long, as it answers slowly on a loaded machine.
constexpr int kWmWaitMs = 20000;

// The shell's content: a line edit with the keyboard focus, and a close it may refuse.
class Content : public QWidget
{
public:
    // The edit is a child of this widget and is deleted with it; the stretch keeps it at the top,
    // leaving the rest of the content empty.
    explicit Content(QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        layout->addStretch();
    }
    QLineEdit *edit = nullptr;
    bool acceptClose = true;
    // Counts each close event, refused ones too, so a test can tell a refused close from one that
    // was never asked for.
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        event->setAccepted(acceptClose);
    }
};

// Looks a title bar button up by its object name. An unknown name gives null, which the callers do
// not expect.
QPushButton *barButton(FramelessMainWindow *shell, const char *name)
{
    return shell->titleBarWidget()->findChild<QPushButton *>(QString::fromLatin1(name));
}

// A drag at a user's pace: the press, then each point of the path, with time between them for
// the window manager to take over a move or a resize the window starts.
bool slowDrag(const QPoint &start, const QList<QPoint> &path, QString *error)
{
    ZQTest::X11Pointer pointer;
    pointer.moveToGlobal(start).press();
    bool ok = pointer.run();
    // The press gets time of its own, so that the first move arrives as a drag from a press
    // already handled.
    QTest::qWait(150);
    for (const QPoint &point : path) {
        if (!ok)
            break;
        pointer.moveToGlobal(point);
        ok = pointer.run();
        QTest::qWait(100);
    }
    // The release is sent even after a failed step, as a button left down on the X server would
    // disturb the tests that follow.
    pointer.release();
    // run() stands before ok, so a false ok cannot short-circuit the release away.
    ok = pointer.run() && ok;
    if (!ok)
        *error = pointer.errorText();
    return ok;
}

// Whether a window moved by the title bar arrived at expected. A move the window manager takes
// over starts where the pointer is when the bar hands it over, just past the drag distance (Qt
// gives the window manager no other point), so the window may trail by that first step.
bool nearMove(const QPoint &actual, const QPoint &expected)
{
    // With a drag distance of 10 the limit is 12. If the first step is (8, 4), a window meant for
    // (330, 220) may stop at (322, 216), which is 8 + 4 = 12 short and still passes.
    return (actual - expected).manhattanLength() <= QApplication::startDragDistance() + 2;
}

QString posText(QWidget *widget)
{
    return QStringLiteral("at %1,%2").arg(widget->x()).arg(widget->y());
}

// Grabs the root window at the widget's place, so the picture holds what is really on the screen,
// not a fresh rendering of the widget. Whatever covers the widget would be in it too.
QImage screenOf(QWidget *widget)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, widget->x(), widget->y(), widget->width(), widget->height())
        .toImage();
}

} // namespace

// Each test gets a new shell at 200,150 sized 1000 x 700 in an empty application directory, and
// the expected positions in the tests are worked out from those numbers. Input goes through the X
// server, so results arrive later and are awaited with QTRY checks. Where nothing is meant to
// happen there is no state to await, and a fixed pause comes before the check.
class TestX11Frameless : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleBarDragMoves();
    void edgeDragsResize_data();
    void edgeDragsResize();
    void resizeCursorsOverChildren();
    void buttonsNeverDragOrMaximise();
    void doubleClickMaximisesAndDragRestores();
    void contentKeepsTheKeyboardFocus();
    void refusedCloseKeepsTheShell();
    void skinsAsPainted();

private:
    QTemporaryDir *m_dir = nullptr;
    FramelessMainWindow *m_shell = nullptr;
    // Owned by m_shell through its parent, so cleanup() does not delete it separately.
    Content *m_content = nullptr;
};

// Runs once before the tests. A failure here stops them all, as injected X11 input means nothing
// to a shell on another platform plugin.
void TestX11Frameless::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
}

// Runs before each test, and the order counts: the application directory is redirected first, then
// the skin manager reloads, and then the shell is built on that state.
void TestX11Frameless::init()
{
    m_dir = new QTemporaryDir;
    ZQ::setApplicationDirPathForTests(m_dir->path());
    SkinManager::instance()->reloadForTests();
    m_shell = new FramelessMainWindow;
    m_content = new Content(m_shell);
    m_shell->setContentWidget(m_content);
    // The skin manager outlives each shell. With m_shell as the receiver, Qt drops the connection
    // when the shell is deleted.
    connect(SkinManager::instance(), &SkinManager::skinChanged, m_shell,
            &FramelessMainWindow::onSkinChanged);
    // The signal comes with a change of skin, so the skin already current is applied by hand.
    m_shell->onSkinChanged();
    m_shell->setGeometryRestored(true);
    m_shell->setGeometry(200, 150, 1000, 700);
    m_shell->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_shell));
    m_shell->activateWindow();
    // Keyboard input follows the active window, so the focus is set after the window manager has
    // activated the shell.
    QTRY_VERIFY_WITH_TIMEOUT(m_shell->isActiveWindow(), kWmWaitMs);
    m_content->edit->setFocus();
    // The window manager may place the window in steps. A test that began before it settled would
    // compute its press points from the wrong origin.
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->geometry(), QRect(200, 150, 1000, 700), kWmWaitMs);
}

// Runs after each test, failed ones too. The shell goes first, with its content, while its
// directory still exists; the override is cleared before that directory is removed.
void TestX11Frameless::cleanup()
{
    delete m_shell;
    m_shell = nullptr;
    ZQ::setApplicationDirPathForTests(QString());
    delete m_dir;
}

void TestX11Frameless::titleBarDragMoves()
{
    CustomTitleBar *bar = m_shell->titleBarWidget();
    const QPoint start = bar->mapToGlobal(QPoint(400, 20));
    QString error;
    QVERIFY2(slowDrag(start,
                      {start + QPoint(8, 4), start + QPoint(90, 50), start + QPoint(130, 70)},
                      &error),
             qPrintable(error));
    // The last path point is (130, 70) from the press, so the shell goes from (200, 150) to about
    // (330, 220).
    QTRY_VERIFY2_WITH_TIMEOUT(nearMove(m_shell->pos(), QPoint(330, 220)),
                              qPrintable(posText(m_shell)), kWmWaitMs);
    QCOMPARE(m_shell->size(), QSize(1000, 700));
}

// Each row gives the press point, the pointer's travel and the full geometry expected, so an edge
// that should have stayed put is checked as well.
void TestX11Frameless::edgeDragsResize_data()
{
    QTest::addColumn<QPoint>("press"); // in the shell, from its bottom-right when negative
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("right band over the content")
        << QPoint(-2, 400) << QPoint(60, 0) << QRect(200, 150, 1060, 700);
    QTest::newRow("right band inside the title bar")
        << QPoint(-3, 30) << QPoint(-80, 0) << QRect(200, 150, 920, 700);
    // The left edge moves out by 40 and the bottom down by 50: x goes from 200 to 160, width from
    // 1000 to 1040 and height from 700 to 750, while the right edge stays at 1200.
    QTest::newRow("bottom-left corner")
        << QPoint(2, -2) << QPoint(-40, 50) << QRect(160, 150, 1040, 750);
}

void TestX11Frameless::edgeDragsResize()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, delta);
    QFETCH(QRect, geometry);
    // Negative coordinates count back from the far edge: -2 in a shell 1000 wide is x = 998, the
    // last column but one.
    const QPoint local(press.x() < 0 ? m_shell->width() + press.x() : press.x(),
                       press.y() < 0 ? m_shell->height() + press.y() : press.y());
    const QPoint start = m_shell->mapToGlobal(local);
    QString error;
    // The points in between are rounded thirds of the travel; the last is the exact delta, which
    // decides the final geometry.
    QVERIFY2(slowDrag(start, {start + delta / 3, start + delta * 2 / 3, start + delta}, &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->geometry(), geometry, kWmWaitMs);
}

// The resize shape is set as an application override cursor, which wins over the cursors of child
// widgets. The probes therefore look at the override and not at the widget under the pointer.
void TestX11Frameless::resizeCursorsOverChildren()
{
    struct Probe
    {
        QPoint local;
        int shape; // -1: no override, the children's cursors
    };
    const int w = m_shell->width();
    const int h = m_shell->height();
    // The two probes without an override come last, after the bands have set one, so they show
    // that it is removed again and not merely never set.
    const QList<Probe> probes = {
        {QPoint(w - 2, 20), Qt::SizeHorCursor}, // over the close button
        {QPoint(w / 2, 2), Qt::SizeVerCursor}, // top band inside the title bar
        {QPoint(w - 2, 300), Qt::SizeHorCursor}, // over the content
        {QPoint(1, 1), Qt::SizeFDiagCursor},
        {QPoint(2, h - 2), Qt::SizeBDiagCursor},
        {QPoint(w / 2, h - 3), Qt::SizeVerCursor},
        {QPoint(w / 2, 300), -1},
        {QPoint(w - 20, 20), -1}, // the close button's own hand
    };
    for (const Probe &probe : probes) {
        ZQTest::X11Pointer pointer;
        pointer.moveTo(m_shell, probe.local);
        QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
        const QString where = QStringLiteral("at %1,%2").arg(probe.local.x()).arg(probe.local.y());
        if (probe.shape < 0) {
            QTRY_VERIFY2_WITH_TIMEOUT(!QGuiApplication::overrideCursor(), qPrintable(where),
                                      kWmWaitMs);
        } else {
            // overrideCursor() is null while none is set, so its presence is awaited before the
            // shape is read through the pointer.
            QTRY_VERIFY2_WITH_TIMEOUT(QGuiApplication::overrideCursor(), qPrintable(where),
                                      kWmWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(int(QGuiApplication::overrideCursor()->shape()), probe.shape,
                                      kWmWaitMs);
        }
    }
    QCOMPARE(barButton(m_shell, "closeButton")->cursor().shape(), Qt::PointingHandCursor);
}

void TestX11Frameless::buttonsNeverDragOrMaximise()
{
    // The clicks on the close button further down must be counted without closing the shell.
    m_content->acceptClose = false;
    for (const char *name : {"skinButton", "closeButton"}) {
        QPushButton *button = barButton(m_shell, name);
        const QPoint start = button->mapToGlobal(button->rect().center());
        ZQTest::X11Pointer pointer;
        // Presses on the button and releases well away from it. A bar that took the press for its
        // own would move the shell by up to (-120, 80).
        pointer.moveToGlobal(start)
            .press()
            .moveToGlobal(start + QPoint(-30, 20))
            .moveToGlobal(start + QPoint(-120, 80))
            .release();
        QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
        QTest::qWait(300);
        QCOMPARE(m_shell->pos(), QPoint(200, 150));
        QVERIFY(!m_shell->findChild<SkinDialog *>());
    }
    QCOMPARE(m_content->closes, 0); // released away from the button: no click

    QPushButton *close = barButton(m_shell, "closeButton");
    ZQTest::X11Pointer pointer;
    // A double click on a button counts as two clicks, so two refused closes are expected, and the
    // bar must not take it as its signal to maximise.
    pointer.moveTo(close, close->rect().center()).click(Qt::LeftButton, 2);
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE_WITH_TIMEOUT(m_content->closes, 2, kWmWaitMs);
    QTest::qWait(300);
    QVERIFY(!m_shell->isMaximized());
    QVERIFY(m_shell->isVisible());
}

void TestX11Frameless::doubleClickMaximisesAndDragRestores()
{
    CustomTitleBar *bar = m_shell->titleBarWidget();
    ZQTest::X11Pointer pointer;
    pointer.moveTo(bar, QPoint(500, 20)).click(Qt::LeftButton, 2);
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_VERIFY_WITH_TIMEOUT(m_shell->isMaximized(), kWmWaitMs);
    // isMaximized() can turn true before the new size arrives, so the size is awaited separately,
    // ahead of the checks that depend on it.
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->size(), QGuiApplication::primaryScreen()->availableSize(),
                              kWmWaitMs);
    // The one-pixel margin of the normal shell goes away when it is maximised, so that the content
    // reaches the screen's edges; the end of this test checks that it returns.
    QCOMPARE(m_shell->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    QPushButton *maximise = barButton(m_shell, "maximizeButton");
    QCOMPARE(maximise->text(), QStringLiteral("\u2752"));
    QCOMPARE(maximise->toolTip(), QStringLiteral("还原"));
    // The edges do not resize a maximised window.
    pointer.moveTo(m_shell, QPoint(m_shell->width() - 1, 300));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTest::qWait(200);
    QVERIFY(!QGuiApplication::overrideCursor());

    // Mapped only now, because maximising has moved the bar.
    const QPoint start = bar->mapToGlobal(QPoint(300, 20));
    const QPoint end = start + QPoint(150, 200);
    QString error;
    QVERIFY2(slowDrag(start, {start + QPoint(10, 10), start + QPoint(80, 100), end}, &error),
             qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!m_shell->isMaximized(), kWmWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->size(), QSize(1000, 700), kWmWaitMs);
    // The restored shell hangs under the pointer by the middle of its 1000-pixel width, hence 500,
    // not the 300 where it was pressed. With the maximised bar at 0,0 the drag ends at (450, 220)
    // and the shell at (-50, 200).
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->pos(), end - QPoint(500, 20), kWmWaitMs);
    QCOMPARE(maximise->text(), QStringLiteral("\u2610"));
    QCOMPARE(maximise->toolTip(), QStringLiteral("最大化"));
    QCOMPARE(m_shell->layout()->contentsMargins(), QMargins(1, 1, 1, 1));
}

// Types two letters after a move, after a resize and after a dialog. The text grows from "ab" to
// "abcdef", so letters lost at one stage show up at that stage. The edit is never clicked, as that
// would give it the focus back and hide a loss.
void TestX11Frameless::contentKeepsTheKeyboardFocus()
{
    QLineEdit *edit = m_content->edit;
    QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), kWmWaitMs);
    CustomTitleBar *bar = m_shell->titleBarWidget();
    const QPoint start = bar->mapToGlobal(QPoint(400, 20));
    QString error;
    QVERIFY2(slowDrag(start, {start + QPoint(6, 6), start + QPoint(60, 40)}, &error),
             qPrintable(error));
    QTRY_VERIFY2_WITH_TIMEOUT(nearMove(m_shell->pos(), QPoint(260, 190)),
                              qPrintable(posText(m_shell)), kWmWaitMs);
    ZQTest::X11Pointer pointer;
    pointer.type(QStringLiteral("ab"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QStringLiteral("ab"), kWmWaitMs);

    // Taken from the shell's present position, since the move above has shifted it and may have
    // left it slightly short.
    const QPoint edge = m_shell->mapToGlobal(QPoint(m_shell->width() - 2, 400));
    QVERIFY2(slowDrag(edge, {edge + QPoint(20, 0), edge + QPoint(40, 0)}, &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->width(), 1040, kWmWaitMs);
    pointer.type(QStringLiteral("cd"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QStringLiteral("abcd"), kWmWaitMs);

    // The dialog runs its own event loop inside the click: it is answered from a timer.
    bool sawDialog = false;
    // A separate pointer, as the first one may still be inside run() when the dialog is up.
    ZQTest::X11Pointer escape;
    // Declared after the variables its handler captures by reference, so on an early return from a
    // failed check the timer is destroyed before them.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<SkinDialog *>(QApplication::activeModalWidget());
        // Escape goes to whichever window has the keyboard, so the dialog must be active and not
        // just open. sawDialog keeps later ticks from sending the key again.
        if (dialog && QApplication::activeWindow() == dialog && !sawDialog) {
            sawDialog = true;
            escape.key(QStringLiteral("Escape"));
            escape.start();
        }
    });
    poll.start(100);
    // Captures nothing from this method, so it may fire harmlessly after the method has returned.
    QTimer::singleShot(15000, this, [] { // whatever happens, the dialog's loop ends
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QPushButton *skin = barButton(m_shell, "skinButton");
    pointer.moveTo(skin, skin->rect().center()).click();
    // The limit is longer than the 15 seconds of the fallback timer, so a dialog that ignores
    // Escape is rejected before this wait gives up.
    QVERIFY2(pointer.run(20000), qPrintable(pointer.errorText()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_shell->findChild<SkinDialog *>(), kWmWaitMs);
    poll.stop();
    QVERIFY(sawDialog);
    // The window manager hands activation back after the dialog closes; letters typed before that
    // could miss the shell.
    QTRY_VERIFY_WITH_TIMEOUT(m_shell->isActiveWindow(), kWmWaitMs);
    pointer.type(QStringLiteral("ef"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QStringLiteral("abcdef"), kWmWaitMs);
}

// Tries both ways to close, from code and from the button, with the content refusing, then once
// more with it accepting. The count goes from 1 to 2, showing that the button asks the content as
// well.
void TestX11Frameless::refusedCloseKeepsTheShell()
{
    m_content->acceptClose = false;
    QVERIFY(!m_shell->close());
    QCOMPARE(m_content->closes, 1);
    QVERIFY(m_shell->isVisible());
    QPushButton *close = barButton(m_shell, "closeButton");
    ZQTest::X11Pointer pointer;
    pointer.moveTo(close, close->rect().center()).click();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE_WITH_TIMEOUT(m_content->closes, 2, kWmWaitMs);
    // The count rises inside the close event, before a shell that ignored the refusal would
    // disappear, so visibility is checked a little later.
    QTest::qWait(200);
    QVERIFY(m_shell->isVisible());

    m_content->acceptClose = true;
    QVERIFY(m_shell->close());
    QVERIFY(!m_shell->isVisible());
}

void TestX11Frameless::skinsAsPainted()
{
    const QString picture = m_dir->filePath(QStringLiteral("stripes.png"));
    QImage stripes(800, 200, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x) {
        // Stripes 40 pixels wide: x from 0 to 39 is green, 40 to 79 amber, and so on.
        const QColor colour = (x / 40) % 2 ? QColor(240, 180, 40) : QColor(40, 160, 90);
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixelColor(x, y, colour);
    }
    QVERIFY(stripes.save(picture));

    const QList<GradientPreset> presets = SkinManager::instance()->presets();
    // Builds a gradient skin from the preset of that name. A name that matches none leaves the
    // default colours in place.
    auto preset = [&](const QString &name) {
        SkinConfig skin;
        skin.type = 1;
        for (const GradientPreset &p : presets) {
            if (p.name == name) {
                skin.gradientStart = p.start;
                skin.gradientEnd = p.end;
                skin.horizontalGradient = p.horizontal;
            }
        }
        return skin;
    };
    SkinConfig white;
    white.color = Qt::white;
    SkinConfig image;
    image.type = 2;
    image.imagePath = picture;
    SkinConfig whiteHalf = white;
    // A percentage: white at 50 over (45, 45, 48) gives (255 + 45) / 2 = 150 for red and (255 +
    // 48) / 2 = 151.5 for blue. The check further down allows 2 either way for rounding.
    whiteHalf.opacity = 50;

    struct Shot
    {
        const char *file;
        SkinConfig skin;
    };
    const QList<Shot> shots = {
        {"shell_default.png", SkinConfig()},
        {"shell_white.png", white},
        {"shell_ocean_blue.png", preset(QStringLiteral("海洋蓝"))},
        {"shell_sea_sky_vertical.png", preset(QStringLiteral("海天一色"))},
        {"shell_image.png", image},
        {"shell_white_50.png", whiteHalf},
    };
    // Unset gives an empty string, and then no picture is written.
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    CustomTitleBar *bar = m_shell->titleBarWidget();
    // In the shell's coordinates, which are also those of the grabbed picture, as the grab starts
    // at the shell's corner.
    const QPoint middle = bar->mapTo(m_shell, bar->rect().center());
    for (const Shot &shot : shots) {
        SkinManager::instance()->setCurrentSkin(shot.skin);
        // Gives the repaint time to reach the X server, as the grab reads the screen itself.
        QTest::qWait(150);
        const QImage screen = screenOf(m_shell);
        // Saved ahead of the colour checks, so the picture of a skin that fails them is kept too.
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QVERIFY(screen.save(QDir(keep).filePath(QString::fromLatin1(shot.file))));
        }
        const QColor pixel = screen.pixelColor(middle);
        const QString name = QString::fromLatin1(shot.file);
        if (name == QLatin1String("shell_default.png")) {
            QCOMPARE(pixel, QColor(45, 45, 48));
        } else if (name == QLatin1String("shell_white_50.png")) {
            // White at one half over the shell's own fill (45, 45, 48).
            QVERIFY2(qAbs(pixel.red() - 150) <= 2 && qAbs(pixel.blue() - 151) <= 2,
                     qPrintable(pixel.name()));
        } else if (name == QLatin1String("shell_sea_sky_vertical.png")) {
            // Samples near the top and the bottom of the bar in one column, so the difference can
            // come only from a vertical change of colour.
            const QColor top = screen.pixelColor(middle.x(), bar->y() + 2);
            const QColor bottom = screen.pixelColor(middle.x(), bar->y() + 36);
            QVERIFY2(top.blue() > bottom.blue() + 40, qPrintable(top.name() + bottom.name()));
        } else if (name == QLatin1String("shell_image.png")) {
            // Darkened stripes: two colours side by side along the bar.
            QSet<QRgb> colours;
            // Twenty samples, from x = 100 to 480. A bar painted in one flat colour would leave a
            // single entry in the set.
            for (int x = 100; x < 500; x += 20)
                colours.insert(screen.pixel(x, middle.y()));
            QVERIFY(colours.size() >= 2);
        }
    }
}

QTEST_MAIN(TestX11Frameless)
#include "tst_x11_frameless.moc"
