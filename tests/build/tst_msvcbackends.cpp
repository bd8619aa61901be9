// What an MSVC build needs of the outside UI libraries and of the flexbox kit, on folders planted
// around a test application folder app (at <tmp>/ide/bin/app, so that its "../.." is <tmp>/ide):
// the searches with their messages and x86 refusals, the Duilib DLL form, whether the program
// uses flex layout (by its design records and by the units the build wrote), the marker of the
// kit and what switching the kit off removes.

#include "apppaths.h"
#include "buildfiles.h"
#include "compiler.h"
#include "flexlayoutdecision.h"
#include "msvcbackends.h"
#include "msvcstandins.h"
#include "projectrequest.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using BuildTest::designComponent;
using BuildTest::writeFile;

namespace {

// Empty files are enough, because the search goes by their names. The DLL carries the name of its
// root as content, so a test that finds a copy can tell which root it came from.
void plantDuilib(const QString &root, bool dll)
{
    writeFile(root + "/duilib/x64-windows-static/include/UIlib.h", "");
    writeFile(root + "/duilib/x64-windows-static/lib/duilib.lib", "");
    if (dll)
        writeFile(root + "/duilib/x64-windows-static/bin/duilib.dll", "dll of " + root.toUtf8());
}

// Plants the library and the main header always and the two setup headers on request. A folder
// lacking mswu is not accepted by the search, while one lacking include/msvc is accepted with that
// path left empty.
void plantWx(const QString &root, bool msvcHeaders = true, bool mswu = true)
{
    writeFile(root + "/wxWidgets_x64/wxbase32u.lib", "");
    writeFile(root + "/wxWidgets_x64/include/wx/wx.h", "");
    if (mswu)
        writeFile(root + "/wxWidgets_x64/mswu/wx/setup.h", "");
    if (msvcHeaders)
        writeFile(root + "/wxWidgets_x64/include/msvc/wx/setup.h", "");
}

// Resolves links and ".." the way the search results are expected to come back, which matters
// where the temporary folder is itself reached through a link. It yields an empty string for a
// path that does not exist, so plant the files first.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

// Every row starts with its own folder tree from init, so what one row plants is not seen by the
// next. The order of the tests does not matter.
class TestMsvcBackends : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void duilibSearch_data();
    void duilibSearch();
    void duilibRefusals();
    void wxSearch_data();
    void wxSearch();
    void wxRefusals();
    void kitSearch();
    void duilibFinishing_data();
    void duilibFinishing();
    void duilibCopyFails();
    void layoutSwitch();
    void flexDecisionByRecords_data();
    void flexDecisionByRecords();
    void flexDecisionByUnits_data();
    void flexDecisionByUnits();

private:
    QString ide() const { return m_dir->filePath("ide"); } // the application folder's "../.."
    QString bin() const { return m_dir->filePath("ide/bin"); } // its ".."
    QString app() const { return m_dir->filePath("ide/bin/app"); }
    // Translates the short root names of the data tables into paths. Whatever is neither "../.."
    // nor ".." means the application folder, so a misspelt name would silently become that one.
    QString root(const QString &which) const
    {
        return which == "../.." ? ide() : which == ".." ? bin() : app();
    }

    // A pointer because a QTemporaryDir cannot be assigned: init replaces the object for each row,
    // which also deletes the tree of the row before.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The application folder must really exist, as the searches climb from it to the two levels above
// and the expected paths are made canonical.
void TestMsvcBackends::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(app()));
    ZQ::setApplicationDirPathForTests(app());
}

void TestMsvcBackends::cleanup()
{
    // Drops the override after each row, before the folder it points to is deleted.
    ZQ::setApplicationDirPathForTests(QString());
}

// The rows name roots and not paths, because QtTest calls a data function before init has made the
// folder of the row. Where several roots are planted, the one farthest up is expected to win.
void TestMsvcBackends::duilibSearch_data()
{
    QTest::addColumn<QStringList>("planted"); // roots holding a Duilib, "+dll" for the DLL form
    QTest::addColumn<QString>("found"); // the root whose folders are taken
    QTest::addColumn<bool>("dll");
    QTest::newRow("beside the IDE") << QStringList {"."} << "." << false;
    QTest::newRow("one above") << QStringList {"..", "."} << ".." << false;
    QTest::newRow("two above wins") << QStringList {"../..", "..", "."} << "../.." << false;
    QTest::newRow("DLL form") << QStringList {"..+dll"} << ".." << true;
    // The first root that holds both files is taken, with its own bin folder.
    QTest::newRow("static above, DLL below") << QStringList {"..", ".+dll"} << ".." << false;
}

