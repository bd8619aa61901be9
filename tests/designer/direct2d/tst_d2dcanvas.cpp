// The Direct2D design canvas: the main window, adding with unique names, removing, the single
// selection, undo and redo over every kind of edit, the modified flag, zoom, drops and the grid.

#include "d2dcanvasscript.h"
#include "d2ddesigncanvas.h"
#include "d2dtesting.h"
#include "signallog.h"

#include <QContextMenuEvent>
#include <QGraphicsScene>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace D2DTest;

namespace {

QString propertyList(const D2DComponentWidget *comp)
{
    QStringList list;
    const QMap<QString, QVariant> properties = comp->properties();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        list << it.key() + QLatin1Char('=') + it.value().toString();
    return list.join(QLatin1Char(';'));
}

void sendWheel(D2DDesignCanvas *canvas, const QPoint &angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(200, 200);
    QWheelEvent event(at, canvas->viewport()->mapToGlobal(at.toPoint()), QPoint(), angle,
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas->viewport(), &event);
}

} // namespace

class TestD2DCanvas : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newCanvas();
    void refusedKindsChangeNothing_data();
    void refusedKindsChangeNothing();
    void initialProperties_data();
    void initialProperties();
    void namesAreUniqueAndNeverGivenBack();
    void namesFromFilesAndSnapshotsAreTaken();
    void placementRelativeToWindow();
    void mainWindowIsNeverRemoved();
    void removalSignalsWhileTheItemLives();
    void selection();
    void pressOnGridClearsSelection();
    void propertyChangesReachTheCanvas();
    void undoRedoHistory_data();
    void undoRedoHistory();
    void commandTexts();
    void modifiedFollowsTheFile_data();
    void modifiedFollowsTheFile();
    void wheelZoom_data();
    void wheelZoom();
    void drops_data();
    void drops();
    void contextMenuRequest();
    void gridBackground_data();
    void gridBackground();

private:
    D2DDesignCanvas *m_canvas = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void TestD2DCanvas::init()
{
    m_dir = new QTemporaryDir;
    m_canvas = new D2DDesignCanvas;
    m_canvas->resize(1100, 800);
    m_canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_canvas));
}

void TestD2DCanvas::cleanup()
{
    delete m_canvas;
    delete m_dir;
    m_canvas = nullptr;
    m_dir = nullptr;
}

void TestD2DCanvas::newCanvas()
{
    QCOMPARE(m_canvas->scene()->sceneRect(), QRectF(0, 0, 2000, 2000));
    D2DComponentWidget *window = m_canvas->mainWindow();
    QVERIFY(window);
    QCOMPARE(m_canvas->components(), QList<D2DComponentWidget *> {window});
    QCOMPARE(window->controlType(), D2DControlType::Window);
    QCOMPARE(window->id(), QStringLiteral("主窗口"));
    QCOMPARE(window->name(), QStringLiteral("主窗口"));
    QCOMPARE(window->instanceKey().size(), 36);
    QCOMPARE(window->pos(), QPointF(10, 10));
    QCOMPARE(window->size(), QSizeF(800, 600));
    QCOMPARE(propertyList(window),
             QStringLiteral("backColor=#2D2D30;enabled=true;text=主窗口;"
                            "titleBarColor=#3C3C3C;visible=true"));
    QVERIFY(m_canvas->selectedComponents().isEmpty());
    QVERIFY(!m_canvas->modified());
    QCOMPARE(m_canvas->undoStack()->count(), 0);
    QVERIFY(m_canvas->currentFile().isEmpty());
    QCOMPARE(m_canvas->zoom(), 1.0);
    QCOMPARE(m_canvas->viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
    QVERIFY(m_canvas->acceptDrops());
}

void TestD2DCanvas::refusedKindsChangeNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("main window") << 0;
    QTest::newRow("no kind") << 10;
    QTest::newRow("negative") << -1;
    QTest::newRow("large") << 42;
}

void TestD2DCanvas::refusedKindsChangeNothing()
{
    QFETCH(int, kind);
    ZQTest::SignalLog log(m_canvas);
    QVERIFY(!m_canvas->addComponent(D2DControlType(kind), QPointF(50, 50), true));
    QCOMPARE(log.names, QStringList());
    QCOMPARE(m_canvas->undoStack()->count(), 0);
    QVERIFY(!m_canvas->modified());
    QCOMPARE(m_canvas->components().size(), 1);
    // The kind took no name either.
    QCOMPARE(m_canvas->generateUniqueName(D2DControlType::Button), QStringLiteral("按钮1"));
}

