// The native designer's items in a shown graphics view under a window manager, driven by the real
// pointer (xdotool through ZQTest::X11Pointer): the drag with its snap on release, the handle
// resize and the cursors the view shows over handles and bodies. With ZQ_KEEP_SCREENSHOTS set, a
// screenshot of a window holding every control kind, all selected, is written there.

#include "nativescene.h"
#include "x11pointer.h"

#include <QDir>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using ZQTest::NativeScene;

class TestX11NativeItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragLandsOnTheGrid();
    void bottomRightHandleResizes();
    void hoverCursors_data();
    void hoverCursors();
    void everyKindSelected();

private:
    // A viewport point over an item-local point.
    QPoint viewPoint(const ZQWinComponentWidget *item, const QPointF &local) const;
    Qt::CursorShape viewportCursor() const { return m_view->viewport()->cursor().shape(); }

    std::unique_ptr<NativeScene> m_canvas;
    std::unique_ptr<QGraphicsView> m_view;
    ZQWinComponentWidget *m_button = nullptr;
    ZQWinComponentWidget *m_textBox = nullptr;
};

void TestX11NativeItems::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
    qRegisterMetaType<ZQWinComponentWidget *>();
}

void TestX11NativeItems::init()
{
    m_canvas = std::make_unique<NativeScene>(QSizeF(640, 480));
    m_button = m_canvas->add(ZQWinControlType::Button, QPointF(40, 80), QStringLiteral("按钮1"));
    m_textBox
        = m_canvas->add(ZQWinControlType::TextBox, QPointF(300, 200), QStringLiteral("文本框1"));
    m_view = std::make_unique<QGraphicsView>(&m_canvas->scene);
    m_view->setMouseTracking(true);
    m_view->resize(1000, 860); // room for the largest window of everyKindSelected
    m_view->centerOn(m_canvas->window);
    m_view->show();
    m_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
}

void TestX11NativeItems::cleanup()
{
    m_view.reset();
    m_canvas.reset();
}

QPoint TestX11NativeItems::viewPoint(const ZQWinComponentWidget *item, const QPointF &local) const
{
    return m_view->mapFromScene(item->mapToScene(local));
}

void TestX11NativeItems::dragLandsOnTheGrid()
{
    QSignalSpy moved(m_button, &ZQWinComponentWidget::componentMoved);
    QSignalSpy committed(m_button, &ZQWinComponentWidget::geometryEditCommitted);
    const QPoint start = viewPoint(m_button, QPointF(50, 16));
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_view->viewport(), start).press();
    for (int step = 1; step <= 6; ++step)
        pointer.moveTo(m_view->viewport(), start + QPoint(7 * step, 7 * step));
    pointer.release();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(committed.count(), 1);
    QVERIFY(moved.count() >= 1);
    // 42 pixels on from (40, 80): (82, 122) before the snap.
    QCOMPARE(m_button->pos(), QPointF(80, 120));
    const QList<QVariant> edit = committed.first();
    QCOMPARE(edit.at(1).toPointF(), QPointF(40, 80));
    QCOMPARE(edit.at(2).toSizeF(), QSizeF(100, 32));
    QCOMPARE(edit.at(3).toPointF(), QPointF(80, 120));
    QCOMPARE(edit.at(4).toSizeF(), QSizeF(100, 32));
    QVERIFY(!m_button->isPressed());
}

void TestX11NativeItems::bottomRightHandleResizes()
{
    m_button->setComponentSelected(true);
    QSignalSpy committed(m_button, &ZQWinComponentWidget::geometryEditCommitted);
    // The handle's quarter that lies on the button: the button is hit only inside itself.
    const QPoint corner = viewPoint(m_button, QPointF(98, 30));
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_view->viewport(), corner);
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(viewportCursor(), Qt::SizeFDiagCursor);

    pointer.press();
    for (int step = 1; step <= 4; ++step)
        pointer.moveTo(m_view->viewport(), corner + QPoint(10 * step, 5 * step));
    pointer.release();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(committed.count(), 1);
    QCOMPARE(m_button->pos(), QPointF(40, 80));
    QCOMPARE(m_button->size(), QSizeF(140, 52));
    QCOMPARE(m_button->getProperty(QStringLiteral("width")), QVariant(140));
    QCOMPARE(m_button->getProperty(QStringLiteral("height")), QVariant(52));
}

