// The command hint and its tool tip, and the look-up of names in the support libraries.

#include "commandhelp.h"

#include <QtTest>

class TestCommandHelp : public QObject
{
    Q_OBJECT

private slots:
    void toolTip_data();
    void toolTip();
    void hintWithoutCategory();
    void lookUpWithoutTheLibraryPanel();
};

void TestCommandHelp::toolTip_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with syntax")
        << "取<值>(a & b)"
        << "<b>取&lt;值&gt;</b><br><br><b>语法:</b> 取&lt;值&gt;(a &amp; b)<br><br><b>位置:</b> "
           "类&lt;1&gt;<br><br><b>说明:</b> 说明&quot;x&quot;";
    QTest::newRow("without syntax")
        << ""
        << "<b>取&lt;值&gt;</b><br><br><b>语法:</b> 取&lt;值&gt;()<br><br><b>位置:</b> "
           "类&lt;1&gt;<br><br><b>说明:</b> 说明&quot;x&quot;";
}

void TestCommandHelp::toolTip()
{
    QFETCH(QString, syntax);
    QFETCH(QString, expected);
    CommandInfo info;
    info.name = QStringLiteral("取<值>");
    info.category = QStringLiteral("类<1>");
    info.description = QStringLiteral("说明\"x\"");
    info.syntax = syntax;
    QCOMPARE(commandHintToolTip(info), expected);
}

void TestCommandHelp::hintWithoutCategory()
{
    CommandInfo info;
    info.name = QStringLiteral("%1");
    info.description = QStringLiteral("%2 <i>");
    QCOMPARE(commandHintHtml(info),
             QStringLiteral("<b style='color:#4fc3f7;'>%1</b> - %2 &lt;i&gt;"));
}

void TestCommandHelp::lookUpWithoutTheLibraryPanel()
{
    CommandInfo info;
    QVERIFY(lookUpCommandInfo(nullptr, QStringLiteral("正则_查找"), &info));
    QCOMPARE(info.name, QStringLiteral("正则_查找"));
    QVERIFY(!info.description.isEmpty());
    // The member part of object.member.
    CommandInfo member;
    QVERIFY(lookUpCommandInfo(nullptr, QStringLiteral("甲.正则_查找"), &member));
    QCOMPARE(member.name, QStringLiteral("正则_查找"));
    QCOMPARE(member.description, info.description);
    CommandInfo none;
    QVERIFY(!lookUpCommandInfo(nullptr, QStringLiteral("甲.不存在的方法"), &none));
    QVERIFY(!lookUpCommandInfo(nullptr, QString(), &none));
}

QTEST_MAIN(TestCommandHelp)
#include "tst_command_help.moc"
