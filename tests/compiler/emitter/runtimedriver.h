#pragma once

// Testing runtime sections under wine: one driver program per test and architecture.
//
// A driver is a C++ file (usually tests/compiler/emitter/data/drivers/<name>.cpp) that defines
// `static void ZQT_Cases()` and states its cases with the macros of driver/zq_driver_head.h:
//
//     static void ZQT_Cases()
//     {
//         ZQT_CHECK("toInt of 2.9", ZQ_Any(2.9).toInt(), 2);
//         ZQT_CHECK("text plus int", ZQ_Any(L"a") + ZQ_Any(1), L"text:a1");
//     }
//
// Driver joins, in this order, the runtime base (sections 1 to 3: preamble, value types and the
// text operators, exactly as the emitter writes them), the runtime files the test names (in the
// order given), the driver support and the driver, and cross-builds the program for x86 and x64
// with the libraries the preamble names. The base is precompiled once per build tree and
// architecture (rebuilt when its text changes); ZQ_TEST_NO_PCH=1 builds without it.
//
// The test class then needs three slots:
//
//     void initTestCase() { ZQ_REQUIRE_WINE(); QVERIFY2(driver.build(), qPrintable(driver.log()));
//     } void cases_data() { driver.addCheckRows(); } void cases() {
//     RuntimeDriver::verifyCheckRow(); }
//
// One row per check and architecture ("x64: toInt of 2.9"); on a host that cannot run x86
// programs the x86 build still has to succeed and its rows become one skipped row.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace RuntimeDriver {

struct Check
{
    QString name;
    QString actual;
    QString expected;
};

struct Output
{
    bool complete = false; // the driver ran to its end and exited with 0
    QList<Check> checks;
    QMap<QString, QString> values; // ZQT_VALUE lines
    QString log; // exit code and output, for failure messages
};

// The joined text parts of a driver, before the driver source.
QString runtimeBaseText();

// Parses the lines a driver prints.
Output parseOutput(const QByteArray &standardOutput);

class Driver
{
public:
    Driver(const QString &name, const QString &driverFile, const QStringList &sectionFiles = {},
           const QStringList &extraFlags = {});

    // A resource script compiled with windres into the program (its folder is the include
    // folder, so it names its payload files relatively).
    void addResourceScript(const QString &rcFile);

    // C++ text placed between the driver support and the driver: checks the test writes itself,
    // such as the translations of Z++ calls, in a function the driver calls.
    void setGeneratedText(const QString &text) { generatedText = text; }

    // Text the program holds between the runtime base and the section files, where a generated
    // program has its design-dependent sections 4 to 7 (control IDs, globals, constants,
    // prototypes): the emitter's output for a small design, say.
    void setDesignText(const QString &text);

    // Builds both architectures; false with the reasons in log().
    bool build();
    QString log() const { return buildLog; }
    QString exe(const QString &arch) const;

    // Runs the driver of arch once and keeps what it printed; args go to the program.
    const Output &output(const QString &arch, const QStringList &args = {});

    // Adds the rows of a _data function: columns arch, name, actual and expected.
    void addCheckRows();

private:
    QString name;
    QString driverFile;
    QStringList sectionFiles;
    QStringList extraFlags;
    QStringList resourceScripts;
    QString generatedText;
    QString designText;
    QString buildLog;
    QMap<QString, QString> exes;
    QMap<QString, Output> outputs;
};

// The test function of addCheckRows' rows.
void verifyCheckRow();
// The columns of those rows, and the rows of one architecture's output (for a test that runs
// one architecture only, or with arguments of its own).
void addCheckColumns();
void addCheckRowsOf(const QString &arch, const Output &out);

// Runs `driver` once for each architecture this host runs, each with a folder of its own,
// root + "/" + arch, that `prepare` fills first and that the driver gets as its first argument
// (a Windows path). Returns the architectures run; a folder that cannot be prepared adds its
// path to *failed and is not run.
QStringList runInOwnFolders(Driver &driver, const QString &root,
                            const std::function<bool(const QString &folder)> &prepare,
                            QStringList *failed);

// Support-library modules under a driver: the runtime text a build assembles for `modules`
// (banners, prepended files and the loader's fix-ups included; for Driver::setGeneratedText) and
// the -l flags of their link libraries (for the Driver's extra flags). The shipped modules are
// loaded first when the registry is empty.
QString moduleRuntimeText(const QStringList &modules);
QStringList moduleLinkFlags(const QStringList &modules);
// The script engine of the two script classes, from the engine folder the build tree compiles
// (toolchain/quickjs): its include folder, both architectures' library folders (the linker takes
// the one of its own) and the library. Empty when the folder is missing.
QStringList scriptEngineFlags();
// The driver the two script classes share (driverFile: drivers/scriptengine.cpp), for the
// module "javascript" (JS引擎类) or "js_es" (JS_ES引擎类): its link flags and the engine's.
Driver scriptEngineDriver(const QString &module, const QString &driverFile);
// buildAndRunModuleDriver for it, telling the driver which class it tests.
bool buildAndRunScriptEngineDriver(Driver &driver, const QString &module, const QString &root,
                                   QStringList *ran, QString *log);
// The initTestCase of a module's wine test: gives driver the module's runtime, builds it and
// runs it once per architecture this host runs, each in a folder root/<arch> of its own (the
// driver's first argument). False with the reasons in *log; *ran lists the architectures run.
// `after` follows the runtime in the generated text (definitions the driver reads, say).
bool buildAndRunModuleDriver(Driver &driver, const QString &module, const QString &root,
                             QStringList *ran, QString *log, const QString &after = QString());

} // namespace RuntimeDriver
