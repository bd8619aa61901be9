// The painted group box: the frame lines probed in a rendered image, the margins and minimum
// height that follow the title font, and repaints. The fonts the box asks for are not installed
// here; the places probed come from the metrics of the font Qt substitutes.

#include "customgroupbox.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QColor background(45, 45, 45);
const QColor border(68, 68, 200);
const QColor grey(128, 128, 128);

// A box of 200 x 100 in the settings dialog's colours (the border made easy to tell apart).
void style(CustomGroupBox &box)
{
    box.setBackgroundColor(background);
    box.setBorderColor(border);
    box.setTitleColor(QColor(224, 224, 224));
    box.resize(200, 100);
}

QImage rendered(CustomGroupBox &box)
{
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    box.render(&image);
    return image;
}

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestCustomGroupBox : public QObject
{
    Q_OBJECT

private slots:
    void frameLines_data();
    void frameLines();
    void elidedTitleKeepsTheTopEdge();
    void disabledVeil();
    void titleFontMovesTheGeometry();
    void withoutALayout();
    void wideContentKeepsItsWidth();
    void equalValuesRepaintOnce();
};

void TestCustomGroupBox::frameLines_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("margin");
    QTest::newRow("title") << QStringLiteral("编译设置") << 10;
    QTest::newRow("wide margin") << QStringLiteral("Build") << 30;
    QTest::newRow("empty title") << QString() << 10;
    QTest::newRow("margin 0") << QString() << 0;
    QTest::newRow("margin 1") << QString() << 1;
}

void TestCustomGroupBox::frameLines()
{
    QFETCH(QString, title);
    QFETCH(int, margin);
    CustomGroupBox box(title);
    style(box);
    box.setTitleMargin(margin);
    const QFontMetrics metrics(box.titleFont(), &box);
    const int t = metrics.height() / 2 + 4;
    QCOMPARE(box.frameTop(), t);
    const int tw = metrics.horizontalAdvance(title);
    const QImage image = rendered(box);
    const auto at = [&](int x, int y) { return image.pixelColor(x, y); };

    // Left edge and the top edge's two parts, with the gap for the title between them.
    for (int y : {t, 50, 98})
        QCOMPARE(at(0, y), border);
    for (int x = 1; x < margin - 4; ++x)
        QCOMPARE(at(x, t), border);
    for (int x : {tw + margin + 4, 150, 198})
        QCOMPARE(at(x, t), border);
    for (int x = qMax(1, margin - 3); x < margin - 1; ++x)
        QCOMPARE(at(x, t), background);
    for (int x = tw + margin + 2; x < tw + margin + 4; ++x)
        QCOMPARE(at(x, t), background);
    // Etched bottom and right: grey outside, the border colour inside, background beyond.
    QCOMPARE(at(100, 98), grey);
    QCOMPARE(at(198, 50), grey);
    QCOMPARE(at(100, 97), border);
    QCOMPARE(at(197, 50), border);
    QCOMPARE(at(100, 99), background);
    QCOMPARE(at(199, 50), background);
    QCOMPARE(at(100, 50), background);
    // Above the frame line nothing but the title.
    QCOMPARE(at(150, t - 1), background);
}

// The gap is the drawn (elided) title's: the top edge goes on right of the ellipsis.
void TestCustomGroupBox::elidedTitleKeepsTheTopEdge()
{
    CustomGroupBox box(QStringLiteral("一个非常非常长的标题，比这个框本身宽得多，一定会被省略掉"));
    style(box);
    const QFontMetrics metrics(box.titleFont(), &box);
    QVERIFY(metrics.horizontalAdvance(box.title()) > 200);
    const QString drawn = metrics.elidedText(box.title(), Qt::ElideRight, 180);
    const int right = metrics.horizontalAdvance(drawn) + 10 + 4;
    QVERIFY(right < 190);
    const QImage image = rendered(box);
    for (int x : {right, 190, 198})
        QCOMPARE(image.pixelColor(x, box.frameTop()), border);
}

