// The native designer's window file: the writer and reader of .zqwin, its backup, its trace, its
// failures, and the mends that keep a reopened design saving the same bytes (order, z, lock,
// names, emptied texts).

#include "hostilefiles.h"
#include "nativecanvas.h"

#include <QDir>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "applog.h"

#include <unistd.h>

using ZQTest::readFile;
using ZQTest::writeFile;

namespace {

// Puts a design file together as plain text, so a test can hold elements the writer would not
// produce. Both arguments are JSON source: coordSpace brings its own quotes, and an empty one
// leaves the key out. design("{}") gives
// {"format":"zqwin","version":"1.0","coordSpace":"local","components":[{}]}.
QByteArray design(const QByteArray &components, const QByteArray &coordSpace = "\"local\"")
{
    QByteArray text = "{\"format\":\"zqwin\",\"version\":\"1.0\",";
    if (!coordSpace.isEmpty())
        text += "\"coordSpace\":" + coordSpace + ",";
    return text + "\"components\":[" + components + "]}";
}

// The first item with this id in the canvas's order, or null. The pointer is the canvas's own
// item, so look it up again after a load, which replaces the items.
ZQWinComponentWidget *byId(const ZQWinDesignCanvas &canvas, const QString &id)
{
    for (ZQWinComponentWidget *comp : canvas.components()) {
        if (comp->id() == id)
            return comp;
    }
    return nullptr;
}

// The ids in the order of components(), so comparing two lists checks the order as well as the
// names.
QStringList idsOf(const ZQWinDesignCanvas &canvas)
{
    QStringList ids;
    for (ZQWinComponentWidget *comp : canvas.components())
        ids << comp->id();
    return ids;
}

// The messages of the trace, without their timestamps.
QList<QByteArray> traceMessages()
{
    QList<QByteArray> messages;
    for (const QByteArray &line : readFile(ZQ::saveTracePath()).split('\n')) {
        // The timestamp ends at the first blank. The empty piece after the last newline has none,
        // gives -1 and is left out.
        const int blank = line.indexOf(' ');
        if (blank > 0)
            messages << line.mid(blank + 1);
    }
    return messages;
}

} // namespace

// Each test works in a temporary folder of its own and makes its own canvases, so the tests do not
// depend on each other's order.
class TestZqwinFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyKindSavesLoadsAndSavesTheSameBytes();
    void newCanvasAndFileLayout();
    void sceneCoordinatesAreMadeLocal();
    void unusableElementsAndNumbers();
    void twoWindowsAndControlsBeforeThem();
    void fileWithoutWindow();
    void unnamedElementIsNamedAfterSavedNames();
    void emptiedTextStaysEmpty_data();
    void emptiedTextStaysEmpty();
    void emptyTextIsSavedAsText();
    void badFilesLeaveTheCanvas_data();
    void badFilesLeaveTheCanvas();
    void traceLinesInOrder();
    void failedSaveKeepsOldFileAndModified();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Replaced in init(); dropping the old object removes the previous test's folder with its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestZqwinFile::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariants, for which their types have to be known to
    // the meta-type system.
    qRegisterMetaType<ZQWinComponentWidget *>();
}

