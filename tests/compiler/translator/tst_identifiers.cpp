// Identifiers, handle names and wide literals of the translator, and whether what they write is
// C++ that the MinGW compilers accept with the value the text had.

#include "crossbuild.h"
#include "identifiers.h"
#include "translatortesting.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace TranslatorTesting;

namespace {

QString units(std::initializer_list<ushort> codes)
{
    QString text;
    for (ushort code : codes)
        text += QChar(code);
    return text;
}

const QString emoji = QString::fromUcs4(U"\U0001F600");

struct TextCase
{
    const char *tag;
    QString text;
    QString expected;
};

// escapeWideText: the body between the quotes of a literal the emitter writes itself.
QList<TextCase> escapeCases()
{
    return {
        {"plain", u("OK"), u("OK")},
        {"chinese lower-case hex", u("确定"), u("\\u786e\\u5b9a")},
        {"quote and backslash", u("C:\\a\"b"), u("C:\\\\a\\\"b")},
        {"line ends", u("a\r\nb"), u("a\\r\\nb")},
        {"tab stays raw", u("a\tb"), u("a\tb")},
        {"other control stays raw", u("a\001b"), u("a\001b")},
        {"a second question mark escaped (no trigraph)", u("?\?=?"), u("?\\?=?")},
        {"decimal reference", u("&#65;"), u("A")},
        {"reference outside the plane", u("x&#x1F600;"), u("x\\U0001F600")},
        {"raw pair", emoji, u("\\U0001F600")},
        {"lone surrogate before hex digit", u("&#xD83D;A1"), u("\\xD83D\" L\"A1")},
        {"lone surrogate before other", u("&#xDE00;z"), u("\\xDE00z")},
        {"unit below a0", units({0x80, 0x9F}), u("\\u0080\\u009f")},
        {"named reference stays", u("&amp;"), u("&amp;")},
    };
}

// toWideStringLiteral: a complete literal, no references decoded.
QList<TextCase> literalCases()
{
    return {
        {"empty", QString(), u("L\"\"")},
        {"chinese", u("中"), u("L\"\\u4e2d\"")},
        {"tab escaped", u("a\tb"), u("L\"a\\tb\"")},
        {"line ends", u("\r\n"), u("L\"\\r\\n\"")},
        {"quote and backslash", u("\"\\"), u("L\"\\\"\\\\\"")},
        {"reference stays", u("&#65;"), u("L\"&#65;\"")},
        {"pair", emoji + u("x"), u("L\"\\U0001F600x\"")},
        {"lone high surrogate before digit", units({0xD800, '1'}), u("L\"\\xD800\" L\"1\"")},
        {"lone low surrogate at end", units({'a', 0xDFFF}), u("L\"a\\xDFFF\"")},
        {"full-width", u("ａ１"), u("L\"\\uff41\\uff11\"")},
    };
}

// The code units a literal must hold on Windows (16-bit wchar_t).
QString unitList(const QString &text)
{
    QStringList hex;
    for (QChar c : text)
        hex << QStringLiteral("0x%1").arg(c.unicode(), 0, 16);
    return hex.join(QLatin1Char(','));
}

} // namespace

class TestIdentifiers : public QObject
{
    Q_OBJECT

private slots:
    void sanitize_data();
    void sanitize();
    void distinctNames_data();
    void distinctNames();
    void everyNameItsOwnIdentifier();
    void foreignIdentifiersAreNoUserNames_data();
    void foreignIdentifiersAreNoUserNames();
    void sanitizeNonAscii_data();
    void sanitizeNonAscii();
    void handleNames_data();
    void handleNames();
    void tabPage_data();
    void tabPage();
    void references_data();
    void references();
    void escapeWideText_data();
    void escapeWideText();
    void wideLiteral_data();
    void wideLiteral();
    void styleFlags_data();
    void styleFlags();
    void compilersAcceptTheTexts_data();
    void compilersAcceptTheTexts();
};

