// The .zui design file: a whole design saved, loaded and saved again unchanged, the backup copy,
// the guard against an empty overwrite, the reader's conversions and what it repairs, and the
// failures that must keep the design and the file.

#include "canvasfixture.h"
#include "componentfactory.h"
#include "projecttemplates.h"
#include "tabwidgetcomponent.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using ZQTest::addAt;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A design with one component of every kind the factory builds, a tab widget with members on
// two pages, a horizontal layout with two members, a group box with one and a label with
// effects.
void buildFixture(DesignCanvas &canvas)
{
    canvas.setCanvasSize(2600, 2600);
    auto *tabs = static_cast<TabWidgetComponent *>(addAt(canvas, ZQ::TabWidget, QPointF(40, 60)));
    addAt(canvas, ZQ::Button, QPointF(60, 100));
    tabs->setCurrentIndex(1);
    addAt(canvas, ZQ::CheckBox, QPointF(60, 120));
    tabs->setTabTitle(1, QStringLiteral("设置"));

    ComponentWidget *layout = addAt(canvas, ZQ::HorizontalLayout, QPointF(380, 60));
    for (int i = 0; i < 2; ++i) {
        ComponentWidget *member = addAt(canvas, ZQ::TextBox, QPointF(390 + 40 * i, 64));
        member->setProperty("_parentLayout", layout->componentId());
    }
    ComponentWidget *box = addAt(canvas, ZQ::GroupBox, QPointF(40, 300));
    ComponentWidget *inBox = addAt(canvas, ZQ::RadioButton, QPointF(60, 330));
    inBox->setProperty("_parentGroupBox", box->componentId());

    ComponentWidget *label = addAt(canvas, ZQ::Label, QPointF(300, 300));
    label->setProperty("text", QStringLiteral("发光的\"标签\""));
    label->setProperty("textGlow", true);
    label->setProperty("textGlowColor", QColor(255, 200, 0));
    label->setProperty("textGlowSize", 4);
    label->setProperty("textShadow", true);
    label->setProperty("textShadowOffsetX", 2.5);
    label->setProperty("font", QFont(QStringLiteral("宋体"), 12));

    // Apart from each other: layouts lying on each other would hold each other.
    for (int type = 1; type <= ZQ::Unset; ++type) {
        std::unique_ptr<ComponentWidget> probe(createComponent(type));
        if (probe)
            addAt(canvas, ZQ::ComponentType(type),
                  QPointF(100 + (type % 6) * 420, 700 + (type / 6) * 260));
    }
    addAt(canvas, ZQ::Window, QPointF(0, 0));
    // The layout takes its members in, as the canvas does when they are dropped on it.
    canvas.relayoutAll();
}

// The number of the default name the factory gives the next button.
int nextButtonNumber()
{
    std::unique_ptr<ComponentWidget> button(createComponent(ZQ::Button));
    return button->componentId().mid(2).toInt();
}

} // namespace

class TestZui : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void saveLoadSaveIsStable();
    void emptyOverwriteIsRefused();
    void xmlPathsAreIgnored();
    void readerConversions();
    void newWindowTexts_data();
    void newWindowTexts();
    void notJsonKeepsTheDesign();
    void unwritableFolderKeepsTheFileAndTheFlag();
    void failedSaveBeforeLoadStopsTheLoad();
    void layoutMembersAreLaidOutAfterLoad();
    void fifoFailsAtOnce();
    void hostileTabPages_data();
    void hostileTabPages();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestZui::saveLoadSaveIsStable()
{
    auto canvas = ZQTest::newCanvas();
    buildFixture(*canvas);
    ComponentWidget *button = canvas->componentById(QStringLiteral("按钮1"));
    button->setZValue(6);
    const QString first = path("Main.zui");
    QVERIFY2(canvas->saveToFile(first), qPrintable(canvas->lastError()));
    QVERIFY(!canvas->isModified());
    QCOMPARE(canvas->filePath(), first);
    const QByteArray firstBytes = contentOf(first);
    QVERIFY(firstBytes.contains("\n    \"canvas_height\": 2600,\n"));

    auto fresh = ZQTest::newCanvas();
    QVERIFY2(fresh->loadFromFile(first), qPrintable(fresh->lastError()));
    QCOMPARE(fresh->filePath(), first);
    QVERIFY(!fresh->isModified());
    QCOMPARE(fresh->components().size(), canvas->components().size());
    auto *tabs
        = qobject_cast<TabWidgetComponent *>(fresh->componentById(QStringLiteral("选项卡1")));
    QVERIFY(tabs);
    QCOMPARE(tabs->tabTitle(1), QStringLiteral("设置"));
    QCOMPARE(tabs->currentIndex(), 1);
    ComponentWidget *onFirst = fresh->componentById(QStringLiteral("按钮1"));
    ComponentWidget *onSecond = fresh->componentById(QStringLiteral("复选框1"));
    QCOMPARE(tabs->pageChildren(0), QList<ComponentWidget *> {onFirst});
    QCOMPARE(tabs->pageChildren(1), QList<ComponentWidget *> {onSecond});
    QVERIFY(!onFirst->isVisible());
    QVERIFY(onSecond->isVisible());
    QCOMPARE(onFirst->scenePos(), QPointF(60, 100));
    QCOMPARE(onFirst->zValue(), 6.0);
    QCOMPARE(fresh->componentById(QStringLiteral("标签1"))->getProperty("text").toString(),
             QStringLiteral("发光的\"标签\""));
    // New default names go on after the loaded ones.
    QVERIFY(nextButtonNumber() > 2);

    fresh->setModified(true);
    QVERIFY(fresh->saveCurrentFile());
    if (contentOf(first) != firstBytes) {
        QCOMPARE(QString::fromUtf8(contentOf(first)).split('\n'),
                 QString::fromUtf8(firstBytes).split('\n'));
    }
    QCOMPARE(contentOf(first + ".bak"), firstBytes);
}