// Runs before each test: a new folder for its files, and inside it a runtime folder that takes the
// place of the session's own.
void TestZqwinFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString runtime = path(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Set before the test makes a canvas or asks for the trace path, so nothing that looks up the
    // variable afterwards gets the user's real runtime folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

// Saves a canvas, loads the file into a second one and saves that over the same file. Equal bytes
// show that nothing the writer records was lost, reordered or reformatted on the way; the checks
// in between name the property that broke when they differ.
void TestZqwinFile::everyKindSavesLoadsAndSavesTheSameBytes()
{
    ZQWinDesignCanvas first;
    // Types 1 to 10 are the controls. Type 0 is the window, which a new canvas already has, and 11
    // is no type (see unusableElementsAndNumbers).
    for (int type = 1; type <= 10; ++type) {
        // Asked anew in each round, as the controls added so far take up room.
        const QPointF at = first.findFreePosition(ZQWinControlType(type));
        QVERIFY(first.addComponent(ZQWinControlType(type), at, true));
    }
    ZQWinComponentWidget *button = byId(first, QStringLiteral("按钮1"));
    ZQWinComponentWidget *table = byId(first, QStringLiteral("表格1"));
    ZQWinComponentWidget *label = byId(first, QStringLiteral("标签1"));
    QVERIFY(button && table && label);
    // A text and a number in one list, to check below that the list's JSON text keeps the
    // difference: the 3 comes back without quotes.
    table->setProperty(QStringLiteral("columns"), QVariantList {QStringLiteral("名称"), 3});
    button->setProperty(QStringLiteral("ratio"), 1.5);
    button->setEventHandlers({{QStringLiteral("单击"), QStringLiteral("按钮1_单击")}});
    // Stacking and lock through the menu's own steps.
    first.pushPropertyCommand(label, ZQWinDesignCanvas::zKey, label->zValue(), 3.0);
    // The last two arguments are the old and the new value.
    first.pushPropertyCommand(button, ZQWinDesignCanvas::lockedKey, false, true);

    const QString file = path(QStringLiteral("窗口/主窗口.zqwin")); // a folder that is new
    QVERIFY2(first.saveToFile(file), qPrintable(first.lastError()));
    QVERIFY(!first.isModified());
    QCOMPARE(first.filePath(), file);
    const QByteArray saved = readFile(file);
    // The first save had no earlier file to keep, so there is no backup yet.
    QVERIFY(!QFile::exists(file + QStringLiteral(".bak")));

    ZQWinDesignCanvas second;
    // Both spies are set before the load: it reports itself once as a whole, and not through
    // componentAdded for every item.
    QSignalSpy loaded(&second, &ZQWinDesignCanvas::uiLoaded);
    QSignalSpy added(&second, &ZQWinDesignCanvas::componentAdded);
    QVERIFY2(second.loadFromFile(file), qPrintable(second.lastError()));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(added.count(), 0);
    // The label's z was raised to 3, yet its place in the list is unchanged: the list order is
    // kept apart from the stacking.
    QCOMPARE(idsOf(second), idsOf(first));
    // A loaded design is the starting point; undo must not be able to take the load itself back.
    QCOMPARE(second.undoStack()->count(), 0);
    QVERIFY(!second.isModified());

    ZQWinComponentWidget *reopenedLabel = byId(second, QStringLiteral("标签1"));
    ZQWinComponentWidget *reopenedButton = byId(second, QStringLiteral("按钮1"));
    QCOMPARE(reopenedLabel->zValue(), 3.0);
    QVERIFY(reopenedButton->isLocked());
    // The instance id comes from the file and is not made anew, otherwise the second save could
    // not give the same bytes.
    QCOMPARE(reopenedButton->instanceId(), button->instanceId());
    QCOMPARE(reopenedButton->eventHandlers().value(QStringLiteral("单击")),
             QStringLiteral("按钮1_单击"));
    QCOMPARE(reopenedButton->parentItem(), second.mainWindowItem());
    QCOMPARE(reopenedButton->pos(), button->pos());
    // A list is written as its JSON text and comes back as that text.
    QCOMPARE(byId(second, QStringLiteral("表格1"))->getProperty(QStringLiteral("columns")),
             QVariant(QStringLiteral("[\"名称\",3]")));

    QVERIFY(second.saveToFile(QString())); // the file it was loaded from
    QCOMPARE(readFile(file), saved);
    // The second save kept the contents it replaced as .bak. They equal the new ones here because
    // both saves wrote the same bytes.
    QCOMPARE(readFile(file + QStringLiteral(".bak")), saved);
}

void TestZqwinFile::newCanvasAndFileLayout()
{
    ZQWinDesignCanvas canvas;
    // A new canvas holds just its main window, placed without an undo step and without marking the
    // design modified.
    QCOMPARE(canvas.components().size(), 1);
    ZQWinComponentWidget *window = canvas.mainWindowItem();
    QVERIFY(window);
    QCOMPARE(window->id(), QStringLiteral("主窗口"));
    QCOMPARE(window->pos(), QPointF(10, 10));
    QCOMPARE(canvas.undoStack()->count(), 0);
    QVERIFY(!canvas.isModified());
    QCOMPARE(canvas.canvasScene(), canvas.scene());
    QCOMPARE(canvas.canvasScene()->sceneRect(), QRectF(-50, -50, 1800, 1200));

    QSignalSpy modified(&canvas, &ZQWinDesignCanvas::modificationChanged);
    canvas.setModified(true);
    canvas.setModified(true);
    // Two calls with the same value give one signal: only a change is reported.
    QCOMPARE(modified.count(), 1);

    ZQWinComponentWidget *button
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    ZQWinComponentWidget *box
        = canvas.addComponent(ZQWinControlType::TextBox, QPointF(40, 120), true);
    // A window's rounded size, whatever its property says.
    button->setProperty(QStringLiteral("width"), 0);
    const QString file = path(QStringLiteral("a.zqwin"));
    QVERIFY(canvas.saveToFile(file));
    const QJsonObject root = QJsonDocument::fromJson(readFile(file)).object();
    QCOMPARE(root.value(QStringLiteral("format")).toString(), QStringLiteral("zqwin"));
    QCOMPARE(root.value(QStringLiteral("version")).toString(), QStringLiteral("1.0"));
    QCOMPARE(root.value(QStringLiteral("coordSpace")).toString(), QStringLiteral("local"));
    const QJsonArray elements = root.value(QStringLiteral("components")).toArray();
    // The windows, then the controls, in the canvas's order.
    QCOMPARE(elements.size(), 3);
    QCOMPARE(elements[0].toObject().value(QStringLiteral("id")).toString(),
             QStringLiteral("主窗口"));
    // With z at -1000 the window lies below any top-level item that has the default z of 0.
    QCOMPARE(elements[0].toObject().value(QStringLiteral("z")).toDouble(), -1000.0);
    const QJsonObject first = elements[1].toObject();
    QCOMPARE(first.value(QStringLiteral("id")).toString(), QStringLiteral("按钮1"));
    QCOMPARE(first.value(QStringLiteral("_zqwin_type")).toInt(), 1);
    QCOMPARE(first.value(QStringLiteral("_zqwin_instance")).toString(), button->instanceId());
    QCOMPARE(first.value(QStringLiteral("x")).toInt(), 20);
    QCOMPARE(first.value(QStringLiteral("y")).toInt(), 60);
    // The width property was set to 0 above, which is no usable size, so the writer took the
    // item's own width of 100.
    QCOMPARE(first.value(QStringLiteral("width")).toInt(), 100); // the item's size
    // The default of true makes a missing key fail here; with the usual default of false it would
    // pass unnoticed.
    QCOMPARE(first.value(QStringLiteral("locked")).toBool(true), false);
    QCOMPARE(elements[2].toObject().value(QStringLiteral("id")).toString(), box->id());
    // Indented by four spaces a level.
    QVERIFY(readFile(file).contains("\n    \"components\": [\n        {\n"));
}

// A file without coordSpace holds scene coordinates, which the load turns into the window's: (30,
// 70) less the window at (10, 10) is (20, 60). The button stands before its window in the file, so
// the conversion cannot be done while reading the elements one by one.
void TestZqwinFile::sceneCoordinatesAreMadeLocal()
{
    const QString file = path(QStringLiteral("old.zqwin"));
    QVERIFY(writeFile(
        file,
        design("{\"_zqwin_type\":1,\"id\":\"按钮1\",\"originalName\":\"按钮1\",\"x\":30,\"y\":70},"
               "{\"_zqwin_type\":0,\"id\":\"主窗口\",\"originalName\":\"主窗口\",\"x\":10,\"y\":10,"
               "\"width\":640,\"height\":480}",
               QByteArray())));
    ZQWinDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(file));
    ZQWinComponentWidget *button = byId(canvas, QStringLiteral("按钮1"));
    QVERIFY(button);
    QCOMPARE(button->parentItem(), canvas.mainWindowItem());
    QCOMPARE(button->pos(), QPointF(20, 60));
    // The control has not moved on the canvas; only the way its place is expressed has changed.
    QCOMPARE(button->scenePos(), QPointF(30, 70));
}

