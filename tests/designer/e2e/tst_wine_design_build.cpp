// A saved design builds the window it shows, for both designers: a window designed on a canvas
// through the canvas's own operations, saved and reopened in a fresh canvas, turned into build
// records as the main window's build does, built by the controller with MinGW (x64) and run
// under wine. The inspector then finds every created control with its class, its text and its
// rectangle where the canvas shows it, the client size of the design, and the button's handler.

#include "canvasfixture.h"
#include "componentwidget.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "designcanvas.h"
#include "inspector.h"
#include "kindtesting.h"
#include "nativecanvas.h"
#include "projectrequest.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"
#include "zqwinrecords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

// Designs a demo window with one of two designers, builds it and compares the running program with
// the canvas. For each data row, designBuilds() has legacyDesign() or nativeDesign() fill a Design
// with the build's records and with the controls expected from them. The records go into the build
// request, while the expectations wait for the inspector's report on the running window. Both
// sides meet through the position of a record in its list, since a control's identifier is 1001
// plus that index; the order of the records must therefore not change between the design and the
// comparison.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The handler belongs to the control with the id 按钮1, so the first button added must receive that
// id; designBuilds() checks this before it builds. The message text is compared after the click.
const char *const mainSource = R"(函数 按钮1.单击() {
    信息框("已点击")
}
)";

// One control as the canvas shows it: where the built window must put it.
struct Expected
{
    int index = 0; // in the records: the control's id is 1001 + index
    QString id;
    QStringList classes; // any of them
    QString text;
    QRect client; // in the window's client coordinates
    QString layout; // the id of the layout it stands in
};

// What a design gives the build and the comparison.
struct Design
{
    QString uiFile; // relative to the project folder
    // Includes the window itself, which takes up an index although it is not among the controls.
    QList<ZQ::DesignComponent> records;
    // In the order of the records without the window; the first one must be the button with the
    // handler.
    QList<Expected> controls;
    QSize client;
    QImage grab; // the canvas as the user saw it
};

// The control of the record at the index, its class and place still to fill in.
Expected expectedOf(const ZQ::DesignComponent &r, int index)
{
    Expected e;
    e.index = index;
    e.id = r.id;
    // A record without a text property gives an empty string, and the built control must then have
    // no text either.
    e.text = r.properties.value(QStringLiteral("text")).toString();
    return e;
}

// The record's properties as the file would hold them: numbers compare by value.
QByteArray jsonForm(const ZQ::DesignComponent &r)
{
    // An integer 80 and a floating-point 80.0 are different variants but both are written as 80,
    // so a value read back from a file matches the live one.
    return QJsonDocument(QJsonObject::fromVariantMap(r.properties)).toJson(QJsonDocument::Compact);
}

// Every field but `selected`, the properties in their JSON form.
QString recordDifference(const ZQ::DesignComponent &a, const ZQ::DesignComponent &b)
{
    // The first group of fields that differs is reported and the rest are not looked at. An empty
    // result means that the records agree.
    if (a.id != b.id || a.originalName != b.originalName || a.type != b.type)
        return QStringLiteral("names or kind: %1/%2/%3 vs %4/%5/%6")
            .arg(a.id, a.originalName)
            .arg(a.type)
            .arg(b.id, b.originalName)
            .arg(b.type);
    if (QRect(a.x, a.y, a.width, a.height) != QRect(b.x, b.y, b.width, b.height))
        return QStringLiteral("%1: geometry %2,%3 %4x%5 vs %6,%7 %8x%9")
            .arg(a.id)
            .arg(a.x)
            .arg(a.y)
            .arg(a.width)
            .arg(a.height)
            .arg(b.x)
            .arg(b.y)
            .arg(b.width)
            .arg(b.height);
    if (a.zOrder != b.zOrder || a.locked != b.locked || a.children != b.children
        || a.eventHandlers != b.eventHandlers)
        return a.id + QStringLiteral(": z order, lock, children or handlers");
    if (jsonForm(a) != jsonForm(b))
        return a.id + QStringLiteral(": properties\n") + QString::fromUtf8(jsonForm(a))
            + QStringLiteral("\n") + QString::fromUtf8(jsonForm(b));
    return QString();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from looking like an empty one in a
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QRect rectOf(const QJsonArray &r)
{
    // The array holds left, top, right and bottom, with right and bottom just outside the
    // rectangle. This QRect constructor takes the last pixel inside, hence the minus one: 20, 20,
    // 100, 48 becomes (20, 20) with size 80 x 28.
    return QRect(QPoint(r.at(0).toInt(), r.at(1).toInt()),
                 QPoint(r.at(2).toInt() - 1, r.at(3).toInt() - 1));
}

bool near(const QRect &a, const QRect &b)
{
    // Position and size may each be off by one pixel, which leaves room for rounding: a left edge
    // of 21 matches 20, but 22 does not.
    return qAbs(a.left() - b.left()) <= 1 && qAbs(a.top() - b.top()) <= 1
        && qAbs(a.width() - b.width()) <= 1 && qAbs(a.height() - b.height()) <= 1;
}

QString describe(const QRect &r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void keepScreenshot(const QString &path)
{
    // The pictures lie in a temporary folder that goes away with the test, so they are copied out
    // only if this variable names a folder.
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (!keep.isEmpty() && QDir().mkpath(keep)) {
        const QString target = QDir(keep).filePath(QFileInfo(path).fileName());
        // QFile::copy() refuses to overwrite, so a picture from an earlier run has to go first.
        QFile::remove(target);
        QFile::copy(path, target);
    }
}

} // namespace

class TestWineDesignBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void designBuilds_data();
    void designBuilds();

private:
    // Each designs the window in `folder`'s ui folder and fills `design`.
    void legacyDesign(const QString &folder, Design &design);
    void nativeDesign(const QString &folder, Design &design);

    // Shared by both data rows: each has its own project folder in it, and the pictures carry the
    // backend in their names.
    QTemporaryDir m_dir;
};

