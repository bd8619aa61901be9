// The records a build makes of a native window: from a saved .zqwin file's JSON, from the live
// canvas's records (scene positions), made window-local and completed with the native defaults.

#include "zqwinrecords.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

QJsonObject parse(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", qPrintable(error.errorString()));
    return document.object();
}

// "id x,y" for each record, in list order.
QStringList positions(const QList<ZQ::DesignComponent> &records)
{
    QStringList out;
    for (const ZQ::DesignComponent &r : records)
        out << QStringLiteral("%1 %2,%3").arg(r.id).arg(r.x).arg(r.y);
    return out;
}

const ZQ::DesignComponent *find(const QList<ZQ::DesignComponent> &records, const QString &id)
{
    for (const ZQ::DesignComponent &r : records) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

// A record as the open canvas hands it over: scene position, native kind in the bag.
ZQ::DesignComponent liveRecord(const QString &id, int type, int zqwinKind, int x, int y)
{
    ZQ::DesignComponent r;
    r.id = id;
    r.type = type;
    r.x = x;
    r.y = y;
    r.properties.insert(QStringLiteral("_zqwin_type"), zqwinKind);
    return r;
}

} // namespace

class TestZqwinRecords : public QObject
{
    Q_OBJECT

private slots:
    void elementFields();
    void kinds_data();
    void kinds();
    void windowLocal_data();
    void windowLocal();
    void liveCanvasRecords();
    void defaults_data();
    void defaults();
    void coordSpaceNeverSurvives_data();
    void coordSpaceNeverSurvives();
};

// Every field of a record from one element of a file, the file's values taken as they are.
void TestZqwinRecords::elementFields()
{
    const QJsonObject root = parse(R"json({
        "format": "zqwin", "coordSpace": "local",
        "components": [
            "not an object",
            {"_zqwin_type": 0, "id": "win", "originalName": "主窗口", "x": 10, "y": 10,
             "width": 420, "height": 320, "properties": {"text": "演示"}},
            {"_zqwin_type": 1, "id": "按钮1", "originalName": "按钮1", "x": 30, "y": 70,
             "height": 28.5, "locked": true, "z": 3, "_zqwin_instance": "abc",
             "properties": {"text": "确定", "_zqwin_type": 7, "fontSize": 9, "visible": true,
                            "items": ["甲", 2], "font": {"family": "宋体"}},
             "eventHandlers": {"单击": "函数 按钮1.单击()", "双击": 5}},
            {"_zqwin_type": 0, "id": "second", "x": 600, "y": 0}
        ]})json");
    const QList<ZQ::DesignComponent> records = ZQ::zqwinJsonToDesignComponents(root);
    QCOMPARE(records.size(), 3);

    const ZQ::DesignComponent &window = records.at(0);
    QCOMPARE(window.id, QStringLiteral("win"));
    QCOMPARE(window.originalName, QStringLiteral("主窗口"));
    QCOMPARE(window.type, int(ZQ::Window));
    QCOMPARE(QPoint(window.x, window.y), QPoint(10, 10)); // moved only when made local
    QCOMPARE(QSize(window.width, window.height), QSize(420, 320));
    QCOMPARE(window.properties.value(QStringLiteral("_zqwin_coordSpace")),
             QVariant(QStringLiteral("local")));
    QCOMPARE(window.properties.value(QStringLiteral("_zqwin_type")), QVariant(0));

    const ZQ::DesignComponent &button = records.at(1);
    QCOMPARE(button.type, int(ZQ::Button));
    QCOMPARE(QPoint(button.x, button.y), QPoint(30, 70));
    QCOMPARE(button.width, 0); // missing: 0, not the record's 100
    QCOMPARE(button.height, 0); // not whole
    QVERIFY(button.locked);
    QVERIFY(!button.selected);
    QCOMPARE(button.zOrder, 0);
    QVERIFY(button.children.isEmpty());
    const QVariantMap expected {
        {QStringLiteral("text"), QStringLiteral("确定")},
        {QStringLiteral("_zqwin_type"), 1}, // the element's kind, not the bag's 7
        {QStringLiteral("fontSize"), 9.0},
        {QStringLiteral("visible"), true},
        {QStringLiteral("items"), QVariantList {QStringLiteral("甲"), 2.0}},
        {QStringLiteral("font"), QVariantMap {{QStringLiteral("family"), QStringLiteral("宋体")}}},
    };
    QCOMPARE(button.properties, expected);
    QCOMPARE(button.properties.value(QStringLiteral("_zqwin_type")).userType(),
             int(QMetaType::Int));
    const QMap<QString, QString> handlers {
        {QStringLiteral("单击"), QStringLiteral("函数 按钮1.单击()")},
        {QStringLiteral("双击"), QString()}};
    QCOMPARE(button.eventHandlers, handlers);

    // Only the first window carries the file's coordinate space.
    QVERIFY(!records.at(2).properties.contains(QStringLiteral("_zqwin_coordSpace")));
    QVERIFY(!button.properties.contains(QStringLiteral("_zqwin_coordSpace")));

    QVERIFY(ZQ::zqwinJsonToDesignComponents(QJsonObject()).isEmpty());
    QVERIFY(ZQ::zqwinJsonToDesignComponents(parse(R"({"components": {"a": 1}})")).isEmpty());
}