void TestD2DCanvas::initialProperties_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("properties");

    QTest::newRow("button") << 1
                            << "bkcolor=#404048;enabled=true;text=按钮1;textcolor=#FFFFFF;"
                               "visible=true";
    QTest::newRow("label") << 2 << "enabled=true;text=标签1;textcolor=#FFFFFF;visible=true";
    QTest::newRow("text box") << 3
                              << "enabled=true;placeholder=请输入...;text=文本框1;visible=true";
    QTest::newRow("check box") << 4 << "checked=false;enabled=true;text=复选框1;visible=true";
    QTest::newRow("radio button") << 5 << "checked=false;enabled=true;text=单选框1;visible=true";
    QTest::newRow("text area") << 6
                               << "enabled=true;placeholder=请输入多行文本...;text=文本区域1;"
                                  "visible=true";
    QTest::newRow("combo box") << 7 << "enabled=true;text=下拉框1;visible=true";
    QTest::newRow("group box") << 8 << "enabled=true;text=分组框1;visible=true";
    QTest::newRow("picture box") << 9 << "enabled=true;image=;text=图片框1;visible=true";
}

void TestD2DCanvas::initialProperties()
{
    QFETCH(int, kind);
    QFETCH(QString, properties);

    QSignalSpy added(m_canvas, &D2DDesignCanvas::componentAdded);
    QSignalSpy modified(m_canvas, &D2DDesignCanvas::fileModifiedChanged);
    D2DComponentWidget *comp = m_canvas->addComponent(D2DControlType(kind), QPointF(), false);
    QVERIFY(comp);
    QCOMPARE(propertyList(comp), properties);
    QCOMPARE(int(comp->controlType()), kind);
    QCOMPARE(comp->id(), comp->name());
    QCOMPARE(comp->instanceKey().size(), 36);
    QVERIFY(comp->instanceKey() != m_canvas->mainWindow()->instanceKey());
    QCOMPARE(m_canvas->components().last(), comp);
    QCOMPARE(comp->scene(), m_canvas->scene());
    QVERIFY(!comp->isDesignSelected());
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).value<D2DComponentWidget *>(), comp);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.at(0).at(0).toBool(), true);
    QCOMPARE(m_canvas->undoStack()->count(), 1);
}

void TestD2DCanvas::namesAreUniqueAndNeverGivenBack()
{
    auto add = [this](D2DControlType type) {
        return m_canvas->addComponent(type, QPointF(20, 20), true)->name();
    };
    QCOMPARE(add(D2DControlType::Button), QStringLiteral("按钮1"));
    QCOMPARE(add(D2DControlType::Label), QStringLiteral("标签1"));
    QCOMPARE(add(D2DControlType::Button), QStringLiteral("按钮2"));
    m_canvas->removeComponent(m_canvas->components().last());
    QCOMPARE(add(D2DControlType::Button), QStringLiteral("按钮3"));
    // Undoing an addition does not give its name back either.
    m_canvas->undoStack()->undo();
    QCOMPARE(add(D2DControlType::Button), QStringLiteral("按钮4"));
    QCOMPARE(m_canvas->generateUniqueName(D2DControlType::None), QStringLiteral("组件1"));
    QCOMPARE(m_canvas->generateUniqueName(D2DControlType::Window), QStringLiteral("组件2"));

    m_canvas->clearComponents();
    QCOMPARE(m_canvas->components().size(), 1);
    QCOMPARE(add(D2DControlType::Button), QStringLiteral("按钮1"));
}

