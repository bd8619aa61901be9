/*
 * Drives ProjectManager against real folders on disk and checks three things after each step: the
 * project record, the signals sent and the files left behind. Before every test function and every
 * data row, init() makes a fresh temporary folder and deletes the settings file, so the recent
 * projects of one test do not reach the next. A test then creates a project there or writes one by
 * hand, spies on the manager and calls it. Functions ending in _data fill a table, and the
 * function of the same name runs once for each row. Texts that must match byte for byte are
 * compared with files in a golden folder.
 */
#include "apppaths.h"
#include "projectfile.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "projecttesting.h"
#include "signallog.h"
#include "toolchainname.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using ZQTest::fileTree;
using ZQTest::newProjectRecord;
using ZQTest::readFile;
using ZQTest::SignalLog;
using ZQTest::writeFile;

namespace {

// Not Latin text, so folder names, file names and file contents all have to carry it through UTF-8
// unharmed.
const QString projectName = QStringLiteral("示例工程");

// ZQ_TEST_DATA_DIR must be defined as a string literal, because it is joined to "/golden/" at
// compile time.
QString goldenDir(const QString &sub)
{
    return QStringLiteral(ZQ_TEST_DATA_DIR "/golden/") + sub;
}

// A hand-written project folder: the project file plus the files named.
QString writeProject(const QString &folder, const QByteArray &json,
                     const QString &fileName = QStringLiteral("p.zqproj"))
{
    // Callers pass folders that do not exist yet, such as dir() + "/A", and rely on writeFile
    // making them.
    writeFile(folder + QLatin1Char('/') + fileName, json);
    return folder + QLatin1Char('/') + fileName;
}

// Takes the first argument of each recorded signal, in the order sent. The spied signal must have
// at least one argument, since at(0) on an empty list is out of range.
QStringList errorsOf(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toString();
    return list;
}

// Turns one field of the record into text, so that readDefaults() can use a single "expected"
// column for strings, numbers, flags, lists and dates. A field name it does not know gives a text
// that matches no row, so a mistyped row fails.
QString fieldText(const ZQ::ProjectInfo &p, const QString &field)
{
    if (field == QLatin1String("version"))
        return p.version;
    if (field == QLatin1String("targetPlatform"))
        return p.targetPlatform;
    if (field == QLatin1String("compiler"))
        return p.compiler;
    if (field == QLatin1String("unicode"))
        return p.unicode ? QStringLiteral("true") : QStringLiteral("false");
    if (field == QLatin1String("uiBackend"))
        return p.uiBackend;
    if (field == QLatin1String("beautificationScheme"))
        return QString::number(p.beautificationScheme);
    if (field == QLatin1String("encryptLevel"))
        return QString::number(p.encryptLevel);
    // These three fields are shown together because the defaults of the main and startup windows
    // follow from the list, for example "ui/a.zui|ui/b.zui main=ui/a.zui startup=ui/b.zui".
    if (field == QLatin1String("windows"))
        return p.windowFiles.join(QLatin1Char('|')) + QStringLiteral(" main=") + p.mainWindowFile
            + QStringLiteral(" startup=") + p.startupWindowFile;
    // An empty entry in the list stays visible as two separators in a row.
    if (field == QLatin1String("sourceFiles"))
        return p.sourceFiles.join(QLatin1Char('|'));
    // A null date would print as an empty string, so it gets a word of its own.
    if (field == QLatin1String("created"))
        return p.created.isNull() ? QStringLiteral("null")
                                  : p.created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QStringLiteral("<unknown field>");
}

} // namespace

// QtTest finds the private slots through the meta-object and runs them in declaration order. It
// calls initTestCase() once at the start and init() before each test function and each data row,
// and it uses slots ending in _data as tables instead of running them as tests.
class TestProjectModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void signalsInDeclarationOrder();
    void effectiveWindowFiles_data();
    void effectiveWindowFiles();
    void createProjectMatchesGolden_data();
    void createProjectMatchesGolden();
    void createProjectFailuresRestoreRecord();
    void existingSkeletonFileIsRefused_data();
    void existingSkeletonFileIsRefused();
    void readDefaults_data();
    void readDefaults();
    void roundTrip();
    void openFailures_data();
    void openFailures();
    void nameFromFileDecidesSaveFile_data();
    void nameFromFileDecidesSaveFile();
    void quotesAndAnglesInName();
    void failedCommitKeepsOldFile();
    void openingScansFolders();
    void secondFileOfOpenFolderOnlyActivates();
    void findOpenProjectKey_data();
    void findOpenProjectKey();
    void closingAndSwitching();
    void watcherFollowsOpenProjects();
    void fileListOperations();
    void recentProjects();
    void addWindow_data();
    void addWindow();
    void addWindowRefusals();
    void typedNames_data();
    void typedNames();
    void removeAndChooseWindows();
    void renameWindow();
    void entriesOutsideFolderAreNeverTouched();

private:
    // Lives as long as the test object, because the settings path set in initTestCase() points
    // into it for the whole run.
    QTemporaryDir m_appDir;
    // Replaced by init(). Dropping the old object also deletes its folder with everything in it.
    QScopedPointer<QTemporaryDir> m_dir;
    // Usable only once init() has run, since m_dir is null before that.
    QString dir() const { return m_dir->path(); }
};

void TestProjectModel::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    // Settings (the recent projects) go to this folder's conf/zqide.ini.
    ZQ::setApplicationDirPathForTests(m_appDir.path());
}

void TestProjectModel::init()
{
    // The new folder is made before reset() deletes the old one, so two rows in succession cannot
    // get the same path.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The result is not checked: before the first test there may be no settings file to remove.
    QFile::remove(ZQ::settingsIniPath());
}

// Pins the full list of signals, their order and their parameter types. Qt normalises signatures,
// so a parameter of type const QString & shows up as QString. projectClosed is there twice, with
// and without a key, and later tests tell the two apart by exactly these texts.
void TestProjectModel::signalsInDeclarationOrder()
{
    ProjectManager pm;
    QCOMPARE(
        SignalLog::declaredSignals(&pm),
        QStringList({"projectCreated(ZQ::ProjectInfo)", "projectOpened(ZQ::ProjectInfo)",
                     "projectSaved()", "projectClosed()", "projectClosed(QString)",
                     "projectModified()", "activeProjectChanged(QString)", "fileAdded(QString)",
                     "fileRemoved(QString)", "fileRenamed(QString,QString)", "fileChanged(QString)",
                     "windowFileAdded(QString)", "windowFileRemoved(QString)",
                     "windowFileRenamed(QString,QString)", "mainWindowChanged(QString)",
                     "startupWindowChanged(QString)", "recentProjectsChanged()",
                     "errorOccurred(QString)"}));
}

// The rows fix three rules: windowFiles wins over uiFiles whenever it has entries, uiFiles is used
// when it has none, and the main window moves to the front only if it is in the chosen list. With
// main "b" the list a, b, c becomes b, a, c, while main "z" changes nothing.
void TestProjectModel::effectiveWindowFiles_data()
{
    QTest::addColumn<QStringList>("windowFiles");
    QTest::addColumn<QStringList>("uiFiles");
    QTest::addColumn<QString>("mainWindow");
    QTest::addColumn<QStringList>("effective");
    QTest::newRow("main moves first")
        << QStringList {"a", "b", "c"} << QStringList {"x"} << "b" << QStringList {"b", "a", "c"};
    QTest::newRow("main not listed")
        << QStringList {"a", "b"} << QStringList() << "z" << QStringList {"a", "b"};
    QTest::newRow("no main") << QStringList {"a", "b"} << QStringList() << ""
                             << QStringList {"a", "b"};
    QTest::newRow("older list") << QStringList() << QStringList {"x", "y"} << "y"
                                << QStringList {"y", "x"};
    QTest::newRow("none") << QStringList() << QStringList() << "a" << QStringList();
}

