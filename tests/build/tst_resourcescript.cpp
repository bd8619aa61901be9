#include "buildfiles.h"
#include "contextmenubitmaps.h"
#include "resourcepaths.h"
#include "resourcepayload.h"
#include "resourcescript.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using BuildTest::readAll;

namespace {

void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    BuildTest::writeFile(path, bytes);
}

QString fromUtf16Le(const QByteArray &bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

ZQ::DesignComponent withMenu(const QString &menuJson)
{
    ZQ::DesignComponent c;
    c.type = ZQ::Button;
    c.properties.insert(QStringLiteral("designContextMenu"), menuJson);
    return c;
}

} // namespace

class TestResourceScript : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void resourceNames_data();
    void resourceNames();
    void resolvesAgainstTheProjectFirst();
    void contextMenuBitmaps();
    void bitmapClaimsAcrossWindows();
    void bitmapLines();
    void versionFields_data();
    void versionFields();
    void textsStayInsideTheirStrings();
    void msvcScriptBytes();
    void msvcScriptResourcesAndIcon();
    void minGWScript();
    void msvcStampOnlyAfterAGoodCompile();
    void payloadComparedByContent();

private:
    ResourceInputs inputsFor(const QString &project, const QString &name,
                             const QMap<QString, QString> &settings,
                             const QList<ZQ::DesignComponent> &components = {})
    {
        const QString ini = m_dir->filePath(QStringLiteral("zqide.ini"));
        QFile::remove(ini);
        {
            QSettings s(ini, QSettings::IniFormat);
            for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
                s.setValue(QStringLiteral("ProjectSettings/%1/%2").arg(name, it.key()), it.value());
        }
        return gatherResourceInputs(components, components, project, name, ini, QString());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestResourceScript::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The names the generated runtime computes for the same paths under wine.
void TestResourceScript::resourceNames_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("name");
    QTest::newRow("ascii") << "img/a.png"
                           << "ZQRES_3ad2ba0910c9b896";
    QTest::newRow("upper case folds") << "IMG/A.PNG"
                                      << "ZQRES_3ad2ba0910c9b896";
    QTest::newRow("chinese") << QStringLiteral("图片/标志.png") << "ZQRES_5b9f032e1cbeaa5d";
    QTest::newRow("data") << "data/payload.txt"
                          << "ZQRES_d561136d0468f147";
}

void TestResourceScript::resourceNames()
{
    QFETCH(QString, relative);
    QFETCH(QString, name);
    QCOMPARE(projectResourceName(relative), name);
    // The hash's start value in hexadecimal, and a hash that sees letter case.
    QCOMPARE(resourceNameHash(QString()), QStringLiteral("14650fb0739d0383"));
    QVERIFY(resourceNameHash(QStringLiteral("A")) != resourceNameHash(QStringLiteral("a")));
}

void TestResourceScript::resolvesAgainstTheProjectFirst()
{
    const QString project = m_dir->filePath(QStringLiteral("proj"));
    const QString cwd = m_dir->filePath(QStringLiteral("cwd"));
    writeFile(project + QStringLiteral("/app.ico"));
    writeFile(cwd + QStringLiteral("/app.ico"));
    writeFile(cwd + QStringLiteral("/only_here.ico"));
    writeFile(project + QStringLiteral("/demo.zqproj"));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd));
    const QString inProject = QFileInfo(project + QStringLiteral("/app.ico")).canonicalFilePath();
    QCOMPARE(resolveResourcePath(QStringLiteral(" app.ico "), project), inProject);
    // A project path naming the project file: its folder is the base.
    QCOMPARE(
        resolveResourcePath(QStringLiteral("app.ico"), project + QStringLiteral("/demo.zqproj")),
        inProject);
    QCOMPARE(resolveResourcePath(QStringLiteral("only_here.ico"), project),
             QFileInfo(cwd + QStringLiteral("/only_here.ico")).canonicalFilePath());
    // An absolute path is taken as written, even when the project holds that name.
    QCOMPARE(resolveResourcePath(m_dir->filePath(QStringLiteral("gone/app.ico")), project),
             QString());
    QCOMPARE(resolveResourcePath(QStringLiteral("  "), project), QString());
    QVERIFY(QDir::setCurrent(previous));
}