void TestMsvcBackends::duilibSearch()
{
    QFETCH(QStringList, planted);
    QFETCH(QString, found);
    QFETCH(bool, dll);
    // Splits an entry at the plus sign: "..+dll" plants the DLL form in the root "..", while a
    // plain "." plants the static form beside the application.
    for (const QString &entry : qAsConst(planted))
        plantDuilib(root(entry.section('+', 0, 0)), entry.endsWith("+dll"));
    // A folder with the header but no library is passed over.
    writeFile(ide() + "/duilib/x64-windows-static/include/UIlib.h", "");
    // In the rows that planted nothing complete in "../..", that root now holds the header without
    // the library, so the search has to pass over it and go on to the next.
    MsvcDuilib duilib;
    QString error;
    QVERIFY2(findMsvcDuilib("x64", &duilib, &error), qPrintable(error));
    // Only the root is made canonical and the fixed part is appended, so the folders must belong
    // to the expected root and not merely exist.
    const QString base = canonical(root(found)) + "/duilib/x64-windows-static";
    QCOMPARE(duilib.includeFolder, base + "/include");
    QCOMPARE(duilib.libraryFolder, base + "/lib");
    QCOMPARE(duilib.dll, dll);
    QVERIFY(error.isEmpty());
}

void TestMsvcBackends::duilibRefusals()
{
    // A complete Duilib is in place, so the refusal of x86 below can only come from the platform.
    // The result must stay empty then.
    plantDuilib(app(), true);
    MsvcDuilib duilib;
    QString error;
    QVERIFY(!findMsvcDuilib("x86", &duilib, &error));
    QCOMPARE(error,
             QStringLiteral("ZQ窗口（duilib）仅支持 x64 平台。请在「项目设置」或新建项目时将"
                            "「平台」选为 x64。"));
    QVERIFY(duilib.includeFolder.isEmpty());

    // Header and DLL remain, which shows that the import or static library is indispensable. The
    // message suggests the duilib folder one level above the application, although nothing was
    // planted there.
    QVERIFY(QFile::remove(app() + "/duilib/x64-windows-static/lib/duilib.lib"));
    QVERIFY(!findMsvcDuilib("x64", &duilib, &error));
    QCOMPARE(error,
             QStringLiteral("未找到 duilib：请确保存在 duilib/x64-windows-static/include（含 "
                            "UIlib.h）和 duilib/x64-windows-static/lib（含 duilib.lib）。\n"
                            "可放在 IDE 所在目录的上级（如 %1）或与 exe 同级的 duilib 下。")
                 .arg(QDir::toNativeSeparators(bin() + "/duilib")));
}

void TestMsvcBackends::wxSearch_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("msvcHeaders");
    QTest::newRow("two above, with include/msvc") << "../.." << true;
    QTest::newRow("one above, without include/msvc") << ".." << false;
    QTest::newRow("beside the IDE") << "." << true;
}

void TestMsvcBackends::wxSearch()
{
    QFETCH(QString, where);
    QFETCH(bool, msvcHeaders);
    // For the row "../.." the closer root ".." also gets a copy without mswu, which has to be
    // skipped for the complete one farther up.
    plantWx(root(where), msvcHeaders);
    // Closer roots that lack mswu do not stop the search.
    if (where == "../..")
        plantWx(bin(), true, false);
    MsvcWxWidgets wx;
    QString error;
    QVERIFY2(findMsvcWxWidgets("x64", &wx, &error), qPrintable(error));
    const QString folder = canonical(root(where)) + "/wxWidgets_x64";
    QCOMPARE(wx.folder, folder);
    QCOMPARE(wx.includeFolder, folder + "/include");
    // The extra include folder is optional: without it the search still succeeds and the field is
    // an empty string, not a path that does not exist.
    QCOMPARE(wx.includeMsvcFolder, msvcHeaders ? folder + "/include/msvc" : QString());
}

