#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "methodcalls.h"
#include "programsections.h"
#include "stdlibloader.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace Win32Emitter;

namespace {
QSet<QString> otherDefinitions(const QString &text);
} // namespace

// src/library/stdlibframework.list names the functions that support libraries may call because
// the generated framework defines them. Every name there must be defined by a runtime file or be
// listed in data/framework_names_pending.txt with the issue that brings it; a pending name that
// is defined fails too, so the list always tells what is missing.
class TestFrameworkNames : public QObject
{
    Q_OBJECT

private slots:
    void definitionScanner();
    void listMatchesRuntime_data();
    void listMatchesRuntime();
    void namesTheRuntimeLacks();
    void writtenNamesAreDefined_data();
    void writtenNamesAreDefined();

private:
    static QSet<QString> definedFunctions(const QString &text);
    static QString runtimeAndModules();
    static QMap<QString, QString> methodEntryNames();
    static QMap<QString, QString> designNames();
    static QStringList nameColumn(const QString &path);
};

// The names of the functions the text defines: a name followed by a parameter list and a body,
// after a return type (not after an operator, "return" or a member access).
QSet<QString> TestFrameworkNames::definedFunctions(const QString &source)
{
    // Comments, strings and characters out, their lengths kept.
    static const QRegularExpression noise(
        QStringLiteral(
            "//[^\\n]*|/[*].*?[*]/|L?\"(?:\\\\.|[^\"\\\\\\n])*\"|L?'(?:\\\\.|[^'\\\\\\n])*'"),
        QRegularExpression::DotMatchesEverythingOption);
    QString text = source;
    auto it = noise.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        text.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), ' '));
    }
    // Unicode word characters: runtime functions may have Chinese names (ZQ_ZIP_列文件).
    static const QRegularExpression head(QStringLiteral(R"(([\w>*&])\s*\b(ZQ_\w+)\s*\()"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> names;
    auto heads = head.globalMatch(text);
    while (heads.hasNext()) {
        const QRegularExpressionMatch m = heads.next();
        const QString before = text.left(m.capturedStart(2)).trimmed();
        if (before.endsWith(QLatin1String("return")) || before.endsWith(QLatin1String("->")))
            continue;
        int depth = 0;
        int i = m.capturedEnd() - 1;
        for (; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('('))
                ++depth;
            else if (text.at(i) == QLatin1Char(')') && --depth == 0)
                break;
        }
        QString rest = text.mid(i + 1, 40).trimmed();
        if (rest.startsWith(QLatin1String("const")))
            rest = rest.mid(5).trimmed();
        if (rest.startsWith(QLatin1Char('{')))
            names.insert(m.captured(2));
    }
    return names;
}

QStringList TestFrameworkNames::nameColumn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#')))
            names << trimmed.section(QLatin1Char(' '), 0, 0);
    }
    return names;
}

void TestFrameworkNames::definitionScanner()
{
    const QSet<QString> names = definedFunctions(QStringLiteral(
        "static std::wstring ZQ_A(const std::wstring &s,\n int n = 1)\n{\n  return ZQ_B(s);\n}\n"
        "int ZQ_C() const { x = ZQ_D(1); }\n"
        "void ZQ_E(int);\n"
        "// void ZQ_F() {}\n"
        "const wchar_t *t = L\"void ZQ_G() {}\";\n"
        "inline HBITMAP ZQ_H(std::map<int, int> &m) { if (ZQ_I(1)) {} }\n"));
    QCOMPARE(names, (QSet<QString> {"ZQ_A", "ZQ_C", "ZQ_H"}));
}

