// Drops from the palette onto the design canvas as a user makes them under a window manager: a
// real QDrag from the palette's tree, driven by xdotool through ZQTest::X11Pointer, and the
// design clipboard between two canvases of one process through the X clipboard.

#include "palettecases.h"
#include "tabwidgetcomponent.h"
#include "x11pointer.h"

#include "componentwidget.h"
#include "designcanvas.h"

#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using ZQTest::entry;

// A palette and a canvas share one window, a second canvas has its own, and real pointer and key
// input carries components between them. The slots run in declaration order and build on each
// other: components stay on the first canvas, the copy case needs the button dropped earlier, and
// its final count includes everything added before it. Results arrive through the event loop, so
// checks after input poll with the QTRY macros before reading details.
class TestX11LegacyDrop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonDraggedOntoTheCanvas();
    void comboBoxDraggedOntoATabPage();
    void copyPastesInASecondCanvas();
    void plainTextPastesNothing();
    void cleanupTestCase();

private:
    // Drags the palette's entry to the canvas's scene point and waits for the drop.
    bool dragTo(const QString &category, const QString &text, QPointF scenePoint);
    // Scene point to whole viewport pixels, the coordinates that both addComponent and the pointer
    // take.
    QPoint view(QPointF scenePoint) const { return m_canvas->mapFromScene(scenePoint); }

    QWidget m_window;
    // The palette and the first canvas are children of m_window and are destroyed with it, so
    // these pointers own nothing.
    ToolBox *m_palette = nullptr;
    DesignCanvas *m_canvas = nullptr;
    DesignCanvas m_second;
    // Written by each dragTo() call, so it describes the latest drag only.
    QString m_error;
};

void TestX11LegacyDrop::initTestCase()
{
    // A failure in initTestCase() makes QtTest skip the other cases, so none of them runs on
    // another platform plugin.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
    // Lets QSignalSpy store the ComponentWidget pointer of componentAdded, which the cases read
    // back with value().
    qRegisterMetaType<ComponentWidget *>();

    auto *layout = new QHBoxLayout(&m_window);
    m_palette = new ToolBox(&m_window);
    m_palette->setFixedWidth(240);
    // Entries of a collapsed category have no visible rectangle, and dragTo() needs one to find
    // its starting point.
    m_palette->categoryItem(QStringLiteral("基础组件"))->setExpanded(true);
    m_canvas = new DesignCanvas;
    layout->addWidget(m_palette);
    layout->addWidget(m_canvas, 1);
    // A fixed scene rectangle keeps the view from shifting as items are added, so scene points map
    // to the same pixels throughout.
    m_canvas->setSceneRect(QRectF(0, 0, 1200, 900));
    m_canvas->addComponent(ZQ::Window, QPoint(10, 10));
    m_canvas->setModified(false);
    m_window.setGeometry(0, 0, 1200, 720);
    m_window.show();
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));

    m_second.setSceneRect(QRectF(0, 0, 1200, 900));
    m_second.addComponent(ZQ::Window, QPoint(10, 10));
    m_second.setModified(false);
    // The first window ends at y 720 and this one starts at 760, so neither is asked to cover the
    // other.
    m_second.setGeometry(0, 760, 700, 420);
    m_second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_second));
}

bool TestX11LegacyDrop::dragTo(const QString &category, const QString &text, QPointF scenePoint)
{
    QTreeWidgetItem *item = entry(*m_palette, category, text);
    if (!item) {
        m_error = QStringLiteral("no entry %1").arg(text);
        return false;
    }
    QTreeWidget *tree = m_palette->tree();
    // Scrolling comes before visualItemRect(), whose result depends on the scroll position.
    tree->scrollToItem(item);
    const QPoint from = tree->visualItemRect(item).center();
    const QPoint to = view(scenePoint);
    // Started without waiting: the drag runs Qt's own loop until the drop.
    ZQTest::X11Pointer pointer;
    pointer.dragTo(tree->viewport(), from, m_canvas->viewport(), to);
    pointer.start();
    const bool ok = pointer.waitForFinished();
    // Copied out because the pointer object ends with this method.
    m_error = pointer.errorText();
    return ok;
}

void TestX11LegacyDrop::buttonDraggedOntoTheCanvas()
{
    ComponentWidget *other = m_canvas->addComponent(ZQ::Label, view(QPointF(500, 400)));
    // Another component is selected first, so the checks at the end can show that a drop replaces
    // the selection and does not add to it.
    m_canvas->selectComponent(other, false);
    m_canvas->setModified(false);
    QSignalSpy added(m_canvas, &DesignCanvas::componentAdded);

    // Neither coordinate is a multiple of 4, so snapping is visible: 203 goes up to 204 and 197
    // down to 196.
    QVERIFY2(dragTo(QStringLiteral("基础组件"), QStringLiteral("按钮"), QPointF(203, 197)),
             qPrintable(m_error));
    QTRY_COMPARE(added.count(), 1);
    ComponentWidget *button = m_canvas->componentById(QStringLiteral("按钮1"));
    QVERIFY(button);
    QCOMPARE(added.at(0).at(0).value<ComponentWidget *>(), button);
    // On the 4-pixel grid nearest the drop point.
    QCOMPARE(button->scenePos(), QPointF(204, 196));
    QCOMPARE(button->getProperty("text").toString(), QStringLiteral("按钮1"));
    QCOMPARE(m_canvas->selectedComponents(), QList<ComponentWidget *> {button});
    QVERIFY(!other->isSelected());
    QVERIFY(m_canvas->isModified());
}