void TestProjectModel::effectiveWindowFiles()
{
    QFETCH(QStringList, windowFiles);
    QFETCH(QStringList, uiFiles);
    QFETCH(QString, mainWindow);
    QFETCH(QStringList, effective);
    // A bare record is enough here, so neither a manager nor a file is involved.
    ZQ::ProjectInfo p;
    p.windowFiles = windowFiles;
    p.uiFiles = uiFiles;
    p.mainWindowFile = mainWindow;
    QCOMPARE(p.effectiveWindowFiles(), effective);
}

void TestProjectModel::createProjectMatchesGolden_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("mainWindow");
    // The row name also names the golden folder of that backend. The file extension is asked from
    // ProjectManager, so the expected main window follows whatever the backend uses.
    for (const char *backend : {"win32", "zqwin", "dezu", "wxwidgets", "d2dwin"}) {
        QTest::newRow(backend) << QString::fromLatin1(
            backend) << QStringLiteral("ui/主窗口") + ProjectManager::windowFileExtension(backend);
    }
}

// Creates one project per backend and compares every file in it with the golden copy. Two things
// differ between runs or machines and are evened out first: the creation time in the new files and
// the default tool chain in the golden ones.
void TestProjectModel::createProjectMatchesGolden()
{
    QFETCH(QString, backend);
    QFETCH(QString, mainWindow);
    // The parents of the project folder do not exist yet.
    const QString path = dir() + QStringLiteral("/a/b/") + projectName;
    ProjectManager pm;
    // Connected before the project is created, so the log checked further down holds every signal
    // of the creation.
    SignalLog log(&pm);
    QSignalSpy created(&pm, &ProjectManager::projectCreated);
    QVERIFY(pm.createProject(newProjectRecord(projectName, path, backend)));

    const ZQ::ProjectInfo p = pm.currentProject();
    QVERIFY(p.created.isValid());
    // Because both times are equal, replacing the creation time below also covers the places where
    // the modification time is written.
    QCOMPARE(p.modified, p.created);
    const QString golden = goldenDir(backend);
    const QStringList files = fileTree(path);
    // Comparing the names first shows a missing or surplus file. The loop below only walks the
    // files that were made.
    QCOMPARE(files, fileTree(golden));
    // These folders hold no file that could be compared, so they are checked on their own.
    for (const char *empty : {"resource", "output"}) {
        QVERIFY(QFileInfo(path + QLatin1Char('/') + QLatin1String(empty)).isDir());
        QVERIFY(QDir(path + QLatin1Char('/') + QLatin1String(empty)).isEmpty());
    }
    for (const QString &file : files) {
        QByteArray actual = readFile(path + QLatin1Char('/') + file);
        // The time occurs in two spellings, with a blank and with a "T" between date and time:
        // 2024-03-05 06:07:08 and 2024-03-05T06:07:08 both become @TIME@. Without an AM/PM part in
        // the format, "hh" counts to 23 just as "HH" does.
        actual.replace(p.created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8(),
                       "@TIME@");
        actual.replace(p.created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8(),
                       "@TIME@");
        QByteArray expected = readFile(golden + QLatin1Char('/') + file);
        // The golden files name MinGW. Putting in this platform's default lets the same files
        // serve on platforms with another tool chain.
        expected.replace("\"MinGW\"", '"' + ZQPlatform::defaultToolChainName().toUtf8() + '"');
        // On failure this prints the file name and the whole text that was made, which helps when
        // a golden file has to be updated on purpose.
        QVERIFY2(actual == expected, qPrintable(file + QStringLiteral(":\n") + actual));
    }

    QCOMPARE(p.sourceFiles,
             QStringList({"source/globals.zc", "source/constants.zc", "source/main.zc"}));
    QCOMPARE(p.windowFiles, QStringList {mainWindow});
    // The first window goes into both the current and the older list. Windows added later join
    // windowFiles alone, as addWindow() checks.
    QCOMPARE(p.uiFiles, QStringList {mainWindow});
    QCOMPARE(p.mainWindowFile, mainWindow);
    QCOMPARE(p.startupWindowFile, mainWindow);
    QCOMPARE(pm.openProjectPaths(), QStringList {path});
    QVERIFY(pm.hasOpenProject());
    // Creation has already written the project file, so nothing is left to save.
    QVERIFY(!pm.isModified());
    QCOMPARE(pm.watchedPaths(), QStringList {path});
    QCOMPARE(pm.recentProjects().value(0), path + QLatin1Char('/') + projectName + ".zqproj");
    // The recent list is updated before projectCreated is sent, and the project becomes active
    // last. Creation sends neither projectOpened nor projectSaved.
    QCOMPARE(log.names,
             QStringList({"recentProjectsChanged()", "projectCreated(ZQ::ProjectInfo)",
                          "activeProjectChanged(QString)"}));
    QCOMPARE(created.at(0).at(0).value<ZQ::ProjectInfo>(), p);

    // Read back, the project is the record that was made.
    ProjectManager other;
    // The second manager has nothing but the file to go by, so an equal record means that no field
    // was lost or altered in writing and reading.
    QVERIFY(other.openProject(path + QLatin1Char('/') + projectName + ".zqproj"));
    ZQ::ProjectInfo reread = other.currentProject();
    QCOMPARE(reread, p);
}

// With one project open, two attempts to create another fail. The open project must stay current
// with an unchanged record, and the list of open projects must not grow.
void TestProjectModel::createProjectFailuresRestoreRecord()
{
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("甲", dir() + "/甲")));
    const ZQ::ProjectInfo before = pm.currentProject();
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);

    // Below a plain file no folder can be made.
    writeFile(dir() + "/plain", "x");
    QVERIFY(!pm.createProject(newProjectRecord("乙", dir() + "/plain/乙")));
    QCOMPARE(pm.currentProject(), before);
    // A name that would put the project file elsewhere is no project name.
    QVERIFY(!pm.createProject(newProjectRecord("../乙", dir() + "/乙")));
    // The folder path itself was acceptable and only the name was not, yet no folder is left
    // behind.
    QVERIFY(!QFileInfo::exists(dir() + "/乙"));
    // Exactly one message for each refused call, in order.
    QCOMPARE(errorsOf(errors),
             QStringList({"Failed to create project directory", "Invalid project name"}));
    QCOMPARE(pm.currentProject(), before);
    QCOMPARE(pm.openProjectPaths(), QStringList {dir() + "/甲"});
}

// Each row names one file that a new project would have to write. It is put in place first, to
// show that any one of them stops the creation.
void TestProjectModel::existingSkeletonFileIsRefused_data()
{
    QTest::addColumn<QString>("existing");
    QTest::newRow("main source") << "source/main.zc";
    QTest::newRow("globals") << "source/globals.zc";
    QTest::newRow("main window") << "ui/主窗口.zui";
    QTest::newRow("project file") << "工程.zqproj";
    QTest::newRow("dangling link") << "source/constants.zc";
}

