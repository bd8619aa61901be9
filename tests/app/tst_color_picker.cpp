#include "colorpickerdialog.h"
#include "colorpreview.h"
#include "screenpickoverlay.h"
#include "tooldialogtesting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

using ToolDialogTest::child;
using ToolDialogTest::click;

namespace {

QSpinBox *spin(QWidget *d, const char *channel)
{
    return child<QSpinBox>(d, qPrintable(QStringLiteral("spin") + QLatin1String(channel)));
}

QSlider *slider(QWidget *d, const char *channel)
{
    return child<QSlider>(d, qPrintable(QStringLiteral("slider") + QLatin1String(channel)));
}

QString field(QWidget *d, const char *name)
{
    return child<QLineEdit>(d, name)->text();
}

// Sets the three RGB spin boxes as a user would, one after the other.
void setRgb(QWidget *d, int r, int g, int b)
{
    spin(d, "R")->setValue(r);
    spin(d, "G")->setValue(g);
    spin(d, "B")->setValue(b);
}

QString recentStyle(QWidget *d, int i)
{
    return child<QPushButton>(d, qPrintable(QStringLiteral("recentColor%1").arg(i)))->styleSheet();
}

} // namespace

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void startsWithOrange();
    void codesAndContrast_data();
    void codesAndContrast();
    void channelEditorsMoveTogether();
    void hsvEditorsSetRgb();
    void recentColours();
    void copyButtons();
    void escapeClosesWhenNotPicking();
    void overlayReadsItsImages();
};

void TestColorPicker::startsWithOrange()
{
    ColorPickerDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("颜色选择器"));
    QCOMPARE(dialog.currentColor(), QColor(255, 128, 0));
    QCOMPARE(field(&dialog, "zppEdit"), QStringLiteral("整数 颜色 = 0xFF8000"));
    QCOMPARE(field(&dialog, "hexEdit"), QStringLiteral("#FF8000"));
    QCOMPARE(spin(&dialog, "R")->value(), 255);
    QCOMPARE(slider(&dialog, "G")->value(), 128);
    QCOMPARE(spin(&dialog, "H")->value(), 30);
    QCOMPARE(child<QLabel>(&dialog, "contrastLabel")->text(),
             QStringLiteral("文字对比度: 深色文字更清楚"));
    QCOMPARE(child<ColorPreview>(&dialog, "colorPreview")->color(), QColor(255, 128, 0));
}

void TestColorPicker::codesAndContrast_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<bool>("darkText");
    QTest::newRow("black") << QColor(0, 0, 0) << "#000000"
                           << "0, 0, 0" << false;
    QTest::newRow("white") << QColor(255, 255, 255) << "#FFFFFF"
                           << "255, 255, 255" << true;
    QTest::newRow("brightness 129000") << QColor(5, 211, 32) << "#05D320"
                                       << "5, 211, 32" << true;
    QTest::newRow("brightness 128999") << QColor(0, 205, 76) << "#00CD4C"
                                       << "0, 205, 76" << false;
    QTest::newRow("order is red, green, blue") << QColor(1, 2, 171) << "#0102AB"
                                               << "1, 2, 171" << false;
}

void TestColorPicker::codesAndContrast()
{
    QFETCH(QColor, color);
    QFETCH(QString, hex);
    QFETCH(QString, rgb);
    QFETCH(bool, darkText);
    ColorPickerDialog dialog;
    setRgb(&dialog, color.red(), color.green(), color.blue());
    QCOMPARE(dialog.currentColor(), color);
    QCOMPARE(field(&dialog, "hexEdit"), hex);
    QCOMPARE(field(&dialog, "rgbEdit"), rgb);
    QCOMPARE(field(&dialog, "qtEdit"), QStringLiteral("QColor(%1)").arg(rgb));
    QCOMPARE(field(&dialog, "zppEdit"), QStringLiteral("整数 颜色 = 0x") + hex.mid(1));
    const QLabel *hint = child<QLabel>(&dialog, "contrastLabel");
    QCOMPARE(hint->text(),
             darkText ? QStringLiteral("文字对比度: 深色文字更清楚")
                      : QStringLiteral("文字对比度: 浅色文字更清楚"));
    QCOMPARE(hint->styleSheet(),
             darkText ? QStringLiteral("color: #333; background-color: #f0f0f0;")
                      : QStringLiteral("color: #fff; background-color: #333;"));
    QCOMPARE(child<ColorPreview>(&dialog, "colorPreview")->color(), color);
}

