// The layout of a generated program: its sections, the runtime files each holds, the
// conditions they are written under (a section of kinds the design leaves out still is when the
// code calls into it), their marker lines and the libraries a program links.

#include "../translator/programtesting.h"
#include "../translator/syntaxcheck.h"
#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "extlib.h"
#include "programsections.h"
#include "runtimefiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace Win32Emitter;

using TranslatorTesting::u;

// Checks the table of program sections and the text built from it, without writing a program to
// disk. The first tests hold the table to its own rules and to the runtime files in the source
// tree. The next ones work out which sections are written for given component kinds, flags and
// code, where the sections named by code are found first and then passed to the decision on each
// section. One test takes a small design through the translator and a compiler's syntax check, and
// the rest pin down marker lines, order and libraries. Slots ending in _data supply the rows for
// which Qt Test runs the slot of the same name, and no state passes between tests.
class TestProgramSections : public QObject
{
    Q_OBJECT

private slots:
    void tableIsComplete();
    void everyRuntimeFileIsListed();
    void placeholdersNameTheirSection();
    void conditions_data();
    void conditions();
    void codeBringsInSections_data();
    void codeBringsInSections();
    void programOfTheSectionRuleCompiles_data();
    void programOfTheSectionRuleCompiles();
    void markerLines_data();
    void markerLines();
    void extBridgeIsCarriedOnce();
    void removedMessageFallbacksAreNeverUsed();
    void linkLibraries();

private:
    static QString allRuntimeText();
};

// Joins the sections in table order whatever their conditions, so the result holds stubs and the
// runtime they stand in for side by side. It is therefore no compilable program, but a count of 1
// in it proves that a line is unique across all sections.
QString TestProgramSections::allRuntimeText()
{
    QString text;
    for (const ProgramSection &section : programSections())
        text += sectionRuntimeText(section);
    return text;
}

void TestProgramSections::tableIsComplete()
{
    const QVector<ProgramSection> &sections = programSections();
    // A new section changes this count, and one put in the middle also shifts the numbers written
    // into the rows and lookups below.
    QCOMPARE(sections.size(), 58);
    for (int i = 0; i < sections.size(); ++i) {
        const ProgramSection &s = sections.at(i);
        // Numbers run from 1 without gaps or repeats: the entry at index 21 must be section 22.
        QCOMPARE(s.number, i + 1);
        QVERIFY2(!s.topic.isEmpty(), qPrintable(QString::number(s.number)));
        // Runtime files, or one emitter step (which may carry fixed pieces it places itself).
        if (s.writer == SectionWriter::RuntimeFiles)
            QVERIFY2(!s.files.isEmpty(), qPrintable(QString::number(s.number)));
        for (const QString &file : s.files)
            QVERIFY2(runtimeFileExists(file), qPrintable(file));
        // The comparison works both ways: a condition on kinds with an empty list fails, and so
        // does a list of kinds under a condition that does not read it.
        const bool needsKinds = s.condition == SectionCondition::AnyKindUsed
            || s.condition == SectionCondition::NoKindUsed;
        QCOMPARE(needsKinds, !s.kinds.isEmpty());
    }
    // Numbering starts at 1, so 0 has to give a null pointer. The other tests dereference the
    // result of this lookup directly, and so must pass a number the table has.
    QVERIFY(!programSection(0));
    QCOMPARE(programSection(58)->writer, SectionWriter::EventHandlers);
}

void TestProgramSections::everyRuntimeFileIsListed()
{
    QStringList listed;
    for (const ProgramSection &section : programSections())
        listed << section.files;
    // The list comes from the source directory, not from the compiled resources, so a file added
    // on disk but forgotten in the table or in codegen.qrc is noticed.
    const QStringList onDisk = QDir(QStringLiteral(ZQ_SOURCE_DIR "/resources/compiler/codegen"))
                                   .entryList(QDir::Files, QDir::Name);
    for (const QString &file : onDisk) {
        if (file == QLatin1String("minimal_program.cpp"))
            continue;
        QVERIFY2(listed.contains(file), qPrintable(file + QStringLiteral(" is in no section")));
        QVERIFY2(runtimeFileExists(file),
                 qPrintable(file + QStringLiteral(" is not in codegen.qrc")));
    }
    // The loop above is content with a file listed twice; the bridge must be listed exactly once.
    QCOMPARE(listed.count(QLatin1String(extBridgeFileName)), 1);
    QVERIFY(!minimalProgramText().isEmpty());
    // Without a name that must be refused, a lookup that answers true to everything would pass the
    // checks above.
    QVERIFY(!runtimeFileExists(QStringLiteral("no_such_file.cpp")));
}