void TestProjectModel::existingSkeletonFileIsRefused()
{
    QFETCH(QString, existing);
    const QString path = dir() + "/工程";
    const QString full = path + QLatin1Char('/') + existing;
    // Wrapping the tag in QByteArray compares the text, where two plain char pointers would
    // compare addresses. The link points to a file that does not exist, so QFileInfo::exists(),
    // which follows links, reports nothing there, although writing to the path would create the
    // link's target.
    if (QByteArray(QTest::currentDataTag()) == "dangling link") {
        // QFile::link() does not make missing parent folders.
        QDir().mkpath(path + "/source");
        QVERIFY(QFile::link(dir() + "/nowhere", full));
    } else {
        writeFile(full, "用户的文件");
    }
    // Taken with the obstacle already in place, so an equal list afterwards means that no other
    // project file was written before the refusal.
    const QStringList before = fileTree(path);
    ProjectManager pm;
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    QVERIFY(!pm.createProject(newProjectRecord("工程", path)));
    QCOMPARE(errorsOf(errors), QStringList {"File already exists: " + full});
    QCOMPARE(fileTree(path), before);
    // isFile() follows links and is false for the dangling one, which has no content to compare.
    if (QFileInfo(full).isFile())
        QCOMPARE(readFile(full), QByteArray("用户的文件"));
    // This file would appear if the project had been written through the link.
    QVERIFY(!QFileInfo::exists(dir() + "/nowhere"));
    QVERIFY(!pm.hasOpenProject());
}

// Each row gives a project file, the field to look at and its expected text. A missing key and a
// value of the wrong type both lead to the default, and values are not converted between types.
void TestProjectModel::readDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    const QString toolChain = ZQPlatform::defaultToolChainName();
    QTest::newRow("version missing") << QByteArray("{}") << "version"
                                     << "1.0.0";
    // The number 2 is not turned into "2".
    QTest::newRow("version of another type") << QByteArray(R"({"version": 2})") << "version"
                                             << "1.0.0";
    QTest::newRow("platform missing") << QByteArray("{}") << "targetPlatform"
                                      << "x64";
    QTest::newRow("compiler missing") << QByteArray("{}") << "compiler" << toolChain;
    QTest::newRow("compiler MSVC kept") << QByteArray(R"({"compiler": "MSVC"})") << "compiler"
                                        << "MSVC";
    // The text "no" does not count as false. The wrong type is dropped and the default, true,
    // applies.
    QTest::newRow("unicode of another type") << QByteArray(R"({"unicode": "no"})") << "unicode"
                                             << "true";
    QTest::newRow("unicode false") << QByteArray(R"({"unicode": false})") << "unicode"
                                   << "false";
    QTest::newRow("encrypt level missing") << QByteArray("{}") << "encryptLevel"
                                           << "1";
    // A scheme out of range falls back to 3 and is not moved to the nearest permitted value: 7 and
    // -1 both give 3, while 5 is kept.
    QTest::newRow("scheme 7") << QByteArray(R"({"beautificationScheme": 7})")
                              << "beautificationScheme"
                              << "3";
    QTest::newRow("scheme -1") << QByteArray(R"({"beautificationScheme": -1})")
                               << "beautificationScheme"
                               << "3";
    QTest::newRow("scheme 5") << QByteArray(R"({"beautificationScheme": 5})")
                              << "beautificationScheme"
                              << "5";
    QTest::newRow("backend missing") << QByteArray("{}") << "uiBackend"
                                     << "win32";
    // Here the window files decide what "advanced" turns into: with nothing but .xml windows it
    // becomes dezu.
    QTest::newRow("advanced with xml windows")
        << QByteArray(R"({"uiBackend": "advanced", "windowFiles": ["ui/a.xml", "ui/b.xml"]})")
        << "uiBackend"
        << "dezu";
    // One .xml file beside the .zqwin file is enough to keep the project from being read as zqwin.
    QTest::newRow("missing with zqwin and xml")
        << QByteArray(R"({"windowFiles": ["ui/a.zqwin", "ui/b.xml"]})") << "uiBackend"
        << "win32";
    // The extension is compared without regard to letter case.
    QTest::newRow("zqwin only, any case")
        << QByteArray(R"({"uiBackend": "", "windowFiles": ["ui/a.ZQWIN"]})") << "uiBackend"
        << "zqwin";
    // Without any window list, the extension of the main window file is used to find the backend.
    QTest::newRow("main window file decides")
        << QByteArray(R"({"mainWindowFile": "ui/m.zqwin"})") << "uiBackend"
        << "zqwin";
    // A backend named in the file is not overruled by the extension of its windows.
    QTest::newRow("d2dwin stays") << QByteArray(
        R"({"uiBackend": "d2dwin", "windowFiles": ["a.zui"]})")
                                  << "uiBackend"
                                  << "d2dwin";
    // When the windows come from uiFiles, the main window named in the file is not kept. It says
    // ui/b.zui, yet both the main and the startup window become the first entry, ui/a.zui.
    QTest::newRow("uiFiles fallback")
        << QByteArray(R"({"uiFiles": ["ui/a.zui", "ui/b.zui"], "mainWindowFile": "ui/b.zui"})")
        << "windows"
        << "ui/a.zui|ui/b.zui main=ui/a.zui startup=ui/a.zui";
    // Only the missing main window is filled in with the first entry. The startup window given in
    // the file stays.
    QTest::newRow("main window defaults to first")
        << QByteArray(
               R"({"windowFiles": ["ui/a.zui", "ui/b.zui"], "startupWindowFile": "ui/b.zui"})")
        << "windows"
        << "ui/a.zui|ui/b.zui main=ui/a.zui startup=ui/b.zui";
    // Entries that are not strings become empty strings, and repeats are dropped. The 3 gives "",
    // the second "a.zc" goes, "A.zc" stays because letter case counts, and null gives a second ""
    // that goes too. Left are "a.zc", "" and "A.zc".
    QTest::newRow("duplicates and non-strings")
        << QByteArray(R"({"sourceFiles": ["a.zc", 3, "a.zc", "A.zc", null]})") << "sourceFiles"
        << "a.zc||A.zc";
    QTest::newRow("created parsed")
        << QByteArray(R"({"created": "2024-03-05T06:07:08"})") << "created"
        << "2024-03-05 06:07:08";
    // A date that cannot be read stays null and is not replaced by the current time.
    QTest::newRow("created unparsable") << QByteArray(R"({"created": "gestern"})") << "created"
                                        << "null";
}

// The folder holds nothing but the project file, so the scan made on opening adds no entries and
// the field shows what was read or defaulted.
void TestProjectModel::readDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const QString file = writeProject(dir(), json);
    ProjectManager pm;
    QVERIFY(pm.openProject(file));
    QCOMPARE(fieldText(pm.currentProject(), field), expected);
    // The JSON holds no path. It comes from where the project file lies.
    QCOMPARE(pm.currentProject().path, dir());
}

