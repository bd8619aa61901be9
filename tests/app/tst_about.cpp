#include "aboutdialog.h"
#include "tooldialogtesting.h"

#include <QtTest>

using ToolDialogTest::click;

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void showsProductVersionAndNotice();
};

void TestAbout::showsProductVersionAndNotice()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("关于 Z++ Zelqora"));
    QCOMPARE(dialog.minimumSize(), QSize(400, 350));
    QCOMPARE(dialog.maximumSize(), QSize(400, 350));

    QStringList texts;
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    for (const QLabel *label : labels)
        texts << label->text();
    QCOMPARE(texts.size(), 5);
    QCOMPARE(texts.at(0), QStringLiteral("<h1>Z++ Zelqora</h1>"));
    QCOMPARE(texts.at(1), QStringLiteral("Z++ 中文编程语言集成开发环境"));
    QCOMPARE(texts.at(2), QStringLiteral("版本 2.0.0.0"));
    QVERIFY(texts.at(3).startsWith(QStringLiteral("Z++ Zelqora 是面向 Z++ 全中文编程语言的\n")));
    QVERIFY(texts.at(3).endsWith(
        QStringLiteral("\n• 丰富的命令支持库 — 覆盖文件、网络、界面等常用场景")));
    QCOMPARE(texts.at(4), QStringLiteral("版权所有 © Tarnwick。保留所有权利。"));
    for (const QLabel *label : labels)
        QVERIFY(label->alignment() & Qt::AlignHCenter);

    dialog.show();
    QCOMPARE(ToolDialogTest::button(&dialog, QStringLiteral("确定"))->width(), 100);
    click(&dialog, QStringLiteral("确定"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