void TestCustomGroupBox::disabledVeil()
{
    CustomGroupBox box(QStringLiteral("设置"));
    style(box);
    box.setEnabled(false);
    // (128, 128, 128) at an alpha of 80 over the background.
    const QColor veiled = rendered(box).pixelColor(100, 50);
    const int expected = 45 + (128 - 45) * 80 / 255;
    QVERIFY2(qAbs(veiled.red() - expected) <= 1 && veiled.red() == veiled.blue(),
             qPrintable(veiled.name()));

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    PaintCounter counter;
    box.installEventFilter(&counter);
    box.setEnabled(true);
    QTRY_COMPARE(counter.paints, 1);
    QCOMPARE(rendered(box).pixelColor(100, 50), background);
}

void TestCustomGroupBox::titleFontMovesTheGeometry()
{
    CustomGroupBox box(QStringLiteral("设置"));
    auto *layout = new QVBoxLayout(&box);
    auto *content = new QWidget;
    content->setMinimumSize(60, 70);
    layout->addWidget(content);
    box.resize(300, 200);

    const int small = QFontMetrics(box.titleFont(), &box).lineSpacing();
    QCOMPARE(box.contentsMargins(), QMargins(10, small + 40, 10, 8));
    box.updateContentGeometry();
    QCOMPARE(box.minimumHeight(), small + 48 + layout->minimumSize().height());

    QFont large = box.titleFont();
    large.setPointSize(24);
    box.setTitleFont(large);
    const QFontMetrics metrics(large, &box);
    QVERIFY(metrics.lineSpacing() > small);
    QCOMPARE(box.frameTop(), metrics.height() / 2 + 4);
    QCOMPARE(box.contentsMargins(), QMargins(10, metrics.lineSpacing() + 40, 10, 8));
    QCOMPARE(box.minimumHeight(), metrics.lineSpacing() + 48 + layout->minimumSize().height());
    // The content's room plus both side margins; at least 120 wide.
    QCOMPARE(box.sizeHint(), layout->sizeHint() + QSize(20, metrics.lineSpacing() + 48));
    QCOMPARE(
        box.minimumSizeHint(),
        (layout->minimumSize() + QSize(20, metrics.lineSpacing() + 48)).expandedTo(QSize(120, 0)));
    QCOMPARE(box.minimumSizeHint().width(), 120);
    QCOMPARE(box.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

// A check box wider than the least width: neither a window shrunk to its least size nor one
// opened at the box's size hint cuts its text.
void TestCustomGroupBox::wideContentKeepsItsWidth()
{
    for (const bool atHint : {false, true}) {
        QWidget window;
        auto *outer = new QVBoxLayout(&window);
        auto *box = new CustomGroupBox(QStringLiteral("编译选项"));
        auto *inner = new QVBoxLayout(box);
        auto *check = new QCheckBox(
            QStringLiteral("生成调试信息（Debug 配置，输出到 build/<平台>/debug）"), box);
        inner->addWidget(check);
        outer->addWidget(box);
        outer->setContentsMargins(0, 0, 0, 0);
        window.resize(atHint ? box->sizeHint() : QSize(10, 10));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(
            check->width() >= check->sizeHint().width(),
            qPrintable(
                QStringLiteral("%1 of %2 px").arg(check->width()).arg(check->sizeHint().width())));
    }
}

void TestCustomGroupBox::withoutALayout()
{
    CustomGroupBox box(QStringLiteral("设置"));
    QWidget plain;
    const int line = QFontMetrics(box.titleFont(), &box).lineSpacing();
    QCOMPARE(box.sizeHint(), plain.sizeHint());
    QCOMPARE(box.minimumSizeHint(), plain.minimumSizeHint());
    box.resize(200, 100);
    box.updateContentGeometry();
    QCOMPARE(box.contentsMargins(), QMargins(10, line + 40, 10, 8));
    QCOMPARE(box.minimumHeight(), 0);
}

void TestCustomGroupBox::equalValuesRepaintOnce()
{
    CustomGroupBox box(QStringLiteral("设置"));
    style(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::sendPostedEvents();
    PaintCounter counter;
    box.installEventFilter(&counter);

    box.setBorderColor(Qt::red);
    QCoreApplication::sendPostedEvents();
    QTRY_COMPARE(counter.paints, 1);
    box.setBorderColor(Qt::red);
    box.setBackgroundColor(background);
    box.setTitle(QStringLiteral("设置"));
    box.setTitleMargin(10);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(counter.paints, 1);
    QCOMPARE(box.borderColor(), QColor(Qt::red));
}

QTEST_MAIN(TestCustomGroupBox)
#include "tst_customgroupbox.moc"