void TestD2DCanvas::namesFromFilesAndSnapshotsAreTaken()
{
    const QString path = m_dir->filePath(QStringLiteral("主窗口.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Window size=\"800,600\" text=\"T\">\n"
               "    <Button name=\"\xe6\x8c\x89\xe9\x92\xae"
               "1\" pos=\"20,40\" size=\"100,32\"/>\n"
               "</Window>\n");
    file.close();
    QVERIFY(m_canvas->loadFromFile(path));
    QCOMPARE(m_canvas->components().at(1)->name(), QStringLiteral("按钮1"));
    QCOMPARE(m_canvas->addComponent(D2DControlType::Button, QPointF(), true)->name(),
             QStringLiteral("按钮2"));

    // A snapshot's name is taken as well, and its key is kept unless the canvas has it already.
    const QJsonObject snapshot {
        {QStringLiteral("type"), 1},
        {QStringLiteral("name"), QStringLiteral("按钮3")},
        {QStringLiteral("instanceKey"), QStringLiteral("key-1")},
    };
    D2DComponentWidget *first = m_canvas->createComponentFromJson(snapshot);
    QCOMPARE(first->name(), QStringLiteral("按钮3"));
    QCOMPARE(first->instanceKey(), QStringLiteral("key-1"));
    D2DComponentWidget *second = m_canvas->createComponentFromJson(snapshot);
    QVERIFY(second->instanceKey() != QStringLiteral("key-1"));
    QCOMPARE(m_canvas->addComponent(D2DControlType::Button, QPointF(), true)->name(),
             QStringLiteral("按钮5"));
    // The additions from snapshots are undone by the key they were recorded with.
    m_canvas->undoStack()->undo();
    m_canvas->undoStack()->undo();
    m_canvas->undoStack()->undo();
    QCOMPARE(m_canvas->components().size(), 3);
}

void TestD2DCanvas::placementRelativeToWindow()
{
    D2DComponentWidget *relative
        = m_canvas->addComponent(D2DControlType::Label, QPointF(100, 100), true);
    QCOMPARE(relative->pos(), QPointF(110, 142));
    D2DComponentWidget *absolute
        = m_canvas->addComponent(D2DControlType::Label, QPointF(100, 100), false);
    QCOMPARE(absolute->pos(), QPointF(100, 100));
    m_canvas->mainWindow()->setPos(50, 20);
    QCOMPARE(m_canvas->addComponent(D2DControlType::Label, QPointF(5, 6), true)->pos(),
             QPointF(55, 58));
}

void TestD2DCanvas::mainWindowIsNeverRemoved()
{
    ZQTest::SignalLog log(m_canvas);
    m_canvas->removeComponent(m_canvas->mainWindow());
    m_canvas->removeComponent(nullptr);
    m_canvas->discardComponent(m_canvas->mainWindow());
    m_canvas->clearComponents();
    QCOMPARE(m_canvas->components(), QList<D2DComponentWidget *> {m_canvas->mainWindow()});
    QCOMPARE(m_canvas->mainWindow()->scene(), m_canvas->scene());
    QCOMPARE(m_canvas->undoStack()->count(), 0);
    QVERIFY(!m_canvas->modified());
    QCOMPARE(log.names, QStringList {"componentSelectionChanged()"}); // the clear's
}

void TestD2DCanvas::removalSignalsWhileTheItemLives()
{
    D2DComponentWidget *button = m_canvas->addComponent(D2DControlType::Button, QPointF(), true);
    m_canvas->selectComponent(button);
    QStringList seen;
    connect(m_canvas, &D2DDesignCanvas::componentRemoved, this, [&](D2DComponentWidget *comp) {
        seen << comp->name() + QLatin1Char('/') + comp->id();
    });
    ZQTest::SignalLog log(m_canvas);
    m_canvas->removeComponent(button);
    QCOMPARE(seen, QStringList {"按钮1/按钮1"});
    QCOMPARE(m_canvas->components().size(), 1);
    QVERIFY(m_canvas->selectedComponents().isEmpty());
    // The selection changed with the removal: a panel that shows it lets go of the item.
    QCOMPARE(
        log.names,
        (QStringList {"componentRemoved(D2DComponentWidget*)", "componentSelectionChanged()"}));
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("删除 按钮"));
}

void TestD2DCanvas::selection()
{
    D2DComponentWidget *first = m_canvas->addComponent(D2DControlType::Button, QPointF(), true);
    D2DComponentWidget *second
        = m_canvas->addComponent(D2DControlType::Label, QPointF(0, 100), true);
    QSignalSpy changed(m_canvas, &D2DDesignCanvas::componentSelectionChanged);
    QSignalSpy firstSelected(first, &D2DComponentWidget::componentSelected);

    m_canvas->selectComponent(first);
    QCOMPARE(changed.count(), 2); // the clearing and the new selection
    QCOMPARE(firstSelected.count(), 1);
    QVERIFY(first->isDesignSelected());
    QCOMPARE(m_canvas->selectedComponents(), QList<D2DComponentWidget *> {first});

    m_canvas->selectComponent(first);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(firstSelected.count(), 1);

    m_canvas->selectComponent(second);
    QCOMPARE(changed.count(), 4);
    QVERIFY(!first->isDesignSelected());
    QVERIFY(second->isDesignSelected());
    QCOMPARE(m_canvas->selectedComponents(), QList<D2DComponentWidget *> {second});

    // A press on another item selects it through the item's own signal.
    press(m_canvas, first->mapToScene(QPointF(50, 16)));
    release(m_canvas, first->mapToScene(QPointF(50, 16)));
    QCOMPARE(m_canvas->selectedComponents(), QList<D2DComponentWidget *> {first});
    QVERIFY(first->isDesignSelected());
    QVERIFY(!second->isDesignSelected());

    m_canvas->selectComponent(nullptr);
    QVERIFY(m_canvas->selectedComponents().isEmpty());
    QVERIFY(!first->isDesignSelected());
}