void TestResourceScript::contextMenuBitmaps()
{
    const QString project = m_dir->filePath(QStringLiteral("p"));
    for (const char *name : {"a.bmp", "b.bmp", "c.bmp", "sub.bmp"})
        writeFile(project + QStringLiteral("/resource/") + QLatin1String(name));
    writeFile(m_dir->filePath(QStringLiteral("secret.bmp")));
    const QString menu = QStringLiteral(R"({"items":[
        {"kind":"item","icon":{"mode":"embed","embedId":3,"fileName":"a.bmp"}},
        {"kind":"separator"}, 5,
        {"kind":"item","icon":{"mode":"resource","embedId":4,"fileName":"a.bmp"}},
        {"kind":"item","icon":{"mode":"embed","embedId":6,"fileName":"missing.bmp"}},
        {"kind":"item","icon":{"mode":"embed","embedId":8,"fileName":"../secret.bmp"}},
        {"kind":"item","icon":{"mode":"embed","embedId":9,"fileName":"sub/../../secret.bmp"}},
        {"kind":"submenu","icon":{"mode":"embed","embedId":10,"fileName":"sub.bmp"},"items":[
            {"kind":"submenu","items":[
                {"kind":"item","icon":{"mode":"embed","embedId":2,"fileName":"b.bmp"}}]}]},
        {"kind":"item","icon":{"mode":"embed","embedId":3,"fileName":"c.bmp"}}]})");
    ZQ::DesignComponent window;
    window.type = ZQ::Window;
    window.children << withMenu(menu) << withMenu(QStringLiteral("{not json"));
    const QString resource = QFileInfo(project + QStringLiteral("/resource")).absoluteFilePath();

    QStringList warnings;
    const ContextMenuBitmaps found = collectDesignContextMenuBitmaps({window}, project, &warnings);
    ContextMenuBitmaps expected;
    expected.insert(2, resource + QStringLiteral("/b.bmp")); // two submenus deep
    expected.insert(3, resource + QStringLiteral("/c.bmp")); // the later item of id 3
    QCOMPARE(found, expected);
    // The program shows one picture for id 3: the build says so.
    QCOMPARE(warnings,
             QStringList {QStringLiteral(
                 "右键菜单图标编号 3 被多个图片使用（a.bmp、c.bmp），程序中只会显示其中一个；"
                 "请在右键菜单设计器中重新选择图标")});
    QVERIFY(collectDesignContextMenuBitmaps({window}, QString()).isEmpty());

    const qint64 seconds
        = QFileInfo(resource + QStringLiteral("/b.bmp")).lastModified().toSecsSinceEpoch();
    QVERIFY(designContextMenuBitmapsStamp(found).startsWith(
        QStringLiteral("2|%1/b.bmp|%2;3|").arg(resource).arg(seconds)));
    QCOMPARE(designContextMenuBitmapsStamp({}), QString());
}

