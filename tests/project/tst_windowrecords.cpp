// The records a build reads from a saved legacy window file: the fields of each component, the
// tab page a component lies on (from its own keys or from the tab control's page lists), and the
// statuses of files that give no design.

#include "projecttesting.h"
#include "windowrecords.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QJsonObject design(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", qPrintable(error.errorString()));
    return document.object();
}

const ZQ::DesignComponent *find(const QList<ZQ::DesignComponent> &records, const QString &id)
{
    for (const ZQ::DesignComponent &r : records) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

// A window with a tab control "tab1" whose second page lists "btn1" and the number 7, a
// group box "box" (no tab control) and the component under test appended as `component`.
QByteArray withTab(const char *component)
{
    return QByteArray(R"({"components":[
        {"id":"win","type":0,"x":0,"y":0,"width":400,"height":300},
        {"id":"tab1","type":2,"x":10,"y":10,"width":200,"height":150,
         "tabData":{"tabChildren":[["lbl1"],["other","btn1",7]]}},
        {"id":"box","type":1,"tabData":{"tabChildren":[["btn1"]]}},
        )")
        + component + "]}";
}

} // namespace

class TestWindowRecords : public QObject
{
    Q_OBJECT

private slots:
    void fields();
    void tabMembership_data();
    void tabMembership();
    void fileStatus_data();
    void fileStatus();
    void summary();
};

void TestWindowRecords::fields()
{
    const QList<ZQ::DesignComponent> records = ZQ::legacyWindowRecords(design(R"j({"components":[
        {"id":"btn1","originalName":"按钮1","type":4,"x":12,"y":34,"height":28,"locked":true,
         "selected":true,
         "properties":{"text":"确定","enabled":false,"fontSize":9},
         "eventHandlers":{"单击":"函数 按钮1.单击()"}},
        {"properties":{}}
    ]})j"));
    QCOMPARE(records.size(), 2);
    const ZQ::DesignComponent &button = records.at(0);
    QCOMPARE(button.id, u("btn1"));
    QCOMPARE(button.originalName, u("按钮1"));
    QCOMPARE(button.type, int(ZQ::Button));
    QCOMPARE(button.x, 12);
    QCOMPARE(button.y, 34);
    // A size the file leaves out is 0, not the record's own default.
    QCOMPARE(button.width, 0);
    QCOMPARE(button.height, 28);
    QVERIFY(button.locked);
    QVERIFY(!button.selected);
    QCOMPARE(button.properties.value(u("text")).toString(), u("确定"));
    QCOMPARE(button.properties.value(u("enabled")), QVariant(false));
    QCOMPARE(button.properties.value(u("fontSize")).toInt(), 9);
    QCOMPARE(button.properties.size(), 3);
    QCOMPARE(button.eventHandlers.value(u("单击")), u("函数 按钮1.单击()"));

    // An element with nothing: kind window (0) at the origin with no size.
    const ZQ::DesignComponent &bare = records.at(1);
    QCOMPARE(bare.type, 0);
    QCOMPARE(bare.width, 0);
    QCOMPARE(bare.height, 0);
    QVERIFY(bare.id.isEmpty());

    QVERIFY(ZQ::legacyWindowRecords(design(R"({"format":"zui"})")).isEmpty());

    // Entries that describe no control are left out, not read as windows.
    const QList<ZQ::DesignComponent> mixed = ZQ::legacyWindowRecords(design(R"j({"components":[
        7, "按钮", null, [1], true,
        {"id":"half","type":2.5},
        {"id":"text","type":"4"},
        {"id":"ok","type":4}
    ]})j"));
    QCOMPARE(mixed.size(), 1);
    QCOMPARE(mixed.first().id, u("ok"));
}

