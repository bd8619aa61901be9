#include "aboutdialog.h"
#include "apppaths.h"
#include "tooldialogtesting.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using ToolDialogTest::click;

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void showsProductVersionAndNotice();
    void namesWhereTheSettingsAreKept();
};

void TestAbout::showsProductVersionAndNotice()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("关于 Z++ Zelqora"));

    QStringList texts;
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    for (const QLabel *label : labels)
        texts << label->text();
    QCOMPARE(texts.size(), 6);
    QCOMPARE(texts.at(0), QStringLiteral("<h1>Z++ Zelqora</h1>"));
    QCOMPARE(texts.at(1), QStringLiteral("Z++ 中文编程语言集成开发环境"));
    QCOMPARE(texts.at(2), QStringLiteral("版本 2.0.0.0"));
    QVERIFY(texts.at(3).startsWith(QStringLiteral("Z++ Zelqora 是面向 Z++ 全中文编程语言的\n")));
    QVERIFY(texts.at(3).endsWith(
        QStringLiteral("\n• 丰富的命令支持库 — 覆盖文件、网络、界面等常用场景")));
    QCOMPARE(texts.at(4), QStringLiteral("版权所有 © Tarnwick。保留所有权利。"));
    QCOMPARE(texts.at(5), AboutDialog::settingsLocationText());
    for (const QLabel *label : labels)
        QVERIFY(label->alignment() & Qt::AlignHCenter);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Sized to its content in this font, never below 400 by 350, and not resizable: every
    // label shows whole, inside the box.
    QVERIFY(dialog.width() >= 400 && dialog.height() >= 350);
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    for (const QLabel *label : labels) {
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(label->text()));
        const QRect inDialog(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        QVERIFY2(dialog.rect().contains(inDialog), qPrintable(label->text()));
    }
    QCOMPARE(ToolDialogTest::button(&dialog, QStringLiteral("确定"))->width(), 100);
    click(&dialog, QStringLiteral("确定"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void TestAbout::namesWhereTheSettingsAreKept()
{
    QTemporaryDir app;
    QVERIFY(app.isValid());
    ZQ::setApplicationDirPathForTests(app.path());
    const auto restore = qScopeGuard([] { ZQ::setApplicationDirPathForTests(QString()); });
    QVERIFY(QDir(app.path()).mkdir(QStringLiteral("conf")));
    QVERIFY(AboutDialog::settingsLocationText().startsWith(
        QStringLiteral("设置保存在程序旁的 conf 文件夹：\n")));
    QVERIFY(AboutDialog::settingsLocationText().endsWith(
        QDir::toNativeSeparators(app.path() + QStringLiteral("/conf/zqide.ini"))));

    // An installed copy: no conf folder can be made beside the program (a file stands there).
    QVERIFY(QDir(app.path()).rmdir(QStringLiteral("conf")));
    QFile blocker(app.path() + QStringLiteral("/conf"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ZQ::setApplicationDirPathForTests(app.path());
    const QString text = AboutDialog::settingsLocationText();
    QVERIFY2(
        text.startsWith(QStringLiteral("程序旁的 conf 文件夹不可写，设置保存在用户配置文件夹：\n")),
        qPrintable(text));
    QVERIFY2(text.endsWith(QDir::toNativeSeparators(ZQ::settingsIniPath())), qPrintable(text));
    QVERIFY(!ZQ::settingsIniPath().startsWith(app.path()));
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