void TestZui::emptyOverwriteIsRefused()
{
    auto canvas = ZQTest::newCanvas();
    const QString file = path("Guard.zui");
    QVERIFY(canvas->saveToFile(file));
    const QByteArray old = contentOf(file);
    QVERIFY(old.contains("主窗口"));

    auto empty = std::make_unique<DesignCanvas>();
    empty->setModified(true);
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable("DesignCanvas::saveToFile blocked empty-components overwrite: " + file));
    QVERIFY(!empty->saveToFile(file));
    QCOMPARE(empty->lastError(),
             QStringLiteral("未保存：新的设计为空，文件 %1 中已有组件").arg(file));
    QCOMPARE(contentOf(file), old);
    QCOMPARE(contentOf(file + ".bak"), old);
    QVERIFY(empty->isModified());
    QVERIFY(empty->filePath().isEmpty());

    // Over a file that does not parse, the empty design is written.
    writeFile(path("Broken.zui"), "{ not json");
    QVERIFY(empty->saveToFile(path("Broken.zui")));
    QVERIFY(contentOf(path("Broken.zui")).contains("\"components\": [\n    ]"));
}

void TestZui::xmlPathsAreIgnored()
{
    auto canvas = ZQTest::newCanvas();
    canvas->setModified(true);
    QVERIFY(canvas->saveToFile(path("Window.XML")));
    QVERIFY(!QFile::exists(path("Window.XML")));
    QVERIFY(canvas->isModified());
    writeFile(path("Other.xml"), R"({"components":[]})");
    QVERIFY(canvas->loadFromFile(path("Other.xml")));
    QCOMPARE(canvas->components().size(), 1);
}

void TestZui::readerConversions()
{
    const QByteArray text = R"({"canvas_width": 700, "canvas_height": 500, "components": [
        {"id": "窗口1", "type": 0, "width": 700, "height": 500, "properties": {"name": "窗口1"}},
        7, "text", null,
        {"id": "画布1", "type": 20, "x": 1e9, "y": -1e9, "width": 80, "height": 60,
         "properties": {"whole": 3.0, "half": 2.5, "big": 1e12, "list": [1, "a"]}},
        {"type": 4, "x": 30, "y": 40, "properties": {"name": "按钮7"}}
    ]})";
    writeFile(path("Read.zui"), text);
    auto canvas = ZQTest::newCanvas();
    QVERIFY(canvas->loadFromFile(path("Read.zui")));
    // The non-object elements are skipped, not read as windows.
    QCOMPARE(canvas->components().size(), 3);
    ComponentWidget *picture = canvas->componentById(QStringLiteral("画布1"));
    QVERIFY(picture);
    QCOMPARE(picture->componentType(), 19);
    QCOMPARE(picture->scenePos(), QPointF(32767, -32767));
    const QVariant whole = picture->getProperty("whole");
    QCOMPARE(whole.userType(), int(QMetaType::Int));
    QCOMPARE(whole.toInt(), 3);
    QCOMPARE(picture->getProperty("half").userType(), int(QMetaType::Double));
    QCOMPARE(picture->getProperty("half").toDouble(), 2.5);
    QCOMPARE(picture->getProperty("big").userType(), int(QMetaType::Double));
    QCOMPARE(picture->getProperty("list").toList(), (QVariantList {1.0, "a"}));
    // Without an id the name is the id.
    QVERIFY(canvas->componentById(QStringLiteral("按钮7")));
    QVERIFY(nextButtonNumber() > 7);
}