void TestMsvcBackends::wxRefusals()
{
    const QString notFound = QStringLiteral(
        "未找到 wxWidgets 库目录：请确保 IDE 根目录下存在 wxWidgets_x64/ 并包含：\n"
        "  wxWidgets_x64/include/wx/wx.h\n  wxWidgets_x64/mswu/wx/setup.h\n"
        "  wxWidgets_x64/wxbase32u.lib\n请将完整的 wxWidgets_x64 目录放在 IDE 根目录下。");
    MsvcWxWidgets wx;
    QString error;
    // Planted completely so that x86 is the one reason for the first refusal. The same copy then
    // loses mswu for the second.
    plantWx(app());
    QVERIFY(!findMsvcWxWidgets("x86", &wx, &error));
    QCOMPARE(error,
             QStringLiteral("WX窗口(wxWidgets)仅支持 x64 平台。请在项目设置或新建项目时将"
                            "平台选为 x64。"));
    // Without mswu the library and the header are not enough.
    QVERIFY(QDir(app() + "/wxWidgets_x64/mswu").removeRecursively());
    QVERIFY(!findMsvcWxWidgets("x64", &wx, &error));
    QCOMPARE(error, notFound);
    // Neither of the two failed searches may leave a half-filled result behind.
    QVERIFY(wx.folder.isEmpty());
}

void TestMsvcBackends::kitSearch()
{
    // With nothing planted the search reports no kit by an empty folder, not by an error.
    QCOMPARE(findLayoutKit().folder, QString());
    // The IDE folder first, then "..", then "../..": a header is what makes a kit.
    writeFile(ide() + "/thirdparty/Taitank/src/taitank.h", "");
    writeFile(ide() + "/thirdparty/Taitank/src/taitank.cc", "");
    // This root should win: the application folder comes first but holds a source without the
    // header, and the one two levels up is complete but comes last.
    const QString src = bin() + "/thirdparty/Taitank/src";
    writeFile(src + "/taitank.h", "");
    for (const char *name :
         {"taitank_util.cc", "taitank.cc", "taitank_node.cc", "extra.cc", "taitank_flex.cpp"})
        writeFile(src + "/" + name, "");
    writeFile(app() + "/thirdparty/Taitank/src/taitank_node.cc", ""); // no header
    const LayoutKit kit = findLayoutKit();
    QVERIFY(kit.inUse());
    QCOMPARE(kit.folder, canonical(src));
    // Five files were planted and three are taken. extra.cc is not a name of the kit and
    // taitank_flex.cpp has another suffix. The comparison also fixes the order, which differs from
    // the order of planting.
    QCOMPARE(kit.sources,
             (QStringList {canonical(src) + "/taitank.cc", canonical(src) + "/taitank_node.cc",
                           canonical(src) + "/taitank_util.cc"}));
    // The object names follow the sources one by one, without a folder: taitank_node.cc gives
    // taitank_node.obj.
    QCOMPARE(kit.objects, (QStringList {"taitank.obj", "taitank_node.obj", "taitank_util.obj"}));
}

// The markers @EXE@, @LIB@ and @IDE@ stand for folders that are not known yet, since the temporary
// folder of a row is made after this function has run. The test fills them in.
void TestMsvcBackends::duilibFinishing_data()
{
    QTest::addColumn<QString>("form"); // "dll", "dll elsewhere", "static"
    QTest::addColumn<bool>("oldDll"); // a duilib.dll beside the program from an earlier build
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("dllContent"); // "" for none beside the program afterwards
    const QString exe = "@EXE@";
    QTest::newRow("DLL form") << "dll" << true
                              << QStringList {"已复制 duilib.dll 到输出目录: " + exe,
                                              "已复制 main.xml 到输出目录（运行时加载此布局）"}
                              << "dll of @LIB@";
    QTest::newRow("DLL from the IDE's ../..")
        << "dll elsewhere" << false
        << QStringList {"已复制 duilib.dll 到输出目录: " + exe,
                        "已复制 main.xml 到输出目录（运行时加载此布局）"}
        << "dll of @IDE@";
    QTest::newRow("static, old DLL removed")
        << "static" << true
        << QStringList {"已移除输出目录中的 duilib.dll（静态链接，无需 DLL）",
                        "使用静态链接 duilib（UILIB_STATIC）",
                        "已复制 main.xml 到输出目录（运行时加载此布局）"}
        << QString();
    QTest::newRow("static") << "static" << false
                            << QStringList {"使用静态链接 duilib（UILIB_STATIC）",
                                            "已复制 main.xml 到输出目录（运行时加载此布局）"}
                            << QString();
}

