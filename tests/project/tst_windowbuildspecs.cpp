// The windows of a project build as the saved files and an open designer give them: which
// windows enter the build, where each window's records come from, and the lines the build
// output shows about them.

#include "projecttesting.h"
#include "windowbuildspecs.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const mainWindowEmpty
    = "  [警告] "
      "主窗口界面文件无组件。请打开主窗口设计界面并保存后再编译，否则运行后主窗口将无控件。";

// A project folder with the given window files ("ui/x.zui" -> JSON text; null text: not
// written); the first is the main window, startup names the startup window ("" = the main).
ZQ::ProjectInfo project(const QTemporaryDir &dir, const QList<QPair<QString, QByteArray>> &files,
                        const QString &startup = QString(),
                        const QString &backend = QStringLiteral("win32"))
{
    ZQ::ProjectInfo p;
    p.name = u("Demo");
    p.path = dir.path();
    p.uiBackend = backend;
    for (const auto &file : files) {
        p.windowFiles << file.first;
        if (!file.second.isNull())
            ZQTest::writeFile(dir.filePath(file.first), file.second);
    }
    p.mainWindowFile = p.windowFiles.value(0);
    p.startupWindowFile = startup.isEmpty() ? p.mainWindowFile : startup;
    return p;
}

const QByteArray settingsWindow = R"({"components":[
    {"id":"设置","type":0,"width":300,"height":200},
    {"id":"lv1","type":19,"x":5,"y":6},
    {"id":"","type":4}]})";
const QByteArray aboutWindow = R"({"components":[{"id":"关于","type":0}]})";

QStringList windowNames(const ZQ::WindowBuildGather &gather)
{
    QStringList names;
    for (const CompilerWindowBuildSpec &w : gather.windows) {
        names << QStringLiteral("%1 %2 %3%4%5")
                     .arg(w.windowName, w.uiFile)
                     .arg(w.components.size())
                     .arg(w.isMainWindow ? " main" : "", w.isStartupWindow ? " startup" : "");
    }
    return names;
}

} // namespace

class TestWindowBuildSpecs : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowFromDesigner();
    void savedFiles_data();
    void savedFiles();
    void nativeFileMadeWindowLocal();
};

void TestWindowBuildSpecs::mainWindowFromDesigner()
{
    QTemporaryDir dir;
    // The main window's saved file is empty: the designer's records count, not the file.
    const ZQ::ProjectInfo p = project(dir,
                                      {{u("ui/主窗口.zui"), QByteArray("{}")},
                                       {u("ui/设置.zui"), settingsWindow},
                                       {u("ui/关于.zui"), aboutWindow}});
    QStringList asked;
    const ZQ::WindowBuildGather gather = ZQ::gatherWindowBuildSpecs(p, [&](const QString &file) {
        asked << file;
        ZQ::LiveWindowRecords live;
        // Only the main window is on a canvas here: the others come from their files.
        if (file != u("ui/主窗口.zui"))
            return live;
        live.used = true;
        ZQ::DesignComponent window;
        window.id = u("主窗口");
        window.type = ZQ::Window;
        ZQ::DesignComponent button;
        button.id = u("按钮1");
        button.type = ZQ::Button;
        live.records = {window, button};
        live.lines << u("  from the designer");
        return live;
    });
    // Every window is asked for: whichever a designer shows is built as shown.
    QCOMPARE(asked, (QStringList {u("ui/主窗口.zui"), u("ui/设置.zui"), u("ui/关于.zui")}));
    QCOMPARE(windowNames(gather),
             (QStringList {u("主窗口 ui/主窗口.zui 2 main startup"), u("设置 ui/设置.zui 3"),
                           u("关于 ui/关于.zui 1")}));
    QCOMPARE(gather.lines,
             (QStringList {u("  from the designer"),
                           u("  [提示] 启动窗口 \"主窗口\"，请确认其界面文件已保存后再运行。"),
                           u("  已加载 3 个组件: 设置(窗口), lv1(类型19), 未命名(按钮)"),
                           u("  已加载 1 个组件: 关于(窗口)")}));
    QCOMPARE(gather.components.size(), 6);
    QCOMPARE(gather.components.at(0).id, u("主窗口"));
    QCOMPARE(gather.components.at(3).id, u("lv1"));
    QCOMPARE(gather.components.at(3).x, 5);
}

