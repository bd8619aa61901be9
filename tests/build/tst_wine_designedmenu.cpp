// A right-click menu from the menu designer, end to end: the native-look project Menu whose
// button 按钮1 carries the designer's document (an item 打开 with an embedded icon, a separator,
// a sub-menu 编辑 holding 复制), and whose secondary window 设置 has a button with an embedded
// icon of its own. Built through the controller with the MinGW tool chain, the program holds
// both windows' menu bitmaps; under wine the inspector right-clicks the button and chooses
// items by the keyboard, and the message box of the chosen item's handler appears.

#include "apppaths.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "inspector.h"
#include "mingwtoolchain.h"
#include "projectrequest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const mainSource = R"(函数 按钮1.右键菜单_打开() {
    信息框("打开")
}

函数 按钮1.右键菜单_复制() {
    信息框("复制")
}
)";

const char *const settingsMenu
    = R"({"items":[{"handler":"关于","icon":{"embedId":302,"fileName":"zq_cm_设置按钮_302.bmp",)"
      R"("mode":"embed"},"kind":"item","text":"关于"}],"version":1})";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The native designer's records: window-local coordinates below its 40 high title bar.
CompilerWindowBuildSpec window(const QString &name, bool main, const QString &title,
                               const QString &buttonId, const QString &menu)
{
    CompilerWindowBuildSpec spec;
    spec.windowName = name;
    spec.uiFile = u("ui/") + name + u(".zqwin");
    spec.isMainWindow = main;
    spec.isStartupWindow = main;
    spec.components = {
        BuildTest::designComponent(ZQ::Window, name, 0, 0, 360, 240, {{u("text"), title}}),
        BuildTest::designComponent(ZQ::Button, buttonId, 20, 60, 120, 32,
                                   {{u("text"), u("右键")}, {u("designContextMenu"), menu}}),
    };
    return spec;
}

// The bitmap resources of a built program, by id, as the cross tool chain's windres reads
// them back from the executable.
QList<int> bitmapResources(const QString &exe, const QString &arch, QString *log)
{
    const ZQPlatform::MingwTools tools = ZQPlatform::findMingwTools(arch);
    QProcess windres;
    windres.start(tools.resourceCompiler, {u("-i"), exe, u("-J"), u("coff"), u("-O"), u("rc")});
    if (!windres.waitForFinished(60000)) {
        *log = u("windres did not finish");
        return {};
    }
    const QString rc = QString::fromLocal8Bit(windres.readAllStandardOutput());
    *log = rc.left(4000) + QString::fromLocal8Bit(windres.readAllStandardError());
    QList<int> ids;
    const QRegularExpression bitmap(u("^(\\d+) 2 /\\* RT_BITMAP \\*/"),
                                    QRegularExpression::MultilineOption);
    for (auto it = bitmap.globalMatch(rc); it.hasNext();)
        ids << it.next().captured(1).toInt();
    return ids;
}

} // namespace

class TestWineDesignedMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void chooseItemsOfTheMenu_data();
    void chooseItemsOfTheMenu();

private:
    QString projectFolder(const QString &arch);
    CompilerBuildRequest request(const QString &folder, const QString &arch);

    QTemporaryDir m_dir;
};

void TestWineDesignedMenu::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineDesignedMenu::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

QString TestWineDesignedMenu::projectFolder(const QString &arch)
{
    const QString folder = m_dir.filePath(arch + u("/Menu"));
    // The bitmap the designer made for 打开, and the one of 设置's button.
    const QByteArray bitmap
        = readFile(QStringLiteral(ZQ_SOURCE_DIR) + u("/tests/designer/data/zq_cm_按钮1_301.bmp"));
    if (bitmap.isEmpty() || !writeFile(folder + u("/source/main.zc"), QByteArray(mainSource))
        || !writeFile(folder + u("/resource/zq_cm_按钮1_301.bmp"), bitmap)
        || !writeFile(folder + u("/resource/zq_cm_设置按钮_302.bmp"), bitmap))
        return QString();
    return folder;
}

