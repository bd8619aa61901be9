/*
 * Checks what a full load puts into the process-wide registry: the built-in modules, then library
 * folders, external libraries and project declarations. The tests build folders on disk, call
 * loadAll on the single loader instance and examine a snapshot of the registry, the returned count
 * and the log. Since all functions share that instance, init() puts it back to an empty state
 * before each one, and a log capture lives exactly as long as the function it belongs to. The
 * folder search is tested by itself, without a load.
 */
#include "hostilefiles.h"
#include "stdlibloader.h"
#include "stdlibtestsupport.h"

#include <QCoreApplication>
#include <QtTest>

#include <optional>

// Loading the 32 resource modules and the libraries of stdlib folders into the process-wide
// registry.
class TestStdlibLoad : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function, not once for the class.
    void init();
    void cleanup();
    void builtinModules();
    void shippedModulesLoadQuietly();
    void loadTwiceSameRegistry();
    void stdlibFolders();
    void reservedNamesByLibraryName();
    void hostileLibraryFolder();
    void loadSteps();
    void folderSearch();

private:
    void makeLibrary(const QString &folder, const QByteArray &libraryJson,
                     const QByteArray &commandsJson, const QByteArray &runtime = QByteArray());
    // Usable only between init() and cleanup(), because the capture does not exist outside them.
    int countLines(const QString &needle) const { return m_log->count(needle); }

    // Every log line of the running test function.
    std::optional<StdlibTest::LogCapture> m_log;
};

using StdlibTest::writeFile;

// An empty byte array means that the file is not written, so a test can leave out any of the
// three. The folder itself is created in any case, with its parents.
void TestStdlibLoad::makeLibrary(const QString &folder, const QByteArray &libraryJson,
                                 const QByteArray &commandsJson, const QByteArray &runtime)
{
    QDir().mkpath(folder);
    if (!libraryJson.isEmpty())
        writeFile(folder + QStringLiteral("/library.json"), libraryJson);
    if (!commandsJson.isEmpty())
        writeFile(folder + QStringLiteral("/commands.json"), commandsJson);
    if (!runtime.isEmpty())
        writeFile(folder + QStringLiteral("/runtime.cpp"), runtime);
}

void TestStdlibLoad::init()
{
    // Comes first so that the capture also covers the resets below.
    m_log.emplace();
    StdlibLoader &loader = StdlibLoader::instance();
    loader.setConfiguredStdlibDirectories({});
    loader.setDeveloperFolderSearch(false);
    // loadSteps() installs steps that refer to its local variables, so they have to be gone before
    // another function loads.
    loader.setExternalLibraryStep({});
    loader.setProjectDeclarationStep({});
    // Swaps in a fresh registry, which also clears the loaded flag and the project folder left by
    // an earlier test.
    loader.update([](StdlibRegistry &r) { r = StdlibRegistry(); });
}

void TestStdlibLoad::cleanup()
{
    m_log.reset();
}