void TestD2DCanvas::pressOnGridClearsSelection()
{
    D2DComponentWidget *button = m_canvas->addComponent(D2DControlType::Button, QPointF(), true);
    m_canvas->selectComponent(button);
    QSignalSpy changed(m_canvas, &D2DDesignCanvas::componentSelectionChanged);
    press(m_canvas, QPointF(950, 700)); // right of and below the main window
    release(m_canvas, QPointF(950, 700));
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_canvas->selectedComponents().isEmpty());
    QVERIFY(!button->isDesignSelected());

    // A press on the main window selects it.
    press(m_canvas, QPointF(400, 300));
    release(m_canvas, QPointF(400, 300));
    QCOMPARE(m_canvas->selectedComponents(), QList<D2DComponentWidget *> {m_canvas->mainWindow()});
}

void TestD2DCanvas::propertyChangesReachTheCanvas()
{
    D2DComponentWidget *box = m_canvas->addComponent(D2DControlType::TextBox, QPointF(), true);
    QVERIFY(m_canvas->saveToFile(m_dir->filePath(QStringLiteral("w.xml"))));
    QSignalSpy modifiedSpy(m_canvas, &D2DDesignCanvas::componentModified);
    QSignalSpy fileSpy(m_canvas, &D2DDesignCanvas::fileModifiedChanged);
    box->setProperty(QStringLiteral("placeholder"), QStringLiteral("姓名"));
    QCOMPARE(modifiedSpy.count(), 1);
    QCOMPARE(modifiedSpy.at(0).at(0).value<D2DComponentWidget *>(), box);
    QCOMPARE(modifiedSpy.at(0).at(1).toString(), QStringLiteral("placeholder"));
    QCOMPARE(modifiedSpy.at(0).at(2).toString(), QStringLiteral("姓名"));
    QCOMPARE(fileSpy.count(), 1);
    QVERIFY(m_canvas->modified());
    box->setProperty(QStringLiteral("placeholder"), QStringLiteral("姓名"));
    QCOMPARE(modifiedSpy.count(), 1);
    QCOMPARE(fileSpy.count(), 1);
    QCOMPARE(m_canvas->undoStack()->count(), 1); // property changes are not undone
}

void TestD2DCanvas::undoRedoHistory_data()
{
    QTest::addColumn<QString>("script");

    QTest::newRow("add") << "add 1|undo|redo|undo";
    QTest::newRow("add, move") << "add 1|move 1 30 20|undo|undo|redo|redo";
    QTest::newRow("add, resize") << "add 3|resize 1 25 10|undo|redo|undo|undo|redo|redo";
    QTest::newRow("property kept over an undone addition")
        << "add 1|text 1 确定|move 1 10 10|undo|undo|redo|redo";
    QTest::newRow("removal restores the place in the order")
        << "add 1|add 2|add 3|remove 1|undo|redo|undo";
    QTest::newRow("removal restores the properties") << "add 4|text 1 选项|remove 1|undo|redo|undo";
    QTest::newRow("a move across a removal's undo")
        << "add 1|move 1 30 20|remove 1|undo|undo|undo|redo|redo|redo";
    QTest::newRow("a move of the re-created control")
        << "add 1|remove 1|undo|move 1 15 5|undo|undo|redo|redo";
    QTest::newRow("two controls")
        << "add 1|add 2|move 2 -20 15|remove 1|undo|undo|redo|undo|undo|redo|redo|redo";
    QTest::newRow("the main window moves") << "move 0 40 30|add 1|undo|undo|redo|redo";
    QTest::newRow("an addition after a removal")
        << "add 1|remove 1|add 2|undo|undo|undo|redo|redo|redo";
    QTest::newRow("new edits drop the redo steps") << "add 1|move 1 30 0|undo|add 2|undo|redo";
}