void TestMsvcBackends::duilibFinishing()
{
    QFETCH(QString, form);
    QFETCH(bool, oldDll);
    QFETCH(QStringList, lines);
    QFETCH(QString, dllContent);
    // A root outside the IDE tree, so the DLL beside the library and the one below the IDE are
    // told apart by their content.
    const QString libRoot = m_dir->filePath("kit");
    plantDuilib(libRoot, form == "dll");
    // The kit was planted without a DLL here, although the record below claims the DLL form. The
    // copy therefore has to be fetched from the IDE's own duilib folder.
    if (form == "dll elsewhere")
        plantDuilib(ide(), true);
    // Filled by hand instead of by the search, which allows combinations such as a DLL form whose
    // own bin folder is absent.
    MsvcDuilib duilib;
    duilib.includeFolder = canonical(libRoot + "/duilib/x64-windows-static/include");
    duilib.libraryFolder = canonical(libRoot + "/duilib/x64-windows-static/lib");
    duilib.dll = form != "static";
    const QString project = m_dir->filePath("Demo");
    writeFile(project + "/ui/main.xml", "<Window/>");
    writeFile(project + "/ui/notes.txt", "");
    const QString exeFolder = project + "/build/x64/release";
    // An outdated layout stands in the output folder beforehand, so the later check proves that it
    // is overwritten and not kept.
    writeFile(exeFolder + "/main.xml", "old");
    if (oldDll)
        writeFile(exeFolder + "/duilib.dll", "old");

    Compiler controller;
    // The spy has to be connected before the call, as it records only signals sent after that.
    QSignalSpy output(&controller, &Compiler::compileOutput);
    QStringList errors;
    finishMsvcDuilib(controller, duilib, exeFolder, project, &errors);
    for (QString &line : lines)
        line.replace("@EXE@", QDir::toNativeSeparators(exeFolder));
    // Compares the messages as a whole list, so their wording, number and order are all fixed.
    QCOMPARE(MsvcTest::spiedTexts(output), lines);
    QVERIFY(errors.isEmpty());
    // For "dll elsewhere" the expected text becomes "dll of" and the IDE folder. The static rows
    // keep an empty text, which stands for no DLL beside the program.
    dllContent.replace("@LIB@", libRoot).replace("@IDE@", ide());
    QCOMPARE(QString::fromUtf8(BuildTest::readAll(exeFolder + "/duilib.dll")), dllContent);
    QCOMPARE(BuildTest::readAll(exeFolder + "/main.xml"), QByteArray("<Window/>"));
    // notes.txt lies in the same ui folder as main.xml, which shows that the folder is not copied
    // wholesale.
    QVERIFY(!QFileInfo::exists(exeFolder + "/notes.txt"));
}

void TestMsvcBackends::duilibCopyFails()
{
    plantDuilib(ide(), true);
    MsvcDuilib duilib;
    QString error;
    QVERIFY(findMsvcDuilib("x64", &duilib, &error));
    QVERIFY(duilib.dll);
    // Something the copy cannot replace stands where the DLL goes.
    const QString exeFolder = m_dir->filePath("out");
    // A folder that itself contains a folder can be neither overwritten nor deleted like a file,
    // so the copy fails without any play with permissions.
    QVERIFY(QDir().mkpath(exeFolder + "/duilib.dll/locked"));
    Compiler controller;
    QSignalSpy output(&controller, &Compiler::compileOutput);
    QStringList errors;
    // The project path is empty, so there is no layout to copy and the failed DLL is the only
    // thing to report. No success message may appear either.
    finishMsvcDuilib(controller, duilib, exeFolder, QString(), &errors);
    QCOMPARE(errors,
             QStringList {QStringLiteral("复制 duilib.dll 到 %1 失败（请检查权限或目标是否被占用）")
                              .arg(QDir::toNativeSeparators(exeFolder))});
    QVERIFY(output.isEmpty());
}

