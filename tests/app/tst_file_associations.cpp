/*
 * Checks how the program registers itself for its three file types, on a freedesktop desktop and
 * in the Windows registry. Some tests compare the text returned by the ZQ builders with expected
 * text; the others apply and remove associations on real folders, then look at the files, the
 * settings and what the desktop tools report. Before each test init() sets up a temporary folder,
 * and the data, config and settings paths all lie below it. main() has a second role: with one
 * environment variable set it prints a MIME type and ends, and a test starts this same program
 * that way.
 */
#include "fileassociations.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

// Run as a child with this variable naming a file, the test program prints the file's MIME type
// as QMimeDatabase finds it, in the child's environment.
const char mimeProbeVariable[] = "ZQ_TEST_MIME_PROBE";

// A missing or unreadable file and an empty one all give an empty array, so only a comparison with
// non-empty text also proves that the file is there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The folder must exist already, because opening a QFile creates no
// folders; the bytes are flushed when the file closes on return.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file below dir, relative to it, sorted.
QStringList filesBelow(const QString &dir)
{
    QStringList files;
    // Hidden and System bring in dot files and special files, so a temporary file left behind by a
    // failed run shows up in the list. Folders themselves are not listed, and an empty one goes
    // unnoticed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    // The iterator promises no order, and callers compare the list as a whole.
    files.sort();
    return files;
}

// The desktop tools the association runs or that the checks use as a desktop would; missing ones
// skip the check, and fail it under CI.
#define REQUIRE_TOOL(name)                                                                         \
    do {                                                                                           \
        if (QStandardPaths::findExecutable(QStringLiteral(name)).isEmpty()) {                      \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL(name " is not installed");                                                   \
            QSKIP(name " is not installed");                                                       \
        }                                                                                          \
    } while (false)

// Another program's list with what a careless rewrite would lose: a comment line, blanks around an
// equals sign, a trailing semicolon, and groups before and after the defaults. Tests expect these
// bytes back unchanged once our entries are gone.
const char otherMimeApps[] = "[Added Associations]\n"
                             "text/plain=gedit.desktop;\n"
                             "\n"
                             "[Default Applications]\n"
                             "text/html=firefox.desktop\n"
                             "# kept as written\n"
                             "image/png = eog.desktop\n"
                             "\n"
                             "[Removed Associations]\n"
                             "text/x-c=vim.desktop;\n";

} // namespace

// Qt Test calls init() and cleanup() around each test function and again around each data row, so
// no row sees the files or settings of another. A slot ending in _data fills the table for the
// test of the same name and is not run as a test.
class TestFileAssociations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void execValue_data();
    void execValue();
    void desktopEntryNamesTheChosenTypes();
    void mimePackage_data();
    void mimePackage();
    void mimeAppsList_data();
    void mimeAppsList();
    void registryScripts();

    void onlyZuiWritesItsTypeAndAllKeys();
    void desktopFindsTheTypesAndTheProgram();
    void otherMimeAppsEntriesSurviveApplyAndRemove();
    void removeWithoutChoiceClearsEverything();
    void unwritableDataFolderLeavesNothing();
    void failingDatabaseToolUndoesTheFiles();

private:
    // Put together at each call, so a test can point m_data elsewhere before it applies, as
    // unwritableDataFolderLeavesNothing() does when run by root.
    ZQ::DesktopFolders folders() const { return {m_data, m_config}; }
    QString tempPath(const QString &name) const { return m_dir->filePath(name); }
    // Applies with the fixture's folders and settings. A caller that passes error gets the reason
    // there, and whatever the string held is overwritten even on success; without it a failure is
    // logged, so a bare QVERIFY(apply(...)) still shows why it failed. The default program path is
    // only text to write into the desktop entry, and nothing here creates it.
    bool apply(const QStringList &extensions, QString *error = nullptr,
               const QString &program = QStringLiteral("/opt/zelqora/bin/zelqora"))
    {
        QString reason;
        const bool done
            = ZQ::applyFileAssociations(program, extensions, folders(), m_settings.get(), &reason);
        if (error)
            *error = reason;
        else if (!done)
            qWarning("apply failed: %s", qPrintable(reason));
        return done;
    }
    // Environment for child processes that should see the test's folders as the user's own. The
    // rest comes from the real environment, so PATH still leads to the installed tools.
    QProcessEnvironment desktopEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_data);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config);
        // A fixed list keeps out folders that the running session may have added, while the
        // system's own MIME types stay visible.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
        // The check of gio's output looks for the English words "Default application", which a
        // translated message would not contain.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        return env;
    }

    // Owns the folder on disk: destroying the object deletes everything below it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Backed by a file inside m_dir, so it must be destroyed before m_dir.
    std::unique_ptr<QSettings> m_settings;
    QString m_data;
    QString m_config;
};