// The text below must look exactly as QJsonDocument writes it, with keys in alphabetical order,
// four blanks of indentation and an empty array on two lines. Any other layout would fail the
// comparison even with equal values.
void TestProjectModel::roundTrip()
{
    // Every field away from its default; the saved file is the same text again.
    const QByteArray text = R"({
    "author": "张三",
    "beautificationScheme": 5,
    "compiler": "MSVC",
    "created": "2023-01-02T03:04:05",
    "description": "说明\n第二行 \"引号\"",
    "encryptLevel": 3,
    "encryptSource": true,
    "globalConstFile": "source/c.zc",
    "globalVarsFile": "source/g.zc",
    "mainWindowFile": "ui/b.zqwin",
    "modified": "2023-06-07T08:09:10",
    "name": "往返",
    "resourceFiles": [
        "res/a.png"
    ],
    "sourceFiles": [
        "x.zc",
        "/abs/y.zc"
    ],
    "startupWindowFile": "ui/a.zqwin",
    "targetPlatform": "x86",
    "uiBackend": "zqwin",
    "uiFiles": [
    ],
    "unicode": false,
    "useBeautification": true,
    "version": "2.1",
    "windowFiles": [
        "ui/a.zqwin",
        "ui/b.zqwin"
    ]
}
)";
    // The file is named after the "name" in the text, because saving goes to a file of that name.
    // Otherwise saveProject() would write a second file and this one would stay unchanged whatever
    // happened.
    const QString file = writeProject(dir(), text, QStringLiteral("往返.zqproj"));
    ProjectManager pm;
    QVERIFY(pm.openProject(file));
    // A copy, since saving changes the manager's own record.
    const ZQ::ProjectInfo read = pm.currentProject();
    QCOMPARE(read.encryptLevel, 3);
    QCOMPARE(read.sourceFiles, QStringList({"x.zc", "/abs/y.zc"}));
    QVERIFY(pm.saveProject());
    QCOMPARE(readFile(file), text);
    // The text on disk still carries the old modification time, as the comparison above shows,
    // while the record in memory has moved on to a newer one.
    QVERIFY(pm.currentProject().modified > read.modified);

    // Converts a record directly, without a manager, to see how an empty backend and an unset date
    // are written. The check on "created" holds for an empty string and for an absent key alike,
    // as toString() gives an empty string for both.
    ZQ::ProjectInfo emptyBackend;
    emptyBackend.uiBackend.clear();
    QCOMPARE(ZQ::projectToJson(emptyBackend).value("uiBackend").toString(), QString("win32"));
    QCOMPARE(ZQ::projectToJson(emptyBackend).value("created").toString(), QString());
}

void TestProjectModel::openFailures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << QByteArray() << "Failed to open project file";
    // The first two rows need no content: openFailures() goes by their names to leave the path
    // empty or to put a folder there.
    QTest::newRow("folder") << QByteArray() << "Failed to open project file";
    QTest::newRow("invalid JSON") << QByteArray("{\"name\": ") << "Invalid project file format";
    QTest::newRow("array") << QByteArray("[1]") << "Invalid project file format";
}

// A project is already open when the second one fails to open. It has to remain the active one
// with its record untouched, and there must be one error and no projectOpened.
void TestProjectModel::openFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("甲", dir() + "/甲")));
    const ZQ::ProjectInfo before = pm.currentProject();
    const QString file = dir() + "/其他/x.zqproj";
    const QByteArray tag = QTest::currentDataTag();
    // A folder with the name of a project file exists but cannot be read as a file, which has to
    // give the same error as a missing one.
    if (tag == "folder")
        QDir().mkpath(file);
    else if (tag != "missing")
        writeFile(file, content);
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    QSignalSpy opened(&pm, &ProjectManager::projectOpened);
    QVERIFY(!pm.openProject(file));
    QCOMPARE(errorsOf(errors), QStringList {error});
    QCOMPARE(opened.count(), 0);
    QCOMPARE(pm.currentProject(), before);
    QCOMPARE(pm.openProjectPaths(), QStringList {dir() + "/甲"});
}

// The "name" inside the file decides which file a save goes to, provided it can serve as a single
// file name. Names with a separator, "..", an empty name and one with a line break fall back to
// the name of the file that was opened.
void TestProjectModel::nameFromFileDecidesSaveFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("savedAs");
    QTest::newRow("other name") << "新名"
                                << "新名.zqproj";
    QTest::newRow("climbs out") << "../外面"
                                << "旧.zqproj";
    QTest::newRow("sub-folder") << "a/b"
                                << "旧.zqproj";
    QTest::newRow("backslash") << "a\\b"
                               << "旧.zqproj";
    QTest::newRow("dot dot") << ".."
                             << "旧.zqproj";
    QTest::newRow("empty") << ""
                           << "旧.zqproj";
    QTest::newRow("line break") << "a\nb"
                                << "旧.zqproj";
}

void TestProjectModel::nameFromFileDecidesSaveFile()
{
    QFETCH(QString, name);
    QFETCH(QString, savedAs);
    const QString folder = dir() + "/项目";
    QJsonObject object {{"name", name}};
    const QByteArray original = QJsonDocument(object).toJson();
    const QString file = writeProject(folder, original, "旧.zqproj");
    ProjectManager pm;
    QVERIFY(pm.openProject(file));
    QVERIFY(pm.saveProject());
    QStringList expected {savedAs};
    // With a usable new name the save makes a second file: 旧.zqproj stays beside 新名.zqproj with
    // its old content.
    if (savedAs != QStringLiteral("旧.zqproj")) {
        expected << QStringLiteral("旧.zqproj");
        QCOMPARE(readFile(file), original);
    }
    expected.sort();
    // The tree is listed from the temporary folder and not from the project folder, so a file
    // written one level up would be noticed. Replacing the start of each text puts the folder name
    // in front of it.
    QCOMPARE(fileTree(dir()),
             QStringList(expected).replaceInStrings(QRegularExpression("^"), "项目/"));
    const QJsonObject saved
        = QJsonDocument::fromJson(readFile(folder + QLatin1Char('/') + savedAs)).object();
    // After a fallback the stored name is changed too: a project named "a/b" is saved with the
    // name 旧.
    QCOMPARE(saved.value("name").toString(), QFileInfo(savedAs).completeBaseName());
}

// The name contains characters that have a meaning in JSON and in XML, so it fails to come back
// unchanged wherever a writer leaves out the escaping. It is tried on an opened and saved project
// first, then on new ones.
void TestProjectModel::quotesAndAnglesInName()
{
    // A name written by hand into a project file may hold what a typed name may not.
    const QString name = QStringLiteral("他说\"你好\" <b> & 'x'");
    const QString folder = dir() + "/手写";
    const QString file
        = writeProject(folder, QJsonDocument(QJsonObject {{"name", name}}).toJson(), "手写.zqproj");
    ProjectManager pm;
    QVERIFY(pm.openProject(file));
    QCOMPARE(pm.currentProject().name, name);
    QVERIFY(pm.saveProject());
    QJsonParseError error;
    const QJsonDocument saved
        = QJsonDocument::fromJson(readFile(folder + QLatin1Char('/') + name + ".zqproj"), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(saved.object().value("name").toString(), name);

    // New projects of that name: every design file parses and carries the name as its title.
    for (const char *backend : {"win32", "zqwin", "dezu", "d2dwin"}) {
        const QString path = dir() + QLatin1Char('/') + QLatin1String(backend);
        ProjectManager creator;
        QVERIFY(creator.createProject(newProjectRecord(name, path, backend)));
        const QByteArray design
            = readFile(path + QLatin1Char('/') + creator.currentProject().mainWindowFile);
        QString title;
        // Designs of win32 and zqwin are JSON, those of dezu and d2dwin are XML.
        if (QByteArray(backend) == "win32" || QByteArray(backend) == "zqwin") {
            const QJsonDocument doc = QJsonDocument::fromJson(design, &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
            // The title sits in the first component. If any step of this chain is missing, Qt
            // returns an empty value and not an error, so the comparison below fails cleanly.
            title = doc.object()
                        .value("components")
                        .toArray()
                        .at(0)
                        .toObject()
                        .value("properties")
                        .toObject()
                        .value("text")
                        .toString();
        } else {
            QXmlStreamReader xml(design);
            // Keeps the first "text" attribute that is not empty but reads on to the end, because
            // hasError() can only speak for the part that was read.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.attributes().hasAttribute("text")
                    && title.isEmpty())
                    title = xml.attributes().value("text").toString();
            }
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        }
        QCOMPARE(title, name);
        const QJsonDocument project
            = QJsonDocument::fromJson(readFile(path + QLatin1Char('/') + name + ".zqproj"), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(project.object().value("name").toString(), name);
    }
}

// Makes writing the project file fail halfway, then checks that the old file is intact, no partial
// file is left and the change can still be saved afterwards.
void TestProjectModel::failedCommitKeepsOldFile()
{
    const QString path = dir() + "/满";
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("满", path)));
    const QString file = path + "/满.zqproj";
    const QByteArray before = readFile(file);

    ZQ::ProjectInfo settings = pm.currentProject();
    // Long enough to push the file far beyond the 512 bytes permitted below, and easy to find
    // again once it has been saved.
    settings.description = QString(4000, QLatin1Char('x'));
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    QSignalSpy saved(&pm, &ProjectManager::projectSaved);
    // The disk fills up while the project file is written: writes beyond 512 bytes fail.
    rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Once it is ignored, the
    // write returns an error that the manager can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so a process without special rights
    // can raise the soft one again.
    small.rlim_cur = 512;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    pm.updateProjectSettings(settings);
    // Restored before any check is made: a failing QCOMPARE returns from the function at once, and
    // the limit would then hit every later write of the process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(errorsOf(errors), QStringList {"Failed to save project"});
    QCOMPARE(saved.count(), 0);
    // The new settings stay in memory and still count as unsaved, which is what lets the second
    // save below succeed.
    QVERIFY(pm.isModified());
    QCOMPARE(readFile(file), before);
    // The filter matches ".zqproj" anywhere in a name, so a temporary file named after the project
    // file would show up as well.
    QCOMPARE(fileTree(path).filter(".zqproj"), QStringList {"满.zqproj"});
    QVERIFY(pm.saveProject());
    QVERIFY(readFile(file).contains(QByteArray(4000, 'x')));
}