// Elements that are no object, or whose type is missing or outside 0 to 10, are left out, and the
// rest still load. Numbers that cannot be used fall back to a default, and those merely out of
// range are clamped.
void TestZqwinFile::unusableElementsAndNumbers()
{
    const QString file = path(QStringLiteral("numbers.zqwin"));
    QVERIFY(writeFile(
        file,
        design(
            "{\"_zqwin_type\":0,\"id\":\"主窗口\",\"originalName\":\"主窗口\",\"x\":10,\"y\":10},"
            "{\"_zqwin_type\":11,\"id\":\"十一\",\"originalName\":\"十一\"},"
            "{\"id\":\"无类型\",\"originalName\":\"无类型\"},"
            "{\"_zqwin_type\":-1,\"id\":\"负\",\"originalName\":\"负\"},"
            "\"not an object\","
            "{\"_zqwin_type\":1,\"id\":\"按钮1\",\"originalName\":\"按钮1\",\"x\":12.5,\"y\":40,"
            "\"width\":0,\"height\":1e12},"
            "{\"_zqwin_type\":2,\"id\":\"标签1\",\"originalName\":\"标签1\",\"x\":99999,"
            "\"y\":-99999,\"width\":99999,\"height\":-4}")));
    ZQWinDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(file));
    QCOMPARE(
        idsOf(canvas),
        (QStringList {QStringLiteral("主窗口"), QStringLiteral("按钮1"), QStringLiteral("标签1")}));
    ZQWinComponentWidget *button = byId(canvas, QStringLiteral("按钮1"));
    QCOMPARE(button->pos(), QPointF(0, 40)); // 12.5 is no whole number
    // 0 is clamped to 1; 1e12 is no 32-bit number, so the default.
    QCOMPARE(button->size(), QSizeF(1, 30));
    ZQWinComponentWidget *label = byId(canvas, QStringLiteral("标签1"));
    // Positions are held within ±32767: 99999 becomes 32767 and -99999 becomes -32767.
    QCOMPARE(label->pos(), QPointF(32767, -32767));
    // Sizes are held within 1 to 32767, so the width of 99999 ends at 32767 and the height of -4
    // at 1.
    QCOMPARE(label->size(), QSizeF(32767, 1));
}