void TestFileAssociations::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Both folders are only named here, not created. Tests rely on this: a folder that exists
    // afterwards was made by the code under test or by the test itself.
    m_data = tempPath(QStringLiteral("data"));
    m_config = tempPath(QStringLiteral("config"));
    m_settings
        = std::make_unique<QSettings>(tempPath(QStringLiteral("zqide.ini")), QSettings::IniFormat);
}

void TestFileAssociations::cleanup()
{
    // QSettings writes pending changes when it is destroyed. Were the folder deleted first, that
    // late write could bring part of it back.
    m_settings.reset();
    m_dir.reset();
}

// Two layers of escaping meet in the expected values. Exec quoting puts a backslash before a
// double quote, backtick, dollar sign or backslash, and the key file's string escape then doubles
// each backslash. The path stands in double quotes even when it is plain, and %f, the field code
// for one file, stays outside them.
void TestFileAssociations::execValue_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec"); // as the desktop file holds it; empty when refused

    QTest::newRow("plain") << "/opt/zelqora/zelqora"
                           << R"("/opt/zelqora/zelqora" %f)";
    QTest::newRow("blank and Chinese") << "/home/用户/my apps/zelqora"
                                       << R"("/home/用户/my apps/zelqora" %f)";
    // The quoting backslash is doubled again as the key file's string escape.
    QTest::newRow("dollar") << "/a/$HOME/z"
                            << R"("/a/\\$HOME/z" %f)";
    QTest::newRow("double quote") << R"(/a/"q"/z)"
                                  << R"("/a/\\"q\\"/z" %f)";
    QTest::newRow("backtick") << "/a/`id`/z"
                              << R"("/a/\\`id\\`/z" %f)";
    // One backslash becomes four: quoting turns it into two, and the string escape doubles both.
    QTest::newRow("backslash") << R"(/a\b/z)"
                               << R"("/a\\\\b/z" %f)";
    // Neither character has a meaning inside double quotes, so the path stays as it is.
    QTest::newRow("single quote and semicolon") << "/a/it's;x/z"
                                                << R"("/a/it's;x/z" %f)";
    // In an Exec value a percent sign starts a field code, and a line break would end the entry.
    // An empty expected value marks a refusal and makes execValue() check the message as well.
    QTest::newRow("percent refused") << "/opt/100%/zelqora" << QString();
    QTest::newRow("line break refused") << "/opt/a\nb/zelqora" << QString();
    QTest::newRow("carriage return refused") << "/opt/a\rb/zelqora" << QString();
}

void TestFileAssociations::execValue()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    // The preset text makes the comparison below meaningful: a refusal that set no message would
    // leave "untouched" here and fail.
    QString error = QStringLiteral("untouched");
    QCOMPARE(ZQ::desktopExecValue(program, &error), exec);
    if (exec.isEmpty()) {
        QCOMPARE(error,
                 QStringLiteral("程序路径含有 % 或换行，桌面无法可靠地启动它；请把 Zelqora "
                                "放到不含这些字符的文件夹后再关联。"));
        // Applying refuses the same path before it writes anything.
        QVERIFY(!apply({QStringLiteral(".zc")}, &error, program));
        QVERIFY(error.startsWith(QStringLiteral("程序路径含有 %")));
        // init() creates neither folder, so their absence shows that the refusal came before the
        // first folder was made.
        QVERIFY(!QFileInfo::exists(m_data));
        QVERIFY(!QFileInfo::exists(m_config));
    }
}

