// The output panel's focus cases on a real X server with a window manager.

#include "outputpanelfocuscases.h"

class TestX11OutputPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }
    ZQ_OUTPUT_PANEL_FOCUS_SLOTS
};

QTEST_MAIN(TestX11OutputPanel)
#include "moc_outputpanelfocuscases.cpp"
#include "tst_x11_output_panel.moc"