void TestStdlibLoad::builtinModules()
{
    // An existing but empty folder adds no library, so whatever is counted comes from the built-in
    // modules.
    QTemporaryDir empty;
    StdlibLoader &loader = StdlibLoader::instance();
    // Holds only because init() has just replaced the registry; the loader itself may have loaded
    // before.
    QVERIFY(!loader.isLoaded());
    QCOMPARE(loader.loadAll(empty.path()), 32);
    QVERIFY(loader.isLoaded());
    QCOMPARE(loader.stdlibDir(), empty.path());

    const QMap<QString, StdlibLibraryInfo> libs = loader.libraries();
    QCOMPARE(libs.size(), 32);
    QStringList keys = StdlibLoader::builtinModuleKeys();
    // Map keys come out sorted, so the module list must be sorted before the two can be compared.
    keys.sort();
    QCOMPARE(libs.keys(), keys);
    for (const StdlibLibraryInfo &lib : libs) {
        QVERIFY2(lib.builtin, qPrintable(lib.name));
        // Module records carry no command names although their commands are registered. The load
        // relies on this to tell a record that a folder may replace from one that it may only
        // extend, as stdlibFolders() shows.
        QVERIFY(lib.commandNames.isEmpty());
        QVERIFY(lib.libraryDir.isEmpty());
        QCOMPARE(lib.version,
                 lib.name == QLatin1String("winapi") ? QStringLiteral("0.1.0")
                                                     : QStringLiteral("1.0.0"));
        QCOMPARE(lib.hidden,
                 lib.name == QLatin1String("network") || lib.name == QLatin1String("json"));
    }
    QCOMPARE(libs.value(QStringLiteral("crypto")).linkLibs,
             (QStringList {"bcrypt", "crypt32", "wintrust"}));
    QCOMPARE(libs.value(QStringLiteral("sysinfo")).linkLibs,
             (QStringList {"pdh", "psapi", "version"}));
    QCOMPARE(libs.value(QStringLiteral("image_convert")).displayName, QStringLiteral("图片转换库"));
    QCOMPARE(libs.value(QStringLiteral("winapi")).category, QStringLiteral("系统/WinAPI"));
    // The empty argument excludes nothing, so this is the union over all modules. Sorting keeps
    // the check independent of the order in which they are collected.
    QStringList links = loader.linkLibrariesExcept({});
    links.sort();
    QCOMPARE(
        links,
        (QStringList {"bcrypt", "crypt32", "gdi32", "gdiplus", "odbc32", "pdh", "powrprof", "psapi",
                      "shell32", "sqlite3", "user32", "version", "winmm", "wintrust", "z"}));

    // The telling records of the shipped modules.
    const StdlibCommandInfo http = loader.commandInfo(QStringLiteral("HTTP类"));
    QCOMPARE(http.cppFunction, QStringLiteral("ZQ_HttpClass"));
    QCOMPARE(http.library, QStringLiteral("classes"));
    // A member is registered as a command of its own, under the class name, a dot and the member
    // name.
    const StdlibCommandInfo header = loader.commandInfo(QStringLiteral("HTTP类.设置协议头"));
    QCOMPARE(header.memberOf, QStringLiteral("HTTP类"));
    QCOMPARE(header.paramSpecs.size(), 2);
    QCOMPARE(loader.cppFunctionName(QStringLiteral("拖放.注册")),
             QStringLiteral("ZQ_DragDrop_Register"));
    // A parameter text is the name, a colon and the description, the same form that the commands
    // parser makes from "params".
    QCOMPARE(loader.commandInfo(QStringLiteral("JSON解析")).parameters,
             QStringList {QStringLiteral("JSON文本: 要解析的文本")});
    // The library classes of the classes, http and script modules, each with the members of its
    // table.
    QStringList classes = loader.classNames();
    classes.sort();
    QStringList expected {
        QStringLiteral("HTTP类"),   QStringLiteral("JSON类"),         QStringLiteral("TCP类"),
        QStringLiteral("UDP类"),    QStringLiteral("WebSocket类"),    QStringLiteral("对象类"),
        QStringLiteral("定时器类"), QStringLiteral("HTTP请求配置类"), QStringLiteral("拖放类"),
        QStringLiteral("JS引擎类"), QStringLiteral("JS_ES引擎类")};
    expected.sort();
    QCOMPARE(classes, expected);
    // The returned names keep their class prefix, as the two checks after the count show.
    const QStringList members = loader.classMemberNames(QStringLiteral("HTTP类"));
    QCOMPARE(members.size(), 23);
    QVERIFY(members.contains(QStringLiteral("HTTP类.设置协议头")));
    QVERIFY(members.contains(QStringLiteral("HTTP类.Cookies")));
    QCOMPARE(loader.classMemberNames(QStringLiteral("定时器类")).size(), 3);
    QCOMPARE(loader.classMemberNames(QStringLiteral("拖放类")).size(), 10);
    // json is hidden: its command is not offered for completion; members never are.
    const QStringList offered = loader.completionCommandNames();
    // The plain literals are UTF-8 bytes and need converting; the raw pointer then serves as the
    // message when a check fails.
    for (const char *name : {"HTTP类", "注册", "读入文件", "ZIP_列文件"})
        QVERIFY2(offered.contains(QString::fromUtf8(name)), name);
    for (const char *name : {"JSON解析", "HTTP类.设置协议头"})
        QVERIFY2(!offered.contains(QString::fromUtf8(name)), name);
}