void TestZqwinRecords::kinds_data()
{
    QTest::addColumn<QByteArray>("kind"); // the element's "_zqwin_type" as JSON
    QTest::addColumn<int>("type"); // -1: no record
    QTest::newRow("0 window") << QByteArray("0") << int(ZQ::Window);
    QTest::newRow("1 button") << QByteArray("1") << int(ZQ::Button);
    QTest::newRow("2 label") << QByteArray("2") << int(ZQ::Label);
    QTest::newRow("3 text box") << QByteArray("3") << int(ZQ::TextBox);
    QTest::newRow("4 check box") << QByteArray("4") << int(ZQ::CheckBox);
    QTest::newRow("5 radio button") << QByteArray("5") << int(ZQ::RadioButton);
    QTest::newRow("6 text area") << QByteArray("6") << int(ZQ::TextArea);
    QTest::newRow("7 combo box") << QByteArray("7") << int(ZQ::ComboBox);
    QTest::newRow("8 group box") << QByteArray("8") << int(ZQ::GroupBox);
    QTest::newRow("9 table") << QByteArray("9") << int(ZQ::Table);
    QTest::newRow("10 picture box") << QByteArray("10") << int(ZQ::PictureBox);
    QTest::newRow("11 unknown") << QByteArray("11") << int(ZQ::Unset);
    QTest::newRow("12 unknown") << QByteArray("12") << int(ZQ::Unset);
    QTest::newRow("negative") << QByteArray("-1") << -1;
    QTest::newRow("missing") << QByteArray() << -1;
    QTest::newRow("not whole") << QByteArray("1.5") << -1;
    QTest::newRow("text") << QByteArray("\"1\"") << -1;
}

void TestZqwinRecords::kinds()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, type);
    const QByteArray member = kind.isEmpty() ? QByteArray() : "\"_zqwin_type\": " + kind + ", ";
    const QList<ZQ::DesignComponent> records = ZQ::zqwinJsonToDesignComponents(
        parse("{\"components\": [{" + member + "\"id\": \"c\"}]}"));
    if (type < 0) {
        QVERIFY(records.isEmpty());
        return;
    }
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).type, type);
    QCOMPARE(records.at(0).properties.value(QStringLiteral("_zqwin_type")), QVariant(kind.toInt()));
}

void TestZqwinRecords::windowLocal_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no coordSpace: shifted by the window") << QByteArray(R"({"components": [
               {"_zqwin_type": 0, "id": "w", "x": 10, "y": 10},
               {"_zqwin_type": 1, "id": "b", "x": 30, "y": 70}]})")
                                                          << QStringList {"w 0,0", "b 20,60"};
    QTest::newRow("local: kept") << QByteArray(R"({"coordSpace": "local", "components": [
               {"_zqwin_type": 0, "id": "w", "x": 10, "y": 10},
               {"_zqwin_type": 1, "id": "b", "x": 30, "y": 70}]})")
                                 << QStringList {"w 0,0", "b 30,70"};
    QTest::newRow("another coordSpace word: shifted")
        << QByteArray(R"({"coordSpace": "Local", "components": [
               {"_zqwin_type": 0, "id": "w", "x": 10, "y": 10},
               {"_zqwin_type": 1, "id": "b", "x": 30, "y": 70}]})")
        << QStringList {"w 0,0", "b 20,60"};
    QTest::newRow("two windows: the first is the origin, the second stays")
        << QByteArray(R"({"components": [
               {"_zqwin_type": 1, "id": "b", "x": 30, "y": 70},
               {"_zqwin_type": 0, "id": "w1", "x": 10, "y": 20},
               {"_zqwin_type": 0, "id": "w2", "x": 500, "y": 40},
               {"_zqwin_type": 12, "id": "u", "x": 5, "y": 5}]})")
        << QStringList {"b 20,50", "w1 0,0", "w2 500,40", "u -5,-15"};
    QTest::newRow("no window: unchanged") << QByteArray(R"({"components": [
               {"_zqwin_type": 1, "id": "b", "x": 30, "y": 70},
               {"_zqwin_type": 2, "id": "l", "x": 1, "y": 2}]})")
                                          << QStringList {"b 30,70", "l 1,2"};
}