void TestProgramSections::placeholdersNameTheirSection()
{
    // Matches text such as "[section 22]" and captures 22. A file without such a tag passes.
    static const QRegularExpression tag(QStringLiteral(R"(\[section (\d+)\])"));
    for (const ProgramSection &section : programSections()) {
        for (const QString &file : section.files) {
            auto it = tag.globalMatch(runtimeFileText(file));
            while (it.hasNext())
                QCOMPARE(it.next().captured(1).toInt(), section.number);
        }
    }
}

void TestProgramSections::conditions_data()
{
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<bool>("userCode");
    QTest::addColumn<bool>("direct2d");
    QTest::addColumn<QList<int>>("conditional"); // the sections with a condition that are written

    // With no kinds at all the three stub sections are written: 9 and 21 for the super text box,
    // 20 for rich edit.
    QTest::newRow("nothing used") << QList<int>() << false << false << QList<int> {9, 20, 21};
    // Kind 9 drops all three stub sections, as 8 and 22 take over, while kind 8 in the next row
    // drops only 20 in favour of 22.
    QTest::newRow("super text box") << QList<int> {9} << false << false << QList<int> {8, 22, 39};
    QTest::newRow("rich text box")
        << QList<int> {8} << false << false << QList<int> {9, 21, 22, 39};
    QTest::newRow("list view") << QList<int> {19} << false << false << QList<int> {9, 15, 20, 21};
    QTest::newRow("table view") << QList<int> {20} << false << false << QList<int> {9, 15, 20, 21};
    QTest::newRow("tree view") << QList<int> {18} << false << false
                               << QList<int> {9, 15, 20, 21, 40};
    QTest::newRow("tab control and picture box")
        << QList<int> {2, 22} << false << false << QList<int> {9, 18, 20, 21, 34};
    QTest::newRow("slider") << QList<int> {15} << false << false << QList<int> {9, 20, 21, 37};
    QTest::newRow("progress bar and canvas")
        << QList<int> {14, 21} << false << false << QList<int> {9, 20, 21, 37, 38};
    QTest::newRow("text box and button")
        << QList<int> {6, 4} << false << false << QList<int> {9, 20, 21, 39, 41};
    QTest::newRow("multi-line text box")
        << QList<int> {7} << false << false << QList<int> {9, 20, 21, 39};
    // Both flags are set together, so this row shows that they add 50 and 54, but not which flag
    // adds which.
    QTest::newRow("user code and Direct2D")
        << QList<int>() << true << true << QList<int> {9, 20, 21, 50, 54};
}

void TestProgramSections::conditions()
{
    QFETCH(QList<int>, kinds);
    QFETCH(bool, userCode);
    QFETCH(bool, direct2d);
    QFETCH(QList<int>, conditional);
    const QSet<int> used(kinds.begin(), kinds.end());
    QList<int> written;
    for (const ProgramSection &section : programSections()) {
        // The empty last argument means that no section is brought in by code, so kinds and flags
        // alone decide.
        const bool w = sectionIsWritten(section, used, userCode, direct2d, {});
        // Sections without a condition are checked here and kept out of the list, so the rows need
        // to name only the conditional ones.
        if (section.condition == SectionCondition::Always)
            QVERIFY(w);
        else if (w)
            written << section.number;
    }
    // Lists are compared in order, and the loop collects in table order, so the numbers in each
    // row must ascend.
    QCOMPARE(written, conditional);
}