void TestX11NativeItems::hoverCursors_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QPointF>("local");
    QTest::addColumn<Qt::CursorShape>("shape");
    // The text box is 160 × 28: its right handle centres on (160, 14).
    QTest::newRow("right handle") << false << QPointF(158, 14) << Qt::SizeHorCursor;
    QTest::newRow("top handle") << false << QPointF(80, 1) << Qt::SizeVerCursor;
    QTest::newRow("bottom-left handle") << false << QPointF(1, 27) << Qt::SizeBDiagCursor;
    QTest::newRow("body") << false << QPointF(60, 14) << Qt::SizeAllCursor;
    QTest::newRow("locked body") << true << QPointF(60, 14) << Qt::ArrowCursor;
    QTest::newRow("locked handle") << true << QPointF(158, 14) << Qt::ArrowCursor;
}

void TestX11NativeItems::hoverCursors()
{
    QFETCH(bool, locked);
    QFETCH(QPointF, local);
    QFETCH(Qt::CursorShape, shape);
    m_textBox->setComponentSelected(true);
    m_textBox->setLocked(locked);
    // From the window's empty client area onto the text box, so the view sees the pointer enter.
    // Two scripts: Qt folds motions that arrive together, and one that ends where the pointer
    // already stood (the last row's point) reaches no view.
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_view->viewport(), viewPoint(m_canvas->window, QPointF(500, 400)));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_VERIFY(m_canvas->window->isHovered());
    pointer.moveTo(m_view->viewport(), viewPoint(m_textBox, local));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_VERIFY(m_textBox->isHovered());
    QTRY_COMPARE(viewportCursor(), shape);
}

void TestX11NativeItems::everyKindSelected()
{
    // A window with one control of every kind, laid out in two columns, all selected; the name
    // tags need the room above each control.
    m_canvas->window->resize(900, 760);
    m_canvas->window->setComponentSelected(true);
    m_button->setComponentSelected(true);
    m_textBox->setPos(20, 130);
    m_textBox->setComponentSelected(true);
    const QList<QPair<ZQWinControlType, QPointF>> controls = {
        {ZQWinControlType::Label, {20, 200}},       {ZQWinControlType::CheckBox, {20, 264}},
        {ZQWinControlType::RadioButton, {20, 326}}, {ZQWinControlType::TextArea, {20, 388}},
        {ZQWinControlType::ComboBox, {20, 508}},    {ZQWinControlType::PictureBox, {20, 600}},
        {ZQWinControlType::GroupBox, {420, 90}},    {ZQWinControlType::TableView, {420, 330}},
    };
    for (const auto &[kind, at] : controls) {
        ZQWinComponentWidget *control = m_canvas->add(
            kind, at, ZQWinComponentWidget::typeDisplayName(kind) + QStringLiteral("1"));
        control->setComponentSelected(true);
    }
    m_button->setPos(20, 70);
    m_button->setLocked(true);
    m_view->centerOn(m_canvas->window);
    const QImage shot = m_view->viewport()->grab().toImage();
    QVERIFY(!shot.isNull());
    // The window's title bar and client area are on the screen: its accent icon and the dark
    // client colour, read at points without text.
    const QPoint icon = viewPoint(m_canvas->window, QPointF(10, 10));
    QCOMPARE(shot.pixelColor(icon), QColor(0, 122, 204));
    const QPoint client = viewPoint(m_canvas->window, QPointF(880, 740));
    QCOMPARE(shot.pixelColor(client), QColor(0x20, 0x20, 0x20));
    // The locked button's name plate is orange (the plate of an unlocked one is blue), seen
    // somewhere above the button's left end; its text decides the single pixels.
    int orange = 0;
    for (int y = -14; y <= -3; ++y) {
        for (int x = 0; x <= 30; ++x) {
            const QColor pixel = shot.pixelColor(viewPoint(m_button, QPointF(x, y)));
            orange += pixel.red() > pixel.blue() + 100 ? 1 : 0;
        }
    }
    QVERIFY2(orange > 100, qPrintable(QString::number(orange)));

    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("native_items_selected.png"))));
    }
}

QTEST_MAIN(TestX11NativeItems)
#include "tst_x11_native_items.moc"