// The Exec value is passed in the form desktopExecValue() returns and must appear unchanged. Each
// MIME type ends with a semicolon, the last one included.
void TestFileAssociations::desktopEntryNamesTheChosenTypes()
{
    // The types follow the table's order whatever the order of the request.
    QCOMPARE(ZQ::desktopEntryText(QStringLiteral("\"/opt/z/zelqora\" %f"),
                                  {QStringLiteral(".zqproj"), QStringLiteral(".zc")}),
             QStringLiteral("[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=Z++ Zelqora\n"
                            "Exec=\"/opt/z/zelqora\" %f\n"
                            "Icon=zelqora\n"
                            "MimeType=text/x-zpp;application/x-zelqora-project;\n"
                            "Terminal=false\n"
                            "Categories=Development;IDE;\n"));
}

// The rows hold only the mime-type elements; mimePackage() adds the XML head and the closing tag
// around them.
void TestFileAssociations::mimePackage_data()
{
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QString>("types");

    // Being a sub-class of text/plain lets programs that open plain text handle these files too.
    // The other two types are declared as sub-classes of JSON in the same way.
    const QString zc = QStringLiteral("  <mime-type type=\"text/x-zpp\">\n"
                                      "    <comment>Z++ Code File</comment>\n"
                                      "    <comment xml:lang=\"zh_CN\">Z++ 代码文件</comment>\n"
                                      "    <sub-class-of type=\"text/plain\"/>\n"
                                      "    <glob pattern=\"*.zc\"/>\n"
                                      "  </mime-type>\n");
    const QString zui = QStringLiteral("  <mime-type type=\"application/x-zelqora-ui\">\n"
                                       "    <comment>Z++ UI File</comment>\n"
                                       "    <comment xml:lang=\"zh_CN\">Z++ 界面文件</comment>\n"
                                       "    <sub-class-of type=\"application/json\"/>\n"
                                       "    <glob pattern=\"*.zui\"/>\n"
                                       "  </mime-type>\n");
    const QString zqproj = QStringLiteral("  <mime-type type=\"application/x-zelqora-project\">\n"
                                          "    <comment>Z++ Project File</comment>\n"
                                          "    <comment xml:lang=\"zh_CN\">Z++ 项目文件</comment>\n"
                                          "    <sub-class-of type=\"application/json\"/>\n"
                                          "    <glob pattern=\"*.zqproj\"/>\n"
                                          "  </mime-type>\n");
    QTest::newRow("zui only") << QStringList {".zui"} << zui;
    QTest::newRow("all, in the table's order")
        << QStringList {".zqproj", ".zui", ".zc"} << zc + zui + zqproj;
    // An extension outside the table gives neither an element nor an error, so the result equals
    // that for .zc alone.
    QTest::newRow("unknown extension ignored") << QStringList {".txt", ".zc"} << zc;
}