void TestStdlibLoad::shippedModulesLoadQuietly()
{
    QTemporaryDir empty;
    StdlibLoader::instance().loadAll(empty.path());
    // The first message comes from parsing a commands file, the second from adding commands to the
    // registry.
    QCOMPARE(countLines(QStringLiteral("implicit cpp binding")), 0);
    QCOMPARE(countLines(QStringLiteral("duplicate command name")), 0);
}

void TestStdlibLoad::loadTwiceSameRegistry()
{
    QTemporaryDir dir;
    // An alias is listed among the library's command names next to the command itself, so this
    // library ends up with two.
    makeLibrary(dir.filePath(QStringLiteral("mine")), R"({"name":"mine"})",
                R"([{"name":"我的命令","cppFunction":"ZQ_Mine","aliases":["我的"]}])",
                "int ZQ_Mine() { return 0; }\n");
    StdlibLoader &loader = StdlibLoader::instance();
    const int first = loader.loadAll(dir.path());
    // Holding the first snapshot keeps that registry alive through the second load. The pointers
    // can then differ only because the load published a new object, not because memory was reused.
    const std::shared_ptr<const StdlibRegistry> a = loader.snapshot();
    const int second = loader.loadAll(dir.path());
    const std::shared_ptr<const StdlibRegistry> b = loader.snapshot();
    // 32 modules plus the one folder. A second load that added to the old registry would show up
    // as duplicates or changed keys below.
    QCOMPARE(first, 33);
    QCOMPARE(second, first);
    QVERIFY(a != b);
    QCOMPARE(b->libraries.keys(), a->libraries.keys());
    QCOMPARE(b->commands.keys(), a->commands.keys());
    QCOMPARE(b->cppFunctions, a->cppFunctions);
    QCOMPARE(b->aliases, a->aliases);
    QCOMPARE(b->libraries.value(QStringLiteral("mine")).commandNames,
             (QStringList {"我的命令", "我的"}));
    QCOMPARE(b->libraries.value(QStringLiteral("mine")).runtimeCode,
             a->libraries.value(QStringLiteral("mine")).runtimeCode);
}