void TestProgramSections::codeBringsInSections_data()
{
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QStringList>("code"); // user code and handler definitions, as translated
    QTest::addColumn<QList<int>>("named");
    QTest::addColumn<QList<int>>("conditional");

    // A multi-line text box: the rich edit stubs (20) and the super text box's (9, 21) are
    // written, and the edit extras (39).
    const QList<int> multiLine {7};
    // Kind 7 alone gives 9, 20, 21 and 39. The call names section 22, which comes in and pushes
    // out the stubs in 20, leaving 9, 21, 22 and 39.
    QTest::newRow("loading a file: the rich edit runtime, not its stubs")
        << multiLine << QStringList {u("void f() {\n    ZQ_LoadFile(hwnd_a, L\"p\");\n}\n")}
        << QList<int> {22} << QList<int> {9, 21, 22, 39};
    // The stubs define this function themselves, so no section is named and 20 stays.
    QTest::newRow("a call the stubs answer changes nothing")
        << multiLine << QStringList {u("ZQ_RE_GetLineCount(h);")} << QList<int>()
        << QList<int> {9, 20, 21, 39};
    // The call stands in the second text and the first is empty, so the search has to go on past
    // an empty entry.
    QTest::newRow("in a handler definition, the drawing canvas")
        << QList<int>() << QStringList {QString(), u("ZQ_DrawCanvas_AddText(h, 1, 2, t, 0, 12);")}
        << QList<int> {38} << QList<int> {9, 20, 21, 38};
    // Kind 8 already has section 22 written, so the call adds nothing: the named set holds only
    // what the kinds do not bring.
    QTest::newRow("a rich text box has the runtime already")
        << QList<int> {8} << QStringList {u("ZQ_LoadRTF(h, p);")} << QList<int>()
        << QList<int> {9, 21, 22, 39};
    // Three near misses of ZQ_LoadFile: one with letters before it, one with a letter after it and
    // one cut short.
    QTest::newRow("only whole names count")
        << multiLine << QStringList {u("MyZQ_LoadFile(h); ZQ_LoadFileX(h); // ZQ_LoadFil")}
        << QList<int>() << QList<int> {9, 20, 21, 39};
}

void TestProgramSections::codeBringsInSections()
{
    QFETCH(QList<int>, kinds);
    QFETCH(QStringList, code);
    QFETCH(QList<int>, named);
    QFETCH(QList<int>, conditional);
    const QSet<int> used(kinds.begin(), kinds.end());
    // This has to come before the loop, since the set is an input to the decision on every
    // section. It needs the kinds as well, to leave out what they already bring.
    const QSet<int> brought = sectionsNamedByCode(code, used);
    QCOMPARE(brought, QSet<int>(named.begin(), named.end()));
    QList<int> written;
    for (const ProgramSection &section : programSections()) {
        if (section.condition != SectionCondition::Always
            && sectionIsWritten(section, used, false, false, brought))
            written << section.number;
    }
    QCOMPARE(written, conditional);
}

void TestProgramSections::programOfTheSectionRuleCompiles_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << u("x86");
    QTest::newRow("x64") << u("x64");
}

// A design without a rich text box whose multi-line text box loads a file: the program has
// the rich edit runtime in place of its stubs, and compiles.
void TestProgramSections::programOfTheSectionRuleCompiles()
{
    using TranslatorTesting::component;
    using TranslatorTesting::ParsedProgram;
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    CodeGenerator translator;
    translator.addWindowSpec(
        u("主窗口"), u("ui/主窗口.zui"),
        {component(ZQ::Window, u("主窗口")), component(ZQ::TextArea, u("多行文本框1"))}, true,
        true);
    const ParsedProgram parsed
        = TranslatorTesting::parseInto(translator,
                                       u("函数 主窗口.创建完毕() {\n"
                                         "    多行文本框1.加载文件(\"说明.txt\")\n"
                                         "}\n"));
    VERIFY_PARSED(parsed);
    const QString program = translator.generateFramework(parsed.root.get());
    QVERIFY2(translator.errors.isEmpty(), qPrintable(translator.errors.join(u("\n"))));
    // In the generated name each Chinese character becomes u and its hexadecimal code: 多 gives
    // u591a and 框 gives u6846. The digit 1 is kept as it is, hence the ending u68461.
    QVERIFY(program.contains(u("ZQ_LoadFile(hwnd_u591a_u884c_u6587_u672c_u68461, ")));
    // The whole text of the section must appear in one unbroken piece, so any change made to it on
    // the way into the program fails here.
    QVERIFY(program.contains(sectionRuntimeText(*programSection(22))));
    // This is the first line of section 20, as the marker rows below require, so its absence shows
    // that the stubs were left out.
    QVERIFY(!program.contains(u("// RichEdit 桩函数")));

    const DesignProgram::PendingRuntime completion = DesignProgram::programCompletion(program);
    // The declarations go in front of the program because C++ needs a name declared before its
    // use.
    const QString problems
        = TranslatorTesting::syntaxProblems(completion.declarations + program, arch);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.left(6000)));
}