// The whole text is compared, so indentation and the order of the elements count as well.
void TestFileAssociations::mimePackage()
{
    QFETCH(QStringList, extensions);
    QFETCH(QString, types);
    QCOMPARE(ZQ::mimePackageXml(extensions),
             QStringLiteral(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n")
                 + types + QStringLiteral("</mime-info>\n"));
}

// Each row is a round trip: applied is what the extensions make of before, and removed is what
// removal makes of applied. The last column can therefore differ from the first, since an entry
// that was replaced or a group that was added is not turned back.
void TestFileAssociations::mimeAppsList_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QByteArray>("applied");
    QTest::addColumn<QByteArray>("removed");

    // Empty bytes stand for a file that does not exist. Removal takes out the entries but leaves
    // the group's heading.
    QTest::newRow("no file") << QByteArray() << QStringList {".zc", ".zqproj"}
                             << QByteArray("[Default Applications]\n"
                                           "text/x-zpp=zelqora.desktop\n"
                                           "application/x-zelqora-project=zelqora.desktop\n")
                             << QByteArray("[Default Applications]\n");
    // The new entry goes before the blank line that ends the group, not after it, which is why
    // removing it gives back the original bytes.
    QTest::newRow("entries go after the group's last line")
        << QByteArray(otherMimeApps) << QStringList {".zui"}
        << QByteArray("[Added Associations]\n"
                      "text/plain=gedit.desktop;\n"
                      "\n"
                      "[Default Applications]\n"
                      "text/html=firefox.desktop\n"
                      "# kept as written\n"
                      "image/png = eog.desktop\n"
                      "application/x-zelqora-ui=zelqora.desktop\n"
                      "\n"
                      "[Removed Associations]\n"
                      "text/x-c=vim.desktop;\n")
        << QByteArray(otherMimeApps);
    // Windows line endings must be kept, also on the changed line. The earlier value code.desktop
    // is not remembered, so removal deletes the line instead of restoring it.
    QTest::newRow("another program's entry for our type is replaced in place")
        << QByteArray("[Default Applications]\r\n"
                      "application/x-zelqora-ui=code.desktop\r\n"
                      "text/html=firefox.desktop\r\n")
        << QStringList {".zui"}
        << QByteArray("[Default Applications]\r\n"
                      "application/x-zelqora-ui=zelqora.desktop\r\n"
                      "text/html=firefox.desktop\r\n")
        << QByteArray("[Default Applications]\r\n"
                      "text/html=firefox.desktop\r\n");
    // Our text/x-zpp entry is known despite its trailing semicolon and goes, as .zc is not chosen.
    // The project type stays with other.desktop. text/markdown is not one of our types, so
    // applying keeps that entry although it names the IDE. The input ends without a line break,
    // and one is added before the new entry follows.
    QTest::newRow("a type no longer chosen loses our entry, other programs keep theirs")
        << QByteArray("[Default Applications]\n"
                      "text/x-zpp=zelqora.desktop;\n"
                      "application/x-zelqora-project=other.desktop\n"
                      "text/markdown=zelqora.desktop")
        << QStringList {".zui"}
        << QByteArray("[Default Applications]\n"
                      "application/x-zelqora-project=other.desktop\n"
                      "text/markdown=zelqora.desktop\n"
                      "application/x-zelqora-ui=zelqora.desktop\n")
        // Removal takes every entry naming the IDE, and nothing else.
        << QByteArray("[Default Applications]\n"
                      "application/x-zelqora-project=other.desktop\n");
    // The unfinished last line is closed first, then a blank line sets the new group apart. Both
    // that blank line and the heading are still there after removal.
    QTest::newRow("no defaults group: a new one at the end")
        << QByteArray("[Added Associations]\ntext/plain=gedit.desktop;") << QStringList {".zc"}
        << QByteArray("[Added Associations]\n"
                      "text/plain=gedit.desktop;\n"
                      "\n"
                      "[Default Applications]\n"
                      "text/x-zpp=zelqora.desktop\n")
        << QByteArray("[Added Associations]\n"
                      "text/plain=gedit.desktop;\n"
                      "\n"
                      "[Default Applications]\n");
    // With nothing chosen and no defaults group present, applying does not create an empty one,
    // and neither step touches the line in the other group.
    QTest::newRow("entries of other groups naming the IDE are not defaults")
        << QByteArray("[Added Associations]\ntext/x-zpp=zelqora.desktop;\n") << QStringList()
        << QByteArray("[Added Associations]\ntext/x-zpp=zelqora.desktop;\n")
        << QByteArray("[Added Associations]\ntext/x-zpp=zelqora.desktop;\n");
}

void TestFileAssociations::mimeAppsList()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, extensions);
    QFETCH(QByteArray, applied);
    QFETCH(QByteArray, removed);
    // The list is handed on from call to call as it would be over a file's life: applied, then
    // removed or applied once more.
    const QByteArray afterApply = ZQ::mimeAppsListWithDefaults(before, extensions);
    QCOMPARE(afterApply, applied);
    QCOMPARE(ZQ::mimeAppsListWithoutDefaults(afterApply), removed);
    // Applying again changes nothing.
    QCOMPARE(ZQ::mimeAppsListWithDefaults(afterApply, extensions), applied);
}