void TestStdlibLoad::stdlibFolders()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    // A copy of a built-in module replaces its record; its known commands are duplicates.
    makeLibrary(first.filePath(QStringLiteral("classes")),
                R"({"name":"classes","displayName":"扩展类库","category":"扩展类库"})",
                R"([{"name":"HTTP类","type":"class","cppClass":"ZQ_HttpClass2"},
                    {"name":"新类","type":"class","cppClass":"ZQ_NewClass"}])",
                "class ZQ_NewClass {};\n");
    // Without a library.json the folder name becomes the library name.
    makeLibrary(first.filePath(QStringLiteral("onlycmds")), QByteArray(),
                R"([{"name":"只有命令","cppFunction":"ZQ_Only"}])");
    // The leading underscore of the folder keeps it out of the load, although its files are
    // complete.
    makeLibrary(first.filePath(QStringLiteral("_aside")), R"({"name":"aside"})",
                R"([{"name":"旁置","cppFunction":"ZQ_Aside"}])");
    // Gives no native settings and no runtime code, so its single .lib file has to supply
    // everything.
    makeLibrary(first.filePath(QStringLiteral("nativelib")), R"({"name":"nativelib"})",
                R"([{"name":"原生","cppFunction":"ZQ_Native"}])");
    writeFile(first.filePath(QStringLiteral("nativelib/native.lib")), "x");
    // Has runtime code and its own include folder but no commands, which is still enough for a
    // library.
    makeLibrary(first.filePath(QStringLiteral("withruntime")),
                R"({"name":"withruntime","nativeIncludeDirs":["include"]})", QByteArray(),
                "int ZQ_WithRuntime() { return 0; }\n");
    writeFile(first.filePath(QStringLiteral("withruntime/only.lib")), "x");
    // Two .lib files leave no single candidate to link.
    makeLibrary(first.filePath(QStringLiteral("multilib")),
                R"({"name":"multilib","nativeIncludeDirs":["inc"]})", QByteArray(),
                "int ZQ_Multi() { return 1; }\n");
    writeFile(first.filePath(QStringLiteral("multilib/a.lib")), "x");
    writeFile(first.filePath(QStringLiteral("multilib/b.lib")), "x");
    QDir(first.path()).mkpath(QStringLiteral("empty"));
    // The second folder: a same-named library is ignored, a module copy extends only with a new
    // command name.
    makeLibrary(second.filePath(QStringLiteral("onlycmds")), QByteArray(),
                R"([{"name":"第二份","cppFunction":"ZQ_Second"}])");
    // 新类 is known from the first folder by now; only 另一类 is new, and it is what lets this copy
    // extend the record.
    makeLibrary(
        second.filePath(QStringLiteral("classes")),
        R"({"name":"classes","displayName":"扩展类库二"})",
        R"([{"name":"新类","cppClass":"ZQ_NewClass"},{"name":"另一类","type":"class","cppClass":"ZQ_Other"}])",
        "class ZQ_Other {};\n");
    makeLibrary(second.filePath(QStringLiteral("json")), R"({"name":"json"})",
                R"([{"name":"JSON解析","cppFunction":"ZQ_JSON_Parse"}])");

    StdlibLoader &loader = StdlibLoader::instance();
    // Configured folders come after the one passed to loadAll, so the first folder wins wherever
    // both give the same name.
    loader.setConfiguredStdlibDirectories({second.path()});
    // Replacing or extending counts like adding, so the result is larger than the number of
    // records: "classes" counts three times and "json" twice, each under one key.
    const int count = loader.loadAll(first.path());
    // 32 modules + classes, onlycmds, nativelib, withruntime, multilib + classes extended + json
    // replaced.
    QCOMPARE(count, 39);
    const std::shared_ptr<const StdlibRegistry> r = loader.snapshot();

    const StdlibLibraryInfo classes = r->libraries.value(QStringLiteral("classes"));
    // The record stays marked as built-in even though its texts and folder now come from the last
    // copy.
    QVERIFY(classes.builtin);
    QCOMPARE(classes.displayName, QStringLiteral("扩展类库二"));
    QCOMPARE(classes.libraryDir,
             QFileInfo(second.filePath(QStringLiteral("classes"))).absoluteFilePath());
    // One name from each folder. HTTP类 is absent because the built-in command was kept and the
    // folder's version refused.
    QCOMPARE(classes.commandNames, (QStringList {"另一类", "新类"}));
    QVERIFY(classes.runtimeCode.contains(QStringLiteral("ZQ_Other")));
    // The built-in function, not the ZQ_HttpClass2 that the folder offers.
    QCOMPARE(r->commandInfo(QStringLiteral("HTTP类")).cppFunction, QStringLiteral("ZQ_HttpClass"));
    QCOMPARE(r->commandInfo(QStringLiteral("新类")).cppFunction, QStringLiteral("ZQ_NewClass"));
    QCOMPARE(r->commandInfo(QStringLiteral("另一类")).library, QStringLiteral("classes"));
    QCOMPARE(countLines(QStringLiteral("StdlibLoader: duplicate command name, keep first: HTTP类 "
                                       "newLib= classes prevLib= classes")),
             1);
    // The blank at the end of the needle makes the name match as a whole, not as the start of a
    // longer one.
    QCOMPARE(countLines(QStringLiteral("duplicate command name, keep first: 新类 ")), 1);
    // json: the resource record has no command names, so the folder copy replaces it.
    QCOMPARE(countLines(QStringLiteral("keep first: JSON解析 newLib= json prevLib= json")), 1);
    QVERIFY(r->libraries.value(QStringLiteral("json")).builtin);
    // The folder's library.json does not set "hidden", so replacing the record also takes away the
    // built-in flag.
    QVERIFY(!r->libraries.value(QStringLiteral("json")).hidden);

    const StdlibLibraryInfo only = r->libraries.value(QStringLiteral("onlycmds"));
    // With no library.json the category is 自定义, which differs from the 扩展分类 that a library.json
    // without a category gets.
    QCOMPARE(only.displayName, QStringLiteral("onlycmds"));
    QCOMPARE(only.version, QStringLiteral("1.0.0"));
    QCOMPARE(only.category, QStringLiteral("自定义"));
    // Set by the loader itself, since the folder has no runtime.cpp.
    QVERIFY(only.noRuntimeCpp);
    QVERIFY(!only.builtin);
    QVERIFY(r->hasCommand(QStringLiteral("只有命令")));
    QVERIFY(!r->hasCommand(QStringLiteral("第二份")));
    QVERIFY(!r->libraries.contains(QStringLiteral("aside")));
    QVERIFY(!r->libraries.contains(QStringLiteral("empty")));

    const StdlibLibraryInfo native = r->libraries.value(QStringLiteral("nativelib"));
    // A lone .lib file makes the folder itself the include and library path. The file name keeps
    // its ending here, unlike the entries of "linkLibs".
    QCOMPARE(native.nativeIncludeDirs, QStringList {QStringLiteral(".")});
    QCOMPARE(native.nativeLibPaths, QStringList {QStringLiteral(".")});
    QCOMPARE(native.nativeScopedLinkLibs, QStringList {QStringLiteral("native.lib")});
    QVERIFY(native.noRuntimeCpp);
    const StdlibLibraryInfo withRuntime = r->libraries.value(QStringLiteral("withruntime"));
    // An include folder that was given is kept, while the missing library path and file are still
    // filled in.
    QCOMPARE(withRuntime.nativeIncludeDirs, QStringList {QStringLiteral("include")});
    QCOMPARE(withRuntime.nativeLibPaths, QStringList {QStringLiteral(".")});
    QCOMPARE(withRuntime.nativeScopedLinkLibs, QStringList {QStringLiteral("only.lib")});
    QVERIFY(!withRuntime.noRuntimeCpp);
    const StdlibLibraryInfo multi = r->libraries.value(QStringLiteral("multilib"));
    QCOMPARE(multi.nativeIncludeDirs, QStringList {QStringLiteral("inc")});
    // With two candidates the loader picks neither and logs a request instead.
    QVERIFY(multi.nativeScopedLinkLibs.isEmpty());
    QCOMPARE(countLines(QStringLiteral("StdlibLoader: 目录内有多个 .lib，请")), 1);

    // Where every folder library came from is logged.
    QCOMPARE(countLines(QStringLiteral("StdlibLoader: library onlycmds loaded from")), 1);
    // The two lines show the rule at work: the first copy meets a record without command names and
    // replaces it, the second finds names there and extends it.
    QCOMPARE(countLines(QStringLiteral("StdlibLoader: built-in module classes replaced by folder")),
             1);
    QCOMPARE(countLines(QStringLiteral("StdlibLoader: built-in module classes extended by folder")),
             1);
}