void TestIdentifiers::sanitize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << u("unnamed");
    QTest::newRow("chinese") << u("计数器") << u("_u8ba1_u6570_u5668");
    QTest::newRow("trailing digit after chinese") << u("按钮1") << u("_u6309_u94ae1");
    QTest::newRow("ascii gets the prefix") << u("a1") << u("zu_a1");
    QTest::newRow("a header function") << u("time") << u("zu_time");
    QTest::newRow("a header macro") << u("ERROR") << u("zu_ERROR");
    QTest::newRow("leading digit") << u("1abc") << u("zu_1abc");
    QTest::newRow("keyword") << u("new") << u("zu_new");
    QTest::newRow("underscores kept") << u("my_var_") << u("zu_my_var_");
    QTest::newRow("leading underscore") << u("_x") << u("zu__x");
    QTest::newRow("underscore before u") << u("a_u4e2d") << u("zu_a_u005fu4e2d");
    QTest::newRow("underscore before U") << u("_Ux") << u("_u005fUx");
    QTest::newRow("ascii then chinese") << u("a中") << u("zu_a_u4e2d");
    QTest::newRow("ascii punctuation") << u("a-b c") << u("zu_a_u002db_u0020c");
    QTest::newRow("a handler's full stop")
        << u("按钮1.单击") << u("_u6309_u94ae1_u002e_u5355_u51fb");
    QTest::newRow("a helper's underscore") << u("按钮1_单击") << u("_u6309_u94ae1__u5355_u51fb");
    QTest::newRow("full-width punctuation") << u("结果？") << u("_u7ed3_u679c_uff1f");
    QTest::newRow("ellipsis") << u("结果…") << u("_u7ed3_u679c_u2026");
    QTest::newRow("full-width parenthesis") << u("值（1）") << u("_u503c_uff081_uff09");
    QTest::newRow("full-width digit") << u("１") << u("_uff11");
    QTest::newRow("outside the plane, one escape") << emoji << u("_U0001f600");
    QTest::newRow("extension B ideograph") << QString::fromUcs4(U"\U00020BB7") << u("_U00020bb7");
    QTest::newRow("lone surrogate") << units({'a', 0xD842}) << u("zu_a_ud842");
    // As written: a normal form of the name is another name.
    QTest::newRow("decomposed accent") << u("e\xCC\x81") << u("zu_e_u0301");
    QTest::newRow("composed accent") << u("\xC3\xA9") << u("_u00e9");
    QTest::newRow("compatibility ideograph") << QString(QChar(0xF900)) << u("_uf900");
    QTest::newRow("hangul jamo") << QString(QChar(0x1100)) + QChar(0x1161) << u("_u1100_u1161");
    QTest::newRow("ideograph and combining mark") << u("中") + QChar(0x0301) << u("_u4e2d_u0301");
    QTest::newRow("extension A ideograph") << QString(QChar(0x3400)) << u("_u3400");
    QTest::newRow("only punctuation") << u("@") << u("_u0040");
}

void TestIdentifiers::sanitize()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(sanitizeIdentifier(name), expected);
    // The diagnostics read the user's name back.
    if (!name.isEmpty())
        QCOMPARE(userNameOfIdentifier(expected), name);
}

// Names that an earlier map wrote alike, each pair distinct now.
void TestIdentifiers::distinctNames_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("two ideographs beyond the plane")
        << QString::fromUcs4(U"\U00020BB7") << QString::fromUcs4(U"\U0002000B");
    QTest::newRow("a written escape and its character") << u("a_u4e2d") << u("a中");
    QTest::newRow("two punctuation marks") << u("结果？") << u("结果…");
    QTest::newRow("a helper and a handler") << u("按钮1_单击") << u("按钮1.单击");
    QTest::newRow("a prefix written out") << u("zu_a") << u("a");
    QTest::newRow("an escape written out") << u("_u0040") << u("@");
    QTest::newRow("composed and decomposed accent") << u("\xC3\xA9") << u("e\xCC\x81");
    QTest::newRow("an ideograph and its compatibility twin")
        << QString(QChar(0x8C48)) << QString(QChar(0xF900));
}

void TestIdentifiers::distinctNames()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(sanitizeIdentifier(first) != sanitizeIdentifier(second));
}

// Every name of up to three pieces from the ones that make escapes ambiguous gets an identifier
// of its own that C++ accepts and that reads back as the name.
void TestIdentifiers::everyNameItsOwnIdentifier()
{
    const QStringList pieces {u("a"),
                              u("_"),
                              u("u"),
                              u("U"),
                              u("1"),
                              u("中"),
                              u("."),
                              u("？"),
                              u("zu"),
                              u("0041"),
                              QString::fromUcs4(U"\U00020BB7"),
                              QString(QChar(0xD842))};
    QHash<QString, QString> byIdentifier;
    const auto add = [&](const QString &name) {
        const QString identifier = sanitizeIdentifier(name);
        QVERIFY2(isCppIdentifier(identifier), qPrintable(identifier));
        const QString earlier = byIdentifier.value(identifier, name);
        QVERIFY2(earlier == name,
                 qPrintable(name + u(" and ") + earlier + u(" give ") + identifier));
        byIdentifier.insert(identifier, name);
        QCOMPARE(userNameOfIdentifier(identifier), name);
    };
    for (const QString &a : pieces) {
        add(a);
        for (const QString &b : pieces) {
            add(a + b);
            for (const QString &c : pieces)
                add(a + b + c);
        }
    }
    QCOMPARE(byIdentifier.size(), 12 + 12 * 12 + 12 * 12 * 12);
}