// Only text is built and compared here and nothing is imported into a registry, so the test needs
// no Windows.
void TestFileAssociations::registryScripts()
{
    // The Windows form: with no icon file anywhere the program's own icon serves.
    const QString appDir = tempPath(QStringLiteral("app/bin"));
    QVERIFY(QDir().mkpath(appDir));
    const QString program = QStringLiteral("C:\\Program Files\\Zelqora\\zelqora.exe");
    // The extension key names the class ZPP.UIFile, and the remaining keys describe that class.
    // Inside a .reg string each backslash and double quote takes a backslash in front, so the
    // command reads "C:\Program Files\Zelqora\zelqora.exe" "%1" once imported. The ",0" after the
    // program picks its first icon.
    const QString zui = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Classes\\.zui]\r\n"
        "@=\"ZPP.UIFile\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Classes\\ZPP.UIFile]\r\n"
        "@=\"Z++ UI File\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Classes\\ZPP.UIFile\\DefaultIcon]\r\n"
        "@=\"C:\\\\Program Files\\\\Zelqora\\\\zelqora.exe,0\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Classes\\ZPP.UIFile\\shell]\r\n"
        "@=\"open\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Classes\\ZPP.UIFile\\shell\\open]\r\n"
        "@=\"\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Classes\\ZPP.UIFile\\shell\\open\\command]\r\n"
        "@=\"\\\"C:\\\\Program Files\\\\Zelqora\\\\zelqora.exe\\\" \\\"%1\\\"\"\r\n"
        "\r\n");
    QCOMPARE(ZQ::registryAssociationScript(program, appDir, {QStringLiteral(".zui")}), zui);

    // The project type takes "zq.ico" one folder up when "zelqora.ico" is nowhere.
    QVERIFY(writeAll(tempPath(QStringLiteral("app/zq.ico")), "icon"));
    // appDir is app/bin, so the file just written to app/ lies one folder up. Its content is no
    // real icon; being there is enough.
    const QString project
        = ZQ::registryAssociationScript(program, appDir, {QStringLiteral(".zqproj")});
    // The closing quote follows the path at once: an icon file gets no ",0", unlike the program
    // above.
    QVERIFY2(project.contains(QStringLiteral("\\DefaultIcon]\r\n@=\"")
                              + QString(tempPath(QStringLiteral("app/zq.ico")))
                                    .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                              + QStringLiteral("\"\r\n")),
             qPrintable(project));

    // Removal takes no list of extensions and names the keys of all three types. A minus sign
    // after the bracket deletes a key with everything below it. The last three class names do not
    // occur in the .zui script above, yet they are deleted too.
    QCOMPARE(ZQ::registryRemovalScript(),
             QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                            "\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Classes\\.zc]\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Classes\\ZPP.CodeFile]\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Classes\\.zui]\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Classes\\ZPP.UIFile]\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Classes\\.zqproj]\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Classes\\ZPP.ProjectFile]\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Classes\\ZCFile]\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Classes\\ZUIFile]\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Classes\\ZQProjFile]\r\n"));
}