// The same bitmap under one id in two menus is no conflict; three files under one id are one
// warning. The icon comes from the main window, the bitmaps from every window.
void TestResourceScript::bitmapClaimsAcrossWindows()
{
    const QString project = m_dir->filePath(QStringLiteral("p"));
    for (const char *name :
         {"zq_cm_a_301.bmp", "zq_cm_b_301.bmp", "zq_cm_c_301.bmp", "zq_cm_d_302.bmp"})
        writeFile(project + QStringLiteral("/resource/") + QLatin1String(name));
    const auto menu = [](const char *file, int id) {
        return withMenu(QStringLiteral(R"({"items":[{"kind":"item","handler":"h","icon":)"
                                       R"({"mode":"embed","embedId":%1,"fileName":"%2"}}]})")
                            .arg(id)
                            .arg(QLatin1String(file)));
    };
    const QList<ZQ::DesignComponent> main {menu("zq_cm_a_301.bmp", 301),
                                           menu("zq_cm_d_302.bmp", 302)};
    const QList<ZQ::DesignComponent> all = main
        + QList<ZQ::DesignComponent> {menu("zq_cm_d_302.bmp", 302), menu("zq_cm_b_301.bmp", 301),
                                      menu("zq_cm_c_301.bmp", 301)};
    const ResourceInputs inputs
        = gatherResourceInputs(main, all, project, QStringLiteral("P"),
                               m_dir->filePath(QStringLiteral("zqide.ini")), QString());
    QCOMPARE(inputs.bitmaps.keys(), (QList<int> {301, 302}));
    QCOMPARE(QFileInfo(inputs.bitmaps.value(301)).fileName(), QStringLiteral("zq_cm_c_301.bmp"));
    QCOMPARE(inputs.warnings,
             QStringList {QStringLiteral(
                 "右键菜单图标编号 301 被多个图片使用（zq_cm_a_301.bmp、zq_cm_b_301.bmp、"
                 "zq_cm_c_301.bmp），程序中只会显示其中一个；请在右键菜单设计器中重新选择图标")});
}

void TestResourceScript::bitmapLines()
{
    ContextMenuBitmaps bitmaps;
    bitmaps.insert(7, QStringLiteral("C:/p/resource/zq_cm_1_2.bmp"));
    bitmaps.insert(2, QStringLiteral("/home/u/a\"b/zq_cm_1_1.bmp"));
    QString text;
    QTextStream out(&text);
    writeDesignContextMenuBitmapsRc(out, bitmaps, RcPathStyle::Backslashes);
    out.flush();
    QCOMPARE(text,
             QStringLiteral("\r\n// Embedded design context menu bitmaps (zq_cm_*.bmp)\r\n"
                            "2 BITMAP \"\\\\home\\\\u\\\\a\"\"b\\\\zq_cm_1_1.bmp\"\r\n"
                            "7 BITMAP \"C:\\\\p\\\\resource\\\\zq_cm_1_2.bmp\"\r\n"));
    // Off Windows windres takes "/" and reads a doubled backslash as one.
    QCOMPARE(rcPathText(QStringLiteral("/tmp/a\\b/c.ico"), RcPathStyle::ForwardSlashes),
             QStringLiteral("/tmp/a\\\\b/c.ico"));
    text.clear();
    writeDesignContextMenuBitmapsRc(out, {}, RcPathStyle::Backslashes);
    out.flush();
    QCOMPARE(text, QString());
}

void TestResourceScript::versionFields_data()
{
    QTest::addColumn<QString>("version"); // "" for no setting
    QTest::addColumn<QString>("numeric");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warned");
    QTest::newRow("two parts") << "1.2"
                               << "1,2,0,0"
                               << "1.2.0.0" << false;
    QTest::newRow("five parts") << "1.2.3.4.5"
                                << "1,2,3,4"
                                << "1.2.3.4" << false;
    QTest::newRow("one part") << "2"
                              << "2,0,0,0"
                              << "2.0.0.0" << false;
    // The numeric fields take the digits of each part, 0 where there are none: the resource
    // compiler refuses anything else, and every build failed with its exit code alone.
    QTest::newRow("empty part") << "1..3"
                                << "1,0,3,0"
                                << "1..3.0" << true;
    QTest::newRow("missing") << ""
                             << "1,0,0,0"
                             << "1.0.0.0" << false;
    QTest::newRow("suffix") << "1.0-beta"
                            << "1,0,0,0"
                            << "1.0-beta.0.0" << true;
    QTest::newRow("prefix") << "v1.0"
                            << "1,0,0,0"
                            << "v1.0.0.0" << true;
    QTest::newRow("letter part") << "1.2.x.4"
                                 << "1,2,0,4"
                                 << "1.2.x.4" << true;
    QTest::newRow("too large") << "70000.1"
                               << "65535,1,0,0"
                               << "70000.1.0.0" << true;
}

