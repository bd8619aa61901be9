// The design clipboard: copy and paste through the canvas's own list and the system clipboard,
// the clipboard document, and what a paste makes of the copied components.

#include "canvasfixture.h"
#include "tabwidgetcomponent.h"

#include <QClipboard>
#include <QGraphicsSceneMouseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using ZQTest::addAt;

namespace {

const QString designMime = QStringLiteral("application/x-zelqora-design-components");

// Puts a document on the system clipboard as another process would.
void putOnClipboard(const QByteArray &json)
{
    auto *mime = new QMimeData;
    mime->setData(designMime, json);
    QApplication::clipboard()->setMimeData(mime);
}

bool doubleClickRequestsEdit(DesignCanvas &canvas, ComponentWidget *component)
{
    QSignalSpy requested(&canvas, &DesignCanvas::editEventRequested);
    QGraphicsSceneMouseEvent doubleClick(QEvent::GraphicsSceneMouseDoubleClick);
    doubleClick.setButton(Qt::LeftButton);
    doubleClick.setButtons(Qt::LeftButton);
    doubleClick.setPos(QPointF(2, 2));
    canvas.scene()->sendEvent(component, &doubleClick);
    return requested.count() == 1 && requested.at(0).at(0).value<ComponentWidget *>() == component;
}

QSet<QString> idsOf(const DesignCanvas &canvas)
{
    QSet<QString> ids;
    for (const ComponentWidget *c : canvas.components())
        ids.insert(c->componentId());
    return ids;
}

} // namespace

class TestLegacyClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<ComponentWidget *>(); }
    void init() { QApplication::clipboard()->clear(); }
    void roundTrip_data();
    void roundTrip();
    void documentOnTheSystemClipboard();
    void copyWithNothingSelectedLeavesTheClipboard();
    void pasteFromAnotherProcess_data();
    void pasteFromAnotherProcess();
    void fontIsWrittenAsItsDescription();
    void cutKeepsTheMainWindow();
    void componentCopyRequestSelectsItAlone();
};

void TestLegacyClipboard::roundTrip_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QPointF>("expectedPos");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedName");
    // The first button's text was changed; the others keep their default text, their name,
    // which becomes the new name.
    QTest::newRow("button") << "按钮1" << QPointF(420, 320) << "确定"
                            << "按钮3";
    QTest::newRow("tab widget") << "选项卡1" << QPointF(120, 120) << ""
                                << "选项卡2";
    // Standing on page 1 at scene (150, 140): the paste is at top level, 20 down and right.
    QTest::newRow("tab page member") << "按钮2" << QPointF(170, 160) << "按钮3"
                                     << "按钮3";
    QTest::newRow("group box member") << "复选框1" << QPointF(520, 120) << "复选框2"
                                      << "复选框2";
}

void TestLegacyClipboard::roundTrip()
{
    QFETCH(QString, which);
    QFETCH(QPointF, expectedPos);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedName);
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(400, 300));
    button->setProperty("text", QStringLiteral("确定"));
    auto *tabs
        = static_cast<TabWidgetComponent *>(addAt(*canvas, ZQ::TabWidget, QPointF(100, 100)));
    ComponentWidget *onPage = addAt(*canvas, ZQ::Button, QPointF(148, 140));
    QCOMPARE(onPage->parentItem(), tabs);
    DesignCanvas::moveToScene(onPage, QPointF(150, 140));
    ComponentWidget *box = addAt(*canvas, ZQ::GroupBox, QPointF(480, 80));
    ComponentWidget *inBox = addAt(*canvas, ZQ::CheckBox, QPointF(500, 100));
    inBox->setProperty("_parentGroupBox", box->componentId());
    const QSet<QString> before = idsOf(*canvas);

    canvas->selectComponent(canvas->componentById(which), false);
    canvas->copySelection();
    canvas->setModified(false);
    QSignalSpy added(canvas.get(), &DesignCanvas::componentAdded);
    canvas->pasteFromClipboard();

    QCOMPARE(added.count(), 1);
    auto *pasted = added.at(0).at(0).value<ComponentWidget *>();
    QCOMPARE(canvas->components().size(), before.size() + 1);
    QCOMPARE(canvas->components().last(), pasted);
    QCOMPARE(pasted->componentType(), canvas->componentById(which)->componentType());
    QVERIFY(!before.contains(pasted->componentId()));
    QCOMPARE(pasted->componentId(), expectedName);
    QCOMPARE(pasted->componentName(), expectedName);
    QCOMPARE(pasted->originalName(), expectedName);
    QCOMPARE(pasted->getProperty("name").toString(), expectedName);
    if (!expectedText.isEmpty())
        QCOMPARE(pasted->getProperty("text").toString(), expectedText);
    QCOMPARE(pasted->parentItem(), nullptr);
    QCOMPARE(pasted->scenePos(), expectedPos);
    for (const char *key :
         {"_parentLayout", "_parentGroupBox", "_parentTabWidget", "_tabPageIndex"})
        QVERIFY2(!pasted->properties().contains(key), key);
    QCOMPARE(canvas->selectedComponents(), QList<ComponentWidget *> {pasted});
    QVERIFY(canvas->isModified());
    QVERIFY(doubleClickRequestsEdit(*canvas, pasted));

    // Pasting again gives another fresh name at the same place.
    canvas->pasteFromClipboard();
    QCOMPARE(added.count(), 2);
    auto *second = added.at(1).at(0).value<ComponentWidget *>();
    QVERIFY(second->componentId() != pasted->componentId());
    QCOMPARE(second->scenePos(), expectedPos);
}

