// Reads of control properties through the runtime's getters.

#include "codegenerator.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

class TestPropertyReads : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
};

void TestPropertyReads::reads_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *property, const char *expected) {
        QTest::newRow(property) << u(property) << u(expected);
    };
    row(" 文本 ", "ZQ_GetText(hwnd_a)");
    row("内容", "ZQ_GetText(hwnd_a)");
    row("ｔｅｘｔ", "ZQ_GetText(hwnd_a)");
    row("title", "ZQ_GetText(hwnd_a)");
    row("Text", "");
    row("句柄", "(intptr_t)(hwnd_a)");
    row("HWND", "(intptr_t)(hwnd_a)");
    row("Handle", "(intptr_t)(hwnd_a)");
    row("hWnd", "(intptr_t)(hwnd_a)");
    row("width", "ZQ_GetWidth(hwnd_a)");
    row("WIDTH", "");
    row("高度", "ZQ_GetHeight(hwnd_a)");
    row("x", "ZQ_GetX(hwnd_a)");
    row("X", "ZQ_GetX(hwnd_a)");
    row("top", "ZQ_GetY(hwnd_a)");
    row("左边", "");
    row("可见", "ZQ_IsVisible(hwnd_a)");
    row("enabled", "ZQ_IsEnabled(hwnd_a)");
    row("选中", "ZQ_IsChecked(hwnd_a)");
    row("选中状态", "ZQ_GetCheckState(hwnd_a)");
    row("checkState", "ZQ_GetCheckState(hwnd_a)");
    row("count", "ZQ_GetItemCount(hwnd_a)");
    row("项目数", "ZQ_GetItemCount(hwnd_a)");
    row("", "");
}

void TestPropertyReads::reads()
{
    QFETCH(QString, property);
    QFETCH(QString, expected);
    QCOMPARE(CodeGenerator::translatePropertyRead(u("hwnd_a"), property), expected);
}

QTEST_GUILESS_MAIN(TestPropertyReads)
#include "tst_propertyreads.moc"