void TestWindowRecords::tabMembership_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariant>("parentTab"); // invalid: the key is absent
    QTest::addColumn<QVariant>("page");
    QTest::addColumn<QVariant>("parentId");

    const QVariant none;
    QTest::newRow("parentId, page from the second tabChildren entry")
        << withTab(R"({"id":"btn1","type":4,"parentId":"tab1"})") << u("btn1")
        << QVariant(u("tab1")) << QVariant(1) << QVariant(u("tab1"));
    QTest::newRow("parentTabWidget, page from the lists")
        << withTab(R"({"id":"lbl1","type":5,"properties":{"_parentTabWidget":"tab1"}})")
        << u("lbl1") << QVariant(u("tab1")) << QVariant(0) << none;
    QTest::newRow("own page index wins over the lists")
        << withTab(R"({"id":"btn1","type":4,
                     "properties":{"_parentTabWidget":"tab1","_tabPageIndex":0}})")
        << u("btn1") << QVariant(u("tab1")) << QVariant(0) << none;
    QTest::newRow("negative page index is looked up")
        << withTab(R"({"id":"btn1","type":4,
                     "properties":{"_parentTabWidget":"tab1","_tabPageIndex":-1}})")
        << u("btn1") << QVariant(u("tab1")) << QVariant(1) << none;
    QTest::newRow("a number in the page list matches the id as text")
        << withTab(R"({"id":"7","type":4,"parentId":"tab1"})") << u("7") << QVariant(u("tab1"))
        << QVariant(1) << QVariant(u("tab1"));
    QTest::newRow("parentTabWidget wins over parentId")
        << withTab(R"({"id":"btn1","type":4,"parentId":"box",
                     "properties":{"_parentTabWidget":"tab1"}})")
        << u("btn1") << QVariant(u("tab1")) << QVariant(1) << QVariant(u("box"));
    QTest::newRow("blank parentTabWidget removes both keys") << withTab(R"({"id":"btn1","type":4,
                     "properties":{"_parentTabWidget":"  ","_tabPageIndex":1}})")
                                                             << u("btn1") << none << none << none;
    QTest::newRow("parent that is no tab control: unchanged")
        << withTab(R"({"id":"btn1","type":4,"parentId":"box"})") << u("btn1") << none << none
        << QVariant(u("box"));
    QTest::newRow("unknown tab control keeps what was read")
        << withTab(R"({"id":"btn1","type":4,
                     "properties":{"_parentTabWidget":"gone","_tabPageIndex":2}})")
        << u("btn1") << QVariant(u("gone")) << QVariant(2) << none;
    QTest::newRow("listed on no page: unchanged")
        << withTab(R"({"id":"btn9","type":4,"parentId":"tab1"})") << u("btn9") << none << none
        << QVariant(u("tab1"));
    QTest::newRow("id matches exactly, case counts")
        << withTab(R"({"id":"BTN1","type":4,"parentId":"tab1"})") << u("BTN1") << none << none
        << QVariant(u("tab1"));
}

void TestWindowRecords::tabMembership()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, id);
    QFETCH(QVariant, parentTab);
    QFETCH(QVariant, page);
    QFETCH(QVariant, parentId);

    const QList<ZQ::DesignComponent> records = ZQ::legacyWindowRecords(design(json.constData()));
    const ZQ::DesignComponent *r = find(records, id);
    QVERIFY(r);
    const auto property = [&](const char *key) { return r->properties.value(u(key)); };
    QCOMPARE(property("_parentTabWidget").isValid(), parentTab.isValid());
    if (parentTab.isValid())
        QCOMPARE(property("_parentTabWidget").toString(), parentTab.toString());
    QCOMPARE(property("_tabPageIndex").isValid(), page.isValid());
    if (page.isValid())
        QCOMPARE(property("_tabPageIndex").toInt(), page.toInt());
    QCOMPARE(property("_parentId").toString(), parentId.toString());

    // The tab control keeps its page lists for the build.
    const ZQ::DesignComponent *tab = find(records, u("tab1"));
    QVERIFY(tab);
    QCOMPARE(tab->properties.value(u("tabData")).toMap().value(u("tabChildren")).toList().size(),
             2);
}

void TestWindowRecords::fileStatus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // written unless name is "missing.zui"
    QTest::addColumn<int>("status");

    QTest::newRow("object") << u("ok.zui") << QByteArray("\xEF\xBB\xBF{\"components\":[]}")
                            << int(ZQ::WindowFileStatus::Ok);
    QTest::newRow("missing") << u("missing.zui") << QByteArray()
                             << int(ZQ::WindowFileStatus::Missing);
    QTest::newRow("empty") << u("empty.zui") << QByteArray() << int(ZQ::WindowFileStatus::Empty);
    QTest::newRow("byte-order mark only")
        << u("bom.zui") << QByteArray("\xEF\xBB\xBF") << int(ZQ::WindowFileStatus::Empty);
    QTest::newRow("not JSON") << u("bad.zui") << QByteArray("{\"components\": [")
                              << int(ZQ::WindowFileStatus::JsonError);
    QTest::newRow("array") << u("array.zui") << QByteArray("[1, 2]")
                           << int(ZQ::WindowFileStatus::NotObject);
}

void TestWindowRecords::fileStatus()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);

    QTemporaryDir dir;
    const QString path = dir.filePath(u("ui/") + name);
    if (name != u("missing.zui"))
        ZQTest::writeFile(path, bytes);
    const ZQ::WindowFileContents read = ZQ::readWindowFile(path);
    QCOMPARE(int(read.status), status);
    QCOMPARE(read.jsonError.isEmpty(), status != int(ZQ::WindowFileStatus::JsonError));
    if (status == int(ZQ::WindowFileStatus::Ok))
        QVERIFY(read.design.contains(u("components")));
    else
        QVERIFY(read.design.isEmpty());
}

void TestWindowRecords::summary()
{
    const QList<ZQ::DesignComponent> records = ZQ::legacyWindowRecords(design(R"({"components":[
        {"id":"win","type":0},{"id":"tab1","type":2},{"id":"b","type":4},{"id":"l","type":5},
        {"id":"t","type":6},{"id":"p","type":22},{"id":"lv","type":19},{"type":7}
    ]})"));
    QCOMPARE(ZQ::windowRecordsSummary(records),
             u("win(窗口), tab1(选项卡), b(按钮), l(标签), t(文本框), p(图片框), lv(类型19), "
               "未命名(类型7)"));
    QCOMPARE(ZQ::windowRecordsSummary({}), QString());
}

QTEST_GUILESS_MAIN(TestWindowRecords)
#include "tst_windowrecords.moc"