void TestLegacyClipboard::documentOnTheSystemClipboard()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(40, 60));
    ComponentWidget *label = addAt(*canvas, ZQ::Label, QPointF(200, 60));
    canvas->selectComponent(label, false);
    canvas->selectComponent(button, true);
    canvas->copySelection();

    const QMimeData *mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime);
    const QByteArray data = mime->data(designMime);
    QVERIFY(!data.isEmpty());
    QVERIFY(!data.contains('\n'));
    QCOMPARE(mime->text(), QString::fromUtf8(data));
    const QJsonObject document = QJsonDocument::fromJson(data).object();
    QCOMPARE(document.value("format").toString(), QStringLiteral("zq_design_components_v1"));
    const QJsonArray components = document.value("components").toArray();
    QCOMPARE(components.size(), 2);
    // Selection order.
    const QJsonObject first = components.at(0).toObject();
    QCOMPARE(first.value("id").toString(), QStringLiteral("标签1"));
    QCOMPARE(first.value("type").toInt(), int(ZQ::Label));
    QCOMPARE(first.value("x").toInt(), 200);
    QCOMPARE(first.value("y").toInt(), 60);
    QCOMPARE(first.value("properties").toObject().value("name").toString(),
             QStringLiteral("标签1"));
    QCOMPARE(first.value("children").toArray(), QJsonArray());
    QCOMPARE(components.at(1).toObject().value("id").toString(), QStringLiteral("按钮1"));
}

void TestLegacyClipboard::copyWithNothingSelectedLeavesTheClipboard()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(40, 60));
    canvas->selectComponent(button, false);
    canvas->copySelection();
    canvas->clearSelection();

    QApplication::clipboard()->setText(QStringLiteral("别的程序的文字"));
    canvas->copySelection();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("别的程序的文字"));
    QVERIFY(canvas->internalClipboard().isEmpty());
    // The internal list is empty now, so the paste reads the system clipboard: plain text only.
    const int count = canvas->components().size();
    canvas->setModified(false);
    canvas->pasteFromClipboard();
    QCOMPARE(canvas->components().size(), count);
    QVERIFY(!canvas->isModified());
}

void TestLegacyClipboard::pasteFromAnotherProcess_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("expected"); // id, x, y, width, height of each pasted component

    QTest::newRow("other format, clamped numbers")
        << QByteArray(R"({"format":"other","components":[{"type":4,"x":1e9,"y":-1e9,)"
                      R"("width":0,"height":99999,"properties":{"text":"好"}}]})")
        << QStringList {"按钮1", "32767", "-32747", "1", "32767"};
    QTest::newRow("type 36, missing type and non-objects skipped")
        << QByteArray(R"({"components":[{"type":36},{"x":5},7,"按钮",null,)"
                      R"({"type":4,"x":100,"y":100}]})")
        << QStringList {"按钮1", "120", "120", "100", "30"};
    QTest::newRow("sizes in the properties clamped as the record's")
        << QByteArray(R"({"components":[{"type":4,"x":0,"y":0,"width":50,"height":20,)"
                      R"("properties":{"width":16777215,"height":-5}}]})")
        << QStringList {"按钮1", "20", "20", "50", "20"};
    QTest::newRow("not json") << QByteArray("{components") << QStringList();
    QTest::newRow("not an object") << QByteArray(R"([{"type":4}])") << QStringList();
    QTest::newRow("components not an array")
        << QByteArray(R"({"components":{"type":4}})") << QStringList();
}