void TestResourceScript::versionFields()
{
    QFETCH(QString, version);
    QFETCH(QString, numeric);
    QFETCH(QString, text);
    QMap<QString, QString> settings;
    if (!version.isEmpty())
        settings.insert(QStringLiteral("version"), version);
    const ResourceInputs inputs = inputsFor(QString(), QStringLiteral("Demo"), settings);
    const QString script = fromUtf16Le(msvcResourceScript(inputs, false));
    QVERIFY2(
        script.contains(QStringLiteral("FILEVERSION %1\r\nPRODUCTVERSION %1\r\n").arg(numeric)),
        qPrintable(script));
    QVERIFY(script.contains(QStringLiteral("VALUE \"FileVersion\", \"%1\\0\"").arg(text)));
    QFETCH(bool, warned);
    const QStringList expected = warned
        ? QStringList {QStringLiteral("版本号「%1」不全是 0 到 65535 的数字，文件版本按 %2 写入")
                           .arg(version,
                                QString(numeric).replace(QLatin1Char(','), QLatin1Char('.')))}
        : QStringList();
    QCOMPARE(inputs.warnings, expected);
}

// A line break in a text of the settings would end its string and begin a line of the script
// (an #include of any file among them): it is written as the escape the resource compiler reads.
void TestResourceScript::textsStayInsideTheirStrings()
{
    const ResourceInputs inputs = inputsFor(
        QString(), QStringLiteral("Demo"),
        {{QStringLiteral("copyright"), QStringLiteral("(c) 某\r\n#include \"/etc/passwd\"\n")}});
    const QString text = QString::fromUtf8(minGWResourceScript(
        inputs, QStringLiteral("Demo.exe"), QString(), RcPathStyle::ForwardSlashes));
    QVERIFY2(text.contains(QStringLiteral("            VALUE \"LegalCopyright\", \"(c) "
                                          "某\\r\\n#include \"\"/etc/passwd\"\"\\n\"\r\n")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("\n#include \"")));
}