// Files that lie in the project's folders but are not in its lists are added on opening, and the
// result is saved right away. Opening the same project again finds nothing new and must not save.
void TestProjectModel::openingScansFolders()
{
    const QString file = writeProject(
        dir(), R"({"name": "扫描", "sourceFiles": ["source/main.zc"]})", "扫描.zqproj");
    // Two of these source files must not be picked up: source/x.zpp for its extension, and top.zc
    // because .zc files are taken from "source" but not from the top folder.
    for (const char *name :
         {"source/main.zc", "source/extra.zc", "source/t.zt", "source/d.zpi", "source/x.zpp",
          "top.zt", "top.zpi", "top.zc", "ui/a.zui", "ui/b.xml", "ui/c.zqwin"})
        writeFile(dir() + QLatin1Char('/') + QLatin1String(name), "");
    ProjectManager pm;
    QSignalSpy saved(&pm, &ProjectManager::projectSaved);
    QVERIFY(pm.openProject(file));
    const ZQ::ProjectInfo p = pm.currentProject();
    // The listed entry stays first. The new ones follow sorted by name, those from "source" before
    // those from the top folder.
    QCOMPARE(p.sourceFiles,
             QStringList({"source/main.zc", "source/d.zpi", "source/extra.zc", "source/t.zt",
                          "top.zpi", "top.zt"}));
    // A win32 project lists its .zui files first, then the .xml files; .zqwin is not its kind.
    QCOMPARE(p.windowFiles, QStringList({"ui/a.zui", "ui/b.xml"}));
    // The project file names no main window, so the first window found takes that place, and the
    // startup window follows it.
    QCOMPARE(p.mainWindowFile, QString("ui/a.zui"));
    QCOMPARE(p.startupWindowFile, QString("ui/a.zui"));
    QVERIFY(!pm.isModified());
    // Saved at once.
    QCOMPARE(saved.count(), 1);
    const QJsonObject stored = QJsonDocument::fromJson(readFile(file)).object();
    // One entry that was listed and five that were found.
    QCOMPARE(stored.value("sourceFiles").toArray().size(), 6);
    QCOMPARE(stored.value("mainWindowFile").toString(), QString("ui/a.zui"));

    // Nothing new: nothing saved.
    ProjectManager again;
    QSignalSpy savedAgain(&again, &ProjectManager::projectSaved);
    QVERIFY(again.openProject(file));
    QCOMPARE(savedAgain.count(), 0);
}

// An open project is identified by its folder. Opening a second project file in that folder
// therefore switches to the project already open and does not read the file: the current name
// stays "A", not "A2", and the recent list does not change.
void TestProjectModel::secondFileOfOpenFolderOnlyActivates()
{
    const QString a = writeProject(dir() + "/A", R"({"name": "A"})", "A.zqproj");
    const QString a2 = writeProject(dir() + "/A", R"({"name": "A2"})", "A2.zqproj");
    const QString b = writeProject(dir() + "/B", R"({"name": "B"})", "B.zqproj");
    ProjectManager pm;
    QVERIFY(pm.openProject(a));
    QVERIFY(pm.openProject(b));
    // Taken after both projects are open, and the log starts after that, so what follows shows the
    // effect of the third call alone.
    const QStringList recent = pm.recentProjects();
    SignalLog log(&pm);
    QVERIFY(pm.openProject(a2));
    QCOMPARE(log.names, QStringList {"activeProjectChanged(QString)"});
    QCOMPARE(pm.openProjectPaths(), QStringList({dir() + "/A", dir() + "/B"}));
    QCOMPARE(pm.currentProject().name, QString("A"));
    QCOMPARE(pm.recentProjects(), recent);
}

// A path counts as belonging to an open project if it is the folder itself or a file directly in
// it, also by way of dot segments or a link. "proj/./sub/.." comes out as "proj" and is found,
// while the sub-folder "proj/sub" is not.
void TestProjectModel::findOpenProjectKey_data()
{
    QTest::addColumn<QString>("path"); // relative to the temporary folder
    QTest::addColumn<bool>("found");
    QTest::newRow("the folder") << "proj" << true;
    QTest::newRow("its project file") << "proj/p.zqproj" << true;
    QTest::newRow("a file in it") << "proj/notes.txt" << true;
    QTest::newRow("dot segments") << "proj/./sub/.." << true;
    QTest::newRow("trailing slash") << "proj/" << true;
    QTest::newRow("through a link") << "link" << true;
    QTest::newRow("a file through a link") << "link/p.zqproj" << true;
    QTest::newRow("other letter case") << "PROJ" << false;
    QTest::newRow("sub-folder") << "proj/sub" << false;
    QTest::newRow("unrelated") << "other" << false;
    QTest::newRow("empty") << "" << false;
}

void TestProjectModel::findOpenProjectKey()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    const QString project = writeProject(dir() + "/proj", R"({"name": "p"})");
    writeFile(dir() + "/proj/notes.txt", "");
    QDir().mkpath(dir() + "/proj/sub");
    QDir().mkpath(dir() + "/other");
    QVERIFY(QFile::link(dir() + "/proj", dir() + "/link"));
    ProjectManager pm;
    QVERIFY(pm.openProject(project));
    // The empty row must reach the manager as an empty path. Joined to the temporary folder it
    // would name an existing folder.
    const QString full = path.isEmpty() ? QString() : dir() + QLatin1Char('/') + path;
    // The key is the folder as it was opened, even when the question came through the link.
    QCOMPARE(pm.findOpenProjectKey(full), found ? dir() + "/proj" : QString());
    // With a single project open, being open and being active are the same.
    QCOMPARE(pm.isActiveProject(full), found);
}

