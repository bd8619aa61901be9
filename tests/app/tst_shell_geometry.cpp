// The frameless shell's arithmetic: the resize bands of its edge, fitting a window into a work
// area, the title bar's text colour over its background, and what the command line asks for.

#include "customtitlebar.h"
#include "framelessmainwindow.h"
#include "shellgeometry.h"
#include "startuparguments.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

// Lets Qt::Edges travel in a QVariant, which is how Qt Test stores the columns of a data row. It
// must stand outside any namespace and before the first use as a column type.
Q_DECLARE_METATYPE(Qt::Edges)

class TestShellGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills the table for the slot named without that ending, and Qt Test runs
    // that slot once per row with a fresh QFETCH of the columns.
    void frameEdges_data();
    void frameEdges();
    void fittedGeometry_data();
    void fittedGeometry();
    void titleBarText_data();
    void titleBarText();
    void startupArguments_data();
    void startupArguments();
    void byHandWithoutTheWindowManager();
};

void TestShellGeometry::frameEdges_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<Qt::Edges>("edges");
    const Qt::Edges none;
    // A 1000 by 700 window: left and top bands 0..4, right 996..999, bottom 696..699.
    QTest::newRow("top-left corner") << QPoint(0, 0) << false << (Qt::TopEdge | Qt::LeftEdge);
    // The corner reaches as far as both bands do: (4, 4) is the last point where the left and the
    // top band overlap.
    QTest::newRow("top-left inner") << QPoint(4, 4) << false << (Qt::TopEdge | Qt::LeftEdge);
    QTest::newRow("top-right corner") << QPoint(999, 0) << false << (Qt::TopEdge | Qt::RightEdge);
    QTest::newRow("bottom-left corner")
        << QPoint(0, 699) << false << (Qt::BottomEdge | Qt::LeftEdge);
    QTest::newRow("bottom-right corner")
        << QPoint(996, 696) << false << (Qt::BottomEdge | Qt::RightEdge);
    // A single edge is wrapped in Qt::Edges because the value streamed into a row must have
    // exactly the column's type; the | of two edges has that type already.
    QTest::newRow("left band last") << QPoint(4, 300) << false << Qt::Edges(Qt::LeftEdge);
    QTest::newRow("left band past") << QPoint(5, 300) << false << none;
    QTest::newRow("top band last") << QPoint(500, 4) << false << Qt::Edges(Qt::TopEdge);
    QTest::newRow("top band past") << QPoint(500, 5) << false << none;
    QTest::newRow("right band first") << QPoint(996, 300) << false << Qt::Edges(Qt::RightEdge);
    QTest::newRow("right band before") << QPoint(995, 300) << false << none;
    QTest::newRow("bottom band first") << QPoint(500, 696) << false << Qt::Edges(Qt::BottomEdge);
    QTest::newRow("bottom band before") << QPoint(500, 695) << false << none;
    QTest::newRow("interior") << QPoint(500, 350) << false << none;
    // The same points give edges in a normal window, so these rows prove that a maximised one
    // offers no resizing.
    QTest::newRow("maximised corner") << QPoint(0, 0) << true << none;
    QTest::newRow("maximised right") << QPoint(999, 300) << true << none;
    // The last column of a 1000-pixel window is 999. At 1000 the point is past the right band and
    // must give nothing, although it is greater than 996.
    QTest::newRow("outside") << QPoint(1000, 300) << false << none;
}

void TestShellGeometry::frameEdges()
{
    QFETCH(QPoint, point);
    QFETCH(bool, maximised);
    QFETCH(Qt::Edges, edges);
    // The size is fixed here, so the points in the table make sense only for 1000 by 700.
    QCOMPARE(ZQ::frameEdgesAt(point, QSize(1000, 700), maximised), edges);
}