void TestWineDesignBuild::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    // The result is an error text, empty when the preparation succeeded.
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineDesignBuild::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestWineDesignBuild::legacyDesign(const QString &folder, Design &design)
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *window = ZQTest::mainWindowOf(*canvas);
    window->setProperty(QStringLiteral("text"), u("演示"));
    // This is the size of the client area without the caption, and the built window must have the
    // same client size.
    canvas->setCanvasSize(420, 320);
    // The client area starts at scene (10, 40), below the window's 30-pixel caption.
    ComponentWidget *ok = ZQTest::addAt(*canvas, ZQ::Button, QPointF(30, 60));
    ok->setProperty(QStringLiteral("text"), u("确定"));
    ComponentWidget *edit = ZQTest::addAt(*canvas, ZQ::TextBox, QPointF(30, 104));
    edit->setProperty(QStringLiteral("text"), u("你好"));
    ZQTest::addAt(*canvas, ZQ::TextArea, QPointF(30, 144));
    ComponentWidget *panel = ZQTest::addAt(*canvas, ZQ::Panel, QPointF(260, 60));
    panel->setProperty(QStringLiteral("width"), 140);
    panel->setProperty(QStringLiteral("height"), 80);
    // With the size set below, the row covers x from 30 to 270 and y from 252 to 300 in the scene.
    // The two buttons added next at (40, 260) and (150, 260) fall inside it and so become its
    // children, while the other controls stay outside.
    ComponentWidget *row = ZQTest::addAt(*canvas, ZQ::HorizontalLayout, QPointF(30, 252));
    row->setProperty(QStringLiteral("width"), 240);
    row->setProperty(QStringLiteral("height"), 48);
    // Whole widths: the layout leaves them as they are.
    ComponentWidget *first = ZQTest::addAt(*canvas, ZQ::Button, QPointF(40, 260));
    first->setProperty(QStringLiteral("text"), u("甲"));
    first->setProperty(QStringLiteral("width"), 80);
    ComponentWidget *second = ZQTest::addAt(*canvas, ZQ::Button, QPointF(150, 260));
    second->setProperty(QStringLiteral("text"), u("乙"));
    second->setProperty(QStringLiteral("width"), 80);
    // The layout has to settle before the places of its members are checked, saved and taken as
    // expectations.
    canvas->relayoutAll();
    QCOMPARE(first->parentItem(), row);
    QCOMPARE(second->parentItem(), row);
    QCOMPARE(first->size(), QSizeF(80, 28));
    // Its bottom 10 pixels above the client's bottom edge (scene 40 + 320).
    ComponentWidget *low = ZQTest::addAt(*canvas, ZQ::Button, QPointF(300, 320));
    low->setProperty(QStringLiteral("height"), 30);
    low->setProperty(QStringLiteral("text"), u("低处"));
    QCOMPARE(low->scenePos() + QPointF(0, low->size().height()), QPointF(300, 350));

    const QString path = folder + u("/ui/主窗口.zui");
    QVERIFY2(canvas->saveToFile(path), qPrintable(canvas->lastError()));
    // Kept to compare with the file that a second canvas writes after loading this one.
    const QByteArray saved = readAll(path);
    design.grab = canvas->grab().toImage();

    DesignCanvas reopened;
    reopened.resize(1000, 800);
    QVERIFY2(reopened.loadFromFile(path), qPrintable(reopened.lastError()));
    const QString again = m_dir.filePath(u("again.zui"));
    QVERIFY2(reopened.saveToFile(again), qPrintable(reopened.lastError()));
    // Loading and saving again must give the same bytes, so nothing in the design is lost, added
    // or reordered on the way through a canvas.
    QCOMPARE(readAll(again), saved);

    design.uiFile = u("ui/主窗口.zui");
    // The expectations come from the reopened canvas, so they describe what the file holds and not
    // just what was drawn.
    const QList<ComponentWidget *> items = reopened.components();
    for (int i = 0; i < items.size(); ++i)
        design.records << items.at(i)->toDesignComponent(i);
    for (int i = 0; i < items.size(); ++i) {
        const ComponentWidget *item = items.at(i);
        const ZQ::DesignComponent &r = design.records.at(i);
        // The window is no control, but it has used up an index: with the window at 0, the next
        // record has index 1 and the identifier 1002.
        if (r.type == ZQ::Window)
            continue;
        Expected e = expectedOf(r, i);
        // Buttons may be built as either of two classes and both text kinds are edit controls.
        // What remains in this design, the panel and the layout, is expected as a static control.
        e.classes = r.type == ZQ::Button ? QStringList {u("ZQ_D2DPushButton"), u("BUTTON")}
            : r.type == ZQ::TextBox || r.type == ZQ::TextArea ? QStringList {u("EDIT")}
                                                              : QStringList {u("STATIC")};
        // Where the canvas shows it, less the window's corner and caption.
        e.client = QRectF(item->scenePos() - QPointF(10, 40), item->size()).toRect();
        // Flex members are child items of their layout.
        const auto *container = qobject_cast<const ComponentWidget *>(item->parentWidget());
        // Only members of the row get a layout id; for the others the string stays empty and the
        // containment check later passes over them.
        if (container && container->componentType() == ZQ::HorizontalLayout)
            e.layout = container->componentId();
        design.controls << e;
    }
}