// Follows two projects through switching and closing. The order of the signals matters here, since
// listeners learn from it which project went and which one took over.
void TestProjectModel::closingAndSwitching()
{
    const QString a = writeProject(dir() + "/A", R"({"name": "A"})", "A.zqproj");
    const QString b = writeProject(dir() + "/B", R"({"name": "B"})", "B.zqproj");
    ProjectManager pm;
    QVERIFY(pm.openProject(a));
    QVERIFY(pm.openProject(b));

    // A change to A survives a switch to B and back.
    QVERIFY(pm.setActiveProject(dir() + "/A"));
    QVERIFY(pm.addFile(dir() + "/A/source/new.zc"));
    // Both the project file and, as above, its folder are accepted to name a project.
    QVERIFY(pm.setActiveProject(b));
    QCOMPARE(pm.currentProject().name, QString("B"));
    // The unsaved entry is kept in A's own record while B is the active one.
    QCOMPARE(pm.projectInfo(dir() + "/A").sourceFiles, QStringList {"source/new.zc"});
    QVERIFY(pm.setActiveProject(dir() + "/A"));
    QCOMPARE(pm.currentProject().sourceFiles, QStringList {"source/new.zc"});
    pm.updateProjectSettings(pm.currentProject()); // saves A
    QCOMPARE(pm.projectInfo(dir() + "/A"), pm.currentProject());

    SignalLog log(&pm);
    QVERIFY(!pm.closeProject(dir() + "/elsewhere"));
    QVERIFY(!pm.setActiveProject(dir() + "/elsewhere"));
    QVERIFY(pm.setActiveProject(dir() + "/A")); // already active: no signal
    QCOMPARE(log.names, QStringList());
    QCOMPARE(pm.openProjectPaths().size(), 2);

    // With another project still open, the key of the closed one is sent first and then the change
    // to the remaining one. projectClosed() without a key is kept for the moment when no project
    // is left, as the next step shows.
    QVERIFY(pm.closeProject(a));
    QCOMPARE(log.names, QStringList({"projectClosed(QString)", "activeProjectChanged(QString)"}));
    QCOMPARE(pm.currentProject().name, QString("B"));
    QCOMPARE(pm.openProjectPaths(), QStringList {dir() + "/B"});

    log.names.clear();
    QVERIFY(pm.closeProject(dir() + "/B"));
    QCOMPARE(log.names, QStringList({"projectClosed(QString)", "projectClosed()"}));
    QVERIFY(!pm.hasOpenProject());
    QCOMPARE(pm.currentProject(), ZQ::ProjectInfo());
    QVERIFY(pm.closeProject(dir() + "/B")); // nothing open: true, no signal
    QCOMPARE(log.names.size(), 2);

    QVERIFY(pm.openProject(a));
    QVERIFY(pm.openProject(b));
    // The signal has two overloads, so the one with the key has to be picked explicitly.
    QSignalSpy closedKeys(&pm, QOverload<const QString &>::of(&ProjectManager::projectClosed));
    log.names.clear();
    QVERIFY(pm.closeAllProjects());
    // The projects are closed in the order they were opened. No activeProjectChanged is sent in
    // between, although A's closing leaves B open for a moment.
    QCOMPARE(log.names,
             QStringList({"projectClosed(QString)", "projectClosed(QString)", "projectClosed()"}));
    QCOMPARE(closedKeys.at(0).at(0).toString(), dir() + "/A");
    QCOMPARE(closedKeys.at(1).at(0).toString(), dir() + "/B");
    QVERIFY(pm.openProjectPaths().isEmpty());
    QVERIFY(!pm.hasOpenProject());
}

void TestProjectModel::watcherFollowsOpenProjects()
{
    const QString a = writeProject(dir() + "/A", R"({"name": "A"})", "A.zqproj");
    const QString b = writeProject(dir() + "/B", R"({"name": "B"})", "B.zqproj");
    ProjectManager pm;
    QVERIFY(pm.openProject(a));
    QVERIFY(pm.openProject(b));
    QStringList watched = pm.watchedPaths();
    // QFileSystemWatcher promises no order for its paths.
    watched.sort();
    QCOMPARE(watched, QStringList({dir() + "/A", dir() + "/B"}));
    QSignalSpy modified(&pm, &ProjectManager::projectModified);
    writeFile(dir() + "/B/new.txt", "x");
    // The change is reported through the event loop some time after the write. QTRY_VERIFY keeps
    // that loop running and repeats the check until it holds or its time is up.
    QTRY_VERIFY(modified.count() > 0);
    // Closing one project leaves no folder watched, also for the one still open.
    QVERIFY(pm.closeProject(a));
    QVERIFY(pm.watchedPaths().isEmpty());
}

// These calls work on the lists in the record. None of the files named here exist on disk, and
// adding, renaming and removing them succeeds all the same.
void TestProjectModel::fileListOperations()
{
    // There is no "windowFiles", so opening fills the window list from uiFiles. That is why
    // ui/a.zui is in both lists below.
    const QString file = writeProject(dir(), R"({"name": "p", "uiFiles": ["ui/a.zui"],
        "resourceFiles": ["res/x.png"], "sourceFiles": ["source/a.zc"]})");
    ProjectManager pm;
    QVERIFY(!pm.addFile(dir() + "/x.zc")); // no project yet
    QVERIFY(pm.openProject(file));
    SignalLog log(&pm);
    QSignalSpy added(&pm, &ProjectManager::fileAdded);
    QVERIFY(pm.addFile(dir() + "/source/b.zc"));
    QVERIFY(!pm.addFile(dir() + "/source/b.zc"));
    // The signal reports the absolute path, while the list holds the path relative to the project
    // folder.
    QCOMPARE(added.at(0).at(0).toString(), dir() + "/source/b.zc");
    QVERIFY(pm.isModified());
    QCOMPARE(pm.currentProject().sourceFiles, QStringList({"source/a.zc", "source/b.zc"}));

    QVERIFY(!pm.removeFile(dir() + "/nowhere.zc"));
    QVERIFY(pm.renameFile(dir() + "/res/x.png", dir() + "/res/y.png"));
    // After the first rename the old name is no longer listed, so there is nothing left to rename.
    QVERIFY(!pm.renameFile(dir() + "/res/x.png", dir() + "/res/z.png"));
    QCOMPARE(pm.currentProject().resourceFiles, QStringList {"res/y.png"});
    QVERIFY(pm.removeFile(dir() + "/ui/a.zui"));
    QCOMPARE(pm.currentProject().uiFiles, QStringList());
    // The window list is not the file list's business.
    QCOMPARE(pm.currentProject().windowFiles, QStringList {"ui/a.zui"});
    // The refused calls sent nothing. The calls that worked sent just their own signal, without
    // projectModified, even though the project counts as modified.
    QCOMPARE(log.names,
             QStringList(
                 {"fileAdded(QString)", "fileRenamed(QString,QString)", "fileRemoved(QString)"}));

    // A legacy design file joins the older list once, with its absolute path reported.
    QVERIFY(pm.addUiFile(dir() + "/ui/b.zui"));
    QVERIFY(!pm.addUiFile(dir() + "/ui/b.zui"));
    QCOMPARE(pm.currentProject().uiFiles, QStringList {"ui/b.zui"});
    QCOMPARE(pm.currentProject().windowFiles, QStringList {"ui/a.zui"});
    // One from addFile() and one from addUiFile(): both report through the same signal.
    QCOMPARE(added.count(), 2);
    QCOMPARE(added.at(1).at(0).toString(), dir() + "/ui/b.zui");
}