void TestShellGeometry::fittedGeometry_data()
{
    QTest::addColumn<QRect>("current");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("forceCentre");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("geometry");
    const QRect xga(0, 0, 1024, 768);
    // A margin of 10 is kept on each side: 1024 - 20 = 1004 and 768 - 20 = 748.
    QTest::newRow("start size shrinks to the work area")
        << QRect(0, 0, 1400, 900) << xga << false << QSize(800, 600) << QRect(10, 10, 1004, 748);
    // The minimum gives way as well: 600 - 20 = 580 and 400 - 20 = 380 replace the usual 800 by
    // 600, as a larger minimum would force the window out of the work area.
    QTest::newRow("tiny work area") << QRect(0, 0, 1400, 900) << QRect(0, 0, 600, 400) << false
                                    << QSize(580, 380) << QRect(10, 10, 580, 380);
    QTest::newRow("saved rectangle inside stays")
        << QRect(100, 50, 850, 650) << xga << false << QSize(800, 600) << QRect(100, 50, 850, 650);
    // The rectangle would fit where it is, as in the row before. Centring gives (1024 - 850) / 2 =
    // 87 and (768 - 650) / 2 = 59 and keeps the size.
    QTest::newRow("inside but forced to the centre")
        << QRect(100, 50, 850, 650) << xga << true << QSize(800, 600) << QRect(87, 59, 850, 650);
    // 300 + 850 = 1150 passes the right edge at 1024. The window is centred with its size kept,
    // not just pushed left until it fits.
    QTest::newRow("over the right edge moves inside")
        << QRect(300, 50, 850, 650) << xga << false << QSize(800, 600) << QRect(87, 59, 850, 650);
    // Raised to 800 by 600 and then centred: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84. At
    // its old position of (20, 20) the grown window would have fitted too, so a change of size
    // also means a new position.
    QTest::newRow("below the minimum grows")
        << QRect(20, 20, 400, 300) << xga << false << QSize(800, 600) << QRect(112, 84, 800, 600);
    // Work areas need not start at 0. Judged against this screen, whose left edge is 1920, the
    // window is inside and stays.
    QTest::newRow("second screen to the right")
        << QRect(1934, 20, 900, 700) << QRect(1920, 0, 1280, 1024) << false << QSize(800, 600)
        << QRect(1934, 20, 900, 700);
    // The margin counts from the work area's own corner: y becomes 30 + 10 = 40 and the height 738
    // - 20 = 718.
    QTest::newRow("work area below a top panel")
        << QRect(0, 0, 1400, 900) << QRect(0, 30, 1024, 738) << false << QSize(800, 600)
        << QRect(10, 40, 1004, 718);
}

void TestShellGeometry::fittedGeometry()
{
    QFETCH(QRect, current);
    QFETCH(QRect, available);
    QFETCH(bool, forceCentre);
    QFETCH(QSize, minimum);
    QFETCH(QRect, geometry);
    const ZQ::FittedGeometry fitted = ZQ::fittedWindowGeometry(current, available, forceCentre);
    // The minimum is part of the result because it can be smaller than the usual one, as in the
    // tiny work area row.
    QCOMPARE(fitted.minimumSize, minimum);
    QCOMPARE(fitted.geometry, geometry);
}

void TestShellGeometry::titleBarText_data()
{
    QTest::addColumn<int>("mode"); // 0 solid, 1 gradient, 2 image that loads, 3 image that fails
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    QTest::newRow("white solid") << 0 << QColor(Qt::white) << QStringLiteral("#1e1e1e");
    QTest::newRow("default dark") << 0 << QColor(45, 45, 48) << QStringLiteral("#ffffff");
    // This row and the next pin the switch from white to dark text between two neighbouring greys:
    // 127 / 255 is about 0.498 and 128 / 255 about 0.502.
    QTest::newRow("mid grey just below half")
        << 0 << QColor(127, 127, 127) << QStringLiteral("#ffffff");
    QTest::newRow("mid grey just above half")
        << 0 << QColor(128, 128, 128) << QStringLiteral("#1e1e1e");
    // The gradient ends in the dark (20, 20, 20) set by the test, so dark text proves that the
    // start colour decides.
    QTest::newRow("light gradient by its start")
        << 1 << QColor(230, 230, 200) << QStringLiteral("#1e1e1e");
    // Over an image the text is white, even where the image itself is white, while the same colour
    // as a solid background gives dark text.
    QTest::newRow("white image") << 2 << QColor(Qt::white) << QStringLiteral("#ffffff");
    QTest::newRow("failed image over white") << 3 << QColor(Qt::white) << QStringLiteral("#1e1e1e");
}