void TestProgramSections::markerLines_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("first"); // the section's first line
    QTest::newRow("ZQ_Any") << 2 << QStringLiteral("struct ZQ_Any {") << false;
    QTest::newRow("constants") << 6 << QStringLiteral("// Built-in constants") << true;
    QTest::newRow("anchor")
        << 6 << QStringLiteral("typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;")
        << false;
    QTest::newRow("VTB stubs")
        << 9
        << QStringLiteral("// ========== VTB 桩函数（未使用超级文本框时的占位实现） ==========")
        << true;
    QTest::newRow("rich edit stubs") << 20 << QStringLiteral("// RichEdit 桩函数") << true;
    QTest::newRow("VTB find stubs") << 21 << QStringLiteral("// VTB 查找桩函数") << true;
    QTest::newRow("user classes") << 47 << QStringLiteral("// user classes") << true;
    QTest::newRow("window procedure end") << 53 << QStringLiteral("// DA_ZOR_WNDPROC_END") << true;
}

void TestProgramSections::markerLines()
{
    QFETCH(int, section);
    QFETCH(QString, line);
    QFETCH(bool, first);
    // The split is on the line feed alone: a carriage return left in a runtime file would stay at
    // the end of the line and break the match.
    const QStringList lines = sectionRuntimeText(*programSection(section)).split(QLatin1Char('\n'));
    if (first)
        QCOMPARE(lines.first(), line);
    else
        QVERIFY(lines.contains(line));
    // The build finds these lines; each stands once in the whole runtime.
    QCOMPARE(allRuntimeText().split(QLatin1Char('\n')).count(line), 1);
}

void TestProgramSections::extBridgeIsCarriedOnce()
{
    const QString bridge = extInvokeRuntimeSource();
    QVERIFY(!bridge.isEmpty());
    const QString section2 = sectionRuntimeText(*programSection(2));
    QCOMPARE(section2.count(bridge), 1);
    // With the opening bracket in the search text, definitions, declarations and calls all count,
    // so the name may be followed by a bracket only once in the whole runtime.
    QCOMPARE(allRuntimeText().count(QStringLiteral("ZQ_Ext_Invoke_CallText(")), 1);
    // After the value type it may use, as the section's last piece.
    QVERIFY(section2.indexOf(QLatin1String("struct ZQ_Any {")) < section2.indexOf(bridge));
    // The section ends in a line feed even when the bridge text does not, so one is added for the
    // comparison in that case.
    QVERIFY(section2.endsWith(bridge.endsWith(QLatin1Char('\n')) ? bridge : bridge + '\n'));
}

void TestProgramSections::removedMessageFallbacksAreNeverUsed()
{
    // HDM_FIRST + 19 is HDM_SETHOTDIVIDER, WM_USER + 25 is TBM_GETTHUMBRECT (it writes a RECT
    // through lParam), TCM_FIRST + 29 is no message: no runtime file defines or sends them.
    const QString text = allRuntimeText() + minimalProgramText();
    for (const char *name : {"HDM_SETBKCOLOR", "TCM_SETBKCOLOR", "TBM_SETBKCOLOR"})
        QVERIFY2(!text.contains(QLatin1String(name)), name);
}

void TestProgramSections::linkLibraries()
{
    const QStringList expected = {
        "user32",  "gdi32",    "comctl32", "comdlg32", "shell32", "shlwapi",  "iphlpapi", "ws2_32",
        "winhttp", "advapi32", "crypt32",  "winmm",    "ole32",   "oleaut32", "wbemuuid", "psapi",
        "dbghelp", "version",  "imm32",    "rpcrt4",   "msimg32", "gdiplus"};
    // The order counts as well as the names, so a library added, removed or moved has to be
    // changed in the list above too.
    QCOMPARE(runtimeLinkLibraries(), expected);
}

// The tests need an event loop but no windows, so the main function made here creates a
// QCoreApplication. The include after it is needed because the Q_OBJECT class is defined in a
// source file, not a header.
QTEST_GUILESS_MAIN(TestProgramSections)
#include "tst_programsections.moc"