void TestStdlibLoad::reservedNamesByLibraryName()
{
    // A folder that is not named like a module replaced the crypto module silently by naming
    // itself "crypto" in its library.json; the reserved-name rules go by the library's name.
    QTemporaryDir dir;
    makeLibrary(dir.filePath(QStringLiteral("innocent")),
                R"({"name":"crypto","displayName":"无害"})",
                R"([{"name":"加密新命令","cppFunction":"ZQ_NewCrypto"}])",
                "int ZQ_NewCrypto() { return 0; }\n");
    // Two folders giving one non-reserved name: the first wins, as for same-named folders.
    makeLibrary(dir.filePath(QStringLiteral("a_first")), R"({"name":"shared"})",
                R"([{"name":"第一","cppFunction":"ZQ_First"}])");
    makeLibrary(dir.filePath(QStringLiteral("b_second")), R"({"name":"shared"})",
                R"([{"name":"第二","cppFunction":"ZQ_Second"}])");
    // The folder name is harmless; the reserved name stands only in library.json, and the library
    // is refused with its command.
    makeLibrary(dir.filePath(QStringLiteral("zpi")), R"({"name":"__project_zpi__"})",
                R"([{"name":"冒充","cppFunction":"ZQ_Fake"}])");
    StdlibLoader &loader = StdlibLoader::instance();
    loader.loadAll(dir.path());
    const std::shared_ptr<const StdlibRegistry> r = loader.snapshot();

    const StdlibLibraryInfo crypto = r->libraries.value(QStringLiteral("crypto"));
    QVERIFY(crypto.builtin);
    QCOMPARE(crypto.displayName, QStringLiteral("无害"));
    // The log shows paths with the separators of the platform, so the expected text has to be
    // converted as well.
    QCOMPARE(countLines(QStringLiteral("StdlibLoader: built-in module crypto replaced by folder ")
                        + QDir::toNativeSeparators(dir.filePath(QStringLiteral("innocent")))),
             1);
    QCOMPARE(r->libraries.count(QStringLiteral("shared")), 1);
    // The bools add up to 1 only if exactly one of the two commands was registered; a refused
    // library must not leave its command behind.
    QCOMPARE(r->hasCommand(QStringLiteral("第一")) + r->hasCommand(QStringLiteral("第二")), 1);
    QCOMPARE(countLines(QStringLiteral("StdlibLoader: library shared loaded from")), 1);
    QVERIFY(!r->libraries.contains(QStringLiteral("__project_zpi__")));
    QVERIFY(!r->hasCommand(QStringLiteral("冒充")));
    QCOMPARE(
        countLines(QStringLiteral("StdlibLoader: reserved library name refused: __project_zpi__")),
        1);
}

