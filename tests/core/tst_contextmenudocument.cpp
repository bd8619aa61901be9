// The right-click menu document as the designers read it, and the same documents through the
// translator's test for a menu, which must agree with it.

#include "contextmenudocument.h"
#include "contextmenus.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

class TestContextMenuDocument : public QObject
{
    Q_OBJECT

private slots:
    void documents_data();
    void documents();
    void sanitizedNames_data();
    void sanitizedNames();
    void icons_data();
    void icons();
    void iconNeverWritesItsSourcePath();
    void imageFiles_data();
    void imageFiles();
    void eventIdentifiers_data();
    void eventIdentifiers();
    void highestBitmapIdOfAFolder();
};

void TestContextMenuDocument::documents_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("hasItems");
    QTest::addColumn<QStringList>("handlers"); // "path=handler"

    QTest::newRow("blank") << QStringLiteral("  \n\t ") << false << QStringList();
    QTest::newRow("empty object") << QStringLiteral("{}") << false << QStringList();
    QTest::newRow("top-level array")
        << QStringLiteral(R"([{"kind":"item","text":"a","handler":"a"}])") << false
        << QStringList();
    QTest::newRow("broken json") << QStringLiteral(R"({"items":[{"kind":"item","handler":"a"})")
                                 << false << QStringList();
    QTest::newRow("items no array")
        << QStringLiteral(R"({"items":{"kind":"item","handler":"a"}})") << false << QStringList();
    QTest::newRow("empty items") << QStringLiteral(R"( {"version":1,"items":[]} )") << false
                                 << QStringList();
    QTest::newRow("separator only")
        << QStringLiteral(R"({"items":[{"kind":"separator"}]})") << true << QStringList();
    QTest::newRow("item without handler counts as a menu")
        << QStringLiteral(R"({"items":[{"kind":"item","text":"t"}]})") << true << QStringList();
    QTest::newRow("trimmed and blank handlers")
        << QStringLiteral(R"({"items":[{"kind":"item","text":" 打开 ","handler":"  open \t"},
                                       {"kind":"item","text":"空","handler":"   "},
                                       {"kind":"item","handler":"next"}]})")
        << true << QStringList {QStringLiteral(" 打开 =open"), QStringLiteral("next=next")};
    QTest::newRow("nested paths, nameless submenu, skipped nodes")
        << QStringLiteral(R"({"items":[
               {"kind":"submenu","text":"A","items":[
                   {"kind":"submenu","text":"B","items":[{"kind":"item","text":"C","handler":"c"}]},
                   {"kind":"item","handler":"inA"}]},
               {"kind":"submenu","items":[{"kind":"item","text":"x","handler":"hx"}]},
               7, "item", {"kind":"other","handler":"zz"},
               {"kind":"separator","handler":"sep"},
               {"kind":"item","text":"last","handler":"z","items":[
                   {"kind":"item","text":"inside an item","handler":"never"}]}]})")
        << true
        << QStringList {QStringLiteral("A > B > C=c"), QStringLiteral("A > =inA"),
                        QStringLiteral(" > x=hx"), QStringLiteral("last=z")};
}

void TestContextMenuDocument::documents()
{
    QFETCH(QString, json);
    QFETCH(bool, hasItems);
    QFETCH(QStringList, handlers);
    QCOMPARE(ZQ::contextMenuJsonHasItems(json), hasItems);
    // The build makes a menu exactly where a designer shows one.
    QCOMPARE(menuJsonHasItems(json), hasItems);
    QStringList found;
    for (const auto &pair : ZQ::collectContextMenuHandlers(json))
        found << pair.first + QLatin1Char('=') + pair.second;
    QCOMPARE(found, handlers);
}

void TestContextMenuDocument::sanitizedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QStringLiteral("c");
    QTest::newRow("chinese and digits stay") << QStringLiteral("按钮1") << QStringLiteral("按钮1");
    QTest::newRow("hyphen, blank, dot, slash")
        << QStringLiteral("a-b c.d/e") << QStringLiteral("a_b_c_d_e");
    QTest::newRow("letter outside the basic plane is one character")
        << QString::fromUcs4(U"\U00020000x") << QString::fromUcs4(U"\U00020000x");
    QTest::newRow("60 characters cut to 48")
        << QString(60, QChar(0x957F)) << QString(48, QChar(0x957F));
    QTest::newRow("cut counts characters, not units")
        << QString::fromUcs4(U"\U00020000").repeated(50)
        << QString::fromUcs4(U"\U00020000").repeated(48);
}

void TestContextMenuDocument::sanitizedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(ZQ::sanitizeContextMenuName(name), expected);
}

