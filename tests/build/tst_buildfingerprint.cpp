#include "buildfingerprint.h"

#include <QHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSize>
#include <QtTest>

namespace {

ZQ::DesignComponent button(const QString &id, int x = 10)
{
    ZQ::DesignComponent c;
    c.id = id;
    c.type = ZQ::Button;
    c.x = x;
    c.y = 20;
    c.properties.insert(QStringLiteral("标题"), QStringLiteral("确定"));
    c.properties.insert(QStringLiteral("a"), 1);
    c.eventHandlers.insert(QStringLiteral("被单击"), id + QStringLiteral("_被单击"));
    return c;
}

QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

class TestBuildFingerprint : public QObject
{
    Q_OBJECT

private slots:
    void textHashIsQtsSeedZeroHash();
    void contentHashes_data();
    void contentHashes();
    void whiteSpaceOnlyChangesTheExactHash();
    void componentDigestFields();
    void designChangesAndTheHashes();
    void emptyInputsFingerprint();
    void breakpointsSortedAndGatedByTheCaller();
    void componentJson();
};

void TestBuildFingerprint::textHashIsQtsSeedZeroHash()
{
    QCOMPARE(textHash(QByteArray()), 0u);
    QCOMPARE(textHash(QByteArrayLiteral("abc")), 96354u); // (97 * 31 + 98) * 31 + 99
    // Bytes above 127 count as unsigned; the value wraps modulo 2^32.
    QCOMPARE(textHash(QByteArray("\xff", 1)), 255u);
    QRandomGenerator random(20260124);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(random.bounded(0, 400), Qt::Uninitialized);
        for (char &b : bytes)
            b = static_cast<char>(random.bounded(256));
        QCOMPARE(textHash(bytes), qHash(bytes, 0));
    }
}

void TestBuildFingerprint::contentHashes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("normalized");

    QTest::newRow("empty") << QString() << "0_0_ui0"
                           << "0_0_ui0";
    QTest::newRow("ascii") << "ab"
                           << "c21_2_ui0"
                           << "c21_2_ui0";
    // UTF-8 bytes E4 B8 AD: three bytes, hashed unsigned.
    QTest::newRow("chinese") << "中"
                             << "36ed9_3_ui0"
                             << "36ed9_3_ui0";
    QTest::newRow("blanks only") << " \t\n\u3000" << QString() << "0_0_ui0";
}

void TestBuildFingerprint::contentHashes()
{
    QFETCH(QString, text);
    QFETCH(QString, exact);
    QFETCH(QString, normalized);
    if (!exact.isEmpty())
        QCOMPARE(computeContentHash(text, {}), exact);
    QCOMPARE(computeNormalizedContentHash(text, {}), normalized);
}

void TestBuildFingerprint::whiteSpaceOnlyChangesTheExactHash()
{
    const QStringList variants {
        QStringLiteral("如果 (a) {\n\t输出(1)\n}"),
        QStringLiteral("如果 (a) {\n    输出(1)\n}"),
        QStringLiteral("如果 (a) {\n\n\t输出(1)\n}\n"),
        QStringLiteral("  如果 (a) {\r\n\t输出(1)   \r\n}   "),
        QStringLiteral("如果\u3000(a) {\n\t输出(1)\n}"),
    };
    QSet<QString> exact;
    QSet<QString> normalized;
    for (const QString &variant : variants) {
        exact.insert(computeContentHash(variant, {}));
        normalized.insert(computeNormalizedContentHash(variant, {}));
    }
    QCOMPARE(exact.size(), variants.size());
    QCOMPARE(normalized.size(), 1);
    QCOMPARE(*normalized.cbegin(), computeContentHash(QStringLiteral("如果 (a) { 输出(1) }"), {}));
}

void TestBuildFingerprint::componentDigestFields()
{
    ZQ::DesignComponent c = button(QStringLiteral("按钮1"));
    c.children.append(button(QStringLiteral("子")));
    c.zOrder = 4;
    c.locked = true;
    c.selected = true;
    QCOMPARE(componentDigest({c, button(QStringLiteral("b"), 0)}),
             QStringLiteral("按钮14_10_20_100_30_a=1;标题=确定;被单击:按钮1_被单击;|"
                            "b4_0_20_100_30_a=1;标题=确定;被单击:b_被单击;|"));
}

void TestBuildFingerprint::designChangesAndTheHashes()
{
    const QString source = QStringLiteral("输出(1)");
    const QList<ZQ::DesignComponent> design {button(QStringLiteral("a")),
                                             button(QStringLiteral("b"))};
    BuildInputs inputs;
    inputs.components = design;
    const QString exact = computeContentHash(source, design);
    const QString normalized = computeNormalizedContentHash(source, design);
    const QString fingerprint = computeBuildInputsJson(inputs);
    QVERIFY(!exact.endsWith(QLatin1String("_ui0")));

    // Reordering two components changes both content hashes.
    const QList<ZQ::DesignComponent> swapped {design.at(1), design.at(0)};
    QVERIFY(computeContentHash(source, swapped) != exact);
    QVERIFY(computeNormalizedContentHash(source, swapped) != normalized);

    // Properties and handlers set in another order are the same design.
    ZQ::DesignComponent reordered;
    reordered.id = QStringLiteral("a");
    reordered.type = ZQ::Button;
    reordered.x = 10;
    reordered.y = 20;
    reordered.eventHandlers.insert(QStringLiteral("被单击"), QStringLiteral("a_被单击"));
    reordered.properties.insert(QStringLiteral("a"), 1);
    reordered.properties.insert(QStringLiteral("标题"), QStringLiteral("确定"));
    QCOMPARE(computeContentHash(source, {reordered, design.at(1)}), exact);

    // A child, the z-order or the lock leaves the content hashes but not the fingerprint.
    const auto changed = [&](const std::function<void(ZQ::DesignComponent &)> &change) {
        QList<ZQ::DesignComponent> components = design;
        change(components[0]);
        QCOMPARE(computeContentHash(source, components), exact);
        QCOMPARE(computeNormalizedContentHash(source, components), normalized);
        BuildInputs other = inputs;
        other.components = components;
        QVERIFY(computeBuildInputsJson(other) != fingerprint);
    };
    changed([](ZQ::DesignComponent &c) { c.children.append(ZQ::DesignComponent()); });
    changed([](ZQ::DesignComponent &c) { c.zOrder = 7; });
    changed([](ZQ::DesignComponent &c) { c.locked = true; });
    // The selection enters nothing.
    QList<ZQ::DesignComponent> selected = design;
    selected[0].selected = true;
    inputs.components = selected;
    QCOMPARE(computeBuildInputsJson(inputs), fingerprint);
}