void TestZqwinRecords::windowLocal()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QList<ZQ::DesignComponent> records = ZQ::zqwinJsonToDesignComponents(parse(file));
    ZQ::makeZqwinCoordinatesWindowLocal(records);
    QCOMPARE(positions(records), expected);
    for (const ZQ::DesignComponent &r : records)
        QVERIFY2(!r.properties.contains(QStringLiteral("_zqwin_coordSpace")), qPrintable(r.id));

    // The completion step makes the same positions.
    QList<ZQ::DesignComponent> completed = ZQ::zqwinJsonToDesignComponents(parse(file));
    ZQ::applyZqwinDefaultProperties(completed);
    QCOMPARE(positions(completed), expected);
}

// The open canvas's records hold scene positions and no coordinate space: always shifted.
void TestZqwinRecords::liveCanvasRecords()
{
    QList<ZQ::DesignComponent> records {liveRecord(QStringLiteral("w"), ZQ::Window, 0, 10, 10),
                                        liveRecord(QStringLiteral("b"), ZQ::Button, 1, 40, 80)};
    ZQ::applyZqwinDefaultProperties(records);
    QCOMPARE(positions(records), (QStringList {"w 0,0", "b 30,70"}));
}

void TestZqwinRecords::defaults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected"); // invalid: the key stays absent

    const QByteArray plainWindow = R"({"_zqwin_type": 0, "id": "w"})";
    const auto design = [](const QByteArray &window, const QByteArray &control) {
        return "{\"components\": [" + window + ", " + control + "]}";
    };
    const QByteArray button = R"({"_zqwin_type": 1, "id": "c"})";

    QTest::newRow("window borderless") << design(plainWindow, button) << "w"
                                       << "borderless" << QVariant(true);
    QTest::newRow("window borderResizable kept false") << design(
        R"({"_zqwin_type": 0, "id": "w", "properties": {"borderResizable": false}})", button)
                                                       << "w"
                                                       << "borderResizable" << QVariant(false);
    QTest::newRow("button backColor") << design(plainWindow, button) << "c"
                                      << "backColor" << QVariant(QStringLiteral("#F2F2F2"));
    QTest::newRow("button foreColor") << design(plainWindow, button) << "c"
                                      << "foreColor" << QVariant(QStringLiteral("#000000"));
    QTest::newRow("button cornerRadius int") << design(plainWindow, button) << "c"
                                             << "cornerRadius" << QVariant(0);
    QTest::newRow("button textAlign") << design(plainWindow, button) << "c"
                                      << "textAlign" << QVariant(QStringLiteral("居中"));
    QTest::newRow("button empty textAlign stays empty")
        << design(plainWindow, R"({"_zqwin_type": 1, "id": "c", "properties": {"textAlign": ""}})")
        << "c"
        << "textAlign" << QVariant(QString());

    const QByteArray label = R"({"_zqwin_type": 2, "id": "c"})";
    QTest::newRow("label takes the window's backColor")
        << design(R"({"_zqwin_type": 0, "id": "w", "properties": {"backColor": "#112233"}})", label)
        << "c"
        << "backColor" << QVariant(QStringLiteral("#112233"));
    QTest::newRow("label, window backColor empty")
        << design(R"({"_zqwin_type": 0, "id": "w", "properties": {"backColor": ""}})", label) << "c"
        << "backColor" << QVariant(QStringLiteral("#202020"));
    QTest::newRow("label, window without backColor")
        << design(plainWindow, label) << "c"
        << "backColor" << QVariant(QStringLiteral("#202020"));
    QTest::newRow("label, no window") << QByteArray("{\"components\": [" + label + "]}") << "c"
                                      << "backColor" << QVariant(QStringLiteral("#202020"));
    QTest::newRow("label, only the first window's backColor")
        << QByteArray(R"({"components": [
               {"_zqwin_type": 0, "id": "w1"},
               {"_zqwin_type": 0, "id": "w2", "properties": {"backColor": "#445566"}},
               {"_zqwin_type": 2, "id": "c"}]})")
        << "c"
        << "backColor" << QVariant(QStringLiteral("#202020"));
    QTest::newRow("label foreColor") << design(plainWindow, label) << "c"
                                     << "foreColor" << QVariant(QStringLiteral("#CCCCCC"));
    QTest::newRow("label textAlign from alignment")
        << design(plainWindow,
                  R"({"_zqwin_type": 2, "id": "c", "properties": {"alignment": "右对齐"}})")
        << "c"
        << "textAlign" << QVariant(QStringLiteral("右对齐"));
    QTest::newRow("label without alignment gets no textAlign") << design(plainWindow, label) << "c"
                                                               << "textAlign" << QVariant();

    const QByteArray textBox = R"({"_zqwin_type": 3, "id": "c"})";
    QTest::newRow("text box verticalAlign") << design(plainWindow, textBox) << "c"
                                            << "verticalAlign" << QVariant(QStringLiteral("上"));
    QTest::newRow("text box password true gives passwordMode")
        << design(plainWindow, R"({"_zqwin_type": 3, "id": "c", "properties": {"password": true}})")
        << "c"
        << "passwordMode" << QVariant(true);
    QTest::newRow("text box passwordMode false stays")
        << design(plainWindow, R"({"_zqwin_type": 3, "id": "c",
                                   "properties": {"password": true, "passwordMode": false}})")
        << "c"
        << "passwordMode" << QVariant(false);
    QTest::newRow("text box password false: no passwordMode") << design(
        plainWindow, R"({"_zqwin_type": 3, "id": "c", "properties": {"password": false}})")
                                                              << "c"
                                                              << "passwordMode" << QVariant();
    QTest::newRow("text box placeholder gives cueBanner")
        << design(plainWindow,
                  R"({"_zqwin_type": 3, "id": "c", "properties": {"placeholder": "请输入"}})")
        << "c"
        << "cueBanner" << QVariant(QStringLiteral("请输入"));
    QTest::newRow("text box empty placeholder: no cueBanner") << design(
        plainWindow, R"({"_zqwin_type": 3, "id": "c", "properties": {"placeholder": ""}})")
                                                              << "c"
                                                              << "cueBanner" << QVariant();

    QTest::newRow("text area cornerRadius")
        << design(plainWindow, R"({"_zqwin_type": 6, "id": "c"})") << "c"
        << "cornerRadius" << QVariant(3);
    QTest::newRow("check box checkAlign")
        << design(plainWindow, R"({"_zqwin_type": 4, "id": "c"})") << "c"
        << "checkAlign" << QVariant(QStringLiteral("左侧"));
    QTest::newRow("radio button foreColor")
        << design(plainWindow, R"({"_zqwin_type": 5, "id": "c"})") << "c"
        << "foreColor" << QVariant(QStringLiteral("#CCCCCC"));
    QTest::newRow("picture box backColor")
        << design(plainWindow, R"({"_zqwin_type": 10, "id": "c"})") << "c"
        << "backColor" << QVariant(QStringLiteral("#00000000"));
    QTest::newRow("picture box imageScaleMode")
        << design(plainWindow, R"({"_zqwin_type": 10, "id": "c"})") << "c"
        << "imageScaleMode" << QVariant(QStringLiteral("缩放"));
    QTest::newRow("picture box border width")
        << design(plainWindow, R"({"_zqwin_type": 10, "id": "c"})") << "c"
        << "pictureBorderWidth" << QVariant(0);
    QTest::newRow("picture box border colour")
        << design(plainWindow, R"({"_zqwin_type": 10, "id": "c"})") << "c"
        << "pictureBorderColor" << QVariant(QStringLiteral("#505058"));
}