CompilerBuildRequest TestWineDesignedMenu::request(const QString &folder, const QString &arch)
{
    ZQ::ProjectInfo project;
    project.name = u("Menu");
    project.path = folder;
    project.sourceFiles = QStringList {u("source/main.zc")};
    project.compiler = u("MinGW");
    project.uiBackend = u("zqwin");
    const QString designed = QString::fromUtf8(
        readFile(QStringLiteral(ZQ_SOURCE_DIR) + u("/tests/designer/data/designedmenu.json")));
    return BuildTest::projectRequest(
        project, arch,
        {window(u("主窗口"), true, u("菜单"), u("按钮1"), designed),
         window(u("设置"), false, u("设置"), u("设置按钮"), u(settingsMenu))});
}

void TestWineDesignedMenu::chooseItemsOfTheMenu_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x64") << u("x64");
    QTest::newRow("x86") << u("x86");
}

void TestWineDesignedMenu::chooseItemsOfTheMenu()
{
    QFETCH(QString, arch);
    const QString folder = projectFolder(arch);
    QVERIFY(!folder.isEmpty());
    const QString exe = folder + u("/build/%1/release/Menu.exe").arg(arch);

    bool started = false;
    int exitCode = -100;
    ControllerThread worker;
    worker.request(request(folder, arch));
    const QStringList events = worker.events();
    QVERIFY2(events.contains(u("finished 1 成功: %1 0").arg(exe)),
             qPrintable(events.join(u("\n")).right(6000)));
    // One bitmap per id: no warning of ids claimed twice.
    for (const QString &event : events)
        QVERIFY2(!event.contains(u("右键菜单图标编号")), qPrintable(event));
    // The embedded icons of both windows' menus are in the program.
    QString log;
    QCOMPARE(bitmapResources(exe, arch, &log), (QList<int> {301, 302}));

    ZQ_REQUIRE_ARCH_RUNS(arch);
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [&](const QString &) { started = true; });
    QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                     [&](int code, const QString &) { exitCode = code; });
    worker.call("run", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(started, ZQTest::wineWaitMs());

    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const ZQTest::Inspection seen
        = ZQTest::inspect({u("wait"), u("title=菜单"), exeOption, u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    int buttonId = 0;
    for (const QJsonValue &value : seen.step(1).value(u("children")).toArray()) {
        const QJsonObject child = value.toObject();
        if (child.value(u("class")).toString().compare(u("Button"), Qt::CaseInsensitive) == 0
            && child.value(u("text")).toString() == u("右键") && child.value(u("visible")).toBool())
            buttonId = child.value(u("id")).toInt();
    }
    QVERIFY2(buttonId != 0, qPrintable(seen.log));

    // down: 打开; down, down: the sub-menu 编辑 (the separator is skipped), right opens it on
    // 复制.
    const QList<QPair<QString, QString>> choices {{u("down,return"), u("打开")},
                                                  {u("down,down,right,return"), u("复制")}};
    for (const auto &choice : choices) {
        const ZQTest::Inspection chosen = ZQTest::inspect(
            {u("wait"), u("title=菜单"), exeOption, u("rightclick"), u("id=%1").arg(buttonId),
             u("menukeys"), u("keys=") + choice.first, u("msgbox"), u("button=ok")});
        QVERIFY2(chosen.ok, qPrintable(chosen.log));
        QVERIFY2(chosen.step(3).value(u("text")).toString() == choice.second,
                 qPrintable(chosen.log));
    }
    const ZQTest::Inspection closed
        = ZQTest::inspect({u("wait"), u("title=菜单"), exeOption, u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, ZQTest::wineWaitMs());
}

ZQ_HANDOVER_TEST_MAIN(TestWineDesignedMenu)
#include "tst_wine_designedmenu.moc"