void TestZqwinFile::twoWindowsAndControlsBeforeThem()
{
    const QString file = path(QStringLiteral("two.zqwin"));
    QVERIFY(writeFile(
        file,
        design(
            "{\"_zqwin_type\":3,\"id\":\"文本框1\",\"originalName\":\"文本框1\",\"x\":20,\"y\":60},"
            "{\"_zqwin_type\":0,\"id\":\"主窗口\",\"originalName\":\"主窗口\",\"x\":10,\"y\":10},"
            "{\"_zqwin_type\":0,\"id\":\"窗口2\",\"originalName\":\"窗口2\",\"x\":700,\"y\":10},"
            "{\"_zqwin_type\":1,\"id\":\"按钮1\",\"originalName\":\"按钮1\",\"x\":20,\"y\":100}")));
    ZQWinDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(file));
    ZQWinComponentWidget *main = byId(canvas, QStringLiteral("主窗口"));
    ZQWinComponentWidget *second = byId(canvas, QStringLiteral("窗口2"));
    // The first window in the file becomes the main window, even with a control listed before it.
    QCOMPARE(canvas.mainWindowItem(), main);
    // A further window is a top-level item of the scene and not a child of the main window.
    QCOMPARE(second->parentItem(), nullptr);
    QCOMPARE(second->scene(), canvas.canvasScene());
    // Both controls belong to the main window, whether they stand before or after it; the file
    // names no parent.
    QCOMPARE(byId(canvas, QStringLiteral("文本框1"))->parentItem(), main);
    QCOMPARE(byId(canvas, QStringLiteral("按钮1"))->parentItem(), main);
    QCOMPARE(byId(canvas, QStringLiteral("文本框1"))->pos(), QPointF(20, 60));
    // The windows are created first, then the controls.
    QCOMPARE(idsOf(canvas),
             (QStringList {QStringLiteral("主窗口"), QStringLiteral("窗口2"),
                           QStringLiteral("文本框1"), QStringLiteral("按钮1")}));
    QCOMPARE(canvas.generateComponentName(ZQWinControlType::Window), QStringLiteral("窗口2"));
}