void TestX11LegacyDrop::comboBoxDraggedOntoATabPage()
{
    auto *tabs = qobject_cast<TabWidgetComponent *>(
        m_canvas->addComponent(ZQ::TabWidget, view({400, 60})));
    QVERIFY(tabs);
    // The drop goes to the current page; choosing page 1 tells a correct page index apart from a
    // default of 0.
    tabs->setCurrentIndex(1);
    const QPointF inPage = tabs->scenePos() + tabs->pageContentRect().center();

    QVERIFY2(dragTo(QStringLiteral("基础组件"), QStringLiteral("下拉列表"), inPage),
             qPrintable(m_error));
    // The palette entry's text and the base of the new component's id differ here, so the lookup
    // uses the id's form.
    QTRY_VERIFY(m_canvas->componentById(QStringLiteral("下拉框1")));
    ComponentWidget *combo = m_canvas->componentById(QStringLiteral("下拉框1"));
    QCOMPARE(combo->componentType(), ZQ::ComboBox);
    QCOMPARE(combo->parentItem(), tabs);
    QCOMPARE(tabs->pageChildren(1), QList<ComponentWidget *> {combo});
    QCOMPARE(combo->getProperty("_tabPageIndex").toInt(), 1);
    QVERIFY(combo->isVisible());
    QCOMPARE(m_canvas->selectedComponents(), QList<ComponentWidget *> {combo});
}

void TestX11LegacyDrop::copyPastesInASecondCanvas()
{
    // This is the button dropped in buttonDraggedOntoTheCanvas(); run alone, this case stops at
    // the check below.
    ComponentWidget *button = m_canvas->componentById(QStringLiteral("按钮1"));
    QVERIFY(button);
    button->setProperty(QStringLiteral("text"), QStringLiteral("确定"));
    // With nothing in the second canvas's own clipboard, the paste has to take its data from the
    // system clipboard.
    QVERIFY(m_second.internalClipboard().isEmpty());
    QSignalSpy added(&m_second, &DesignCanvas::componentAdded);

    // Ctrl+C on the first canvas after a click on the button, Ctrl+V on the second after a
    // click on its window.
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_canvas->viewport(), view(button->scenePos() + QPointF(30, 10)))
        .click()
        .key(QStringLiteral("ctrl+c"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // The copy is handled after the key press is sent, so the case waits for the design format
    // before pasting; otherwise Ctrl+V could find the previous clipboard content.
    QTRY_VERIFY(QApplication::clipboard()->mimeData()->hasFormat(
        QStringLiteral("application/x-zelqora-design-components")));
    pointer.moveTo(m_second.viewport(), m_second.mapFromScene(QPointF(600, 300)))
        .click()
        .key(QStringLiteral("ctrl+v"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(added.count(), 1);

    ComponentWidget *pasted = added.at(0).at(0).value<ComponentWidget *>();
    QCOMPARE(pasted->componentType(), ZQ::Button);
    // The same id as the source is expected, since ids need to be unique only within one canvas.
    QCOMPARE(pasted->componentId(), QStringLiteral("按钮1"));
    QCOMPARE(pasted->getProperty("text").toString(), QStringLiteral("确定"));
    // A paste lands 20 units right of and below the original's scene position.
    QCOMPARE(pasted->scenePos(), button->scenePos() + QPointF(20, 20));
    QCOMPARE(m_second.selectedComponents(), QList<ComponentWidget *> {pasted});
    // The five are the window, the label, the button, the tab widget and the combo box from the
    // earlier cases.
    QCOMPARE(m_canvas->components().size(), 5); // the copy stays
}

void TestX11LegacyDrop::plainTextPastesNothing()
{
    // The text names a design format, but setText() offers it only as plain text. It also replaces
    // the components left on the clipboard by the previous case.
    QApplication::clipboard()->setText(QStringLiteral("{\"format\": \"zq_design_components_v1\"}"));
    QTRY_VERIFY(!QApplication::clipboard()->mimeData()->hasFormat(
        QStringLiteral("application/x-zelqora-design-components")));
    DesignCanvas fresh;
    fresh.addComponent(ZQ::Window, QPoint(10, 10));
    fresh.setModified(false);
    QSignalSpy added(&fresh, &DesignCanvas::componentAdded);
    // Called directly and not through a key press, so the result can be checked without polling.
    fresh.pasteFromClipboard();
    QCOMPARE(added.count(), 0);
    QCOMPARE(fresh.components().size(), 1);
    QVERIFY(!fresh.isModified());
}

void TestX11LegacyDrop::cleanupTestCase()
{
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    // Without the variable nothing is saved. The visibility check covers a run that ended before
    // the window was shown.
    if (keep.isEmpty() || !m_window.isVisible())
        return;
    // Handles pending paint events so that the grabbed picture shows the final state.
    QCoreApplication::processEvents();
    QDir().mkpath(keep);
    const QPixmap first = m_window.screen()->grabWindow(m_window.winId());
    QVERIFY(first.save(QDir(keep).filePath(QStringLiteral("legacy_drop_palette_canvas_x11.png"))));
    const QPixmap second = m_second.screen()->grabWindow(m_second.winId());
    QVERIFY(second.save(QDir(keep).filePath(QStringLiteral("legacy_drop_second_canvas_x11.png"))));
}

QTEST_MAIN(TestX11LegacyDrop)
#include "tst_x11_legacy_drop.moc"
