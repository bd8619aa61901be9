#include "codegenerator.h"
#include "programsections.h"
#include "stdlibloader.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace Win32Emitter;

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

private:
    static QSet<QString> definedFunctions(const QString &text);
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
    QString runtime;
    for (const ProgramSection &section : programSections())
        runtime += sectionRuntimeText(section);
    StdlibLoader::instance().setDeveloperFolderSearch(false);
    StdlibLoader::instance().loadAll(QStringLiteral(ZQ_TEST_DATA_DIR "/no-stdlib-folder"));
    for (const StdlibLibraryInfo &library : StdlibLoader::instance().libraries())
        runtime += library.runtimeCode;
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
    QStringList missing;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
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

QTEST_GUILESS_MAIN(TestFrameworkNames)
#include "tst_frameworknames.moc"