void TestColorPicker::channelEditorsMoveTogether()
{
    ColorPickerDialog dialog;
    setRgb(&dialog, 255, 128, 0);
    slider(&dialog, "R")->setValue(0);
    QCOMPARE(slider(&dialog, "R")->value(), 0);
    QCOMPARE(spin(&dialog, "R")->value(), 0);
    QCOMPARE(spin(&dialog, "H")->value(), 120);
    QCOMPARE(slider(&dialog, "H")->value(), 120);
    QCOMPARE(field(&dialog, "hexEdit"), QStringLiteral("#008000"));

    // Typed into the spin box, digit by digit.
    QSpinBox *green = spin(&dialog, "G");
    green->selectAll();
    QTest::keyClicks(green, QStringLiteral("200"));
    QCOMPARE(green->value(), 200);
    QCOMPARE(slider(&dialog, "G")->value(), 200);
    QCOMPARE(dialog.currentColor(), QColor(0, 200, 0));

    // A grey has no hue: the hue editors show 0.
    setRgb(&dialog, 90, 90, 90);
    QCOMPARE(spin(&dialog, "H")->value(), 0);
    QCOMPARE(spin(&dialog, "S")->value(), 0);
    QCOMPARE(spin(&dialog, "V")->value(), 90);
}

void TestColorPicker::hsvEditorsSetRgb()
{
    ColorPickerDialog dialog;
    spin(&dialog, "H")->setValue(240);
    spin(&dialog, "S")->setValue(255);
    slider(&dialog, "V")->setValue(255);
    QCOMPARE(spin(&dialog, "V")->value(), 255);
    QCOMPARE(spin(&dialog, "R")->value(), 0);
    QCOMPARE(slider(&dialog, "G")->value(), 0);
    QCOMPARE(spin(&dialog, "B")->value(), 255);
    QCOMPARE(field(&dialog, "hexEdit"), QStringLiteral("#0000FF"));
    QCOMPARE(spin(&dialog, "H")->value(), 240); // the dialog's own writes start no update
}

void TestColorPicker::recentColours()
{
    ColorPickerDialog dialog;
    const int before = ColorPickerDialog::recentColors().size();
    setRgb(&dialog, 10, 20, 30);
    dialog.show();
    click(&dialog, QStringLiteral("确定"));
    QVERIFY(!dialog.isVisible());
    dialog.show();
    click(&dialog, QStringLiteral("确定"));
    QCOMPARE(ColorPickerDialog::recentColors().first(), QColor(10, 20, 30));
    QCOMPARE(ColorPickerDialog::recentColors().size(), qMin(before + 1, 12));

    // The same colour reached through the HSV editors is no second entry.
    setRgb(&dialog, 255, 0, 0);
    click(&dialog, QStringLiteral("确定"));
    spin(&dialog, "V")->setValue(200);
    spin(&dialog, "V")->setValue(255);
    QCOMPARE(dialog.currentColor().rgb(), QColor(255, 0, 0).rgb());
    click(&dialog, QStringLiteral("确定"));
    QCOMPARE(ColorPickerDialog::recentColors().count(QColor(255, 0, 0)), 1);
    QCOMPARE(ColorPickerDialog::recentColors().first(), QColor(255, 0, 0));

    // Thirteen new colours: the first of them is pushed out again.
    for (int i = 1; i <= 13; ++i) {
        setRgb(&dialog, i, 100, 200);
        click(&dialog, QStringLiteral("确定"));
    }
    const QList<QColor> recent = ColorPickerDialog::recentColors();
    QCOMPARE(recent.size(), 12);
    QCOMPARE(recent.first(), QColor(13, 100, 200));
    QCOMPARE(recent.last(), QColor(2, 100, 200));
    QVERIFY(!recent.contains(QColor(1, 100, 200)));
    QCOMPARE(recentStyle(&dialog, 0),
             QStringLiteral("background-color: #0d64c8; border: 1px solid #999;"));

    // Shared by every picker; a recent button makes its colour the current one.
    ColorPickerDialog second;
    QCOMPARE(recentStyle(&second, 11),
             QStringLiteral("background-color: #0264c8; border: 1px solid #999;"));
    child<QPushButton>(&second, "recentColor11")->click();
    QCOMPARE(second.currentColor(), QColor(2, 100, 200));
    QCOMPARE(field(&second, "hexEdit"), QStringLiteral("#0264C8"));
    QCOMPARE(spin(&second, "G")->value(), 100);
    QCOMPARE(ColorPickerDialog::recentColors(), recent);
}

