#include "projectnames.h"
#include "projecttemplates.h"

#include <QtTest>

// The names and first texts of the code files a user creates by typing a name.
class TestFileTemplates : public QObject
{
    Q_OBJECT

private slots:
    void codeFileNames_data();
    void codeFileNames();
    void classFileNames_data();
    void classFileNames();
    void projectCodeFiles_data();
    void projectCodeFiles();
    void headerAndClass();
};

void TestFileTemplates::codeFileNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withSingleFile");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "模块" << false << "模块.zc";
    QTest::newRow("trimmed") << "  模块 " << false << "模块.zc";
    QTest::newRow("upper-case zpi kept") << "a.ZPI" << false << "a.ZPI";
    QTest::newRow("zt in mixed case") << "类型.Zt" << false << "类型.Zt";
    QTest::newRow("zc kept") << "a.zc" << true << "a.zc";
    QTest::newRow("other extension") << "a.txt" << false << "a.txt.zc";
    QTest::newRow("zq outside a project") << "x.ZQ" << true << "x.ZQ";
    QTest::newRow("zq inside a project") << "x.zq" << false << "x.zq.zc";
    QTest::newRow("ending only") << "a.zcx" << true << "a.zcx.zc";
}

void TestFileTemplates::codeFileNames()
{
    QFETCH(QString, typed);
    QFETCH(bool, withSingleFile);
    QFETCH(QString, name);
    QCOMPARE(ZQ::typedCodeFileName(typed, withSingleFile), name);
}

void TestFileTemplates::classFileNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("digits") << "123"
                            << "123.zpp";
    QTest::newRow("extension typed") << "甲.ZPP"
                                     << "甲.ZPP";
    QTest::newRow("other extension") << "甲.zc"
                                     << "甲.zc.zpp";
}

void TestFileTemplates::classFileNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QCOMPARE(ZQ::typedClassFileName(typed), name);
}

void TestFileTemplates::projectCodeFiles_data()
{
    const QString head = QStringLiteral("// ============================================\n"
                                        "// 工具\n"
                                        "// 创建时间: 2026-01-02 03:04:05\n");
    const QString tail = QStringLiteral("// ============================================\n\n");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("text");
    QTest::newRow("zpi in upper case") << "工具.ZPI"
                                       << head
            + "// .zpi 文件：声明可在 .zc 中直接调用的 WinAPI 函数\n"
              "// 写法示例（末尾不用写分号；支持多行）：\n"
              "// HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName)\n"
              "// BOOL ShowWindow(HWND hWnd, INT nCmdShow)\n"
            + tail;
    QTest::newRow("zt") << "工具.zt"
                        << head
            + "// .zt 文件：定义项目自定义类型，编译时会自动合并\n"
              "// 可在这里编写类型声明\n"
            + tail;
    const QString code = head
        + "// 此文件会自动引入到项目中，可直接调用其中的函数\n"
          "// 在这里定义你的函数\n"
          "// 函数 示例函数() {\n"
          "//     输出(\"这是一个示例函数\")\n"
          "// }\n"
        + tail;
    QTest::newRow("zc") << "工具.zc" << code;
    // The base name stops at the first dot; the kind goes by the last ending.
    QTest::newRow("txt made zc") << "工具.txt.zc" << code;
}

void TestFileTemplates::projectCodeFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QString, text);
    QCOMPARE(ZQ::projectCodeFileTemplate(fileName, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
             text);
}

void TestFileTemplates::headerAndClass()
{
    QCOMPARE(ZQ::codeFileHeaderTemplate(QStringLiteral("新文件.v2.zc"),
                                        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
             QStringLiteral("// ============================================\n"
                            "// 新文件\n"
                            "// 创建时间: 2026-12-31 23:59:58\n"
                            "// ============================================\n\n"));
    const QString text = ZQ::classFileTemplate(QStringLiteral("123"));
    QVERIFY(text.startsWith(QStringLiteral("// ============================================\n"
                                           "// 自定义类示例：类定义 + 构造函数 + 方法 + 使用\n")));
    QVERIFY(text.contains(QStringLiteral("\n类 123 {\n")));
    QVERIFY(text.contains(QStringLiteral("\n    123 对象1 = 123(\"张三\", 25)\n")));
    QVERIFY(!text.contains(QLatin1Char('%')));
    QVERIFY(text.endsWith(QStringLiteral("    返回(0)\n}\n")));
}

QTEST_GUILESS_MAIN(TestFileTemplates)
#include "tst_filetemplates.moc"