void TestZui::newWindowTexts_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QSize>("designSize");
    QTest::newRow("main window") << true << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("added window") << false << QSize(400, 300) << QSize(800, 600);
}

void TestZui::newWindowTexts()
{
    QFETCH(bool, mainWindow);
    QFETCH(QSize, windowSize);
    QFETCH(QSize, designSize);
    const QString text = mainWindow
        ? ZQ::mainWindowDesignTemplate(QStringLiteral("zqui"), QStringLiteral("演示"))
        : ZQ::windowDesignTemplate(QStringLiteral("zqui"), QStringLiteral("窗口2"));
    writeFile(path("New.zui"), text.toUtf8());
    auto canvas = ZQTest::newCanvas();
    QVERIFY2(canvas->loadFromFile(path("New.zui")), qPrintable(canvas->lastError()));
    QCOMPARE(canvas->components().size(), 1);
    ComponentWidget *window = canvas->components().at(0);
    QCOMPARE(window->componentType(), int(ZQ::Window));
    QCOMPARE(window->size(), QSizeF(windowSize.width(), windowSize.height() + 30));
    QCOMPARE(window->scenePos(), QPointF(10, 10));
    QCOMPARE(QSize(canvas->canvasWidth(), canvas->canvasHeight()), designSize);
}

void TestZui::notJsonKeepsTheDesign()
{
    auto canvas = ZQTest::newCanvas();
    QVERIFY(canvas->saveToFile(path("Kept.zui")));
    addAt(*canvas, ZQ::Button, QPointF(40, 60));
    canvas->setFilePath(QString());
    writeFile(path("Bad.zui"), "{\"components\": [");
    QVERIFY(!canvas->loadFromFile(path("Bad.zui")));
    QVERIFY(canvas->lastError().startsWith(
        QStringLiteral("设计文件 %1 不是有效的 JSON 文档（位置 ").arg(path("Bad.zui"))));
    QCOMPARE(canvas->components().size(), 2);
    QVERIFY(canvas->isModified());
    QVERIFY(canvas->filePath().isEmpty());
}