void TestLegacyClipboard::pasteFromAnotherProcess()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, expected);
    auto canvas = ZQTest::newCanvas();
    putOnClipboard(json);
    QSignalSpy added(canvas.get(), &DesignCanvas::componentAdded);
    canvas->pasteFromClipboard();

    QStringList got;
    for (const QList<QVariant> &arguments : qAsConst(added)) {
        auto *c = arguments.at(0).value<ComponentWidget *>();
        got << c->componentId() << QString::number(c->scenePos().x())
            << QString::number(c->scenePos().y()) << QString::number(c->size().width())
            << QString::number(c->size().height());
    }
    QCOMPARE(got, expected);
    QCOMPARE(canvas->isModified(), !expected.isEmpty());
}

void TestLegacyClipboard::fontIsWrittenAsItsDescription()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *label = addAt(*canvas, ZQ::Label, QPointF(40, 60));
    QFont font(QStringLiteral("Sans Serif"), 14);
    font.setBold(true);
    label->setProperty("font", font);
    canvas->selectComponent(label, false);
    canvas->copySelection();

    const QJsonObject document
        = QJsonDocument::fromJson(QApplication::clipboard()->mimeData()->data(designMime)).object();
    const QJsonValue written = document.value("components")
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value("properties")
                                   .toObject()
                                   .value("font");
    QVERIFY(written.isString());
    QCOMPARE(written.toString(), QStringLiteral("Sans Serif,14,-1,5,75,0,0,0,0,0"));
}

void TestLegacyClipboard::cutKeepsTheMainWindow()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *window = ZQTest::mainWindowOf(*canvas);
    ComponentWidget *button = addAt(*canvas, ZQ::Button, QPointF(40, 60));
    canvas->selectComponent(window, false);
    canvas->selectComponent(button, true);
    canvas->cutSelection();

    QCOMPARE(canvas->components(), QList<ComponentWidget *> {window});
    QCOMPARE(canvas->internalClipboard().size(), 2);
    QCOMPARE(canvas->internalClipboard().at(0).id, QStringLiteral("主窗口"));
    // The button comes back as a fresh one; one undo brings the cut one back as well.
    canvas->pasteFromClipboard();
    QCOMPARE(canvas->components().size(), 3);
    QCOMPARE(canvas->components().at(1)->componentId(), QStringLiteral("窗口2"));
    QVERIFY(!canvas->components().at(1)->getProperty("isMainWindow").toBool());
    QCOMPARE(canvas->components().at(2)->componentId(), QStringLiteral("按钮1"));
}

void TestLegacyClipboard::componentCopyRequestSelectsItAlone()
{
    auto canvas = ZQTest::newCanvas();
    ComponentWidget *a = addAt(*canvas, ZQ::Button, QPointF(40, 60));
    ComponentWidget *b = addAt(*canvas, ZQ::Button, QPointF(200, 60));
    canvas->selectComponent(a, false);
    emit b->copyRequested(b);
    QCOMPARE(canvas->selectedComponents(), QList<ComponentWidget *> {b});
    QCOMPARE(canvas->internalClipboard().size(), 1);
    QCOMPARE(canvas->internalClipboard().at(0).id, QStringLiteral("按钮2"));

    emit a->cutRequested(a);
    QCOMPARE(canvas->components(), (QList<ComponentWidget *> {ZQTest::mainWindowOf(*canvas), b}));
    QCOMPARE(canvas->internalClipboard().at(0).id, QStringLiteral("按钮1"));
    canvas->undoStack()->undo();
    QCOMPARE(canvas->components().size(), 3);
}

QTEST_MAIN(TestLegacyClipboard)
#include "tst_legacy_clipboard.moc"