void TestIdentifiers::foreignIdentifiersAreNoUserNames_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::newRow("runtime") << u("ZQ_Print");
    QTest::newRow("header") << u("time");
    QTest::newRow("handle") << u("hwnd_u6309_u94ae1");
    QTest::newRow("upper-case digits") << u("_u4E2D");
    QTest::newRow("unescaped underscore before u") << u("zu_a_u");
    QTest::newRow("short escape") << u("_u4e2");
    QTest::newRow("code point inside the plane") << u("_U00004e2d");
    QTest::newRow("bare prefix") << u("zu_");
}

void TestIdentifiers::foreignIdentifiersAreNoUserNames()
{
    QFETCH(QString, identifier);
    QCOMPARE(userNameOfIdentifier(identifier), QString());
}

void TestIdentifiers::sanitizeNonAscii_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ascii kept as written") << u("my-name") << u("my-name");
    QTest::newRow("mixed") << u("名字x") << u("_u540d_u5b57x");
    QTest::newRow("mixed with leading digit") << u("1名") << u("zu_1_u540d");
}

void TestIdentifiers::sanitizeNonAscii()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(sanitizeNonAsciiIdentifier(name), expected);
}

void TestIdentifiers::handleNames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");
    // An empty window stands for the main window (controlHandleName).
    QTest::newRow("main, sanitised") << QString() << u("_u6309") << u("hwnd_u6309");
    QTest::newRow("main, ascii") << QString() << u("ok") << u("hwnd_ok");
    QTest::newRow("main, two underscores") << QString() << u("__x") << u("hwnd__x");
    QTest::newRow("main, prefixed digit") << QString() << u("_1abc") << u("hwnd_1abc");
    QTest::newRow("sub, both sanitised")
        << u("_u8bbe_u7f6e") << u("_u6309_u94ae") << u("hwnd_u8bbe_u7f6e_u6309_u94ae");
    QTest::newRow("sub, one underscore stripped") << u("__w") << u("c") << u("hwnd__w_c");
    QTest::newRow("sub, ascii") << u("w") << u("__c") << u("hwnd_w__c");
}

void TestIdentifiers::handleNames()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    QCOMPARE(window.isEmpty() ? controlHandleName(control)
                              : subWindowControlHandleName(window, control),
             expected);
}

void TestIdentifiers::tabPage_data()
{
    QTest::addColumn<QVariant>("tab");
    QTest::addColumn<bool>("onPage");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("blank") << QVariant(u("  ")) << false;
    QTest::newRow("named") << QVariant(u(" 选项卡1 ")) << true;
}

void TestIdentifiers::tabPage()
{
    QFETCH(QVariant, tab);
    QFETCH(bool, onPage);
    ZQ::DesignComponent component;
    if (tab.isValid())
        component.properties.insert(u("_parentTabWidget"), tab);
    QCOMPARE(designComponentOnTabPage(component), onPage);
}

void TestIdentifiers::references_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimal") << u("&#65;") << u("A");
    QTest::newRow("hex lower x") << u("&#x4E2D;") << u("中");
    QTest::newRow("hex upper X") << u("&#X4e2d;") << u("中");
    QTest::newRow("outside the plane") << u("&#x1F600;") << emoji;
    QTest::newRow("zero stays") << u("&#0;") << u("&#0;");
    QTest::newRow("no digits stays") << u("&#x;") << u("&#x;");
    QTest::newRow("no semicolon stays") << u("&#65") << u("&#65");
    QTest::newRow("named stays") << u("&amp;") << u("&amp;");
    QTest::newRow("ampersand before reference") << u("&&#65;") << u("&A");
    QTest::newRow("not a number stays") << u("&#6z;") << u("&#6z;");
    QTest::newRow("lone surrogate") << u("&#xD800;") << units({0xD800});
    QTest::newRow("too short to start") << u("&#") << u("&#");
    QTest::newRow("several") << u("a&#66;&#x43;d") << u("aBCd");
}

void TestIdentifiers::references()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(decodeNumericCharacterReferences(text), expected);
}

void TestIdentifiers::escapeWideText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    for (const TextCase &c : escapeCases())
        QTest::newRow(c.tag) << c.text << c.expected;
}