void TestD2DCanvas::undoRedoHistory()
{
    QFETCH(QString, script);

    CanvasScript run(m_canvas);
    QUndoStack *stack = m_canvas->undoStack();
    // The design at each index of the undo stack: the state that undo and redo must give back.
    QStringList history {run.design()};
    int stepNumber = 0;
    for (const QString &step : script.split(QLatin1Char('|'))) {
        ++stepNumber;
        const int before = stack->index();
        QVERIFY2(run.step(step), qPrintable(run.error()));
        const QString where = QStringLiteral("step %1 (%2)").arg(stepNumber).arg(step);
        if (step == QLatin1String("undo") || step == QLatin1String("redo")) {
            QVERIFY2(stack->index() != before, qPrintable(where));
            QVERIFY2(run.design() == history.at(stack->index()),
                     qPrintable(where + QStringLiteral("\n  now: ") + run.design()
                                + QStringLiteral("\n  was: ") + history.at(stack->index())));
        } else if (stack->index() == before) {
            history[before] = run.design(); // a property change belongs to the current state
        } else {
            QCOMPARE(stack->index(), before + 1);
            history = history.mid(0, before + 1);
            history << run.design();
        }
    }
}

void TestD2DCanvas::commandTexts()
{
    CanvasScript run(m_canvas);
    QVERIFY(run.step(QStringLiteral("add 3")));
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("添加 文本框"));
    QVERIFY(run.step(QStringLiteral("move 1 10 10")));
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("移动/调整 文本框"));
    QVERIFY(run.step(QStringLiteral("move 0 10 10")));
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("移动/调整 窗口"));
    QVERIFY(run.step(QStringLiteral("remove 1")));
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("删除 文本框"));
    QCOMPARE(m_canvas->undoStack()->count(), 4);
}

void TestD2DCanvas::modifiedFollowsTheFile_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("states"); // modified after each step, 0 or 1

    QTest::newRow("undo back to the file") << "add 1|undo|redo"
                                           << "101";
    QTest::newRow("a click moves nothing") << "add 1|save|click 1|click 0"
                                           << "1000";
    QTest::newRow("a click on a new canvas") << "click 0|click 0"
                                             << "00";
    QTest::newRow("undo and redo around a save") << "add 1|add 2|save|undo|redo|undo|undo"
                                                 << "1101011";
    QTest::newRow("a property change stays until saved")
        << "add 1|save|text 1 x|undo|redo|save|undo"
        << "1011101";
    QTest::newRow("a move") << "add 1|save|move 1 20 0|undo|redo"
                            << "10101";
    QTest::newRow("a removal") << "add 1|save|remove 1|undo"
                               << "1010";
}

void TestD2DCanvas::modifiedFollowsTheFile()
{
    QFETCH(QString, script);
    QFETCH(QString, states);

    CanvasScript run(m_canvas, m_dir->filePath(QStringLiteral("w.xml")));
    bool last = false;
    connect(m_canvas, &D2DDesignCanvas::fileModifiedChanged, this, [&](bool modified) {
        QVERIFY(modified != last); // only changes are reported
        last = modified;
    });
    QString seen;
    for (const QString &step : script.split(QLatin1Char('|'))) {
        const int count = m_canvas->undoStack()->count();
        QVERIFY2(run.step(step), qPrintable(run.error()));
        if (step.startsWith(QLatin1String("click")))
            QCOMPARE(m_canvas->undoStack()->count(), count);
        seen += m_canvas->modified() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(last, m_canvas->modified());
    }
    QCOMPARE(seen, states);
}

void TestD2DCanvas::wheelZoom_data()
{
    QTest::addColumn<QString>("turns"); // u up, d down, h horizontal; lower case with Control
    QTest::addColumn<double>("zoom");

    QTest::newRow("one up") << "u" << 1.1;
    QTest::newRow("up to the limit") << "uuuuuuuuuuuuu" << 2.0;
    QTest::newRow("down to the limit") << "dddddddd" << 0.5;
    QTest::newRow("down and up again") << "dddddddduu" << 0.7;
    QTest::newRow("horizontal zooms out") << "h" << 0.9;
    QTest::newRow("without Control nothing") << "UDH" << 1.0;
}

void TestD2DCanvas::wheelZoom()
{
    QFETCH(QString, turns);
    QFETCH(double, zoom);

    for (const QChar turn : turns) {
        const Qt::KeyboardModifiers modifiers
            = turn.isLower() ? Qt::ControlModifier : Qt::NoModifier;
        const QChar kind = turn.toLower();
        const QPoint angle = kind == QLatin1Char('u') ? QPoint(0, 120)
            : kind == QLatin1Char('d')                ? QPoint(0, -120)
                                                      : QPoint(120, 0);
        sendWheel(m_canvas, angle, modifiers);
    }
    QCOMPARE(m_canvas->zoom(), zoom);
    QCOMPARE(m_canvas->transform(), QTransform::fromScale(zoom, zoom));
}