void TestFrameworkNames::listMatchesRuntime_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("defined");
    QTest::addColumn<bool>("pending");

    QString runtime;
    for (const ProgramSection &section : programSections())
        runtime += sectionRuntimeText(section);
    const QSet<QString> defined = definedFunctions(runtime);
    const QStringList listed
        = nameColumn(QStringLiteral(ZQ_SOURCE_DIR "/src/library/stdlibframework.list"));
    const QStringList pending
        = nameColumn(QStringLiteral(ZQ_TEST_DATA_DIR "/framework_names_pending.txt"));
    QVERIFY(!listed.isEmpty());
    for (const QString &name : listed)
        QTest::newRow(qPrintable(name)) << name << defined.contains(name) << pending.contains(name);
    for (const QString &name : pending) {
        if (!listed.contains(name))
            QTest::newRow(qPrintable(name + QStringLiteral(" (pending, not listed)")))
                << name << false << false;
    }
}

void TestFrameworkNames::listMatchesRuntime()
{
    QFETCH(QString, name);
    QFETCH(bool, defined);
    QFETCH(bool, pending);
    if (defined)
        QVERIFY2(!pending,
                 qPrintable(name
                            + QStringLiteral(" is defined now: remove it from "
                                             "framework_names_pending.txt")));
    else
        QVERIFY2(pending,
                 qPrintable(name
                            + QStringLiteral(" is defined by no runtime file and not "
                                             "pending")));
}

// A listing for the next wave, not a check: the runtime functions that the translator's name
// and default-argument tables and stdlibframework.list name, and that neither the runtime files
// nor the support-library modules define yet.
void TestFrameworkNames::namesTheRuntimeLacks()
{
    const QString runtime = runtimeAndModules();
    const QSet<QString> defined = definedFunctions(runtime);
    // Constants (ZQ_ and capitals) count as defined wherever the runtime names them.
    static const QRegularExpression constant(QStringLiteral("^ZQ_[A-Z0-9_]+$"));
    const auto isDefined = [&](const QString &name) {
        if (constant.match(name).hasMatch())
            return runtime.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name)));
        return defined.contains(name);
    };

    // A table value names a runtime function when it is one or begins with a call of one.
    static const QRegularExpression runtimeName(QStringLiteral("^(ZQ_\\w+)(?:\\s*\\(|$)"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    QMap<QString, QString> wanted; // name -> where it is named
    const CodeGenerator translator;
    for (const QString &value : translator.commandNameMap) {
        const QRegularExpressionMatch m = runtimeName.match(value.trimmed());
        if (m.hasMatch())
            wanted.insert(m.captured(1), QStringLiteral("name table"));
    }
    for (const QString &name : translator.defaultArguments.keys()) {
        if (name.startsWith(QLatin1String("ZQ_")) && !wanted.contains(name))
            wanted.insert(name, QStringLiteral("default arguments"));
    }
    for (const QString &name :
         nameColumn(QStringLiteral(ZQ_SOURCE_DIR "/src/library/stdlibframework.list"))) {
        if (!wanted.contains(name))
            wanted.insert(name, QStringLiteral("stdlibframework.list"));
    }
    // And what the method entries and the emitter write (writtenNamesAreDefined holds those to
    // the runtime and the modules still to come).
    for (const QMap<QString, QString> &written : {methodEntryNames(), designNames()}) {
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (!wanted.contains(it.key()))
                wanted.insert(it.key(), it.value());
        }
    }
    const QSet<QString> otherwise = otherDefinitions(runtime);
    QStringList missing;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (otherwise.contains(it.key()))
            continue;
        if (!isDefined(it.key()))
            missing << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
    }
    qInfo().noquote() << QStringLiteral("%1 of %2 named runtime functions are not defined yet:")
                             .arg(missing.size())
                             .arg(wanted.size());
    for (const QString &line : qAsConst(missing))
        qInfo().noquote() << "  " << line;
    QVERIFY(!wanted.isEmpty());
}

