// Real input through ZQTest::X11Pointer on the test's X server: clicks, a double-click, a press
// and release at two places, and typed text reach Qt's widgets as a user's input does.

#include "x11pointer.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Records the mouse events it receives, in widget coordinates.
class MouseRecorder : public QWidget
{
public:
    MouseRecorder() { setFixedSize(200, 120); }
    QStringList events;

protected:
    void mousePressEvent(QMouseEvent *e) override { record("press", e); }
    void mouseReleaseEvent(QMouseEvent *e) override { record("release", e); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { record("double", e); }

private:
    void record(const char *what, QMouseEvent *e)
    {
        events << QStringLiteral("%1 %2 %3,%4")
                      .arg(QLatin1String(what))
                      .arg(e->button() == Qt::RightButton ? QStringLiteral("right")
                                                          : QStringLiteral("left"))
                      .arg(e->pos().x())
                      .arg(e->pos().y());
    }
};

} // namespace

class TestX11Pointer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clicksArriveWhereAsked();
    void doubleClickIsOne();
    void typesIntoTheFocusedWidget();
    void reportsAFailedScript();

private:
    QWidget m_window;
    MouseRecorder *m_recorder = nullptr;
    QLineEdit *m_edit = nullptr;
};

void TestX11Pointer::initTestCase()
{
    ZQ_REQUIRE_X11_POINTER();
    auto *layout = new QVBoxLayout(&m_window);
    m_recorder = new MouseRecorder;
    m_edit = new QLineEdit;
    layout->addWidget(m_recorder);
    layout->addWidget(m_edit);
    m_window.show();
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void TestX11Pointer::clicksArriveWhereAsked()
{
    m_recorder->events.clear();
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_recorder, QPoint(20, 30))
        .press()
        .moveTo(m_recorder, QPoint(150, 90))
        .release();
    pointer.moveTo(m_recorder, QPoint(60, 10)).click(Qt::RightButton);
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_recorder->events,
                 (QStringList {"press left 20,30", "release left 150,90", "press right 60,10",
                               "release right 60,10"}));
}

void TestX11Pointer::doubleClickIsOne()
{
    m_recorder->events.clear();
    ZQTest::X11Pointer pointer;
    // The script runs while this loop turns, so the test sees the events as they come.
    pointer.moveTo(m_recorder, QPoint(100, 60)).click(Qt::LeftButton, 2);
    pointer.start();
    QVERIFY(pointer.isRunning());
    QVERIFY2(pointer.waitForFinished(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_recorder->events,
                 (QStringList {"press left 100,60", "release left 100,60", "double left 100,60",
                               "release left 100,60"}));
}

void TestX11Pointer::typesIntoTheFocusedWidget()
{
    m_edit->clear();
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_edit, m_edit->rect().center())
        .click()
        .type(QStringLiteral("Zq 1"))
        .key(QStringLiteral("BackSpace"));
    // Typed text takes the rest of an xdotool run: the key after it starts a run of its own.
    QCOMPARE(pointer.script().size(), 2);
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_edit->text(), QStringLiteral("Zq "));
}

void TestX11Pointer::reportsAFailedScript()
{
    ZQTest::X11Pointer pointer;
    pointer.keyDown(QStringLiteral("no-such-key-name"));
    QVERIFY(!pointer.run());
    QVERIFY(pointer.errorText().startsWith(QStringLiteral("xdotool ended with")));
    QVERIFY(pointer.script().isEmpty());
}

QTEST_MAIN(TestX11Pointer)
#include "tst_x11_pointer.moc"
