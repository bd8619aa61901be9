// The property panel beside a canvas in one shown window, driven by real pointer and keyboard
// input: a typed name commits when the focus leaves the field, a refused name gives the field
// back, and the wheel over an Enum row scrolls the panel unless the row has the focus.

#include "componentwidget.h"
#include "designcanvas.h"
#include "propertyeditor.h"
#include "propertyeditors.h"
#include "scriptedpromptservice.h"
#include "x11pointer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class TestX11LegacyPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void typedNameCommitsOnceWhenTheCanvasIsClicked();
    void refusedNameGivesTheFieldBack();
    void wheelScrollsThePanelUnlessTheComboHasFocus();

private:
    QLineEdit *nameField() const
    {
        return qobject_cast<StringPropertyEditor *>(
                   m_panel->editors().value(QStringLiteral("name")))
            ->lineEdit();
    }
    bool run(ZQTest::X11Pointer &pointer)
    {
        const bool ok = pointer.run();
        if (!ok)
            qWarning("%s", qPrintable(pointer.errorText()));
        return ok;
    }

    QWidget m_window;
    DesignCanvas *m_canvas = nullptr;
    PropertyEditor *m_panel = nullptr;
    ComponentWidget *m_label = nullptr;
};

void TestX11LegacyPanel::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
    auto *layout = new QHBoxLayout(&m_window);
    m_canvas = new DesignCanvas;
    m_panel = new PropertyEditor;
    m_panel->setupUi();
    m_panel->setFixedWidth(340);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(m_panel);
    m_window.resize(1200, 600);
    m_canvas->setSceneRect(QRectF(0, 0, 1200, 900));
    m_window.show();
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void TestX11LegacyPanel::init()
{
    m_panel->setComponent(nullptr);
    m_canvas->clearComponents();
    m_canvas->addComponent(ZQ::Window, QPoint(10, 10));
    m_label = m_canvas->addComponent(ZQ::Label, m_canvas->mapFromScene(QPointF(100, 100)));
    m_panel->setComponent(m_label);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_panel->findChild<QScrollArea *>()->verticalScrollBar()->setValue(0);
    QTest::qWait(0);
}

void TestX11LegacyPanel::typedNameCommitsOnceWhenTheCanvasIsClicked()
{
    QSignalSpy spy(m_panel, &PropertyEditor::propertyChanged);
    QLineEdit *field = nameField();
    ZQTest::X11Pointer pointer;
    pointer.moveTo(field, QPoint(10, field->height() / 2)).click().key(QStringLiteral("ctrl+a"));
    pointer.type(QStringLiteral("titleLabel"));
    QVERIFY(run(pointer));
    QTRY_COMPARE(field->text(), QStringLiteral("titleLabel"));
    QCOMPARE(spy.count(), 0);
    QVERIFY(m_label->componentName() != QLatin1String("titleLabel"));

    pointer.moveTo(m_canvas->viewport(), m_canvas->mapFromScene(QPointF(1100, 800))).click();
    QVERIFY(run(pointer));
    QTRY_COMPARE(m_label->componentName(), QStringLiteral("titleLabel"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("name"));
}

void TestX11LegacyPanel::refusedNameGivesTheFieldBack()
{
    const QString old = m_label->componentName();
    ZQTest::ScriptedPromptService prompts;
    prompts.answerButton(QMessageBox::Ok);
    QLineEdit *field = nameField();
    ZQTest::X11Pointer pointer;
    pointer.moveTo(field, QPoint(10, field->height() / 2)).click().key(QStringLiteral("ctrl+a"));
    pointer.type(QStringLiteral("1st"));
    pointer.key(QStringLiteral("Return"));
    QVERIFY(run(pointer));
    QTRY_COMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("名称错误"));
    QTRY_COMPARE(field->text(), old);
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(m_label->componentName(), old);
}

void TestX11LegacyPanel::wheelScrollsThePanelUnlessTheComboHasFocus()
{
    auto *editor = qobject_cast<EnumPropertyEditor *>(
        m_panel->editors().value(QStringLiteral("gradientPreset")));
    QVERIFY(editor);
    QComboBox *combo = editor->comboBox();
    auto *scroll = m_panel->findChild<QScrollArea *>();
    scroll->ensureWidgetVisible(combo);
    QTest::qWait(0);
    const int before = scroll->verticalScrollBar()->value();
    QVERIFY(before < scroll->verticalScrollBar()->maximum());
    const QString value = combo->currentText();
    nameField()->setFocus();

    ZQTest::X11Pointer pointer;
    pointer.moveTo(combo, QPoint(20, combo->height() / 2)).wheel(-1);
    QVERIFY(run(pointer));
    QTRY_VERIFY(scroll->verticalScrollBar()->value() > before);
    QCOMPARE(combo->currentText(), value);

    scroll->ensureWidgetVisible(combo);
    QTest::qWait(0);
    pointer.moveTo(combo, QPoint(20, combo->height() / 2)).click();
    QVERIFY(run(pointer));
    QTRY_VERIFY(combo->view()->isVisible());
    pointer.key(QStringLiteral("Escape"));
    QVERIFY(run(pointer));
    QTRY_VERIFY(!combo->view()->isVisible());
    QVERIFY(combo->hasFocus());
    pointer.wheel(-1); // the pointer still rests over the box
    QVERIFY(run(pointer));
    QTRY_VERIFY(combo->currentText() != value);
    QCOMPARE(m_label->getProperty(QStringLiteral("gradientPreset")).toString(),
             combo->currentText());
}

QTEST_MAIN(TestX11LegacyPanel)
#include "tst_x11_legacy_panel.moc"