// The runtime files of every section and the runtimes of the written support-library modules.
QString TestFrameworkNames::runtimeAndModules()
{
    QString runtime;
    for (const ProgramSection &section : programSections())
        runtime += sectionRuntimeText(section);
    StdlibLoader::instance().setDeveloperFolderSearch(false);
    StdlibLoader::instance().loadAll(QStringLiteral(ZQ_TEST_DATA_DIR "/no-stdlib-folder"));
    for (const StdlibLibraryInfo &library : StdlibLoader::instance().libraries())
        runtime += library.runtimeCode;
    return runtime;
}

namespace {

// The ZQ_ functions a text calls (comments and literals left out).
QSet<QString> calledFunctions(const QString &source)
{
    static const QRegularExpression noise(
        QStringLiteral(
            "//[^\\n]*|/[*].*?[*]/|L?\"(?:\\\\.|[^\"\\\\\\n])*\"|L?'(?:\\\\.|[^'\\\\\\n])*'"),
        QRegularExpression::DotMatchesEverythingOption);
    QString text = source;
    text.replace(noise, QStringLiteral(" "));
    static const QRegularExpression call(QStringLiteral(R"(\b(ZQ_\w+)\s*\()"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> names;
    auto it = call.globalMatch(text);
    while (it.hasNext())
        names.insert(it.next().captured(1));
    return names;
}

// Every kind at the top of a window, in a layout, in a group box, on a tab page and in a group
// box on that page.
QList<ZQ::DesignComponent> everyKindEverywhere(const char *windowRecord)
{
    using TranslatorTesting::component;
    using TranslatorTesting::u;
    const auto placed = [](int type, const QString &name, const QVariantMap &properties = {}) {
        ZQ::DesignComponent c = component(type, name, properties);
        c.x = 20;
        c.y = 60;
        c.width = 60;
        c.height = 20;
        return c;
    };
    QList<ZQ::DesignComponent> list {placed(ZQ::Window, u(windowRecord))};
    list << placed(ZQ::HorizontalLayout, u("row")) << placed(ZQ::GroupBox, u("box"))
         << placed(ZQ::TabWidget, u("tabs"))
         << placed(ZQ::GroupBox, u("pageBox"), {{u("_parentTabWidget"), u("tabs")}});
    const QVariantMap items {
        {u("treeViewItems"), u("[{\"text\":\"A\",\"children\":[{\"text\":\"B\"}]}]")},
        {u("items"), u("a,b")},
        {u("designContextMenu"), u("[{\"text\":\"M\",\"handler\":\"m\"}]")}};
    for (int kind = ZQ::GroupBox; kind <= ZQ::VerticalSpacer; ++kind) {
        QVariantMap inRow = items, inBox = items, onPage = items, inPageBox = items;
        inRow.insert(u("_parentLayout"), u("row"));
        inBox.insert(u("_parentGroupBox"), u("box"));
        onPage.insert(u("_parentTabWidget"), u("tabs"));
        inPageBox = onPage;
        inPageBox.insert(u("_parentGroupBox"), u("pageBox"));
        list << placed(kind, u("k%1").arg(kind), items) << placed(kind, u("r%1").arg(kind), inRow)
             << placed(kind, u("b%1").arg(kind), inBox) << placed(kind, u("p%1").arg(kind), onPage)
             << placed(kind, u("g%1").arg(kind), inPageBox);
    }
    return list;
}

// The ZQ_ names a text defines besides functions of the plain form: types, macros and functions
// with a trailing return type.
QSet<QString> otherDefinitions(const QString &text)
{
    static const QRegularExpression definitions(
        QStringLiteral(R"(#define\s+(ZQ_\w+)|\b(?:struct|class|union|enum)\s+(ZQ_\w+)|)"
                       R"(\busing\s+(ZQ_\w+)\s*=|\btypedef\b[^;]*\b(ZQ_\w+)\s*;|)"
                       R"(\b(ZQ_\w+)\s*\([^;{]*\)\s*->[^;{]*\{)"),
        QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> names;
    auto it = definitions.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        for (int group = 1; group <= 5; ++group) {
            if (!m.captured(group).isEmpty())
                names.insert(m.captured(group));
        }
    }
    return names;
}

QString missingText(const QMap<QString, QString> &missing)
{
    QStringList lines;
    for (auto it = missing.cbegin(); it != missing.cend(); ++it)
        lines << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The ZQ_ functions each method entry writes, run on placeholder arguments at each count it
// takes (up to four beyond its least).
QMap<QString, QString> TestFrameworkNames::methodEntryNames()
{
    QMap<QString, QString> names;
    QStringList errors;
    for (const QVector<MethodEntry> &stretch : methodEntryStretches()) {
        for (const MethodEntry &entry : stretch) {
            const QString member
                = entry.chinese.isEmpty() ? entry.english.value(0) : entry.chinese.first();
            const int most = entry.maxArguments < 0
                ? entry.minArguments + 4
                : qMin(entry.maxArguments, entry.minArguments + 4);
            for (int count = entry.minArguments; count <= most; ++count) {
                MethodCall call;
                call.object = QStringLiteral("hwnd_zqObject");
                call.member = member;
                call.normalisedMember = member;
                call.objectKind = entry.objectKind;
                call.errors = &errors;
                for (int i = 0; i < count; ++i)
                    call.texts << QStringLiteral("zqArgument%1").arg(i);
                if (entry.applies && !entry.applies(call))
                    continue;
                for (const QString &name : calledFunctions(entry.write(call)))
                    names.insert(name, QStringLiteral("method ") + member);
            }
        }
    }
    return names;
}

// The ZQ_ functions the emitter writes for every kind in every place of the main window and of
// a secondary window, in both looks; those the program defines itself are left out.
QMap<QString, QString> TestFrameworkNames::designNames()
{
    QMap<QString, QString> names;
    for (const char *backend : {"win32", "zqwin"}) {
        CodeGenerator translator;
        translator.setUiBackend(QLatin1String(backend));
        translator.addWindowSpec(QStringLiteral("主窗口"), QStringLiteral("ui/主窗口.zui"),
                                 everyKindEverywhere("主窗口"), true, true);
        translator.addWindowSpec(QStringLiteral("设置"), QStringLiteral("ui/设置.zui"),
                                 everyKindEverywhere("设置"), false, false);
        const QString program = translator.generateFramework(nullptr);
        const QSet<QString> own = definedFunctions(program) + otherDefinitions(program);
        for (const QString &name : calledFunctions(program)) {
            if (!own.contains(name))
                names.insert(name, QStringLiteral("design, ") + QLatin1String(backend));
        }
    }
    return names;
}

void TestFrameworkNames::writtenNamesAreDefined_data()
{
    QTest::addColumn<int>("source");
    QTest::newRow("method entries") << 0;
    QTest::newRow("every kind in every place of both windows, both looks") << 1;
}

// What the translator's method entries and the emitter write must be defined by the runtime or
// a written support-library module, or be a name of a module still to come.
void TestFrameworkNames::writtenNamesAreDefined()
{
    QFETCH(int, source);
    const QString runtime = runtimeAndModules();
    const QSet<QString> defined = definedFunctions(runtime) + otherDefinitions(runtime);
    const QStringList toCome
        = nameColumn(QStringLiteral(ZQ_TEST_DATA_DIR "/support_module_names_pending.txt"));
    const QMap<QString, QString> written = source == 0 ? methodEntryNames() : designNames();
    QVERIFY(!written.isEmpty());
    QMap<QString, QString> missing;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (!defined.contains(it.key()) && !toCome.contains(it.key()))
            missing.insert(it.key(), it.value());
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("defined nowhere:\n") + missingText(missing)));
    for (const QString &name : toCome)
        QVERIFY2(!defined.contains(name),
                 qPrintable(name
                            + QStringLiteral(" is defined now: remove it from "
                                             "support_module_names_pending.txt")));
}

QTEST_GUILESS_MAIN(TestFrameworkNames)
#include "tst_frameworknames.moc"