void TestStdlibLoad::hostileLibraryFolder()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    QVERIFY(dir.isValid() && outside.isValid());
    // Lies in a second temporary folder, so that links to it really lead out of the searched one.
    writeFile(outside.filePath(QStringLiteral("stolen.cpp")), "int ZQ_Stolen() { return 1; }\n");
    makeLibrary(outside.filePath(QStringLiteral("elsewhere")), R"({"name":"elsewhere"})",
                R"([{"name":"别处","cppFunction":"ZQ_Elsewhere"}])");

    // Special files where description and runtime files belong must neither hang the load (it
    // runs under the registry's write lock) nor be read without end.
    const QString special = dir.filePath(QStringLiteral("special"));
    // Creates the folder but no commands.json, which leaves that name free for the FIFO.
    makeLibrary(special, R"({"name":"special","runtimePrepend":["zero.h"]})", QByteArray());
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a loader
    // that treats it as a plain file would never return.
    if (!ZQTest::makeFifo(special + QStringLiteral("/commands.json")))
        QSKIP("this system cannot make a FIFO");
    // Reading /dev/zero never reaches an end. It stands in for the runtime code here and for a
    // prepended file in the next link.
    QVERIFY(
        ZQTest::makeLink(QStringLiteral("/dev/zero"), special + QStringLiteral("/runtime.cpp")));
    QVERIFY(ZQTest::makeLink(QStringLiteral("/dev/zero"), special + QStringLiteral("/zero.h")));
    const QString zeroDesc = dir.filePath(QStringLiteral("zerodesc"));
    QVERIFY(
        ZQTest::makeLink(QStringLiteral("/dev/zero"), zeroDesc + QStringLiteral("/library.json")));
    // A runtime.cpp that is a link out of its folder is refused like a prepended file.
    const QString linked = dir.filePath(QStringLiteral("linked"));
    // Description and command are in order, so only the linked runtime file can be refused.
    makeLibrary(linked, R"({"name":"linked"})", R"([{"name":"链接","cppFunction":"ZQ_Linked"}])");
    QVERIFY(ZQTest::makeLink(outside.filePath(QStringLiteral("stolen.cpp")),
                             linked + QStringLiteral("/runtime.cpp")));
    // A command of blanks only (full-width ones too) would make an empty command key.
    makeLibrary(dir.filePath(QStringLiteral("blank")), R"({"name":"blank"})",
                R"([{"name":"   ","cppFunction":"ZQ_A"},{"name":"\u3000","cppFunction":"ZQ_B"},
                    {"name":"有名","cppFunction":"ZQ_C"}])");
    // A library folder that is a link out of the searched folder still loads, and is logged.
    QVERIFY(ZQTest::makeLink(outside.filePath(QStringLiteral("elsewhere")),
                             dir.filePath(QStringLiteral("elsewhere"))));

    StdlibLoader &loader = StdlibLoader::instance();
    loader.loadAll(dir.path());
    const std::shared_ptr<const StdlibRegistry> r = loader.snapshot();

    // One unreadable part does not discard the library: its record is there, without runtime code.
    const StdlibLibraryInfo specialLib = r->libraries.value(QStringLiteral("special"));
    QCOMPARE(specialLib.name, QStringLiteral("special"));
    QVERIFY(specialLib.runtimeCode.isEmpty());
    // Here the description itself is the endless file, and nothing else in the folder could make
    // it a library.
    QVERIFY(!r->libraries.contains(QStringLiteral("zerodesc")));
    const StdlibLibraryInfo linkedLib = r->libraries.value(QStringLiteral("linked"));
    QVERIFY(linkedLib.runtimeCode.isEmpty());
    // Both the link to /dev/zero and the one to stolen.cpp.
    QCOMPARE(
        countLines(QStringLiteral("StdlibLoader: runtime.cpp outside the library folder refused:")),
        2);
    QVERIFY(!r->commands.contains(QString()));
    QCOMPARE(r->libraries.value(QStringLiteral("blank")).commandNames,
             QStringList {QStringLiteral("有名")});
    QCOMPARE(countLines(QStringLiteral("StdlibLoader: command of blanks only refused in")), 2);
    QVERIFY(r->hasCommand(QStringLiteral("别处")));
    QCOMPARE(countLines(QStringLiteral("StdlibLoader: library folder is a link out of")), 1);
}