// With no window to hold them, controls become top-level items and their saved numbers are used as
// scene positions, although the file says "local".
void TestZqwinFile::fileWithoutWindow()
{
    const QString file = path(QStringLiteral("bare.zqwin"));
    QVERIFY(writeFile(
        file,
        design(
            "{\"_zqwin_type\":1,\"id\":\"按钮1\",\"originalName\":\"按钮1\",\"x\":30,\"y\":70}")));
    ZQWinDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(file));
    // The load has also removed the window that the new canvas started with.
    QCOMPARE(canvas.mainWindowItem(), nullptr);
    ZQWinComponentWidget *button = byId(canvas, QStringLiteral("按钮1"));
    QCOMPARE(button->parentItem(), nullptr);
    QCOMPARE(button->pos(), QPointF(30, 70));
    // The canvas makes no window on its own later either, so a control added now is top-level too.
    ZQWinComponentWidget *later
        = canvas.addComponent(ZQWinControlType::Label, QPointF(200, 200), false);
    QCOMPARE(later->parentItem(), nullptr);
    QCOMPARE(later->pos(), QPointF(200, 200));

    // No "components" at all: an empty design, still a load.
    QVERIFY(writeFile(file, "{\"format\":\"zqwin\"}"));
    // This load empties the canvas, so button and later must not be used after it.
    QVERIFY(canvas.loadFromFile(file));
    QVERIFY(canvas.components().isEmpty());
}

// An element without a name gets one only after the saved names have been counted. Here 按钮1 stands
// after the unnamed button: naming in file order would give 按钮1 twice, so the unnamed one becomes
// 按钮2.
void TestZqwinFile::unnamedElementIsNamedAfterSavedNames()
{
    const QString file = path(QStringLiteral("names.zqwin"));
    QVERIFY(writeFile(
        file,
        design(
            "{\"_zqwin_type\":0,\"id\":\"主窗口\",\"originalName\":\"主窗口\",\"x\":10,\"y\":10},"
            "{\"_zqwin_type\":1,\"id\":\"\",\"originalName\":\"\",\"x\":20,\"y\":60},"
            "{\"_zqwin_type\":1,\"id\":\"按钮1\",\"originalName\":\"按钮1\",\"x\":20,\"y\":100}")));
    ZQWinDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(file));
    QCOMPARE(
        idsOf(canvas),
        (QStringList {QStringLiteral("主窗口"), QStringLiteral("按钮2"), QStringLiteral("按钮1")}));
    QCOMPARE(canvas.components().at(1)->originalName(), QStringLiteral("按钮2"));
    // The file gave this button no text, so it shows its name, and that is the generated one.
    QCOMPARE(canvas.components().at(1)->getProperty(QStringLiteral("text")),
             QVariant(QStringLiteral("按钮2")));
    ZQWinComponentWidget *next
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 200), true);
    // The name given during the load was counted too, so the next button is number 3.
    QCOMPARE(next->id(), QStringLiteral("按钮3"));

    // The counters take the highest number of a kind from every name an item carries.
    QVERIFY(writeFile(file,
                      design("{\"_zqwin_type\":1,\"id\":\"按钮1\",\"originalName\":\"按钮1\"},"
                             "{\"_zqwin_type\":1,\"id\":\"确定\",\"originalName\":\"确定\","
                             "\"properties\":{\"name\":\"按钮7\"}},"
                             "{\"_zqwin_type\":2,\"id\":\"按钮9\",\"originalName\":\"按钮9\"}")));
    QVERIFY(canvas.loadFromFile(file));
    // The highest button number is the 7 in the name property of 确定, which gives 8. The 按钮9 does
    // not count, since it is the name of a label.
    QCOMPARE(canvas.generateComponentName(ZQWinControlType::Button), QStringLiteral("按钮8"));
    // The label's own name, 按钮9, does not have the form of a label name, so labels still start at
    // 1.
    QCOMPARE(canvas.generateComponentName(ZQWinControlType::Label), QStringLiteral("标签1"));
    // This file has no window, so the first window name is free again.
    QCOMPARE(canvas.generateComponentName(ZQWinControlType::Window), QStringLiteral("主窗口"));
}