// Four steps on one build folder, each starting from what the previous one left: kit on, kit off,
// off again without the marker, and wanted while no kit can be found. Reordering them changes what
// they test.
void TestMsvcBackends::layoutSwitch()
{
    const QString folder = m_dir->filePath("build");
    // The list names objects of eight kit sources, though the kit planted below has only
    // taitank.cc. Their removal must therefore go by known names and not by the objects of the
    // current kit.
    const QStringList compiledWithKit {"taitank.obj",
                                       "taitank_cache.obj",
                                       "taitank_config.obj",
                                       "taitank_flex.obj",
                                       "taitank_flexline.obj",
                                       "taitank_node.obj",
                                       "taitank_style.obj",
                                       "taitank_util.obj",
                                       "pch.pch",
                                       "pch.obj",
                                       ".pch_hash",
                                       "framework.obj",
                                       "framework_controls.obj",
                                       "framework_runtime.obj",
                                       "framework_dispatch.obj",
                                       "framework_built.hash",
                                       "framework_core_built.hash",
                                       "framework_controls_built.hash",
                                       "framework_runtime_built.hash",
                                       "framework_dispatch_built.hash"};
    // Some names differ from removed ones by a few letters: framework_core.hash stays while
    // framework_core_built.hash goes, and pch.h stays while pch.pch goes. A removal by pattern
    // would fail here.
    const QStringList kept {"main.obj",        "framework_main_built.hash", "framework_core.hash",
                            "framework.hash",  "user_source_built.hash",    "pch.h",
                            "app_resource.res"};
    for (const QString &name : compiledWithKit + kept)
        writeFile(folder + "/" + name, "x");

    writeFile(bin() + "/thirdparty/Taitank/src/taitank.h", "");
    writeFile(bin() + "/thirdparty/Taitank/src/taitank.cc", "");
    LayoutKit kit = findLayoutKit();
    // Switching on writes the marker and deletes nothing, even though the folder already holds
    // objects.
    applyLayoutKitSwitch(folder, true, &kit);
    QCOMPARE(BuildTest::readAll(folder + "/.zq_layout_enabled"), QByteArray("1"));
    QCOMPARE(kit.objects, QStringList {"taitank.obj"});
    for (const QString &name : compiledWithKit + kept)
        QVERIFY2(QFileInfo::exists(folder + "/" + name), qPrintable(name));

    // Off: what was compiled with the kit goes once, then the marker.
    applyLayoutKitSwitch(folder, false, &kit);
    // Switching off also empties the kit passed in, so the steps of a build that follow find no
    // sources to compile and no objects to link.
    QVERIFY(!kit.inUse());
    QVERIFY(kit.sources.isEmpty() && kit.objects.isEmpty());
    QVERIFY(!QFileInfo::exists(folder + "/.zq_layout_enabled"));
    for (const QString &name : compiledWithKit)
        QVERIFY2(!QFileInfo::exists(folder + "/" + name), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFileInfo::exists(folder + "/" + name), qPrintable(name));

    // Without the marker a build that does not use the kit removes nothing.
    writeFile(folder + "/framework.obj", "x");
    writeFile(folder + "/pch.pch", "x");
    // Searched again because the switch emptied the record; a kit is thus available, and the
    // absent marker is the only reason why nothing is removed.
    kit = findLayoutKit();
    applyLayoutKitSwitch(folder, false, &kit);
    QVERIFY(QFileInfo::exists(folder + "/framework.obj"));
    QVERIFY(QFileInfo::exists(folder + "/pch.pch"));

    // Flex wanted but no kit near the IDE: the build goes without it, and the marker of an
    // earlier build with the kit still removes its objects.
    writeFile(folder + "/.zq_layout_enabled", "1");
    // The kit was planted in this root alone, so the next search comes back empty.
    QVERIFY(QDir(bin() + "/thirdparty").removeRecursively());
    kit = findLayoutKit();
    // The wish for flex layout does not count without a kit: the call acts as if it were switched
    // off, and framework.obj from the step before is removed.
    applyLayoutKitSwitch(folder, true, &kit);
    QVERIFY(!QFileInfo::exists(folder + "/framework.obj"));
    QVERIFY(!QFileInfo::exists(folder + "/.zq_layout_enabled"));
}

