// The text kinds of a main window built through the pipeline and run under wine, both looks: a
// rich text box, a super text box with line numbers, a multi-line and a single-line text box.
// The creation event loads a UTF-8 file into the super text box, hands its text to the
// multi-line box (the editor offers no 加载文件 for that kind) and prints their line counts and
// second lines; the inspector types into every box (each character
// reaches 内容改变 once), presses Enter in the super text box and clicks it (回车 and 鼠标按下
// print), and reads the gutter's colour on the screen.

#include "controllerharness.h"
#include "inspector.h"
#include "kindtesting.h"
#include "projectrequest.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const mainSource = R"(函数 主窗口.创建完毕() {
    逻辑 甲 = 超级文本框1.加载文件("@FILE@")
    多行文本框1.文本 = 超级文本框1.文本
    输出("超级载入 " + 到文本(甲) + " " + 到文本(超级文本框1.取行数()) + " " + 超级文本框1.取行文本(2))
    输出("多行载入 " + 到文本(多行文本框1.取行数()) + " " + 多行文本框1.取行文本(2))
}

函数 超级文本框1.内容改变() {
    输出("超级改 " + 超级文本框1.取行文本(1))
}

函数 多行文本框1.内容改变() {
    输出("多行改 " + 多行文本框1.取行文本(1))
}

函数 文本框1.内容改变() {
    输出("单行改 " + 文本框1.文本)
}

函数 富文本框1.内容改变() {
    输出("富改 " + 富文本框1.文本)
}

函数 超级文本框1.回车() {
    输出("回车")
}

函数 超级文本框1.鼠标按下(整数 横坐标, 整数 纵坐标, 整数 按钮) {
    输出("按下 " + 到文本(横坐标) + " " + 到文本(纵坐标) + " " + 到文本(按钮))
}
)";

// The main window as each designer hands it over (the legacy one at designer coordinates below
// a 30 high caption, the native one window-local below its own 40 high title bar).
CompilerWindowBuildSpec mainWindow(const QString &backend)
{
    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(backend);
    const BuildTest::MainWindowPlacement place(backend);
    spec.components = {
        place.window(480, 360, u("文本种类")),
        place.at(ZQ::TextBox, "文本框1", 20, 20, 200, 24, {}),
        // Unwrapped: the file's second line is wider than the box in a CJK font, and a wrapped
        // box counts the lines it shows.
        place.at(ZQ::TextArea, "多行文本框1", 20, 60, 200, 100, {{u("wordWrap"), false}}),
        place.at(ZQ::RichEdit, "富文本框1", 240, 20, 200, 100, {}),
        place.at(ZQ::SuperTextBox, "超级文本框1", 20, 180, 420, 120,
                 {{u("showLineNumbers"), true}, {u("tabWidth"), 2}}),
    };
    return spec;
}

} // namespace

class TestWineTextKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void kindsRun_data();
    void kindsRun();

private:
    QTemporaryDir m_dir;
    QString m_file; // the UTF-8 file as the program sees it
};

void TestWineTextKinds::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_file = BuildTest::programDataFile(m_dir, u("textkinds_utf8.txt"), true);
    QVERIFY(!m_file.isEmpty());
}

void TestWineTextKinds::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestWineTextKinds::kindsRun_data()
{
    BuildTest::archAndBackendRows();
}