// The rows separate a text that is there but empty from one that is missing. An empty text was the
// user's and stays; a missing one is filled with the name 甲 for the kinds that show their name.
void TestZqwinFile::emptiedTextStaysEmpty_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QVariant>("text");
    QTest::newRow("button, emptied") << 1 << QByteArray("{\"text\":\"\"}") << QVariant(QString(""));
    QTest::newRow("label, no text") << 2 << QByteArray("{}") << QVariant(QStringLiteral("甲"));
    QTest::newRow("check box, own text")
        << 4 << QByteArray("{\"text\":\"同意\"}") << QVariant(QStringLiteral("同意"));
    QTest::newRow("radio button, no text")
        << 5 << QByteArray("{}") << QVariant(QStringLiteral("甲"));
    // Text boxes never take their name.
    QTest::newRow("text box, no text") << 3 << QByteArray("{}") << QVariant(QString());
}

void TestZqwinFile::emptiedTextStaysEmpty()
{
    QFETCH(int, type);
    QFETCH(QByteArray, properties);
    QFETCH(QVariant, text);
    const QString file = path(QStringLiteral("text.zqwin"));
    QVERIFY(writeFile(file,
                      design("{\"_zqwin_type\":" + QByteArray::number(type)
                             + ",\"id\":\"甲\",\"originalName\":\"甲\",\"properties\":" + properties
                             + "}")));
    ZQWinDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(file));
    // The file has no window, so the element under test is the only item and first() is it.
    QCOMPARE(canvas.components().size(), 1);
    // For QString's comparison a null and an empty string are equal, so rows with either kind of
    // empty text pass here; emptyTextIsSavedAsText tells them apart.
    QCOMPARE(canvas.components().first()->getProperty(QStringLiteral("text")).toString(),
             text.toString());
    // And the next save keeps it.
    QVERIFY(canvas.saveToFile(file));
    // The second round catches a text that survives the load but is left out by the writer: the
    // name would then come back in its place.
    QVERIFY(canvas.loadFromFile(file));
    QCOMPARE(canvas.components().first()->getProperty(QStringLiteral("text")).toString(),
             text.toString());
}

// A new text area's text is an empty (null) QString: the file holds it as an empty text, not
// as null, so the file's build records equal the live canvas's.
void TestZqwinFile::emptyTextIsSavedAsText()
{
    ZQWinDesignCanvas canvas;
    ZQWinComponentWidget *area
        = canvas.addComponent(ZQWinControlType::TextArea, QPointF(20, 60), true);
    QVERIFY(area);
    QCOMPARE(area->getProperty(QStringLiteral("text")).userType(), int(QMetaType::QString));
    const QString file = path(QStringLiteral("empty.zqwin"));
    QVERIFY(canvas.saveToFile(file));
    const QJsonArray components
        = QJsonDocument::fromJson(readFile(file)).object().value("components").toArray();
    // Starts as a JSON null, so the check below also fails when no text area is found in the file.
    QJsonValue text;
    for (const QJsonValue &element : components) {
        // 6 is the type number of the text area added above.
        if (element.toObject().value("_zqwin_type").toInt() == 6)
            text = element.toObject().value("properties").toObject().value("text");
    }
    // isString() is the real check: toString() gives an empty string for null as well, so the
    // comparison after it could not tell the two apart.
    QVERIFY2(text.isString(), qPrintable(QString::fromUtf8(readFile(file))));
    QCOMPARE(text.toString(), QString());
}