void TestIdentifiers::escapeWideText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::escapeWideText(text), expected);
}

void TestIdentifiers::wideLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    for (const TextCase &c : literalCases())
        QTest::newRow(c.tag) << c.text << c.expected;
}

void TestIdentifiers::wideLiteral()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(toWideStringLiteral(text), expected);
}

void TestIdentifiers::styleFlags_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("expected");
    const QString base = u(" | ES_MULTILINE | ES_AUTOVSCROLL");
    QTest::newRow("no properties") << QVariantMap() << base + u(" | ES_WANTRETURN | WS_VSCROLL");
    QTest::newRow("both without wrap")
        << QVariantMap {{u("scrollBars"), u("两者")}, {u("wordWrap"), false}}
        << base + u(" | ES_WANTRETURN | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL");
    QTest::newRow("no return") << QVariantMap {{u("acceptReturn"), false}}
                               << base + u(" | WS_VSCROLL");
    QTest::newRow("none means automatic")
        << QVariantMap {{u("scrollBars"), u(" 无 ")}} << base + u(" | ES_WANTRETURN | WS_VSCROLL");
    QTest::newRow("horizontal") << QVariantMap {{u("scrollBars"), u("水平")}}
                                << base + u(" | ES_WANTRETURN | ES_AUTOHSCROLL | WS_HSCROLL");
    QTest::newRow("vertical") << QVariantMap {{u("scrollBars"), u("垂直")}}
                              << base + u(" | ES_WANTRETURN | WS_VSCROLL");
    QTest::newRow("unknown choice")
        << QVariantMap {{u("scrollBars"), u("有时")}} << base + u(" | ES_WANTRETURN");
    QTest::newRow("unknown choice without wrap")
        << QVariantMap {{u("scrollBars"), u("有时")}, {u("wordWrap"), false}}
        << base + u(" | ES_WANTRETURN | ES_AUTOHSCROLL");
}

void TestIdentifiers::styleFlags()
{
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    ZQ::DesignComponent component;
    component.type = ZQ::TextArea;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        component.properties.insert(it.key(), it.value());
    QCOMPARE(editControlStyleFlags(component), expected);
}

void TestIdentifiers::compilersAcceptTheTexts_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << u("x86");
    QTest::newRow("x64") << u("x64");
}

// Every literal of the tables above, and identifiers of names that are keywords, macros and
// names of the headers, in one file beside the Windows and C headers: the compiler must accept
// them, and a compile-time comparison checks each literal's code units.
void TestIdentifiers::compilersAcceptTheTexts()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);

    QString source
        = u("#include <windows.h>\n#include <cerrno>\n#include <csignal>\n#include <cstdio>\n"
            "#include <cstdlib>\n#include <ctime>\n#include <string>\n"
            "#include <initializer_list>\n"
            "template <unsigned long N>\n"
            "constexpr bool holds(const wchar_t (&s)[N], std::initializer_list<unsigned> "
            "units) {\n"
            "    if (N != units.size() + 1 || s[N - 1] != 0) return false;\n"
            "    unsigned long i = 0;\n"
            "    for (unsigned unit : units) if (unsigned(s[i++]) != unit) return false;\n"
            "    return true;\n"
            "}\n");
    int n = 0;
    const auto check = [&](const QString &literal, const QString &value) {
        source += QStringLiteral("static_assert(holds(%1, {%2}), \"literal %3\");\n")
                      .arg(literal, unitList(value))
                      .arg(++n);
    };
    for (const TextCase &c : escapeCases())
        check(u("L\"") + ::escapeWideText(c.text) + u("\""),
              decodeNumericCharacterReferences(c.text));
    for (const TextCase &c : literalCases())
        check(toWideStringLiteral(c.text), c.text);
    for (const char *name : {"1abc",       "new",
                             "class",      "and",
                             "值（1）",    "按钮1",
                             "@",          "ERROR",
                             "NULL",       "errno",
                             "stdin",      "interface",
                             "near",       "far",
                             "main",       "std",
                             "CALLBACK",   "WndProc",
                             "g_hWndMain", "ZQ_Print",
                             "按钮1.单击", "\xF0\xA0\xAE\xB7"})
        source += QStringLiteral("int %1 = 0;\n").arg(sanitizeIdentifier(u(name)));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u("literals.cpp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(source.toUtf8());
    file.close();

    const ZQTest::CrossBuild result = ZQTest::crossSyntaxCheck({path}, arch);
    QVERIFY2(result.ok, qPrintable(result.log + u("\n") + source));
}

QTEST_GUILESS_MAIN(TestIdentifiers)
#include "tst_identifiers.moc"