void TestMsvcBackends::flexDecisionByRecords_data()
{
    QTest::addColumn<QList<ZQ::DesignComponent>>("records");
    QTest::addColumn<bool>("flex");
    const ZQ::DesignComponent window = designComponent(ZQ::Window, "主窗口", 0, 0, 400, 300);
    const ZQ::DesignComponent button = designComponent(ZQ::Button, "按钮1", 10, 10, 80, 30);
    // Takes the record by value and returns the changed copy, so window and button stay plain for
    // the other rows.
    const auto with = [](ZQ::DesignComponent c, const QVariantMap &properties) {
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            c.properties.insert(it.key(), it.value());
        return c;
    };
    QTest::newRow("plain design") << QList<ZQ::DesignComponent> {window, button} << false;
    QTest::newRow("horizontal layout")
        << QList<ZQ::DesignComponent> {window,
                                       designComponent(ZQ::HorizontalLayout, "横向1", 0, 0, 9, 9)}
        << true;
    QTest::newRow("vertical layout")
        << QList<ZQ::DesignComponent> {designComponent(ZQ::VerticalLayout, "纵向1", 0, 0, 9, 9)}
        << true;
    QTest::newRow("grid layout is no flex")
        << QList<ZQ::DesignComponent> {designComponent(ZQ::GridLayout, "网格1", 0, 0, 9, 9)}
        << false;
    QTest::newRow("window flexLayout")
        << QList<ZQ::DesignComponent> {with(window, {{"flexLayout", true}}), button} << true;
    // The switches are read as QVariants, so the text "true" counts like a bool, and in the next
    // row the number 1 does too.
    QTest::newRow("flexLayout as text")
        << QList<ZQ::DesignComponent> {with(window, {{"flexLayout", "true"}})} << true;
    QTest::newRow("启用布局 on a control")
        << QList<ZQ::DesignComponent> {window, with(button, {{"启用布局", 1}})} << true;
    QTest::newRow("启用Flex") << QList<ZQ::DesignComponent> {with(window, {{"启用Flex", true}})}
                              << true;
    // The first switch a record has is its answer: a false flexLayout hides the others.
    QTest::newRow("flexLayout false hides 启用布局")
        << QList<ZQ::DesignComponent> {with(window, {{"flexLayout", false}, {"启用布局", true}})}
        << false;
    QTest::newRow("启用布局 false hides 启用Flex")
        << QList<ZQ::DesignComponent> {with(window, {{"启用布局", "false"}, {"启用Flex", true}})}
        << false;
    // The rule of the first switch holds within one record only. The window answers no, and the
    // button after it can still turn the result to yes.
    QTest::newRow("a later record still decides")
        << QList<ZQ::DesignComponent> {with(window, {{"flexLayout", false}}),
                                       with(button, {{"flexLayout", true}})}
        << true;
    // Both children would mean flex if they stood in the list itself; inside the panel they leave
    // the answer at no.
    ZQ::DesignComponent panel = designComponent(ZQ::Panel, "面板1", 0, 0, 200, 200);
    panel.children = {designComponent(ZQ::VerticalLayout, "纵向1", 0, 0, 9, 9),
                      with(button, {{"flexLayout", true}})};
    QTest::newRow("children are not looked at")
        << QList<ZQ::DesignComponent> {window, panel} << false;
}

void TestMsvcBackends::flexDecisionByRecords()
{
    QFETCH(QList<ZQ::DesignComponent>, records);
    QFETCH(bool, flex);
    // Asks the record check by itself first, then the whole decision with an empty folder. Equal
    // answers show that absent units neither add flex layout nor cause a failure.
    QCOMPARE(FlexLayoutDecision::componentsUseFlexLayout(records), flex);
    QTemporaryDir folder; // no units: the records alone
    QCOMPARE(FlexLayoutDecision::programUsesFlexLayout(records, folder.path()), flex);
}