void TestFileAssociations::onlyZuiWritesItsTypeAndAllKeys()
{
    REQUIRE_TOOL("update-mime-database");
    // Set beforehand so that the false expected at the end shows a real change: applying also
    // rewrites the keys of types that were not chosen.
    m_settings->setValue(QStringLiteral("General/assocZc"), true);
    QVERIFY(apply({QStringLiteral(".zui")}));

    const QString desktop = QString::fromUtf8(readAll(ZQ::desktopEntryPath(m_data)));
    // The leading line break ties the match to the start of a line, and the ending ";\n" rules out
    // a second type after this one.
    QVERIFY2(desktop.contains(QStringLiteral("\nMimeType=application/x-zelqora-ui;\n")),
             qPrintable(desktop));
    QVERIFY(desktop.contains(QStringLiteral("\nExec=\"/opt/zelqora/bin/zelqora\" %f\n")));
    const QString package = QString::fromUtf8(readAll(ZQ::mimePackagePath(m_data)));
    QVERIFY(package.contains(QStringLiteral("application/x-zelqora-ui")));
    QVERIFY(!package.contains(QStringLiteral("text/x-zpp")));
    QVERIFY(!package.contains(QStringLiteral("x-zelqora-project")));
    // A missing or unreadable image loads as a null QImage of size 0 x 0, so the size check also
    // proves that the icon was written.
    const QImage icon(ZQ::desktopIconPath(m_data));
    QCOMPARE(icon.size(), QSize(256, 256));
    // The test never made the config folder, so applying had to create it along with the list.
    QCOMPARE(readAll(m_config + QStringLiteral("/mimeapps.list")),
             QByteArray("[Default Applications]\napplication/x-zelqora-ui=zelqora.desktop\n"));
    // The database was built from the package.
    QVERIFY(QFileInfo::exists(m_data + QStringLiteral("/mime/mime.cache")));

    QCOMPARE(m_settings->value(QStringLiteral("General/assocZc")), QVariant(false));
    QCOMPARE(m_settings->value(QStringLiteral("General/assocZui")), QVariant(true));
    QCOMPARE(m_settings->value(QStringLiteral("General/assocZqproj")), QVariant(false));
}

// Follows an association from end to end: after applying, Qt must recognise a project file by
// type, gio must name the program as that type's default, and opening the file must start the
// program with the right argument.
void TestFileAssociations::desktopFindsTheTypesAndTheProgram()
{
    REQUIRE_TOOL("update-mime-database");
    REQUIRE_TOOL("gio");
    // A stand-in for the IDE at a path a shell would mangle; it records its arguments.
    const QString programDir = tempPath(QStringLiteral("my $HOME \"apps\""));
    QVERIFY(QDir().mkpath(programDir));
    const QString program = programDir + QStringLiteral("/zelqora stand-in");
    const QString record = tempPath(QStringLiteral("arguments.txt"));
    // Writes the number of arguments and then one argument per line. The text goes to a .part file
    // that is renamed when complete, so the test, which waits for the record to exist, cannot read
    // it half written.
    QVERIFY(writeAll(program,
                     QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$#\" \"$@\" > '%1.part'\n"
                                    "mv '%1.part' '%1'\n")
                         .arg(record)
                         .toUtf8()));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(apply({QStringLiteral(".zc"), QStringLiteral(".zui"), QStringLiteral(".zqproj")},
                  nullptr, program));

    // The blank in the name would split the path into two arguments if it were passed on unquoted.
    const QString project = tempPath(QStringLiteral("a b.zqproj"));
    QVERIFY(writeAll(project, "{\"name\": \"a\"}\n"));

    // Qt's MIME database in a process that starts with these folders.
    QProcess probe;
    QProcessEnvironment probeEnv = desktopEnvironment();
    // main() looks at this variable first. Without it the child would run the whole test program
    // again, this test included, and start further children.
    probeEnv.insert(QLatin1String(mimeProbeVariable), project);
    probe.setProcessEnvironment(probeEnv);
    probe.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(probe.waitForFinished(30000));
    // The probe prints the bare name with no line break, so the output can be compared as it is.
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()),
             QStringLiteral("application/x-zelqora-project"));

    // The desktop's own view: the default application of the type ...
    QProcess gio;
    gio.setProcessEnvironment(desktopEnvironment());
    gio.start(QStringLiteral("gio"),
              {QStringLiteral("mime"), QStringLiteral("application/x-zelqora-project")});
    QVERIFY(gio.waitForFinished(30000));
    const QString mime = QString::fromUtf8(gio.readAllStandardOutput());
    // The first line names the default. Only its start and end are checked, which leaves open how
    // the type is quoted in between.
    const QString defaultLine = mime.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(defaultLine.startsWith(QStringLiteral("Default application"))
                 && defaultLine.endsWith(QStringLiteral(": zelqora.desktop")),
             qPrintable(mime));

    // ... and opening a project starts the program with the file as its one argument.
    gio.start(QStringLiteral("gio"), {QStringLiteral("open"), project});
    QVERIFY(gio.waitForFinished(30000));
    QVERIFY2(gio.exitCode() == 0, gio.readAllStandardError().constData());
    // gio may return before the program it started has finished, so the record is waited for and
    // not read at once.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 20000);
    // A count of 1 followed by the full path: the file arrived undivided and nothing else came
    // with it.
    QCOMPARE(QString::fromUtf8(readAll(record)), QStringLiteral("1\n") + project + '\n');
}