void TestStdlibLoad::loadSteps()
{
    // The loader looks for external libraries beside the executable, so a temporary folder will
    // not do and the test has to clear up after itself.
    const QString extDir = QCoreApplication::applicationDirPath() + QStringLiteral("/extdlls");
    QDir(extDir).removeRecursively(); // left over from an interrupted run
    QDir().mkpath(extDir + QStringLiteral("/one"));
    QDir().mkpath(extDir + QStringLiteral("/_skipped"));
    QDir().mkpath(extDir + QStringLiteral("/two"));

    StdlibLoader &loader = StdlibLoader::instance();
    QStringList externalFolders;
    bool loadedTooEarly = false;
    // Called with each external folder; the returned bool says whether it gave a library. True for
    // "one" only, so "two" is visited but does not raise the count.
    loader.setExternalLibraryStep([&](StdlibRegistry &r, const QString &folder) {
        // External libraries load before the registry is marked loaded.
        loadedTooEarly |= r.loaded;
        externalFolders << QFileInfo(folder).fileName();
        return folder.endsWith(QLatin1String("one"));
    });
    QStringList projects;
    // Stands in for reading a project's declarations: it adds one command under the project's
    // library key and returns 1, which goes into the total.
    loader.setProjectDeclarationStep([&](StdlibRegistry &r, const QString &projectDir) {
        projects << projectDir;
        StdlibCommandInfo c;
        c.name = QStringLiteral("FindWindow");
        c.cppFunction = QStringLiteral("FindWindow");
        c.library = r.projectLibraryKey;
        r.insertCommand(c);
        return 1;
    });
    QTemporaryDir empty;
    // No project folder is set yet, so the total is 32 modules plus the external "one".
    const int withoutProject = loader.loadAll(empty.path());
    // Set through update() between the loads; the second load must carry it over into the registry
    // it builds.
    loader.update([](StdlibRegistry &r) { r.projectDir = QStringLiteral("/project"); });
    const int withProject = loader.loadAll(empty.path());
    // Done before the checks, because a failing check leaves the function at once and would leave
    // the folders behind.
    QDir(extDir).removeRecursively();

    QVERIFY(!loadedTooEarly);
    QCOMPARE(withoutProject, 33);
    QCOMPARE(withProject, 34);
    externalFolders.sort();
    // Two loads with two visited folders each. "_skipped" never reaches the step, and sorting
    // takes the directory order out of the comparison.
    QCOMPARE(externalFolders, (QStringList {"one", "one", "two", "two"}));
    // One entry from two loads: without a project folder the step is not called.
    QCOMPARE(projects, QStringList {QStringLiteral("/project")});
    QVERIFY(loader.hasCommand(QStringLiteral("FindWindow")));
}