// The list holds ten entries, newest first and without repeats. Adding 1 to 11 leaves 11 down to
// 2, and 1 drops off the end. Adding 5 again moves it to the front, which gives 5, 11, 10 and so
// on, still ten. The inner block ends the first manager before the settings file is read.
void TestProjectModel::recentProjects()
{
    {
        ProjectManager pm;
        QSignalSpy changed(&pm, &ProjectManager::recentProjectsChanged);
        for (int i = 1; i <= 11; ++i)
            pm.addRecentProject(QStringLiteral("/p/%1.zqproj").arg(i));
        QCOMPARE(changed.count(), 11);
        QCOMPARE(pm.recentProjects().size(), 10);
        QCOMPARE(pm.recentProjects().first(), QString("/p/11.zqproj"));
        QCOMPARE(pm.recentProjects().last(), QString("/p/2.zqproj"));
        pm.addRecentProject("/p/5.zqproj");
        QCOMPARE(pm.recentProjects().first(), QString("/p/5.zqproj"));
        QCOMPARE(pm.recentProjects().count("/p/5.zqproj"), 1);
        QCOMPARE(pm.recentProjects().size(), 10);
    }
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("RecentProjects").toStringList().first(), QString("/p/5.zqproj"));
    // A new manager loads the stored list, in the same order.
    ProjectManager next;
    QCOMPARE(next.recentProjects().size(), 10);
    QCOMPARE(next.recentProjects().at(1), QString("/p/11.zqproj"));
}

// wxwidgets shares the golden window file of win32. dezu and d2dwin both write .xml files but have
// a golden file each.
void TestProjectModel::addWindow_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("golden");
    QTest::newRow("win32") << "win32"
                           << "win32.zui";
    QTest::newRow("wxwidgets") << "wxwidgets"
                               << "win32.zui";
    QTest::newRow("zqwin") << "zqwin"
                           << "zqwin.zqwin";
    QTest::newRow("dezu") << "dezu"
                          << "dezu.xml";
    QTest::newRow("d2dwin") << "d2dwin"
                            << "d2dwin.xml";
}

void TestProjectModel::addWindow()
{
    QFETCH(QString, backend);
    QFETCH(QString, golden);
    const QString path = dir() + "/窗口";
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("窗口", path, backend)));
    SignalLog log(&pm);
    QVERIFY(pm.addNewWindow("设置"));
    const QString rel = "ui/设置" + ProjectManager::windowFileExtension(backend);
    QCOMPARE(readFile(path + QLatin1Char('/') + rel), readFile(goldenDir("window/" + golden)));
    // The code file is the same for every backend, so there is one golden copy of it.
    QCOMPARE(readFile(path + "/source/设置.zc"), readFile(goldenDir("window/设置.zc")));
    const ZQ::ProjectInfo p = pm.currentProject();
    QCOMPARE(p.windowFiles.last(), rel);
    // The single entry is the window made with the project. The new one is not added to the older
    // list.
    QCOMPARE(p.uiFiles.size(), 1);
    QCOMPARE(p.sourceFiles.last(), QString("source/设置.zc"));
    // The code file joins sourceFiles without a fileAdded signal, and the project is left
    // modified, not saved.
    QCOMPARE(log.names, QStringList({"windowFileAdded(QString)", "projectModified()"}));
    QVERIFY(pm.isModified());

    // Listed already: refused, nothing written.
    const QStringList before = fileTree(path);
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    QVERIFY(!pm.addNewWindow("设置"));
    QCOMPARE(errorsOf(errors), QStringList {"Window '设置' already exists"});
    QCOMPARE(fileTree(path), before);
}

// A window needs two files, a design and a code file. If either path is taken, nothing at all may
// be written, so 乙 must leave no design file and 丙 no code file.
void TestProjectModel::addWindowRefusals()
{
    ProjectManager pm;
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    QVERIFY(!pm.addNewWindow("甲"));
    QCOMPARE(errorsOf(errors), QStringList {"No project open"});

    const QString path = dir() + "/p";
    QVERIFY(pm.createProject(newProjectRecord("p", path)));
    // Files on disk that the project does not list are the user's: never replaced.
    writeFile(path + "/source/乙.zc", "我的代码");
    writeFile(path + "/ui/丙.zui", "我的窗口");
    const QStringList before = fileTree(path);
    // Drops the "No project open" message, so that the comparison below covers just the two
    // refusals.
    errors.clear();
    QVERIFY(!pm.addNewWindow("乙"));
    QVERIFY(!pm.addNewWindow("丙"));
    QCOMPARE(errorsOf(errors),
             QStringList({"File already exists: " + path + "/source/乙.zc",
                          "File already exists: " + path + "/ui/丙.zui"}));
    QCOMPARE(fileTree(path), before);
    QCOMPARE(readFile(path + "/source/乙.zc"), QByteArray("我的代码"));
    QCOMPARE(readFile(path + "/ui/丙.zui"), QByteArray("我的窗口"));
    QCOMPARE(pm.currentProject().windowFiles.size(), 1);
}

// Each row pairs a name with the message it must give, where an empty message means that the name
// is accepted. Blanks and dots are fine inside a name and a blank may lead it, but neither may end
// it.
void TestProjectModel::typedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("plain") << "设置窗口"
                           << "";
    QTest::newRow("inner dot and blank") << "a.b c"
                                         << "";
    QTest::newRow("leading blank") << " 甲"
                                   << "";
    QTest::newRow("empty") << ""
                           << "窗口名称不能为空";
    QTest::newRow("blanks") << "   "
                            << "窗口名称不能为空";
    QTest::newRow("dot") << "."
                         << "窗口名称不能是“.”或“..”";
    QTest::newRow("dot dot") << ".."
                             << "窗口名称不能是“.”或“..”";
    QTest::newRow("trailing dot") << "甲."
                                  << "窗口名称不能以点或空格结尾";
    QTest::newRow("trailing blank") << "甲 "
                                    << "窗口名称不能以点或空格结尾";
    // The message is about the slash, not the dots, since only a name made up of one or two dots
    // counts as a dot name.
    QTest::newRow("parent folder") << "../x"
                                   << "窗口名称不能包含字符 /";
    QTest::newRow("line break") << "甲\n乙"
                                << "窗口名称不能包含控制字符";
    // The message names the character found, so each one gets its own expected text. The character
    // also serves as the row's name.
    for (const char *c : {"/", "\\", ":", "*", "?", "\"", "<", ">", "|"}) {
        QTest::newRow(c) << QStringLiteral("甲%1乙").arg(QLatin1String(c))
                         << QStringLiteral("窗口名称不能包含字符 %1").arg(QLatin1String(c));
    }
}

void TestProjectModel::typedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QCOMPARE(ZQ::typedNameProblem(name, ZQ::TypedNameKind::Window), problem);
    // Accepted names are done here. The rest of the test shows how ProjectManager refuses the
    // others.
    if (problem.isEmpty())
        return;
    // The messages for the three kinds differ only in the noun at their start: window name,
    // project name or file name.
    QCOMPARE(ZQ::typedNameProblem(name, ZQ::TypedNameKind::Project),
             QString(problem).replace("窗口名称", "项目名称"));
    QCOMPARE(ZQ::typedNameProblem(name, ZQ::TypedNameKind::File),
             QString(problem).replace("窗口名称", "文件名称"));

    const QString path = dir() + "/p";
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("p", path)));
    // Gives renameWindow() a window that exists, so it is the new name that is refused and not the
    // old one.
    QVERIFY(pm.addNewWindow("旧"));
    const QStringList before = fileTree(dir());
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    QVERIFY(!pm.addNewWindow(name));
    QVERIFY(!pm.renameWindow("旧", name));
    // Both calls pass on the message of typedNameProblem() word for word.
    QCOMPARE(errorsOf(errors), QStringList({problem, problem}));
    QCOMPARE(fileTree(dir()), before);
    QCOMPARE(pm.currentProject().windowFiles.size(), 2);
}