void TestColorPicker::copyButtons()
{
    ColorPickerDialog dialog;
    setRgb(&dialog, 18, 52, 86);
    QClipboard *clipboard = QGuiApplication::clipboard();
    click(&dialog, QStringLiteral("复制HEX"));
    QCOMPARE(clipboard->text(), QStringLiteral("#123456"));
    click(&dialog, QStringLiteral("复制RGB"));
    QCOMPARE(clipboard->text(), QStringLiteral("18, 52, 86"));
    click(&dialog, QStringLiteral("复制Z++格式"));
    QCOMPARE(clipboard->text(), QStringLiteral("整数 颜色 = 0x123456"));
}

void TestColorPicker::escapeClosesWhenNotPicking()
{
    ColorPickerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestColorPicker::overlayReadsItsImages()
{
    // Two screens side by side; the right one has twice the pixels of its geometry.
    QImage left(100, 50, QImage::Format_RGB32);
    left.fill(QColor(12, 200, 34));
    QImage right(200, 100, QImage::Format_RGB32);
    right.fill(QColor(1, 2, 3));
    right.setPixel(198, 98, qRgb(250, 0, 5)); // the first of the last point's four pixels
    ScreenPickOverlay overlay({{QRect(0, 0, 100, 50), left}, {QRect(100, 0, 100, 50), right}});
    QCOMPARE(overlay.colorAt(QPoint(99, 49)), QColor(12, 200, 34));
    QCOMPARE(overlay.colorAt(QPoint(100, 0)), QColor(1, 2, 3));
    QCOMPARE(overlay.colorAt(QPoint(199, 49)), QColor(250, 0, 5));
    QVERIFY(!overlay.colorAt(QPoint(50, 60)).isValid());

    QSignalSpy hovered(&overlay, &ScreenPickOverlay::colorHovered);
    QSignalSpy picked(&overlay, &ScreenPickOverlay::colorPicked);
    QSignalSpy cancelled(&overlay, &ScreenPickOverlay::cancelled);
    overlay.start();
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));
    QCOMPARE(overlay.geometry(), QRect(0, 0, 200, 50));
    QTest::mouseMove(&overlay, QPoint(20, 20));
    QTRY_COMPARE(hovered.count(), 1);
    QCOMPARE(hovered.last().at(0).value<QColor>(), QColor(12, 200, 34));
    QTest::mouseRelease(&overlay, Qt::RightButton, {}, QPoint(150, 20));
    QCOMPARE(picked.count(), 0);
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(150, 20));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.last().at(0).value<QColor>(), QColor(1, 2, 3));
    QTest::keyClick(&overlay, Qt::Key_Escape);
    QCOMPARE(cancelled.count(), 1);
}

QTEST_MAIN(TestColorPicker)
#include "tst_color_picker.moc"