void TestStdlibLoad::folderSearch()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // Both folders exist under the future working directory, so a search that looks there is bound
    // to find them.
    QDir(work.path()).mkpath(QStringLiteral("stdlib"));
    QDir(work.path()).mkpath(QStringLiteral("resources/stdlib"));
    QDir(work.path()).mkpath(QStringLiteral("mine"));
    const QString mine = QFileInfo(work.filePath(QStringLiteral("mine"))).absoluteFilePath();
    // The working directory belongs to the whole process, so it is restored before the first check
    // that could leave the function.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));

    // Only the application's folders and the configured ones, unless the developer switch is on.
    const QStringList safe = StdlibLoader::findStdlibDirectories(
        work.filePath(QStringLiteral("missing")), {mine, mine + QStringLiteral("/")}, false);
    // The same folder as main and as configured entry, now with the developer switch on.
    const QStringList walk = StdlibLoader::findStdlibDirectories(mine, {mine}, true);
    // A folder name of blanks only counts as not given and must not turn into the working
    // directory.
    const QStringList extraOnly
        = StdlibLoader::findStdlibDirectories(QStringLiteral("  "), {}, false);
    QDir::setCurrent(previous);

    QCOMPARE(safe, QStringList {mine});
    const QString cwdStdlib = QFileInfo(work.filePath(QStringLiteral("stdlib"))).absoluteFilePath();
    QCOMPARE(walk.first(), mine);
    QCOMPARE(walk.count(mine), 1);
    QVERIFY(walk.contains(cwdStdlib));
    // Cutting the 6 letters of "stdlib" leaves the parent path with its slash, to which the second
    // folder is added. If that folder were missing from the list its index would be -1, and the
    // check would fail too.
    QVERIFY(walk.indexOf(cwdStdlib) < walk.indexOf(cwdStdlib.left(cwdStdlib.size() - 6)
                                                   + QStringLiteral("resources/stdlib")));
    QVERIFY(!extraOnly.contains(cwdStdlib));
}

QTEST_GUILESS_MAIN(TestStdlibLoad)
#include "tst_stdlibload.moc"