void TestMsvcBackends::flexDecisionByUnits_data()
{
    QTest::addColumn<QString>("mainUnit");
    QTest::addColumn<QString>("frameworkUnit");
    QTest::addColumn<QString>("controlsUnit");
    QTest::addColumn<bool>("flex");
    // This text defines both functions and also calls one of them from a helper. A unit that
    // defines a function must not count as using it, or each program with the runtime would seem
    // to use flex layout.
    const QString runtime = "void ZQ_EnableFlexLayout(HWND container)\n{\n}\n"
                            "static void ZQ_FlexInfo(HWND c) { ZQ_EnableFlexLayout(c); }\n"
                            "void ZQ_ApplyFlexLayout(HWND container)\n{\n}\n";
    // The calls stand between #ifdef and #endif and still count, as the units are searched as text
    // and the condition is not evaluated.
    const QString call = "void CreateControls(HWND hWnd)\n{\n"
                         "#ifdef TAITANK_AVAILABLE\n    ZQ_EnableFlexLayout(g_hWndMain);\n"
                         "    ZQ_ApplyFlexLayout(g_hWndMain);\n#endif\n}\n";
    QTest::newRow("no units") << QString() << QString() << QString() << false;
    QTest::newRow("runtime alone") << "int main() {}\n" << runtime << QString() << false;
    QTest::newRow("controls call it") << "int main() {}\n" << runtime << call << true;
    QTest::newRow("user code in main calls it") << "void f() { ZQ_ApplyFlexLayout(g_hWndMain); }\n"
                                                << runtime << QString() << true;
    QTest::newRow("only the enable call")
        << QString() << QString() << "    ZQ_EnableFlexLayout(h);\n"
        << true;
    // One file with the runtime and the calls, as a single-file main unit: it defines them.
    QTest::newRow("defines and calls in one unit")
        << runtime + call << QString() << QString() << false;
    // Defining one of the two and calling the other counts for the call.
    QTest::newRow("defines apply, calls enable")
        << "void ZQ_ApplyFlexLayout(HWND c) {}\nvoid g() { ZQ_EnableFlexLayout(h); }\n"
        << QString() << QString() << true;
    // These names merely contain or resemble the real ones. ZQ_ApplyFlexLayoutNow begins with
    // ZQ_ApplyFlexLayout, so a plain search for the name without regard to what follows would
    // wrongly say yes.
    QTest::newRow("other names") << "ZQ_ApplyFlexLayoutNow(h); ZQ_RefreshFlexLayout(h);\n"
                                 << QString() << QString() << false;
}

void TestMsvcBackends::flexDecisionByUnits()
{
    QFETCH(QString, mainUnit);
    QFETCH(QString, frameworkUnit);
    QFETCH(QString, controlsUnit);
    QFETCH(bool, flex);
    QTemporaryDir folder;
    const QStringList texts {mainUnit, frameworkUnit, controlsUnit};
    const QStringList names {"main.cpp", "generated_framework.cpp",
                             "generated_framework_controls.cpp"};
    // Ties the table to the code: the texts are matched to the files by position, so a changed
    // list or order of units must fail here and not lead to puzzling results below.
    QCOMPARE(FlexLayoutDecision::flexLayoutUnitNames(), names);
    for (int i = 0; i < names.size(); ++i) {
        // An empty text means that the unit does not exist at all, not that it is an empty file.
        // The others start with a UTF-8 byte order mark, which must not disturb the search.
        if (!texts.at(i).isEmpty())
            BuildTest::writeFile(folder.filePath(names.at(i)),
                                 "\xEF\xBB\xBF" + texts.at(i).toUtf8());
    }
    // A plain window gives no reason for flex layout, so the answer depends on the units alone.
    const QList<ZQ::DesignComponent> plain {designComponent(ZQ::Window, "主窗口", 0, 0, 400, 300)};
    QCOMPARE(FlexLayoutDecision::programUsesFlexLayout(plain, folder.path()), flex);
}

// A QCoreApplication is enough here, since the tests handle files, messages and design records and
// open no window.
QTEST_GUILESS_MAIN(TestMsvcBackends)
#include "tst_msvcbackends.moc"