void TestZqwinRecords::defaults()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, id);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    QList<ZQ::DesignComponent> records = ZQ::zqwinJsonToDesignComponents(parse(file));
    ZQ::applyZqwinDefaultProperties(records);
    const ZQ::DesignComponent *record = find(records, id);
    QVERIFY(record);
    if (!expected.isValid()) {
        QVERIFY2(!record->properties.contains(key), qPrintable(key));
        return;
    }
    QVERIFY2(record->properties.contains(key), qPrintable(key));
    const QVariant actual = record->properties.value(key);
    QCOMPARE(actual, expected);
    QCOMPARE(actual.userType(), expected.userType());
}

void TestZqwinRecords::coordSpaceNeverSurvives_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("local") << QByteArray(
        R"({"coordSpace": "local", "components": [{"_zqwin_type": 0, "id": "w"}]})");
    QTest::newRow("missing") << QByteArray(R"({"components": [{"_zqwin_type": 0, "id": "w"}]})");
    // A bag that already held the key (a hand-edited file) loses it on every record.
    QTest::newRow("in a bag") << QByteArray(R"({"components": [
        {"_zqwin_type": 1, "id": "b", "properties": {"_zqwin_coordSpace": "local"}},
        {"_zqwin_type": 0, "id": "w"},
        {"_zqwin_type": 0, "id": "w2", "properties": {"_zqwin_coordSpace": "x"}}]})");
}

void TestZqwinRecords::coordSpaceNeverSurvives()
{
    QFETCH(QByteArray, file);
    QList<ZQ::DesignComponent> records = ZQ::zqwinJsonToDesignComponents(parse(file));
    ZQ::applyZqwinDefaultProperties(records);
    QVERIFY(!records.isEmpty());
    for (const ZQ::DesignComponent &r : records)
        QVERIFY2(!r.properties.contains(QStringLiteral("_zqwin_coordSpace")), qPrintable(r.id));
}

QTEST_GUILESS_MAIN(TestZqwinRecords)
#include "tst_zqwinrecords.moc"