void TestWindowBuildSpecs::savedFiles_data()
{
    using Files = QList<QPair<QString, QByteArray>>;
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("startup");
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("missing window left out")
        << Files {{u("ui/主窗口.zui"), aboutWindow}, {u("ui/设置.zui"), QByteArray()}} << QString()
        << u("win32") << QStringList {u("主窗口 ui/主窗口.zui 1 main startup")}
        << QStringList {u("  已加载 1 个组件: 关于(窗口)"),
                        u("  [提示] 启动窗口 \"主窗口\"，请确认其界面文件已保存后再运行。"),
                        u("  窗口文件不存在: ui/设置.zui")};
    QTest::newRow("empty and non-JSON windows left out")
        << Files {{u("ui/主窗口.zui"), aboutWindow},
                  {u("ui/a.zui"), QByteArray("")},
                  {u("ui/b.zui"), QByteArray("not json")}}
        << QString() << u("win32") << QStringList {u("主窗口 ui/主窗口.zui 1 main startup")}
        << QStringList {u("  已加载 1 个组件: 关于(窗口)"),
                        u("  [提示] 启动窗口 \"主窗口\"，请确认其界面文件已保存后再运行。"),
                        u("  窗口文件为空: ui/a.zui"), u("  JSON解析错误 ui/b.zui: illegal value")};
    QTest::newRow("xml window: an entry without records or lines")
        << Files {{u("ui/主窗口.xml"), QByteArray("<Window size=\"400,300\"/>")}} << QString()
        << u("dezu") << QStringList {u("主窗口 ui/主窗口.xml 0 main startup")} << QStringList();
    QTest::newRow("JSON array: an entry without records or lines")
        << Files {{u("ui/主窗口.zui"), QByteArray("[]")}} << QString() << u("win32")
        << QStringList {u("主窗口 ui/主窗口.zui 0 main startup")} << QStringList();
    QTest::newRow("main window without components")
        << Files {{u("ui/主窗口.zui"), QByteArray("{\"components\":[]}")}} << QString()
        << u("win32") << QStringList {u("主窗口 ui/主窗口.zui 0 main startup")}
        << QStringList {u("  警告: 窗口文件没有组件: ui/主窗口.zui"), u("  已加载 0 个组件: "),
                        u(mainWindowEmpty)};
    QTest::newRow("native file without records")
        << Files {{u("ui/主窗口.zqwin"), QByteArray("{\"components\":[{\"id\":\"x\"}]}")}}
        << QString() << u("zqwin") << QStringList {u("主窗口 ui/主窗口.zqwin 0 main startup")}
        << QStringList {u("  警告: ZQ窗口文件无有效自绘组件: ui/主窗口.zqwin"),
                        u("  已加载 0 个组件: "), u(mainWindowEmpty)};
    QTest::newRow("two windows: the startup window is named")
        << Files {{u("ui/主窗口.zui"), aboutWindow}, {u("ui/设置.zui"), settingsWindow}}
        << u("ui/设置.zui") << u("win32")
        << QStringList {u("主窗口 ui/主窗口.zui 1 main"), u("设置 ui/设置.zui 3 startup")}
        << QStringList {u("  已加载 1 个组件: 关于(窗口)"),
                        u("  已加载 3 个组件: 设置(窗口), lv1(类型19), 未命名(按钮)"),
                        u("  [提示] 启动窗口 \"设置\"，请确认其界面文件已保存后再运行。")};
    QTest::newRow("one window: no startup hint")
        << Files {{u("ui/主窗口.zui"), aboutWindow}} << QString() << u("win32")
        << QStringList {u("主窗口 ui/主窗口.zui 1 main startup")}
        << QStringList {u("  已加载 1 个组件: 关于(窗口)")};
}

void TestWindowBuildSpecs::savedFiles()
{
    using Files = QList<QPair<QString, QByteArray>>;
    QFETCH(Files, files);
    QFETCH(QString, startup);
    QFETCH(QString, backend);
    QFETCH(QStringList, windows);
    QFETCH(QStringList, lines);

    QTemporaryDir dir;
    const ZQ::WindowBuildGather gather
        = ZQ::gatherWindowBuildSpecs(project(dir, files, startup, backend), nullptr);
    QCOMPARE(windowNames(gather), windows);
    QCOMPARE(gather.lines, lines);
}

void TestWindowBuildSpecs::nativeFileMadeWindowLocal()
{
    QTemporaryDir dir;
    const QByteArray design = R"({"components":[
        {"_zqwin_type":0,"id":"主窗口","x":100,"y":50,"width":400,"height":300},
        {"_zqwin_type":1,"id":"按钮1","x":120,"y":80,"width":80,"height":30}]})";
    const auto gathered = [&](const QString &backend) {
        return ZQ::gatherWindowBuildSpecs(
            project(dir, {{u("ui/主窗口.zqwin"), design}}, QString(), backend), nullptr);
    };
    const ZQ::WindowBuildGather native = gathered(u("zqwin"));
    QCOMPARE(native.lines, QStringList {u("  已加载 2 个组件: 主窗口(窗口), 按钮1(按钮)")});
    QCOMPARE(native.windows.size(), 1);
    const QList<ZQ::DesignComponent> &records = native.windows.at(0).components;
    QCOMPARE(records.size(), 2);
    QCOMPARE(QPoint(records.at(0).x, records.at(0).y), QPoint(0, 0));
    QCOMPARE(QPoint(records.at(1).x, records.at(1).y), QPoint(20, 30));
    // The native designer's defaults complete the records.
    QCOMPARE(records.at(1).properties.value(u("backColor")).toString(), u("#F2F2F2"));
    QCOMPARE(native.components, records);
}

QTEST_GUILESS_MAIN(TestWindowBuildSpecs)
#include "tst_windowbuildspecs.moc"