void TestFileAssociations::otherMimeAppsEntriesSurviveApplyAndRemove()
{
    REQUIRE_TOOL("update-mime-database");
    // writeAll() creates no folders, and nothing has been applied yet that would have made this
    // one.
    QVERIFY(QDir().mkpath(m_config));
    const QString list = m_config + QStringLiteral("/mimeapps.list");
    QVERIFY(writeAll(list, otherMimeApps));
    QVERIFY(apply({QStringLiteral(".zc"), QStringLiteral(".zqproj")}));
    QCOMPARE(readAll(list),
             QByteArray("[Added Associations]\n"
                        "text/plain=gedit.desktop;\n"
                        "\n"
                        "[Default Applications]\n"
                        "text/html=firefox.desktop\n"
                        "# kept as written\n"
                        "image/png = eog.desktop\n"
                        "text/x-zpp=zelqora.desktop\n"
                        "application/x-zelqora-project=zelqora.desktop\n"
                        "\n"
                        "[Removed Associations]\n"
                        "text/x-c=vim.desktop;\n"));
    QString error;
    QVERIFY2(ZQ::removeFileAssociations(folders(), m_settings.get(), &error), qPrintable(error));
    // The defaults group was there from the start, so no added heading remains and the file
    // matches byte for byte.
    QCOMPARE(readAll(list), QByteArray(otherMimeApps));
}

void TestFileAssociations::removeWithoutChoiceClearsEverything()
{
    REQUIRE_TOOL("update-mime-database");
    QVERIFY(apply({QStringLiteral(".zc"), QStringLiteral(".zui"), QStringLiteral(".zqproj")}));
    // Makes sure the key was true before removal; otherwise the false expected at the end would
    // prove little.
    QCOMPARE(m_settings->value(QStringLiteral("General/assocZqproj")), QVariant(true));
    // Unrelated files of the user's folders stay.
    const QString otherApp = m_data + QStringLiteral("/applications/other.desktop");
    // Works only after apply(), which has created the applications folder for its own entry.
    QVERIFY(writeAll(otherApp, "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n"));

    QString error;
    QVERIFY2(ZQ::removeFileAssociations(folders(), m_settings.get(), &error), qPrintable(error));
    QVERIFY(!QFileInfo::exists(ZQ::desktopEntryPath(m_data)));
    QVERIFY(!QFileInfo::exists(ZQ::mimePackagePath(m_data)));
    QVERIFY(!QFileInfo::exists(ZQ::desktopIconPath(m_data)));
    QVERIFY(QFileInfo::exists(otherApp));
    // The list was created by applying, yet removal empties the group and keeps the file.
    QCOMPARE(readAll(m_config + QStringLiteral("/mimeapps.list")),
             QByteArray("[Default Applications]\n"));
    // The rebuilt database no longer knows the types.
    QVERIFY(!readAll(m_data + QStringLiteral("/mime/globs2")).contains("zqproj"));
    // Removal has to store false and not just drop the keys: an absent key would read as an
    // invalid QVariant, which is not equal to false.
    for (const char *key : {"General/assocZc", "General/assocZui", "General/assocZqproj"})
        QCOMPARE(m_settings->value(QLatin1String(key)), QVariant(false));
}

