// Screen picking on a real X server: the picker reads the screen from a still image under a real
// pointer, moved and clicked by xdotool, wherever the pointer is.

#include "colorpickerdialog.h"
#include "crossbuild.h"
#include "screenpickoverlay.h"
#include "tooldialogtesting.h"

#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

using ToolDialogTest::button;

namespace {

const QColor kTarget(12, 200, 34);

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The overlay of a pick that has begun: shown, holding the pointer and the keyboard.
ScreenPickOverlay *runningOverlay(QWidget *dialog)
{
    auto *overlay = dialog->findChild<ScreenPickOverlay *>();
    return overlay && overlay->isVisible() && overlay->hasGrabbedInput() ? overlay : nullptr;
}

} // namespace

class TestX11ColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picksFromTheScreen();
};

void TestX11ColorPicker::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        missing << QStringLiteral("xdotool");
    ZQ_REQUIRE_TOOLS(missing);
}

void TestX11ColorPicker::picksFromTheScreen()
{
    // A window of the target colour far from the picker, placed exactly (no window manager).
    QWidget target(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    QPalette palette = target.palette();
    palette.setColor(QPalette::Window, kTarget);
    target.setPalette(palette);
    target.setAutoFillBackground(true);
    target.setGeometry(1000, 700, 300, 300);
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));

    ColorPickerDialog dialog;
    dialog.move(60, 60);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPushButton *pick = button(&dialog, QStringLiteral("屏幕取色"));

    pick->click();
    QVERIFY(pick->isChecked());
    QTRY_VERIFY(!dialog.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(runningOverlay(&dialog), 10000);
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("1150"), QStringLiteral("850")}));
    QTRY_COMPARE(dialog.currentColor(), kTarget); // every move reads the image
    QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    QTRY_VERIFY(dialog.isVisible());
    QCOMPARE(ColorPickerDialog::recentColors().value(0), kTarget);
    QVERIFY(!pick->isChecked());
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("spinG"))->value(), 200);
    QTRY_VERIFY(!dialog.findChild<ScreenPickOverlay *>());

    // Escape ends a pick without a colour; the picker stays open.
    dialog.findChild<QSpinBox *>(QStringLiteral("spinR"))->setValue(90);
    const QList<QColor> recent = ColorPickerDialog::recentColors();
    pick->click();
    QTRY_VERIFY_WITH_TIMEOUT(runningOverlay(&dialog), 10000);
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_VERIFY(dialog.isVisible());
    QVERIFY(!pick->isChecked());
    QCOMPARE(ColorPickerDialog::recentColors(), recent);
    QTRY_VERIFY(!dialog.findChild<ScreenPickOverlay *>());
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestX11ColorPicker)
#include "tst_x11_color_picker.moc"