void TestShellGeometry::titleBarText()
{
    QFETCH(int, mode);
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QTemporaryDir dir;
    CustomTitleBar bar;
    // Set in every mode, since it is also the background that remains when an image cannot be
    // loaded in mode 3.
    bar.setBackgroundColor(colour);
    if (mode == 1) {
        bar.setGradientColors(colour, QColor(20, 20, 20), true);
    } else if (mode == 2) {
        QImage image(64, 16, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QStringLiteral("light.png"));
        QVERIFY(image.save(path));
        bar.setBackgroundImage(path);
        QVERIFY(bar.isImageMode());
    } else if (mode == 3) {
        const QString path = dir.filePath(QStringLiteral("broken.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists but cannot be decoded, so this covers a failed load rather than a
        // missing file. The bar must then be in neither image nor gradient mode, and the text
        // colour follows the solid background again.
        file.write("not an image");
        file.close();
        bar.setBackgroundImage(path);
        QVERIFY(!bar.isImageMode());
        QVERIFY(!bar.isGradientMode());
    }
    auto *close = bar.findChild<QPushButton *>(QStringLiteral("closeButton"));
    QVERIFY(close);
    // The whole style sheet is compared, blanks included, so a change of spacing in the title
    // bar's code fails here too. Only the normal colour follows the background; the hover and
    // pressed colours are the same in every row.
    QCOMPARE(close->styleSheet(),
             QStringLiteral("QPushButton {    color: %1;    font-size: 16px;    font-weight: "
                            "normal;    border: none;    background: transparent; } "
                            "QPushButton:hover {    background: #e81123;    color: white; } "
                            "QPushButton:pressed {    background: #f1707a;    color: white; }")
                 .arg(text));
    QCOMPARE(bar.titleLabelWidget()->styleSheet(),
             QStringLiteral("color: %1; font-size: 15px; font-weight: 500;").arg(text));
    auto *skin = bar.findChild<QPushButton *>(QStringLiteral("skinButton"));
    // Only the start and the padding of this style sheet are pinned; the part between them may
    // change freely.
    QVERIFY(skin->styleSheet().startsWith(
        QStringLiteral("QPushButton {    color: %1;    font-size: 14px;").arg(text)));
    QVERIFY(skin->styleSheet().contains(QStringLiteral("padding: 0 8px; }")));
}

void TestShellGeometry::startupArguments_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@" stands for the temporary folder
    QTest::addColumn<bool>("update");
    QTest::addColumn<QStringList>("updateValues");
    QTest::addColumn<QString>("openPath"); // relative to the temporary folder; "" none
    const QString exe = QStringLiteral("zelqora");
    // Three values after the option make it an update. openPath then stays empty, although a file
    // that could be opened comes first.
    QTest::newRow("update runner triple")
        << QStringList {exe,
                        QStringLiteral("@/a.zc"),
                        QStringLiteral("--apply-update"),
                        QStringLiteral("p.zip"),
                        QStringLiteral("/opt/z"),
                        QStringLiteral("/opt/z/z")}
        << true
        << QStringList {QStringLiteral("p.zip"), QStringLiteral("/opt/z"),
                        QStringLiteral("/opt/z/z")}
        << QString();
    // Two values are too few for an update, so the option is passed over and the file behind it is
    // treated as an ordinary argument.
    QTest::newRow("update option with two values opens the file")
        << QStringList {exe, QStringLiteral("--apply-update"), QStringLiteral("@/a.zc"),
                        QStringLiteral("x")}
        << false << QStringList() << QStringLiteral("a.zc");
    // notes.txt exists but has the wrong suffix, so the search goes on to b.zui and stops there,
    // before a.zc.
    QTest::newRow("only the first qualifying file")
        << QStringList {exe, QStringLiteral("@/notes.txt"), QStringLiteral("@/b.zui"),
                        QStringLiteral("@/a.zc")}
        << false << QStringList() << QStringLiteral("b.zui");
    // The blanks around the argument are trimmed and the backslashes become slashes before the
    // file is looked up.
    QTest::newRow("backslashes and blanks")
        << QStringList {exe, QStringLiteral("  @\\proj\\Demo.zqproj  ")} << false << QStringList()
        << QStringLiteral("proj/Demo.zqproj");
    // The suffix is matched without regard to case, but the path comes back as it was written.
    QTest::newRow("upper-case suffix") << QStringList {exe, QStringLiteral("@/Upper.ZQPROJ")}
                                       << false << QStringList() << QStringLiteral("Upper.ZQPROJ");
    QTest::newRow("missing file skipped")
        << QStringList {exe, QStringLiteral("@/gone.zc"), QStringLiteral("@/a.zc")} << false
        << QStringList() << QStringLiteral("a.zc");
    QTest::newRow("folder with a project suffix skipped")
        << QStringList {exe, QStringLiteral("@/dir.zc")} << false << QStringList() << QString();
    // The first argument is the program itself and is skipped, even when it names an existing file
    // with a fitting suffix.
    QTest::newRow("program name never opened")
        << QStringList {QStringLiteral("@/a.zc")} << false << QStringList() << QString();
}

void TestShellGeometry::startupArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, update);
    QFETCH(QStringList, updateValues);
    QFETCH(QString, openPath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder has to exist before proj/Demo.zqproj can be created in it. dir.zc is made as a
    // folder on purpose, for the row that must skip it.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("proj")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("dir.zc")));
    // Opening for writing is enough to create an empty file, as these rows depend on names and
    // existence, not on content. gone.zc is left out deliberately.
    for (const char *name : {"a.zc", "b.zui", "notes.txt", "Upper.ZQPROJ", "proj/Demo.zqproj"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Done at run time because the folder's path is not known when the rows are built. QFETCH made
    // a local copy, so changing it in place leaves the table alone.
    for (QString &argument : arguments)
        argument.replace(QLatin1Char('@'), dir.path());

    const ZQ::StartupArguments scanned = ZQ::scanStartupArguments(arguments);
    QCOMPARE(scanned.applyUpdate, update);
    if (update) {
        QCOMPARE(QStringList({scanned.updatePackage, scanned.installDir, scanned.executable}),
                 updateValues);
    }
    // A row without a path expects an empty string, not the bare temporary folder that filePath
    // would build from an empty name.
    QCOMPARE(scanned.openPath, openPath.isEmpty() ? QString() : dir.filePath(openPath));
}

namespace {

// A left-button drag on the shell's window through the given global offsets from the press. The
// window moves under the pointer, so each point is given in its coordinates of that moment.
void dragOnWindow(QWidget *shell, const QPoint &local, const QList<QPoint> &offsets)
{
    // The events go to the native window, so Qt routes them to the widget under the pointer as it
    // would real ones. The shell must have been shown, or there is no window handle, and offsets
    // must not be empty.
    QWindow *window = shell->windowHandle();
    // Fixed at the press, so each offset counts from there and not from the previous point. If the
    // window has followed a first offset of (25, 15), a second one of (60, 35) lies at local +
    // (35, 20).
    const QPoint global = shell->mapToGlobal(local);
    QTest::mousePress(window, Qt::LeftButton, {}, local);
    for (const QPoint &offset : offsets)
        QTest::mouseMove(window, shell->mapFromGlobal(global + offset));
    QTest::mouseRelease(window, Qt::LeftButton, {}, shell->mapFromGlobal(global + offsets.last()));
}

} // namespace

// Where the platform has no system move or resize (offscreen here, an X server without a window
// manager), the shell is moved and resized from the mouse events.
void TestShellGeometry::byHandWithoutTheWindowManager()
{
    FramelessMainWindow shell;
    auto *content = new QWidget(&shell);
    shell.setContentWidget(content);
    shell.show();
    // The drags need a window that is on screen, with its handle and its final geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
    const QRect start = shell.geometry(); // 780 by 580 at (10, 10) on the 800 by 600 screen

    // The bottom-right corner, 30 to the left and 20 up: the minimum size holds the window.
    dragOnWindow(&shell, QPoint(shell.width() - 2, shell.height() - 2), {QPoint(-30, -20)});
    // The start size equals the minimum for this screen, 800 - 20 by 600 - 20, so a drag inwards
    // changes nothing.
    QCOMPARE(shell.geometry(), start);
    // The left band, 40 to the left, grows it at the left.
    shell.setMinimumSize(300, 200);
    // x = 2 lies in the left band of 0 to 4. The two offsets are positions of one drag, so the
    // edge ends 40 to the left, not 60.
    dragOnWindow(&shell, QPoint(2, 300), {QPoint(-20, 0), QPoint(-40, 0)});
    // Only the left edge moves, from 10 to -30; the right edge stays and the width grows from 780
    // to 820.
    QCOMPARE(shell.geometry(), start.adjusted(-40, 0, 0, 0));
    // The bottom band, 50 up.
    dragOnWindow(&shell, QPoint(300, shell.height() - 1), {QPoint(0, -50)});
    QCOMPARE(shell.geometry(), start.adjusted(-40, 0, 0, -50));
    // QRect::bottom() is the last row inside the rectangle. At a height of 530 the shell's last
    // row is 529 and the content ends at 528, which leaves one row free below it and shows that
    // the layout followed the resize.
    QCOMPARE(content->geometry().bottom(), shell.height() - 2);

    // The title bar moves it by the drag.
    const QRect before = shell.geometry();
    // Converted to the shell's coordinates, as dragOnWindow expects. A point 20 down in the bar is
    // clear of the top resize band, so the drag moves the window instead of resizing it.
    const QPoint grip = shell.titleBarWidget()->mapTo(&shell, QPoint(300, 20));
    dragOnWindow(&shell, grip, {QPoint(25, 15), QPoint(60, 35)});
    // The window ends at the last offset, not at the sum of both, and keeps its size.
    QCOMPARE(shell.geometry(), before.translated(60, 35));
}

// Creates the QApplication first, which the title bar and shell widgets in these tests require.
QTEST_MAIN(TestShellGeometry)
#include "tst_shell_geometry.moc"