void TestFileAssociations::unwritableDataFolderLeavesNothing()
{
    // A choice from earlier. The failed run must leave it true, although .zc is not among the
    // extensions requested below.
    m_settings->setValue(QStringLiteral("General/assocZc"), true);
    if (geteuid() == 0) {
        // Root writes anywhere: the data folder lies below a plain file instead.
        QVERIFY(writeAll(tempPath(QStringLiteral("plain")), "x"));
        m_data = tempPath(QStringLiteral("plain/data"));
    } else {
        QVERIFY(QDir().mkpath(m_data));
        // Read and execute without write: nothing can be created inside, but the folder can still
        // be listed for the check below.
        QVERIFY(QFile::setPermissions(m_data,
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    }
    QString error;
    QVERIFY(!apply({QStringLiteral(".zui")}, &error));
    // The folder is blocked in two different ways, depending on the user, so either of two
    // messages is accepted.
    QVERIFY2(error.startsWith(QStringLiteral("无法创建文件夹"))
                 || error.endsWith(QStringLiteral("不是文件夹")),
             qPrintable(error));
    // The failure in the data folder has to stop the run before anything is set up on the config
    // side.
    QVERIFY(!QFileInfo::exists(m_config));
    // For root the path runs through a plain file, so there is no folder to list.
    if (QFileInfo(m_data).isDir())
        QCOMPARE(filesBelow(m_data), QStringList());
    QCOMPARE(m_settings->value(QStringLiteral("General/assocZc")), QVariant(true));
    QVERIFY(!m_settings->contains(QStringLiteral("General/assocZui")));
    // Gives the owner write access back before cleanup() deletes the tree.
    if (geteuid() != 0)
        QFile::setPermissions(m_data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestFileAssociations::failingDatabaseToolUndoesTheFiles()
{
    // A database tool that fails after every file was written.
    const QString tools = tempPath(QStringLiteral("tools"));
    QVERIFY(QDir().mkpath(tools));
    const QString tool = tools + QStringLiteral("/update-mime-database");
    // The message on stderr and the exit code 3 both have to turn up in the reported error. The
    // script uses only commands built into the shell, as PATH will hold nothing but this folder.
    QVERIFY(writeAll(tool, "#!/bin/sh\necho 'no space left' >&2\nexit 3\n"));
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // Replaces PATH instead of adding to it, so an installed update-mime-database cannot be found
    // in place of this one.
    qputenv("PATH", QFile::encodeName(tools));
    QVERIFY(QDir().mkpath(m_config));
    const QString list = m_config + QStringLiteral("/mimeapps.list");
    QVERIFY(writeAll(list, otherMimeApps));

    QString error;
    const bool done = apply({QStringLiteral(".zqproj")}, &error);
    // Restored before the first check: a failing QVERIFY leaves the function at once, and later
    // tests would then run without their tools.
    qputenv("PATH", path);
    QVERIFY(!done);
    // The line break that echo adds is gone from the message.
    QCOMPARE(error, QStringLiteral("update-mime-database 失败（退出码 3）：no space left"));
    QCOMPARE(readAll(list), QByteArray(otherMimeApps));
    // Also proves that no backup or temporary file stays next to the restored list.
    QCOMPARE(filesBelow(m_config), QStringList {QStringLiteral("mimeapps.list")});
    // The data folder did not exist before the call, so undoing must remove the created folders as
    // well as the files.
    QVERIFY(!QFileInfo::exists(m_data));
    QVERIFY(!m_settings->contains(QStringLiteral("General/assocZqproj")));
}

// Written out instead of using QTEST_MAIN because the probe has to be handled before any test
// object or GUI application exists.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(mimeProbeVariable)) {
        // A core application is enough to look up a MIME type and needs no display.
        QCoreApplication app(argc, argv);
        QTextStream(stdout)
            << QMimeDatabase().mimeTypeForFile(qEnvironmentVariable(mimeProbeVariable)).name();
        return 0;
    }
    QApplication app(argc, argv);
    TestFileAssociations test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_file_associations.moc"