void TestBuildFingerprint::emptyInputsFingerprint()
{
    const QByteArray expected
        = "{\"beautificationScheme\":0,\"bps\":[],\"buildCfg\":\"\",\"compilerType\":0,"
          "\"debugMode\":false,\"platform\":\"\",\"quickjsRoot\":\"\",\"sourceProtection\":false,"
          "\"srcHash\":\"\",\"staticLink\":false,\"ui\":[],\"uiBackend\":\"\","
          "\"useBeautification\":false}";
    QCOMPARE(buildInputsJson(BuildInputs()), expected);
    QCOMPARE(computeBuildInputsJson(BuildInputs()), QString::number(qHash(expected, 0)));

    BuildInputs filled;
    filled.srcHash = QStringLiteral("c21_2_ui0");
    filled.uiBackend = QStringLiteral("win32");
    filled.platform = QStringLiteral("x64");
    filled.buildConfig = QStringLiteral("release");
    filled.beautificationScheme = 3;
    filled.useMinGW = 1;
    filled.staticLink = true;
    filled.quickjsRoot = QStringLiteral("/opt/引擎");
    QCOMPARE(QString::fromUtf8(buildInputsJson(filled)),
             QStringLiteral("{\"beautificationScheme\":3,\"bps\":[],\"buildCfg\":\"release\","
                            "\"compilerType\":1,\"debugMode\":false,\"platform\":\"x64\","
                            "\"quickjsRoot\":\"/opt/引擎\",\"sourceProtection\":false,"
                            "\"srcHash\":\"c21_2_ui0\",\"staticLink\":true,\"ui\":[],"
                            "\"uiBackend\":\"win32\",\"useBeautification\":false}"));
}

void TestBuildFingerprint::breakpointsSortedAndGatedByTheCaller()
{
    BuildInputs inputs;
    inputs.breakpoints.insert(QStringLiteral("/p/source/b.zc"), {9, 3, 5});
    inputs.breakpoints.insert(QStringLiteral("/p/source/a.zc"), {1});
    const QString text = QString::fromUtf8(buildInputsJson(inputs));
    QVERIFY2(text.contains(QStringLiteral("\"bps\":[{\"file\":\"/p/source/a.zc\",\"lines\":[1]},"
                                          "{\"file\":\"/p/source/b.zc\",\"lines\":[3,5,9]}]")),
             qPrintable(text));

    // The debug switch and the beautification scheme each change the fingerprint when passed.
    const QString base = computeBuildInputsJson(BuildInputs());
    BuildInputs debug;
    debug.debugMode = true;
    BuildInputs scheme;
    scheme.beautificationScheme = 5;
    QVERIFY(computeBuildInputsJson(debug) != base);
    QVERIFY(computeBuildInputsJson(scheme) != base);
}

void TestBuildFingerprint::componentJson()
{
    ZQ::DesignComponent c = button(QStringLiteral("按钮1"));
    c.originalName = QStringLiteral("按钮");
    c.zOrder = 2;
    c.properties.clear();
    c.properties.insert(QStringLiteral("可用"), true);
    c.properties.insert(QStringLiteral("尺寸"), QSize(3, 4)); // no JSON form, empty text form
    c.properties.insert(QStringLiteral("空"), QVariant());
    c.properties.insert(QStringLiteral("列表"), QStringList {QStringLiteral("甲")});
    c.properties.insert(QStringLiteral("字节"), QByteArray("ab"));
    ZQ::DesignComponent child;
    child.id = QStringLiteral("子");
    c.children.append(child);
    QCOMPARE(json(designComponentToJson(c)),
             QStringLiteral(
                 "{\"children\":[{\"children\":[],\"events\":{},\"h\":30,\"id\":\"子\","
                 "\"locked\":false,\"originalName\":\"\",\"props\":{},\"type\":36,\"w\":100,"
                 "\"x\":0,\"y\":0,\"z\":0}],\"events\":{\"被单击\":\"按钮1_被单击\"},\"h\":30,"
                 "\"id\":\"按钮1\",\"locked\":false,\"originalName\":\"按钮\",\"props\":{"
                 "\"列表\":[\"甲\"],\"可用\":true,\"字节\":\"ab\",\"尺寸\":\"\",\"空\":null},"
                 "\"type\":4,\"w\":100,\"x\":10,\"y\":20,\"z\":2}"));
}

QTEST_GUILESS_MAIN(TestBuildFingerprint)
#include "tst_buildfingerprint.moc"