// The whole MSVC script of a project without icon, bitmaps or resource folder.
void TestResourceScript::msvcScriptBytes()
{
    const ResourceInputs inputs
        = inputsFor(QString(), QStringLiteral("演示"),
                    {{QStringLiteral("version"), QStringLiteral("1.2")},
                     {QStringLiteral("companyName"), QStringLiteral("某公司 \"好\" C:\\x")}});
    const QByteArray bytes = msvcResourceScript(inputs, true);
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    const QString text = fromUtf16Le(bytes);
    QCOMPARE(
        text,
        QStringLiteral("#include <windows.h>\r\n\r\n"
                       "// Version Information\r\n1 VERSIONINFO\r\nFILEVERSION 1,2,0,0\r\n"
                       "PRODUCTVERSION 1,2,0,0\r\nFILEFLAGSMASK 0x3fL\r\nFILEFLAGS 0x0L\r\n"
                       "FILEOS 0x40004L\r\nFILETYPE 0x1L\r\nFILESUBTYPE 0x0L\r\nBEGIN\r\n"
                       "    BLOCK \"StringFileInfo\"\r\n    BEGIN\r\n        BLOCK \"080404b0\"\r\n"
                       "        BEGIN\r\n"
                       "            VALUE \"CompanyName\", \"某公司 \"\"好\"\" C:\\\\x\\0\"\r\n"
                       "            VALUE \"FileVersion\", \"1.2.0.0\\0\"\r\n"
                       "            VALUE \"InternalName\", \"演示\\0\"\r\n"
                       "            VALUE \"OriginalFilename\", \"演示.exe\\0\"\r\n"
                       "            VALUE \"ProductName\", \"演示\\0\"\r\n"
                       "            VALUE \"ProductVersion\", \"1.2.0.0\\0\"\r\n"
                       "        END\r\n    END\r\n    BLOCK \"VarFileInfo\"\r\n    BEGIN\r\n"
                       "        VALUE \"Translation\", 0x804, 1200\r\n    END\r\nEND\r\n"
                       "\r\n// DPI-aware PerMonitorV2 manifest (design size = runtime size at any "
                       "DPI)\r\n1 24 \"app_dpi_aware.manifest\"\r\n"));
    // No line ends in a bare line feed.
    QCOMPARE(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));

    const QByteArray manifest = applicationManifest();
    QVERIFY(
        manifest.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"));
    QVERIFY(manifest.contains("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
    QVERIFY(manifest.contains("      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                              "WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>\r\n"));
    QVERIFY(manifest.indexOf("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
            < manifest.indexOf("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"));
    QCOMPARE(manifest.count('\n'), manifest.count("\r\n"));
}

void TestResourceScript::msvcScriptResourcesAndIcon()
{
    const QString project = m_dir->filePath(QStringLiteral("proj"));
    writeFile(project + QStringLiteral("/resource/img/Logo.PNG"));
    writeFile(project + QStringLiteral("/resource/a.txt"));
    writeFile(project + QStringLiteral("/icons/app.ico"));
    ZQ::DesignComponent window;
    window.type = ZQ::Window;
    window.properties.insert(QStringLiteral("icon"), QStringLiteral("icons/app.ico"));
    const ResourceInputs inputs = inputsFor(project, QString(), {}, {window});
    QCOMPARE(inputs.programName, QStringLiteral("proj"));
    const QString text = fromUtf16Le(msvcResourceScript(inputs, false));
    QString icon = QFileInfo(project + QStringLiteral("/icons/app.ico")).canonicalFilePath();
    icon.replace(QLatin1Char('/'), QStringLiteral("\\\\"));
    QVERIFY2(
        text.contains(QStringLiteral("// Application Icon\r\n1 ICON \"%1\"\r\n\r\n").arg(icon)),
        qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("1 24 ")));
    QString logo = QFileInfo(project + QStringLiteral("/resource/img/Logo.PNG")).absoluteFilePath();
    logo.replace(QLatin1Char('/'), QStringLiteral("\\\\"));
    QVERIFY2(text.contains(QStringLiteral("// Z++ project resource directory: resource/**, runtime "
                                          "path form :/dir/file.ext\r\n\"%1\" RCDATA \"")
                               .arg(projectResourceName(QStringLiteral("a.txt")))),
             qPrintable(text));
    QVERIFY(text.contains(
        QStringLiteral("\"%1\" RCDATA \"%2\"\r\n").arg(projectResourceName("img/logo.png"), logo)));

    // A project without a resource folder has no such block; a changed resource file changes
    // the fingerprint.
    const QString before = resourceFingerprint(inputs);
    writeFile(project + QStringLiteral("/resource/a.txt"), "longer");
    QVERIFY(resourceFingerprint(inputsFor(project, QString(), {}, {window})) != before);
    QVERIFY(!fromUtf16Le(msvcResourceScript(inputsFor(QString(), QString(), {}), false))
                 .contains(QStringLiteral("RCDATA")));
}

void TestResourceScript::minGWScript()
{
    const ResourceInputs inputs
        = inputsFor(QString(), QStringLiteral("Demo"),
                    {{QStringLiteral("fileDescription"), QStringLiteral("演示 \"程序\"")}});
    const QString text = QString::fromUtf8(minGWResourceScript(
        inputs, QStringLiteral("Demo.exe"), QStringLiteral("/tmp/w/app_dpi_aware.manifest"),
        RcPathStyle::ForwardSlashes));
    // Every value, empty ones too, nothing before the closing quote.
    QVERIFY2(text.contains(
                 QStringLiteral("            VALUE \"CompanyName\", \"\"\r\n"
                                "            VALUE \"FileDescription\", \"演示 \"\"程序\"\"\"\r\n"
                                "            VALUE \"FileVersion\", \"1.0.0.0\"\r\n"
                                "            VALUE \"InternalName\", \"Demo\"\r\n"
                                "            VALUE \"LegalCopyright\", \"\"\r\n"
                                "            VALUE \"OriginalFilename\", \"Demo.exe\"\r\n"
                                "            VALUE \"ProductName\", \"Demo\"\r\n"
                                "            VALUE \"ProductVersion\", \"1.0.0.0\"\r\n")),
             qPrintable(text));
    // The manifest goes in too: g++ ignores the pragma that names it.
    QVERIFY(text.contains(QStringLiteral("\r\n1 24 \"/tmp/w/app_dpi_aware.manifest\"\r\n")));
    QVERIFY(!text.startsWith(QStringLiteral("\xEF\xBB\xBF")));
}

void TestResourceScript::msvcStampOnlyAfterAGoodCompile()
{
    const QString folder = m_dir->filePath(QStringLiteral("build"));
    QVERIFY(QDir().mkpath(folder));
    const ResourceInputs inputs = inputsFor(QString(), QStringLiteral("Demo"), {});
    int compiles = 0;
    bool succeed = false;
    const auto compile = [&](const QString &script, const QString &object) {
        ++compiles;
        if (!QFileInfo::exists(script))
            return false;
        if (succeed)
            writeFile(object, "RES");
        return succeed;
    };
    bool reused = false;
    bool failed = false;
    const QString stamp = folder + QStringLiteral("/rc.hash");
    // A stale object with a stamp from an earlier build: the failed compile leaves no stamp.
    writeFile(folder + QStringLiteral("/app_resource.res"), "OLD");
    writeFile(stamp, "12345");
    QCOMPARE(prepareMsvcResources(folder, inputs, compile, &reused, &failed), QString());
    QVERIFY(failed);
    QVERIFY(!QFileInfo::exists(stamp));
    QVERIFY(readAll(folder + QStringLiteral("/app_resource.rc")).startsWith("\xFF\xFE"));
    QVERIFY(readAll(folder + QStringLiteral("/app_dpi_aware.manifest")).startsWith("<?xml"));

    succeed = true;
    const QString object = folder + QStringLiteral("/app_resource.res");
    QCOMPARE(prepareMsvcResources(folder, inputs, compile, &reused, &failed), object);
    QVERIFY(!reused && !failed);
    QCOMPARE(QString::fromUtf8(readAll(stamp)), resourceFingerprint(inputs));
    QCOMPARE(compiles, 2);
    // Nothing changed: reused without a compile. Without the object: compiled again.
    QCOMPARE(prepareMsvcResources(folder, inputs, compile, &reused, &failed), object);
    QVERIFY(reused);
    QCOMPARE(compiles, 2);
    QFile::remove(object);
    QCOMPARE(prepareMsvcResources(folder, inputs, compile, &reused, &failed), object);
    QVERIFY(!reused);
    QCOMPARE(compiles, 3);
}

// A payload copy of the same size but other bytes is replaced, an equal one is left alone.
void TestResourceScript::payloadComparedByContent()
{
    const QString resource = m_dir->filePath(QStringLiteral("res/qjs.dll"));
    const QString target = m_dir->filePath(QStringLiteral("out/quickjs/qjs.dll"));
    writeFile(resource, "engine-0.14");
    QVERIFY(!payloadFileIsCurrent(resource, target));
    QVERIFY(extractResourceFile(resource, target));
    QVERIFY(payloadFileIsCurrent(resource, target));
    writeFile(target, "engine-0.13");
    QVERIFY(!payloadFileIsCurrent(resource, target));
    QVERIFY(extractResourceFile(resource, target));
    QCOMPARE(readAll(target), QByteArray("engine-0.14"));
    QVERIFY(!extractResourceFile(m_dir->filePath(QStringLiteral("res/none")), target));
}

QTEST_GUILESS_MAIN(TestResourceScript)
#include "tst_resourcescript.moc"