// Each row names a kind of file that badFilesLeaveTheCanvas makes and the whole message expected
// for it.
void TestZqwinFile::badFilesLeaveTheCanvas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // %1 is the file's path
    QTest::newRow("not JSON") << "text" << QStringLiteral("设计文件 %1 不是有效的 JSON 对象");
    QTest::newRow("JSON array") << "array" << QStringLiteral("设计文件 %1 不是有效的 JSON 对象");
    QTest::newRow("empty") << "empty" << QStringLiteral("无法读取设计文件 %1：文件为空");
    QTest::newRow("missing") << "missing" << QStringLiteral("无法读取设计文件 %1：文件不存在");
    QTest::newRow("folder") << "folder" << QStringLiteral("无法读取设计文件 %1：不是普通文件");
    QTest::newRow("FIFO") << "fifo" << QStringLiteral("无法读取设计文件 %1：不是普通文件");
}

void TestZqwinFile::badFilesLeaveTheCanvas()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    const QString file = path(QStringLiteral("bad.zqwin"));
    // "missing" matches no branch, so no file is made for it. The FIFO is made inside the last
    // condition, and the test is skipped only when that fails.
    if (kind == QLatin1String("text"))
        QVERIFY(writeFile(file, "{\"components\": ["));
    else if (kind == QLatin1String("array"))
        QVERIFY(writeFile(file, "[{\"_zqwin_type\":1}]"));
    else if (kind == QLatin1String("empty"))
        QVERIFY(writeFile(file, ""));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(file));
    else if (kind == QLatin1String("fifo") && !ZQTest::makeFifo(file))
        QSKIP("no FIFOs here");

    ZQWinDesignCanvas canvas;
    ZQWinComponentWidget *button
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    QSignalSpy loaded(&canvas, &ZQWinDesignCanvas::uiLoaded);
    // An ordinary open of a FIFO for reading waits for a writer, so a load that tried it would
    // hang the test instead of failing it.
    QVERIFY(!canvas.loadFromFile(file)); // a FIFO with no writer returns at once
    QCOMPARE(canvas.lastError(), error.arg(QDir::toNativeSeparators(file)));
    QCOMPARE(loaded.count(), 0);
    // The main window and the button: the failed load gave up before clearing anything.
    QCOMPARE(canvas.components().size(), 2);
    // The same pointer, so the item was left alone and not removed and built again.
    QCOMPARE(canvas.components().last(), button);
    // The one step is the button's own. A load that reset the stack would cost the user the undo
    // history for a file that never opened.
    QCOMPARE(canvas.undoStack()->count(), 1);
    QVERIFY(canvas.isModified());
    // The bad file's path is not taken over, otherwise the next save without a path would write to
    // it.
    QCOMPARE(canvas.filePath(), QString());
}