void TestD2DCanvas::drops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("kind"); // -1: nothing added

    const QString kindFormat = QStringLiteral("application/x-d2d-component");
    QTest::newRow("text box") << kindFormat << QByteArray("3") << true << 3;
    QTest::newRow("not a number") << kindFormat << QByteArray("x") << true << -1;
    QTest::newRow("the main window") << kindFormat << QByteArray("0") << true << -1;
    QTest::newRow("out of range") << kindFormat << QByteArray("12") << true << -1;
    QTest::newRow("empty") << kindFormat << QByteArray() << true << -1;
    QTest::newRow("plain text") << QStringLiteral("text/plain") << QByteArray("按钮") << false
                                << -1;
}

void TestD2DCanvas::drops()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, value);
    QFETCH(bool, accepted);
    QFETCH(int, kind);

    QMimeData data;
    data.setData(format, value);
    const QPoint at = m_canvas->mapFromScene(QPointF(320, 260));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_canvas->viewport(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_canvas->viewport(), &move);
    QCOMPARE(move.isAccepted(), accepted);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_canvas->viewport(), &drop);
    QCOMPARE(drop.isAccepted(), accepted);

    if (kind < 0) {
        QCOMPARE(m_canvas->components().size(), 1);
        QCOMPARE(m_canvas->undoStack()->count(), 0);
        QVERIFY(!m_canvas->modified());
        return;
    }
    QCOMPARE(m_canvas->components().size(), 2);
    D2DComponentWidget *comp = m_canvas->components().last();
    QCOMPARE(int(comp->controlType()), kind);
    QCOMPARE(comp->pos(), QPointF(320, 260));
    QVERIFY(m_canvas->selectedComponents().isEmpty());
}

void TestD2DCanvas::contextMenuRequest()
{
    QSignalSpy spy(m_canvas, &D2DDesignCanvas::canvasContextMenuRequested);
    const QPoint at(120, 90);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_canvas->viewport()->mapToGlobal(at));
    QApplication::sendEvent(m_canvas->viewport(), &event);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toPoint(), at);
}

void TestD2DCanvas::gridBackground_data()
{
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<int>("scrolled");

    QTest::newRow("as shown") << 0 << 0;
    // The view keeps the grid in a pixmap: after a scroll or a zoom it must follow the scene.
    QTest::newRow("scrolled") << 0 << 137;
    QTest::newRow("zoomed in and scrolled") << 5 << 500;
    QTest::newRow("zoomed out and scrolled") << -3 << 211;
}

void TestD2DCanvas::gridBackground()
{
    QFETCH(int, zoomSteps);
    QFETCH(int, scrolled);

    // Painted once before the change, so that a kept picture of the grid would be stale.
    m_canvas->viewport()->grab();
    for (int i = 0; i < qAbs(zoomSteps); ++i)
        sendWheel(m_canvas, QPoint(0, zoomSteps > 0 ? 120 : -120), Qt::ControlModifier);
    m_canvas->horizontalScrollBar()->setValue(scrolled);
    m_canvas->verticalScrollBar()->setValue(scrolled);
    const QImage image = m_canvas->viewport()->grab().toImage();
    const QColor background(37, 37, 38);
    const auto onGrid = [&](const QPoint &at, const QPoint &beside) {
        return image.pixelColor(at) != background || image.pixelColor(at - beside) != background;
    };
    // Right of and below the main window, which ends at (810, 610): lines every 10 units.
    const QPoint between = m_canvas->mapFromScene(QPointF(905, 705));
    QVERIFY(image.rect().contains(between));
    QCOMPARE(image.pixelColor(between), background);
    QVERIFY2(onGrid(m_canvas->mapFromScene(QPointF(900, 705)), QPoint(1, 0)),
             "no vertical grid line at x = 900");
    QVERIFY2(onGrid(m_canvas->mapFromScene(QPointF(905, 700)), QPoint(0, 1)),
             "no horizontal grid line at y = 700");
    QCOMPARE(image.pixelColor(m_canvas->mapFromScene(QPointF(600, 500))), QColor(45, 45, 48));
}

QTEST_MAIN(TestD2DCanvas)
#include "tst_d2dcanvas.moc"