void TestWineTextKinds::kindsRun()
{
    QFETCH(QString, arch);
    QFETCH(QString, backend);
    const QString folder = m_dir.filePath(u("%1-%2/Texts").arg(backend, arch));
    QVERIFY(
        BuildTest::writeMainSource(folder, u(mainSource).replace(u("@FILE@"), m_file).toUtf8()));
    const QString exe = folder + u("/build/%1/release/Texts.exe").arg(arch);

    ControllerThread worker;
    const FinishedBuild built = worker.build(BuildTest::projectRequest(
        BuildTest::singleSourceProject(u("Texts"), folder, backend), arch, {mainWindow(backend)}));
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(6000)));
    QCOMPARE(built.output, u("成功: ") + exe);

    ZQ_REQUIRE_ARCH_RUNS(arch);
    QStringList output;
    int exitCode = -100;
    QVERIFY2(BuildTest::startAndWait(worker, output, exitCode, u("超级载入 ")),
             qPrintable(output.join(QString())));
    const auto lines = [&] { return BuildTest::printedLines(output); };
    const auto said = [&](const QString &line) {
        return QTest::qWaitFor([&] { return lines().contains(line); }, ZQTest::wineWaitMs());
    };
    const auto times = [&](const QString &line) { return lines().count(line); };
    const QString second = u("第二行 如果 (真) { 输出(\"文本\", 12) }");
    QVERIFY2(said(u("超级载入 真 3 ") + second), qPrintable(output.join(QString())));
    QVERIFY2(said(u("多行载入 3 ") + second), qPrintable(output.join(QString())));

    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const ZQTest::Inspection seen = ZQTest::inspect(
        {u("wait"), u("title=文本种类"), exeOption, u("timeout=30000"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    BuildTest::Child single, area, rich, super;
    for (const BuildTest::Child &c :
         BuildTest::childrenOf(seen.step(1).value(u("children")).toArray())) {
        if (c.cls == u("ZQ_VirtualTextBox"))
            super = c;
        else if (c.cls.startsWith(u("RICHEDIT"), Qt::CaseInsensitive))
            rich = c;
        else if (c.cls.compare(u("Edit"), Qt::CaseInsensitive) == 0)
            (c.rect.at(3).toInt() - c.rect.at(1).toInt() < 50 ? single : area) = c;
    }
    QVERIFY2(super.id && rich.id && single.id && area.id, qPrintable(seen.log));

    // Two characters into each box: one 内容改变 each.
    const auto type = [&](const BuildTest::Child &c, const char *text) {
        return ZQTest::inspect({u("wait"), u("title=文本种类"), exeOption, u("chars"),
                                u("id=%1").arg(c.id), u("text=") + u(text)})
            .ok;
    };
    QVERIFY(type(super, "ab"));
    QVERIFY(type(area, "ab"));
    QVERIFY(type(single, "ab"));
    QVERIFY(type(rich, "ab"));
    for (const QString &line :
         {u("超级改 ab第一行"), u("多行改 ab第一行"), u("单行改 ab"), u("富改 ab")})
        QVERIFY2(said(line), qPrintable(output.join(QString())));
    for (const QString &line :
         {u("超级改 a第一行"), u("超级改 ab第一行"), u("多行改 a第一行"), u("多行改 ab第一行"),
          u("单行改 a"), u("单行改 ab"), u("富改 a"), u("富改 ab")})
        QVERIFY2(times(line) == 1, qPrintable(line + u(" in\n") + output.join(QString())));

    // Enter in the super text box, and a click in it.
    QVERIFY(ZQTest::inspect({u("wait"), u("title=文本种类"), exeOption, u("key"),
                             u("id=%1").arg(super.id), u("vk=13")})
                .ok);
    QVERIFY2(said(u("回车")), qPrintable(output.join(QString())));
    QVERIFY(ZQTest::inspect(
                {u("wait"), u("title=文本种类"), exeOption, u("click"), u("id=%1").arg(super.id)})
                .ok);
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return output.join(QString()).contains(
                         QRegularExpression(u("按下 \\d+ \\d+ 0")));
                 },
                 ZQTest::wineWaitMs()),
             qPrintable(output.join(QString())));

    // The gutter on the screen, left of the line numbers.
    const int gx = super.rect.at(0).toInt() + 8;
    const int gy = super.rect.at(1).toInt() + 60;
    const QString screenshot = m_dir.filePath(u("screenshot-%1-%2.bmp").arg(backend, arch));
    const ZQTest::Inspection looked = ZQTest::inspect(
        {u("wait"), u("title=文本种类"), exeOption, u("pixel"), u("x=%1").arg(gx),
         u("y=%1").arg(gy), u("screenshot"), u("file=") + ZQTest::windowsPath(screenshot)});
    QVERIFY2(looked.ok, qPrintable(looked.log));
    QCOMPARE(looked.step(1).value(u("rgb")).toString().toUpper(), u("#F0F0F0"));
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (!keep.isEmpty())
        QFile::copy(screenshot, QDir(keep).filePath(QFileInfo(screenshot).fileName()));

    const ZQTest::Inspection closed
        = ZQTest::inspect({u("wait"), u("title=文本种类"), exeOption, u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, 30000);
}

ZQ_HANDOVER_TEST_MAIN(TestWineTextKinds)
#include "tst_wine_textkinds.moc"