void TestContextMenuDocument::icons_data()
{
    QTest::addColumn<QByteArray>("json"); // the icon object as stored
    QTest::addColumn<QString>("mode"); // effective
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("written"); // contextMenuIconToJson of what was read

    QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("none") << QStringLiteral("—")
                           << QByteArray(R"({"mode":"none"})");
    QTest::newRow("none with a bitmap acts as resource")
        << QByteArray(R"({"mode":"none","fileName":"a.bmp"})") << QStringLiteral("resource")
        << QStringLiteral("a.bmp") << QByteArray(R"({"fileName":"a.bmp","mode":"none"})");
    QTest::newRow("none with an embed id acts as embed")
        << QByteArray(R"({"mode":"none","embedId":302,"fileName":"a.bmp"})")
        << QStringLiteral("embed") << QStringLiteral("嵌入 #302")
        << QByteArray(R"({"embedId":302,"fileName":"a.bmp","mode":"none"})");
    QTest::newRow("embed with its source")
        << QByteArray(R"({"mode":"embed","embedId":301,"fileName":"zq_cm_按钮1_301.bmp",)"
                      R"("sourceResource":"images/open.png"})")
        << QStringLiteral("embed") << QStringLiteral("images/open.png → #301")
        << QByteArray(R"({"embedId":301,"fileName":"zq_cm_按钮1_301.bmp","mode":"embed",)"
                      R"("sourceResource":"images/open.png"})");
    QTest::newRow("embed without source")
        << QByteArray(R"({"mode":"embed","embedId":301})") << QStringLiteral("embed")
        << QStringLiteral("嵌入 #301") << QByteArray(R"({"embedId":301,"mode":"embed"})");
    QTest::newRow("resource shows its source")
        << QByteArray(R"({"mode":"resource","fileName":"zq_cm_a_1a2b3c4d.bmp",)"
                      R"("sourceResource":"images/a.png"})")
        << QStringLiteral("resource") << QStringLiteral("images/a.png")
        << QByteArray(R"({"fileName":"zq_cm_a_1a2b3c4d.bmp","mode":"resource",)"
                      R"("sourceResource":"images/a.png"})");
    QTest::newRow("mode no string reads as none")
        << QByteArray(R"({"mode":5,"fileName":"f.bmp"})") << QStringLiteral("resource")
        << QStringLiteral("f.bmp") << QByteArray(R"({"fileName":"f.bmp","mode":"none"})");
    QTest::newRow("fractional embed id reads as 0")
        << QByteArray(R"({"mode":"embed","embedId":2.5})") << QStringLiteral("embed")
        << QStringLiteral("嵌入 #0") << QByteArray(R"({"embedId":0,"mode":"embed"})");
    QTest::newRow("unknown mode is kept")
        << QByteArray(R"({"mode":"link","fileName":"f.bmp"})") << QStringLiteral("link")
        << QStringLiteral("—") << QByteArray(R"({"fileName":"f.bmp","mode":"link"})");
}

void TestContextMenuDocument::icons()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, mode);
    QFETCH(QString, display);
    QFETCH(QByteArray, written);
    const QVariantMap icon = ZQ::contextMenuIconFromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(ZQ::contextMenuIconMode(icon), mode);
    QCOMPARE(ZQ::contextMenuIconDisplayText(icon), display);
    QCOMPARE(QJsonDocument(ZQ::contextMenuIconToJson(icon)).toJson(QJsonDocument::Compact),
             written);
}

void TestContextMenuDocument::iconNeverWritesItsSourcePath()
{
    QVariantMap icon = ZQ::contextMenuIconFromJson(object(R"({"mode":"resource"})"));
    icon.insert(QStringLiteral("sourcePath"), QStringLiteral("/home/u/p/images/a.png"));
    QCOMPARE(QJsonDocument(ZQ::contextMenuIconToJson(icon)).toJson(QJsonDocument::Compact),
             QByteArray(R"({"mode":"resource"})"));
    // A map without a mode is written with "none".
    QCOMPARE(QJsonDocument(ZQ::contextMenuIconToJson({})).toJson(QJsonDocument::Compact),
             QByteArray(R"({"mode":"none"})"));
}

void TestContextMenuDocument::imageFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("image");
    QTest::newRow("upper-case jpg") << QStringLiteral("PHOTO.JPG") << true;
    QTest::newRow("webp in a folder") << QStringLiteral("images/a.webp") << true;
    QTest::newRow("last suffix counts") << QStringLiteral("icons.tar.ICO") << true;
    QTest::newRow("svg") << QStringLiteral("logo.svg") << false;
    QTest::newRow("no suffix") << QStringLiteral("README") << false;
    QTest::newRow("a folder's suffix is not the file's")
        << QStringLiteral("images.png/readme") << false;
}

void TestContextMenuDocument::imageFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, image);
    QCOMPARE(ZQ::isMenuIconImageFile(path), image);
}

void TestContextMenuDocument::eventIdentifiers_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("valid");
    QTest::newRow("打开") << QStringLiteral("打开") << true;
    QTest::newRow("打开_2") << QStringLiteral("打开_2") << true;
    QTest::newRow("blanks around are trimmed") << QStringLiteral("  open2 ") << true;
    QTest::newRow("a b") << QStringLiteral("a b") << false;
    QTest::newRow("a-b") << QStringLiteral("a-b") << false;
    QTest::newRow("x.y") << QStringLiteral("x.y") << false;
    QTest::newRow("blank") << QStringLiteral("   ") << false;
    QTest::newRow("full-width parenthesis ends a name") << QStringLiteral("打开（") << false;
    QTest::newRow("full-width stop ends a name") << QStringLiteral("打开。") << false;
}

void TestContextMenuDocument::eventIdentifiers()
{
    QFETCH(QString, identifier);
    QFETCH(bool, valid);
    QCOMPARE(ZQ::isZppEventIdentifier(identifier), valid);
}

void TestContextMenuDocument::highestBitmapIdOfAFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(ZQ::highestContextMenuBitmapId(dir.filePath(QStringLiteral("missing"))), 0);
    QCOMPARE(ZQ::highestContextMenuBitmapId(dir.path()), 0);
    for (const char *name : {"zq_cm_按钮1_301.bmp", "zq_cm_a_b_4000.bmp", "zq_cm_c_99999.bmp",
                             "zq_cm_d_12.bmp", "zq_cm_e_300.bmp", "zq_cm_f_1a2b3c4d.bmp",
                             "zq_cm_g_12345678.bmp", "zq_cm_h_5000.png", "other_6000.bmp"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(ZQ::highestContextMenuBitmapId(dir.path()), 4000);
}

QTEST_GUILESS_MAIN(TestContextMenuDocument)
#include "tst_contextmenudocument.moc"