void TestWineDesignBuild::nativeDesign(const QString &folder, Design &design)
{
    auto canvas = ZQTest::newNativeCanvas();
    // A new canvas holds its window already.
    ZQWinComponentWidget *window = canvas->mainWindowItem();
    QVERIFY(window);
    QCOMPARE(canvas->components().size(), 1);
    // Text goes through the canvas's property command, which is given the current value together
    // with the new one.
    const auto setText = [&](ZQWinComponentWidget *comp, const QString &text) {
        canvas->pushPropertyCommand(comp, QStringLiteral("text"),
                                    comp->getProperty(QStringLiteral("text")), text);
    };
    setText(window, u("演示"));
    // Only the size changes; the window's present position is passed back unchanged.
    canvas->applyGeometry(window, window->pos(), QSizeF(420, 320));
    // Window-local, below the 40-pixel title bar.
    ZQWinComponentWidget *ok = canvas->addComponent(ZQWinControlType::Button, {20, 60}, true);
    setText(ok, u("确定"));
    ZQWinComponentWidget *edit = canvas->addComponent(ZQWinControlType::TextBox, {20, 110}, true);
    setText(edit, u("你好"));
    canvas->addComponent(ZQWinControlType::TextArea, {20, 150}, true);

    const QString path = folder + u("/ui/主窗口.zqwin");
    QVERIFY2(canvas->saveToFile(path), qPrintable(canvas->lastError()));
    const QByteArray saved = readAll(path);
    design.grab = canvas->grab().toImage();

    auto reopened = std::make_unique<ZQWinDesignCanvas>();
    QVERIFY2(reopened->loadFromFile(path), qPrintable(reopened->lastError()));
    const QString again = m_dir.filePath(u("again.zqwin"));
    QVERIFY2(reopened->saveToFile(again), qPrintable(reopened->lastError()));
    // As with the other designer, a load followed by a save must reproduce the file byte for byte.
    QCOMPARE(readAll(again), saved);

    // The build's two sources: the saved file and the live canvas.
    QJsonParseError error;
    const QJsonDocument file = QJsonDocument::fromJson(saved, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    design.records = ZQ::zqwinJsonToDesignComponents(file.object());
    // The same defaults are applied to both lists, so the comparison below sees both in the
    // completed form that the build is given.
    ZQ::applyZqwinDefaultProperties(design.records);
    QList<ZQ::DesignComponent> live;
    for (const ZQWinComponentWidget *comp : canvas->components())
        live << comp->toDesignComponent();
    ZQ::applyZqwinDefaultProperties(live);
    // The loop below indexes both lists together, so their lengths must agree first.
    QCOMPARE(live.size(), design.records.size());
    for (int i = 0; i < live.size(); ++i) {
        const QString difference = recordDifference(live.at(i), design.records.at(i));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    design.uiFile = u("ui/主窗口.zqwin");
    // Items and records can be paired by index, because the loop above has just shown that the
    // live components and the file's records agree one by one.
    const QList<ZQWinComponentWidget *> items = canvas->components();
    for (int i = 0; i < items.size(); ++i) {
        const ZQWinComponentWidget *item = items.at(i);
        const ZQ::DesignComponent &r = design.records.at(i);
        if (r.type == ZQ::Window)
            continue;
        Expected e = expectedOf(r, i);
        // Apart from the window this design holds one button and two text controls, so whatever is
        // not a button must be an edit control.
        e.classes = r.type == ZQ::Button ? QStringList {u("BUTTON")} : QStringList {u("EDIT")};
        // The position in the window: the self-drawn title bar is part of the client area.
        e.client = QRectF(item->pos(), item->size()).toRect();
        design.controls << e;
    }
}

void TestWineDesignBuild::designBuilds_data()
{
    QTest::addColumn<QString>("backend");
    // The value is used for more than choosing the designer: it also names the project folder and
    // the pictures, and it is passed on to the build settings.
    QTest::newRow("win32") << u("win32");
    QTest::newRow("zqwin") << u("zqwin");
}

void TestWineDesignBuild::designBuilds()
{
    QFETCH(QString, backend);
    QElapsedTimer clock;
    clock.start();
    const QString folder = m_dir.filePath(backend + u("/Demo"));
    // The designers save into this folder, so it has to exist before they are called.
    QVERIFY(QDir().mkpath(folder + u("/ui")));
    QVERIFY(BuildTest::writeMainSource(folder, QByteArray(mainSource)));

    Design design;
    if (backend == u("win32"))
        legacyDesign(folder, design);
    else
        nativeDesign(folder, design);
    // A failed check inside a design function returns from that function only. Without this test
    // the build would go on with a half-filled design.
    if (QTest::currentTestFailed())
        return;
    // value(0) gives a default record for an empty list, so this check fails cleanly before at(0)
    // is used below.
    QCOMPARE(design.records.value(0).type, int(ZQ::Window));
    design.client = QSize(design.records.at(0).width, design.records.at(0).height);
    QCOMPARE(design.client, QSize(420, 320));
    QVERIFY(!design.controls.isEmpty());
    // The handler in the source is bound to this id, and the click at the end goes to the first
    // control.
    QCOMPARE(design.controls.first().id, u("按钮1"));

    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(backend);
    spec.uiFile = design.uiFile;
    spec.components = design.records;
    const CompilerBuildRequest request = BuildTest::projectRequest(
        BuildTest::singleSourceProject(u("Demo"), folder, backend), u("x64"), {spec});
    ControllerThread worker;
    const FinishedBuild built = worker.build(request);
    const QString exe = folder + u("/build/x64/release/Demo.exe");
    // Only the last 6000 characters of the build's events are shown, which keeps the end of a long
    // log.
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(6000)));
    QCOMPARE(built.output, u("成功: ") + exe);

    QStringList output;
    // A start value that differs from the expected 0, so the final check can pass only after
    // runFinished has delivered a real exit code.
    int exitCode = -100;
    bool started = false;
    // The recorder is the context object: the lambda runs in the recorder's thread and is
    // disconnected when the recorder is destroyed.
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [&](const QString &) { started = true; });
    QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                     [&](int code, const QString &) { exitCode = code; });
    // The queued call returns before the program runs, so the test waits for runStarted before it
    // looks for the window.
    worker.call("run", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(started, ZQTest::wineWaitMs());

    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const QString screenshot = m_dir.filePath(u("design-build-%1.bmp").arg(backend));
    // The commands run as numbered steps, with each option belonging to the command before it:
    // wait is step 0, window 1, children 2 and screenshot 3. Adding a command in between would
    // shift the numbers used below.
    const ZQTest::Inspection seen
        = ZQTest::inspect({u("wait"), u("title=演示"), exeOption, u("window"), u("children"),
                           u("screenshot"), u("file=") + ZQTest::windowsPath(screenshot)});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QString grab = m_dir.filePath(u("design-canvas-%1.png").arg(backend));
    design.grab.save(grab);
    keepScreenshot(screenshot);
    keepScreenshot(grab);

    // The pair holds width and height. For the self-drawn window it includes the title bar, as the
    // designed size does.
    const QJsonArray client = seen.step(1).value(u("client")).toArray();
    QCOMPARE(QSize(client.at(0).toInt(), client.at(1).toInt()), design.client);

    const QJsonArray children = seen.step(2).value(u("children")).toArray();
    // A map keeps one entry for each identifier, so children that share the identifier 0 overwrite
    // one another. The search for containers therefore goes through the whole array instead.
    QMap<int, QJsonObject> byId;
    for (const QJsonValue &value : children)
        byId.insert(value.toObject().value(u("id")).toInt(), value.toObject());
    // Containers (panels, layouts) are made without an identifier: found by their place.
    const auto container = [&](const Expected &e) {
        for (const QJsonValue &value : children) {
            const QJsonObject child = value.toObject();
            // Class and place must both match, and the first such child is taken. If there is
            // none, the lambda returns an empty object, which the caller reports as a control that
            // was not created.
            if (child.value(u("id")).toInt() == 0
                && e.classes.contains(child.value(u("class")).toString(), Qt::CaseInsensitive)
                && near(rectOf(child.value(u("rect")).toArray()), e.client))
                return child;
        }
        return QJsonObject();
    };
    QMap<QString, QRect> found;
    for (const Expected &e : qAsConst(design.controls)) {
        // A record with index 1 is looked up as 1002. If no child has the identifier, the control
        // is searched for as a container.
        const QJsonObject child
            = byId.contains(1001 + e.index) ? byId.value(1001 + e.index) : container(e);
        QVERIFY2(
            !child.isEmpty(),
            qPrintable(e.id + u(" not created at ") + describe(e.client) + u("\n") + seen.log));
        const QString cls = child.value(u("class")).toString();
        // Already certain for a container found by its place, but a child found by its identifier
        // has not had its class checked yet.
        QVERIFY2(e.classes.contains(cls, Qt::CaseInsensitive),
                 qPrintable(e.id + u(": class ") + cls));
        QCOMPARE(child.value(u("text")).toString(), e.text);
        const QRect rect = rectOf(child.value(u("rect")).toArray());
        QVERIFY2(near(rect, e.client),
                 qPrintable(e.id + u(": built at ") + describe(rect) + u(", designed at ")
                            + describe(e.client)));
        // Kept by id for the second pass, which needs the layout's rectangle as well as the
        // member's.
        found.insert(e.id, rect);
    }
    // A separate pass, because every rectangle must be known first, whichever of a layout and its
    // member comes earlier in the list.
    for (const Expected &e : qAsConst(design.controls)) {
        // Checks the built rectangles against each other, with no tolerance: a member must lie
        // entirely within its layout, though it may touch the edges.
        if (!e.layout.isEmpty())
            QVERIFY2(found.value(e.layout).contains(found.value(e.id)),
                     qPrintable(e.id + u(" outside its layout ") + e.layout));
    }

    // The first control is the button 按钮1, the one whose handler shows the message box.
    const int okId = 1001 + design.controls.first().index;
    const ZQTest::Inspection clicked
        = ZQTest::inspect({u("wait"), u("title=演示"), exeOption, u("click"), u("id=%1").arg(okId),
                           u("msgbox"), u("button=ok")});
    QVERIFY2(clicked.ok, qPrintable(clicked.log));
    // Step 2 is the message box, after wait and click. Its text comes from the handler in the
    // source, so this shows that the click reached the compiled code.
    QCOMPARE(clicked.step(2).value(u("text")).toString(), u("已点击"));
    const ZQTest::Inspection closed
        = ZQTest::inspect({u("wait"), u("title=演示"), exeOption, u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    // The exit code arrives through a signal after the window has closed, so it is polled while
    // events are processed. Zero means that the program ended normally.
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, ZQTest::wineWaitMs());
    qInfo("%s: designed, built and run in %.1f s (build %.1f s)", qPrintable(backend),
          clock.elapsed() / 1000.0, built.elapsedMs / 1000.0);
}

ZQ_HANDOVER_TEST_MAIN(TestWineDesignBuild)
#include "tst_wine_design_build.moc"