// Compares the whole trace of two saves line by line, so an added, missing or moved trace line
// fails the test. The trace tells how far a save got, which works only while the lines keep this
// order.
void TestZqwinFile::traceLinesInOrder()
{
    ZQWinDesignCanvas canvas;
    ZQWinComponentWidget *button
        = canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    // A height of 0 cannot be used, so the writer takes the item's size for the button. That is
    // why item 1 traces "F size()" below and the window, item 0, "F props wh".
    button->setProperty(QStringLiteral("height"), 0);
    // Started after the canvas is set up, so the session's header is the first line and the two
    // saves follow it.
    ZQ::startSaveTraceSession();
    // The canvas has no path yet and is given none, so the save stops right after its first line.
    QVERIFY(!canvas.saveToFile(QString()));
    QVERIFY(canvas.saveToFile(path(QStringLiteral("t.zqwin"))));

    QList<QByteArray> expected = {"ZQ IDE save trace (new session)",
                                  "zqwin_canvas: saveToFile enter",
                                  "zqwin_canvas: saveToFile abort empty path",
                                  "zqwin_canvas: saveToFile enter",
                                  "zqwin_canvas: after mkpath",
                                  "zqwin_canvas: snapshot from scene n=2"};
    // Item 0 is the window and item 1 the button, the n=2 of the snapshot line.
    for (const QByteArray &item : {QByteArray("0"), QByteArray("1")}) {
        expected << "zqwin_canvas: loop i=" + item + " A"
                 << "zqwin_canvas: loop B"
                 << "zqwin_canvas: loop C"
                 << "zqwin_canvas: loop D"
                 << "zqwin_canvas: loop E pos"
                 << (item == "0" ? "zqwin_canvas: loop F props wh" : "zqwin_canvas: loop F size()")
                 << "zqwin_canvas: loop G props"
                 << "zqwin_canvas: loop H events"
                 << "zqwin_canvas: loop I append ok";
    }
    expected << "zqwin_canvas: json array built"
             << "zqwin_canvas: QJsonDocument ok"
             << "zqwin_canvas: before write"
             << "zqwin_canvas: after write close"
             << "zqwin_canvas: before setModified(false)"
             << "zqwin_canvas: saveToFile done";
    QList<QByteArray> messages = traceMessages();
    // The header has no timestamp: its first word went as one.
    messages[0] = "ZQ " + messages[0];
    QCOMPARE(messages, expected);
}

// Takes away the right to change the folder and saves again: the old file, the modified mark and
// the remembered path must all survive the failure.
void TestZqwinFile::failedSaveKeepsOldFileAndModified()
{
    const QString folder = path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/主窗口.zqwin");
    ZQWinDesignCanvas canvas;
    // A save that works comes first: it provides the old contents and the path that the failures
    // below must not change.
    QVERIFY(canvas.saveToFile(file));
    const QByteArray old = readFile(file);
    canvas.addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    QVERIFY(canvas.isModified());

    // Root writes into a 0555 folder; the immutable mark stops root too.
    const bool root = ::geteuid() == 0;
    if (root) {
        if (!ZQTest::setImmutable(folder, true))
            QSKIP("running as root on a file system without an immutable mark");
    } else {
        // Read and enter for everybody, write for nobody (0555). On a folder this forbids making,
        // renaming and deleting entries, while the file inside keeps its own permissions.
        QVERIFY(QFile::setPermissions(folder,
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    // Runs on every way out, including the early return of a failed QVERIFY. Without it the
    // temporary folder could not be removed, as its locked subfolder would not let go of its
    // entries.
    const auto restore = qScopeGuard([&] {
        if (root)
            ZQTest::setImmutable(folder, false);
        else
            QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });

    // Set after the button was added, so it counts signals from the failing save alone.
    QSignalSpy modified(&canvas, &ZQWinDesignCanvas::modificationChanged);
    QVERIFY(!canvas.saveToFile(file));
    // Only the start is compared, since the reason after the colon depends on the system and on
    // who runs the test.
    QVERIFY(canvas.lastError().startsWith(
        QStringLiteral("无法保存设计文件 %1：").arg(QDir::toNativeSeparators(file))));
    QVERIFY(canvas.isModified());
    // No signal at all: the mark was not cleared and then set again during the attempt.
    QCOMPARE(modified.count(), 0);
    QCOMPARE(readFile(file), old);

    // A save elsewhere that fails keeps the path of the last good one.
    QVERIFY(!canvas.saveToFile(folder + QStringLiteral("/sub/窗口.zqwin")));
    QCOMPARE(canvas.filePath(), file);
}

// The canvases are widgets and need the QApplication that QTEST_MAIN sets up.
QTEST_MAIN(TestZqwinFile)
#include "tst_zqwin_file.moc"