void TestProjectModel::removeAndChooseWindows()
{
    const QString path = dir() + "/p";
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("p", path)));
    QVERIFY(pm.addNewWindow("甲"));
    QVERIFY(pm.addNewWindow("乙"));
    SignalLog log(&pm);
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    // The main window cannot be removed as long as it is the main window. Another one has to take
    // over first, as happens further down.
    QVERIFY(!pm.removeWindow("主窗口"));
    QCOMPARE(errorsOf(errors), QStringList {"Cannot remove main window"});
    QVERIFY(QFileInfo::exists(path + "/ui/主窗口.zui"));
    // A window that is not listed is refused without a message: the signal log below contains a
    // single errorOccurred, from the call before.
    QVERIFY(!pm.removeWindow("未列出"));

    pm.setStartupWindow("甲");
    pm.setStartupWindow("未列出"); // nothing happens
    QCOMPARE(pm.currentProject().startupWindowFile, QString("ui/甲.zui"));
    QVERIFY(pm.removeWindow("甲"));
    // Removing the startup window hands that role back to the main window.
    QCOMPARE(pm.currentProject().startupWindowFile, QString("ui/主窗口.zui"));
    QVERIFY(!QFileInfo::exists(path + "/ui/甲.zui"));
    QVERIFY(!QFileInfo::exists(path + "/source/甲.zc"));
    QVERIFY(!pm.currentProject().sourceFiles.contains("source/甲.zc"));
    QVERIFY(!pm.currentProject().windowFiles.contains("ui/甲.zui"));

    pm.setMainWindow("乙");
    QCOMPARE(pm.currentProject().mainWindowFile, QString("ui/乙.zui"));
    // In order: the refused removal, choosing the startup window 甲, removing 甲 (the startup role
    // moves before the removal is reported), and choosing the main window 乙. The two calls with
    // unlisted names left no trace.
    QCOMPARE(
        log.names,
        QStringList({"errorOccurred(QString)", "startupWindowChanged(QString)", "projectModified()",
                     "startupWindowChanged(QString)", "windowFileRemoved(QString)",
                     "projectModified()", "mainWindowChanged(QString)", "projectModified()"}));
    // Now the old main window may go: an older project's "src/" code file goes with it.
    writeFile(path + "/src/主窗口.zc", "旧代码");
    QVERIFY(pm.addFile(path + "/src/主窗口.zc"));
    QVERIFY(pm.removeWindow("主窗口"));
    QVERIFY(!QFileInfo::exists(path + "/src/主窗口.zc"));
    // The startup role had gone back to 主窗口 when 甲 was removed, so it now passes to 乙, the new
    // main window.
    QCOMPARE(pm.currentProject().startupWindowFile, QString("ui/乙.zui"));
}

// Renames a window that is both main and startup window, so that every reference to it in the
// record is put to the test, then checks the refusals for names already in use.
void TestProjectModel::renameWindow()
{
    const QString path = dir() + "/p";
    ProjectManager pm;
    QVERIFY(pm.createProject(newProjectRecord("p", path, "dezu")));
    QVERIFY(pm.addNewWindow("其他"));
    SignalLog log(&pm);
    QSignalSpy renamed(&pm, &ProjectManager::windowFileRenamed);
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    QVERIFY(!pm.renameWindow("主窗口", "其他"));
    QCOMPARE(errorsOf(errors), QStringList {"Window '其他' already exists"});
    QVERIFY(!pm.renameWindow("不存在", "新"));
    QCOMPARE(errorsOf(errors).last(), QString("Failed to rename window file"));

    log.names.clear();
    QVERIFY(pm.renameWindow("主窗口", "首页"));
    // The main and startup roles are reported before the rename itself. A listener to the first
    // two signals has therefore not yet heard of the rename.
    QCOMPARE(log.names,
             QStringList({"mainWindowChanged(QString)", "startupWindowChanged(QString)",
                          "windowFileRenamed(QString,QString)", "projectModified()"}));
    // The signal carries the bare window names, without folder or extension.
    QCOMPARE(renamed.at(0), QList<QVariant>({"主窗口", "首页"}));
    const ZQ::ProjectInfo p = pm.currentProject();
    QCOMPARE(p.mainWindowFile, QString("ui/首页.xml"));
    QCOMPARE(p.startupWindowFile, QString("ui/首页.xml"));
    // The renamed window keeps its place in the list, while the older list checked next keeps the
    // old name.
    QCOMPARE(p.windowFiles, QStringList({"ui/首页.xml", "ui/其他.xml"}));
    QCOMPARE(p.uiFiles, QStringList {"ui/主窗口.xml"});
    QVERIFY(QFileInfo::exists(path + "/ui/首页.xml"));
    QVERIFY(!QFileInfo::exists(path + "/ui/主窗口.xml"));

    // An unlisted file in the way is not replaced.
    writeFile(path + "/ui/占用.xml", "用户的");
    QVERIFY(!pm.renameWindow("其他", "占用"));
    QCOMPARE(readFile(path + "/ui/占用.xml"), QByteArray("用户的"));
    // The refused rename must not have moved the window's own file either.
    QVERIFY(QFileInfo::exists(path + "/ui/其他.xml"));
}

// The project file lists entries that climb out of its folder. From p, "ui/../../victim.zui" leads
// to victim.zui beside the project folder, and "source/../../victim.zc" does the same for the code
// file.
void TestProjectModel::entriesOutsideFolderAreNeverTouched()
{
    const QString victim = dir() + "/victim.zui";
    const QString victimCode = dir() + "/victim.zc";
    writeFile(victim, "别人的文件");
    writeFile(victimCode, "别人的代码");
    const QString path = dir() + "/p";
    const QString file = writeProject(path, R"({"name": "p",
        "windowFiles": ["ui/主窗口.zui", "ui/../../victim.zui"],
        "sourceFiles": ["source/../../victim.zc"]})");
    writeFile(path + "/ui/主窗口.zui", "{}");
    ProjectManager pm;
    QVERIFY(pm.openProject(file));
    QSignalSpy errors(&pm, &ProjectManager::errorOccurred);
    // With "ui/" in front and the extension behind, this name gives exactly the listed entry. The
    // window is therefore found in the list, and it is its location that has to stop the call.
    QVERIFY(!pm.removeWindow("../../victim"));
    QVERIFY(!pm.renameWindow("../../victim", "拿走"));
    // One message for each of the two refused calls.
    QCOMPARE(errors.count(), 2);
    QCOMPARE(readFile(victim), QByteArray("别人的文件"));
    QCOMPARE(readFile(victimCode), QByteArray("别人的代码"));
    QVERIFY(!QFileInfo::exists(path + "/ui/拿走.zui"));

    // A "ui" folder that is a link out of the project gets no new window through it.
    const QString outside = dir() + "/outside";
    QDir().mkpath(outside);
    // A link can only be created where nothing exists, so the real folder has to go first.
    QVERIFY(QDir(path + "/ui").removeRecursively());
    QVERIFY(QFile::link(outside, path + "/ui"));
    errors.clear();
    QVERIFY(!pm.addNewWindow("新窗口"));
    QCOMPARE(errorsOf(errors),
             QStringList {"Path outside the project folder: " + path + "/ui/新窗口.zui"});
    // Neither the design file behind the link nor the code file in the project's own "source"
    // folder may have been written.
    QVERIFY(QDir(outside).isEmpty());
    QVERIFY(!QFileInfo::exists(path + "/source/新窗口.zc"));
}

QTEST_GUILESS_MAIN(TestProjectModel)
#include "tst_projectmodel.moc"