void TestZui::unwritableFolderKeepsTheFileAndTheFlag()
{
    if (geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    const QString folder = path("locked");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + "/Main.zui";
    auto canvas = ZQTest::newCanvas();
    QVERIFY(canvas->saveToFile(file));
    const QByteArray old = contentOf(file);
    addAt(*canvas, ZQ::Button, QPointF(40, 60));
    QVERIFY(canvas->isModified());
    QVERIFY(chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    const bool saved = canvas->saveCurrentFile();
    chmod(QFile::encodeName(folder).constData(), 0755);
    QVERIFY(!saved);
    QVERIFY(canvas->lastError().startsWith(QStringLiteral("无法保存设计文件 %1：").arg(file)));
    QVERIFY(canvas->isModified());
    QCOMPARE(canvas->filePath(), file);
    QCOMPARE(contentOf(file), old);
}

void TestZui::failedSaveBeforeLoadStopsTheLoad()
{
    if (geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    const QString folder = path("locked2");
    QVERIFY(QDir().mkpath(folder));
    auto canvas = ZQTest::newCanvas();
    QVERIFY(canvas->saveToFile(folder + "/Main.zui"));
    addAt(*canvas, ZQ::Button, QPointF(40, 60));
    writeFile(path("Other.zui"), ZQ::windowDesignTemplate("zqui", "窗口2").toUtf8());
    QVERIFY(chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    const bool loaded = canvas->loadFromFile(path("Other.zui"));
    chmod(QFile::encodeName(folder).constData(), 0755);
    QVERIFY(!loaded);
    QVERIFY(canvas->lastError().startsWith(QStringLiteral("无法保存设计文件")));
    QCOMPARE(canvas->components().size(), 2);
    QVERIFY(canvas->isModified());
}

void TestZui::layoutMembersAreLaidOutAfterLoad()
{
    // An older writer's layout member at layout-relative (5, 5); the window has no flex layout.
    const QByteArray text = R"({"components": [
        {"id": "主窗口", "type": 0, "width": 640, "height": 480,
         "properties": {"name": "主窗口", "isMainWindow": true}},
        {"id": "水平布局1", "type": 26, "x": 200, "y": 150, "width": 300, "height": 60,
         "properties": {"name": "水平布局1", "flexLayout": true}},
        {"id": "按钮1", "type": 4, "x": 5, "y": 5, "width": 80, "height": 30,
         "properties": {"name": "按钮1", "_parentLayout": "水平布局1"}}
    ]})";
    writeFile(path("Layout.zui"), text);
    auto canvas = ZQTest::newCanvas();
    QVERIFY(canvas->loadFromFile(path("Layout.zui")));
    ComponentWidget *layout = canvas->componentById(QStringLiteral("水平布局1"));
    ComponentWidget *button = canvas->componentById(QStringLiteral("按钮1"));
    QVERIFY2(layout->sceneBoundingRect().contains(button->sceneBoundingRect()),
             qPrintable(
                 QStringLiteral("%1,%2").arg(button->scenePos().x()).arg(button->scenePos().y())));
}

void TestZui::fifoFailsAtOnce()
{
    const QString fifo = path("pipe.zui");
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    auto canvas = ZQTest::newCanvas();
    QVERIFY(!canvas->loadFromFile(fifo));
    QCOMPARE(canvas->lastError(), QStringLiteral("无法读取设计文件 %1：不是普通文件").arg(fifo));
    QCOMPARE(canvas->components().size(), 1);
}

void TestZui::hostileTabPages_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("attached"); // "<child> in <tab widget> page <n>"
    const QByteArray window = R"({"type":0,"id":"主窗口","width":800,"height":600},)";
    QTest::newRow("two tab widgets on each other's pages")
        << window
            + R"({"type":2,"id":"选项卡1","x":20,"y":20,"width":300,"height":200,)"
              R"("tabData":{"tabCount":2,"tabChildren":[["选项卡2"],[]]}},)"
              R"({"type":2,"id":"选项卡2","x":40,"y":60,"width":200,"height":120,)"
              R"("tabData":{"tabCount":1,"tabChildren":[["选项卡1"]]}}]})"
        << QStringList {"选项卡2 in 选项卡1 page 0"};
    QTest::newRow("a tab widget on its own page") << window
            + R"({"type":2,"id":"选项卡1","x":20,"y":20,"width":300,"height":200,)"
              R"("tabData":{"tabCount":1,"tabChildren":[["选项卡1"]]}}]})"
                                                  << QStringList();
    QTest::newRow("no pages, current index 7, a child on page 7") << window
            + R"({"type":2,"id":"选项卡1","x":20,"y":20,"width":300,"height":200,)"
              R"("tabData":{"tabCount":0,"currentIndex":7}},)"
              R"({"type":4,"id":"按钮1","x":40,"y":80,"width":80,"height":30,)"
              R"("properties":{"_parentTabWidget":"选项卡1","_tabPageIndex":7}}]})"
                                                                  << QStringList();
}

void TestZui::hostileTabPages()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, attached);
    writeFile(path("Tabs.zui"), QByteArray(R"({"components":[)") + json);
    auto canvas = ZQTest::newCanvas();

    // Returns: a cycle of parents would keep it turning.
    QVERIFY2(canvas->loadFromFile(path("Tabs.zui")), qPrintable(canvas->lastError()));

    QStringList got;
    for (ComponentWidget *component : canvas->components()) {
        int depth = 0;
        for (QGraphicsItem *up = component->parentItem(); up && depth < 100; up = up->parentItem())
            ++depth;
        QVERIFY2(depth < 100, qPrintable(component->componentId()));
        auto *tabs = qobject_cast<TabWidgetComponent *>(component);
        if (!tabs)
            continue;
        // Every tab widget has a page, and its current page is one of them.
        QVERIFY(tabs->pageCount() >= 1);
        QVERIFY(tabs->currentIndex() >= 0 && tabs->currentIndex() < tabs->pageCount());
        for (int page = 0; page < tabs->pageCount(); ++page) {
            for (ComponentWidget *child : tabs->pageChildren(page))
                got << QStringLiteral("%1 in %2 page %3")
                           .arg(child->componentId(), tabs->componentId())
                           .arg(page);
        }
    }
    QCOMPARE(got, attached);
    // A child no page holds stands on the window, visible.
    if (ComponentWidget *button = canvas->componentById(QStringLiteral("按钮1"))) {
        QVERIFY(!button->parentItem());
        QVERIFY(button->isVisible());
    }
}

QTEST_MAIN(TestZui)
#include "tst_zui.moc"
