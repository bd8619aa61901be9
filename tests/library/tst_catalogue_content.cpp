// Content of the shipped built-in command catalogue: every name the language defines has a
// record, the categories keep the size the command library panel is laid out for, every syntax
// line reads cleanly with the syntax reader of the support libraries, and the argument counts the
// syntax lines promise agree with the runtime functions and the translator's default arguments.
// A syntax text may hold several call forms, one per line; the pre-generation checks read them
// line by line, so each line is given to the reader by itself.
//
// The reference lists live in data/catalogue_content/, the translator's name, alias and default
// tables in resources/compiler/; all are read here directly. Nothing of the catalogue's generator
// is used, so a hand edit of the JSON is checked as strictly as a generated one.

#include "catalogue.h"
#include "stdlibloader.h"
#include "stdlibrecords.h"
#include "tablefile.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The translator's tables are read from the files it is built with; the rest are fixtures.
QString fixturePath(const QString &name)
{
    static const QStringList translatorTables
        = {QStringLiteral("name_table.tsv"), QStringLiteral("default_arguments.tsv"),
           QStringLiteral("command_aliases.tsv"), QStringLiteral("module_commands.tsv")};
    if (translatorTables.contains(name))
        return QStringLiteral(ZQ_SOURCE_DIR "/resources/compiler/") + name;
    return QStringLiteral(ZQ_TEST_DATA_DIR "/catalogue_content/") + name;
}

QList<QStringList> readRows(const QString &name)
{
    bool ok = false;
    const QList<QStringList> rows = ZQ::readTableRows(fixturePath(name), &ok);
    if (!ok)
        qWarning("TestCatalogueContent: cannot open fixture %s", qPrintable(name));
    return rows;
}

QStringList readLines(const QString &name)
{
    QStringList lines;
    for (const QStringList &row : readRows(name))
        lines.append(row.value(0));
    return lines;
}

QHash<QString, QString> readMap(const QString &name)
{
    QHash<QString, QString> map;
    for (const QStringList &row : readRows(name))
        map.insert(row.value(0), row.value(1));
    return map;
}

QString cutAtParenthesis(const QString &name)
{
    const int open = name.indexOf(QLatin1Char('('));
    return open < 0 ? name : name.left(open);
}

// The shipped catalogue as every reader sees it: the copy compiled into the resources.
const BuiltinCommandCatalogue &shippedCatalogue()
{
    static const BuiltinCommandCatalogue catalogue = [] {
        BuiltinCommandCatalogue c;
        if (!parseBuiltinCommandsJson(builtinCommandsResourcePath(), c))
            qWarning("TestCatalogueContent: the resource catalogue did not load");
        return c;
    }();
    return catalogue;
}

// The parameters the support-library reader derives from each syntax text, in the order given.
// The reader is reached through a commands.json of its own, written with one command per syntax.
QList<QList<StdlibParamInfo>> paramSpecsOf(const QStringList &syntaxes, bool *ok)
{
    QList<QList<StdlibParamInfo>> result;
    *ok = false;
    QTemporaryDir dir;
    if (!dir.isValid())
        return result;
    QJsonArray commands;
    for (int i = 0; i < syntaxes.size(); ++i) {
        QJsonObject command;
        command.insert(QStringLiteral("name"), QStringLiteral("check%1").arg(i));
        command.insert(QStringLiteral("cppFunction"), QStringLiteral("ZQ_Check%1").arg(i));
        command.insert(QStringLiteral("syntax"), syntaxes.at(i));
        commands.append(command);
    }
    const QString path = dir.filePath(QStringLiteral("commands.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return result;
    file.write(QJsonDocument(commands).toJson());
    file.close();
    QList<StdlibCommandInfo> parsed;
    if (!StdlibLoader::parseCommandsJson(path, QStringLiteral("check"), QString(), parsed)
        || parsed.size() != syntaxes.size())
        return result;
    for (const StdlibCommandInfo &info : qAsConst(parsed))
        result.append(info.paramSpecs);
    *ok = true;
    return result;
}

// A call form: an optional "函数 " (event handlers), a dotted or plain name, one parameter list
// and, for a handler that answers, its return type.
bool isCallForm(const QString &line)
{
    static const QRegularExpression form(
        QStringLiteral("^(函数 )?[^\\s()]+\\(.*\\)( [^\\s()]+)?$"));
    return form.match(line).hasMatch();
}

// The parameter pieces of a call line as the pre-generation checks split them: commas at square
// bracket depth 0.
QStringList topLevelPieces(const QString &line)
{
    const int open = line.indexOf(QLatin1Char('('));
    const QString inner = line.mid(open + 1, line.lastIndexOf(QLatin1Char(')')) - open - 1);
    QStringList pieces;
    QString piece;
    int depth = 0;
    for (const QChar c : inner) {
        if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']'))
            depth = qMax(0, depth - 1);
        if (c == QLatin1Char(',') && depth == 0) {
            pieces.append(piece.trimmed());
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    if (!piece.trimmed().isEmpty() || !pieces.isEmpty())
        pieces.append(piece.trimmed());
    return pieces;
}

// The parameters the reader derives from each line of a syntax text.
QList<QList<StdlibParamInfo>> lineSpecsOf(const QString &syntax, bool *ok)
{
    return paramSpecsOf(syntax.split(QLatin1Char('\n')), ok);
}

// A bracketed piece that holds several parameters ("[参数2, ...]"): the checks count it as one
// optional position.
bool isOptionalGroup(const QString &piece)
{
    return piece.startsWith(QLatin1Char('[')) && piece.endsWith(QLatin1Char(']'))
        && topLevelPieces(QStringLiteral("组(") + piece.mid(1, piece.size() - 2) + QLatin1Char(')'))
               .size()
        > 1;
}

// What is wrong with one call form and the parameters the reader derives from it.
QString formProblem(const QString &line, const QList<StdlibParamInfo> &specs)
{
    static const QSet<QString> typeWords = {
        QStringLiteral("文本"),   QStringLiteral("整数"),   QStringLiteral("小数"),
        QStringLiteral("通用"),   QStringLiteral("句柄"),   QStringLiteral("数组"),
        QStringLiteral("逻辑"),   QStringLiteral("双浮点"), QStringLiteral("单浮点"),
        QStringLiteral("长整数"), QStringLiteral("字节集"), QStringLiteral("日期时间"),
        QStringLiteral("函数"),
    };
    const QStringList pieces = topLevelPieces(line);
    int counted = 0;
    bool groupTail = false;
    for (int k = 0; k < pieces.size(); ++k) {
        const QString &piece = pieces.at(k);
        if (piece.isEmpty())
            return QStringLiteral("empty parameter");
        if (piece == QLatin1String("..."))
            continue;
        if (piece.startsWith(QLatin1Char('[')) != piece.endsWith(QLatin1Char(']')))
            return QStringLiteral("unbalanced brackets in \"%1\"").arg(piece);
        if (isOptionalGroup(piece)) {
            // The support-library reader splits only at parentheses, so it reads the group's
            // inner commas as further parameters; the group is therefore checked as a parameter
            // list of its own, and only as the last piece, where nothing after it is miscounted.
            if (k != pieces.size() - 1)
                return QStringLiteral("the group \"%1\" must be the last parameter").arg(piece);
            const QString inner = QStringLiteral("组(") + piece.mid(1, piece.size() - 2).trimmed()
                + QLatin1Char(')');
            bool ok = false;
            const QList<QList<StdlibParamInfo>> innerSpecs = paramSpecsOf({inner}, &ok);
            if (!ok)
                return QStringLiteral("the reader did not take \"%1\"").arg(piece);
            const QString problem = formProblem(inner, innerSpecs.value(0));
            if (!problem.isEmpty())
                return QStringLiteral("in \"%1\": %2").arg(piece, problem);
            groupTail = true;
            break;
        }
        ++counted;
    }
    if (groupTail ? specs.size() < counted : specs.size() != counted)
        return QStringLiteral("%1 parameters for the checks, %2 for the library reader")
            .arg(counted)
            .arg(specs.size());
    for (int k = 0; k < counted; ++k) {
        const StdlibParamInfo &spec = specs.at(k);
        if (!typeWords.contains(spec.type))
            return QStringLiteral("unknown type word \"%1\"").arg(spec.type);
        // A parameter of several kinds ("整数/文本 进程ID或名称"): the reader takes the leading
        // type word as the type and leaves "/文本 进程ID或名称" as the name, and the checks accept
        // an argument of any of the kinds. Every further kind must be a type word as well.
        QString name = spec.name;
        while (name.startsWith(QLatin1Char('/'))) {
            int end = 1;
            while (end < name.size() && name.at(end) != QLatin1Char(' ')
                   && name.at(end) != QLatin1Char('/'))
                ++end;
            const QString kind = name.mid(1, end - 1);
            if (!typeWords.contains(kind))
                return QStringLiteral("unknown type word \"%1\" in \"%2/%3\"")
                    .arg(kind, spec.type, spec.name.mid(1));
            name = name.mid(end);
        }
        name = name.section(QLatin1String(" = "), 0, 0).trimmed();
        if (name.isEmpty() || name.contains(QRegularExpression(QStringLiteral("[\\s\\[\\](),]"))))
            return QStringLiteral("bad parameter name \"%1\"").arg(spec.name);
    }
    return QString();
}

QString calledName(const QString &form)
{
    return form.left(form.indexOf(QLatin1Char('('))).trimmed();
}

// What is wrong with one syntax text and the parameters derived from each of its lines; empty
// when it reads cleanly. When the first line is a call form, every line is a form of the same
// command.
QString syntaxProblem(const QString &syntax, const QList<QList<StdlibParamInfo>> &lineSpecs)
{
    const QStringList lines = syntax.split(QLatin1Char('\n'));
    const QString first = lines.first().trimmed();
    if (first.isEmpty())
        return QStringLiteral("empty first line");
    if (!isCallForm(first))
        return QString();
    for (int i = 0; i < lines.size(); ++i) {
        const QString form = lines.at(i).trimmed();
        if (!isCallForm(form) || calledName(form) != calledName(first))
            return QStringLiteral("line %1 \"%2\" is not a call form of %3")
                .arg(i + 1)
                .arg(form, calledName(first));
        const QString problem = formProblem(form, lineSpecs.value(i));
        if (!problem.isEmpty())
            return lines.size() == 1 ? problem
                                     : QStringLiteral("line %1: %2").arg(i + 1).arg(problem);
    }
    return QString();
}

struct Arity
{
    int fewest = 0;
    int most = 0; // -1: open list
};

// The fewest arguments a call of `function` may write: the runtime's own minimum, or, when the
// translator's default table fills the missing trailing positions, the positions before them.
int fewestArguments(const Arity &runtime, const QStringList &defaults)
{
    if (defaults.isEmpty() || defaults.size() < runtime.fewest)
        return runtime.fewest;
    int lastWithout = -1;
    for (int i = 0; i < defaults.size(); ++i) {
        if (defaults.at(i).isEmpty())
            lastWithout = i;
    }
    return qMin(runtime.fewest, lastWithout + 1);
}

// What is wrong with the argument counts a syntax promises for a call of a runtime function.
QString arityProblem(const QList<StdlibParamInfo> &specs, bool openList, const Arity &runtime,
                     const QStringList &defaults)
{
    int required = 0;
    for (const StdlibParamInfo &spec : specs) {
        if (!spec.optional)
            ++required;
    }
    const int fewest = fewestArguments(runtime, defaults);
    if (required < fewest)
        return QStringLiteral("%1 required, but a call needs %2").arg(required).arg(fewest);
    if (runtime.most >= 0 && required > runtime.most)
        return QStringLiteral("%1 required, but the function takes at most %2")
            .arg(required)
            .arg(runtime.most);
    if (runtime.most >= 0 && !openList && specs.size() > runtime.most)
        return QStringLiteral("%1 parameters, but the function takes at most %2")
            .arg(specs.size())
            .arg(runtime.most);
    return QString();
}

bool hasOpenList(const QString &syntax)
{
    return topLevelPieces(syntax.section(QLatin1Char('\n'), 0, 0)).contains(QStringLiteral("..."));
}

QHash<QString, Arity> runtimeArities()
{
    QHash<QString, Arity> arities;
    for (const QStringList &row : readRows(QStringLiteral("runtime_arity.tsv"))) {
        Arity a;
        a.fewest = row.value(1).toInt();
        a.most = row.value(2) == QLatin1String("*") ? -1 : row.value(2).toInt();
        arities.insert(row.value(0), a);
    }
    return arities;
}

QHash<QString, QStringList> defaultArguments()
{
    QHash<QString, QStringList> table;
    for (QStringList row : readRows(QStringLiteral("default_arguments.tsv"))) {
        const QString function = row.takeFirst();
        QStringList texts;
        for (const QString &text : qAsConst(row))
            texts.append(text == QLatin1String("-") ? QString() : text);
        table.insert(function, texts);
    }
    return table;
}

void listNames(const char *what, const QStringList &names)
{
    qInfo("%s (%d): %s", what, names.size(), qPrintable(names.join(QLatin1Char(' '))));
}

} // namespace

class TestCatalogueContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builtinNamesHaveRecords();
    void componentMembersAndEventsHaveRecords();
    void categoryCountsFollowThePanelLayout();
    void everySyntaxReadsCleanly();
    void noRecordWithoutDescription();
    void syntaxRuleTakesTheWrittenForms_data();
    void syntaxRuleTakesTheWrittenForms();
    void arityCheckCatchesWrongSyntax_data();
    void arityCheckCatchesWrongSyntax();
    void commandArgumentCountsAgreeWithRuntime();
    void everyBuiltinCommandHasARoute();

private:
    QHash<QString, QList<QList<StdlibParamInfo>>> m_specs; // by written name, one per line
};

void TestCatalogueContent::initTestCase()
{
    const BuiltinCommandCatalogue &catalogue = shippedCatalogue();
    QVERIFY(catalogue.isLoaded());
    // All lines of all records go to the reader at once; each record then takes its own lines.
    QStringList lines;
    QList<int> lineCounts;
    for (const BuiltinCommandRecord &record : catalogue.records) {
        const QStringList own = record.info.syntax.split(QLatin1Char('\n'));
        lines += own;
        lineCounts.append(own.size());
    }
    bool ok = false;
    const QList<QList<StdlibParamInfo>> specs = paramSpecsOf(lines, &ok);
    QVERIFY2(ok, "the support-library reader did not take the syntax texts");
    int next = 0;
    for (int i = 0; i < catalogue.records.size(); ++i) {
        m_specs.insert(catalogue.records.at(i).writtenName, specs.mid(next, lineCounts.at(i)));
        next += lineCounts.at(i);
    }
}

void TestCatalogueContent::builtinNamesHaveRecords()
{
    const QStringList builtin = readLines(QStringLiteral("builtin_names.txt"));
    QCOMPARE(builtin.size(), 716);
    QSet<QString> written;
    for (const BuiltinCommandRecord &record : shippedCatalogue().records)
        written.insert(record.writtenName.trimmed());

    QStringList missing;
    for (const QString &name : builtin) {
        if (!written.contains(name))
            missing.append(name);
    }
    // Information for the reader of the test log: catalogue commands and constants that the
    // built-in name list does not hold (members, keywords and commands of the translator's table).
    const QSet<QString> listed(builtin.cbegin(), builtin.cend());
    QStringList extra;
    for (const BuiltinCommandRecord &record : shippedCatalogue().records) {
        const QString name = record.writtenName.trimmed();
        if (!listed.contains(name) && !name.contains(QLatin1Char('.')))
            extra.append(name);
    }
    listNames("built-in names without a catalogue record", missing);
    listNames("catalogue names outside the built-in name list (members not counted)", extra);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void TestCatalogueContent::componentMembersAndEventsHaveRecords()
{
    const QMap<QString, CommandInfo> &commands = shippedCatalogue().commands;
    QStringList missing;
    int checked = 0;
    for (const QStringList &row : readRows(QStringLiteral("component_members.tsv"))) {
        const QString type = row.value(0);
        for (int i = 1; i < row.size(); ++i) {
            if (row.at(i) == QLatin1String("|") || row.at(i).isEmpty())
                continue;
            const QString name = type + QLatin1Char('.') + cutAtParenthesis(row.at(i));
            ++checked;
            if (!commands.contains(name))
                missing.append(name);
        }
    }
    QVERIFY(checked > 800);
    listNames("component members and events without a record", missing);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void TestCatalogueContent::categoryCountsFollowThePanelLayout()
{
    // Names the language fixes: the built-in name list and every component member and event.
    QSet<QString> required;
    for (const QString &name : readLines(QStringLiteral("builtin_names.txt")))
        required.insert(name);
    QSet<QString> componentCategories;
    for (const QStringList &row : readRows(QStringLiteral("component_members.tsv"))) {
        componentCategories.insert(QStringLiteral("组件类/") + row.value(0));
        for (int i = 1; i < row.size(); ++i)
            required.insert(row.value(0) + QLatin1Char('.') + cutAtParenthesis(row.at(i)));
    }

    QHash<QString, int> total;
    QHash<QString, int> fixed;
    for (const BuiltinCommandRecord &record : shippedCatalogue().records) {
        ++total[record.info.category];
        if (required.contains(record.writtenName.trimmed()) || required.contains(record.info.name))
            ++fixed[record.info.category];
    }

    // Each category keeps its reference size within 10 %. Two kinds of category may not: one
    // whose listed names alone already go beyond that size (what is added on top of them then
    // stays within the 10 %), and a component category, which holds exactly its type's members
    // and events whatever their number.
    QStringList failures;
    for (const QStringList &row : readRows(QStringLiteral("categories.tsv"))) {
        const QString category = row.value(0);
        const int reference = row.value(1).toInt();
        const int count = total.value(category);
        const int listed = fixed.value(category);
        const bool within = qAbs(count - reference) * 10 <= reference;
        const bool component
            = componentCategories.contains(category.section(QLatin1Char('/'), 0, 1));
        const bool onlyListed = listed * 10 > reference * 11 && (count - listed) * 10 <= reference;
        qInfo("%s: %d records (reference %d, %d fixed by the name lists)%s", qPrintable(category),
              count, reference, listed,
              within ? "" : (component || onlyListed ? " - sized by the name lists" : " - OFF"));
        if (!within && !(component && count == listed) && !onlyListed)
            failures.append(
                QStringLiteral("%1: %2 (reference %3)").arg(category).arg(count).arg(reference));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

void TestCatalogueContent::everySyntaxReadsCleanly()
{
    QStringList failures;
    for (const BuiltinCommandRecord &record : shippedCatalogue().records) {
        const QString problem
            = syntaxProblem(record.info.syntax, m_specs.value(record.writtenName));
        if (!problem.isEmpty())
            failures.append(record.writtenName + QStringLiteral(": ") + problem);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestCatalogueContent::noRecordWithoutDescription()
{
    QStringList empty;
    for (const BuiltinCommandRecord &record : shippedCatalogue().records) {
        if (record.info.description.trimmed().isEmpty() || record.info.category.isEmpty()
            || record.info.syntax.trimmed().isEmpty())
            empty.append(record.writtenName);
    }
    QVERIFY2(empty.isEmpty(), qPrintable(empty.join(QLatin1Char(' '))));
}

void TestCatalogueContent::syntaxRuleTakesTheWrittenForms_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<bool>("fine");

    QTest::newRow("one of several kinds") << "结束进程(整数/文本 进程ID或名称)" << true;
    QTest::newRow("several kinds after plain parameters")
        << "写注册表(文本 路径, 文本 名称, 文本/整数 值)" << true;
    QTest::newRow("a kind that is no type word") << "结束进程(整数/字符串 进程)" << false;
    QTest::newRow("type word glued to the name") << "取文本(文本数组 名称)" << false;
    QTest::newRow("two forms with a callback and an optional tail")
        << "启动线程(&函数名)\n启动线程(&函数名, 参数1, [参数2, ...])" << true;
    QTest::newRow("second line of another command")
        << "启动线程(&函数名)\n结束线程(&函数名)" << false;
    QTest::newRow("second line without a call form") << "启动线程(&函数名)\n说明文字" << false;
    QTest::newRow("optional group before other parameters")
        << "启动线程([参数2, ...], &函数名)" << false;
    QTest::newRow("optional group with a bad parameter")
        << "启动线程(&函数名, [参数2 甲 乙, ...])" << false;
    QTest::newRow("property with its assignment form") << "按钮1.标题\n按钮1.标题 = 文本值" << true;
}

void TestCatalogueContent::syntaxRuleTakesTheWrittenForms()
{
    QFETCH(QString, syntax);
    QFETCH(bool, fine);

    bool ok = false;
    const QList<QList<StdlibParamInfo>> specs = lineSpecsOf(syntax, &ok);
    QVERIFY(ok);
    const QString problem = syntaxProblem(syntax, specs);
    QVERIFY2(problem.isEmpty() == fine, qPrintable(problem));
}

void TestCatalogueContent::arityCheckCatchesWrongSyntax_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("defaults");
    QTest::addColumn<bool>("fine");

    QTest::newRow("agrees") << "取左边(文本 数据, 整数 长度)" << 2 << 2 << QStringList() << true;
    QTest::newRow("too few required")
        << "取左边(文本 数据, [整数 长度])" << 2 << 2 << QStringList() << false;
    QTest::newRow("too many parameters")
        << "取长度(文本 数据, [逻辑 按字符计], [整数 多余])" << 1 << 2 << QStringList() << false;
    QTest::newRow("required beyond the function")
        << "四舍五入(小数 数据, 整数 小数位数)" << 1 << 1 << QStringList() << false;
    QTest::newRow("default table fills the tail")
        << "随机数([整数 最小值], [整数 最大值])" << 1 << 2
        << QStringList {QStringLiteral("0"), QStringLiteral("100")} << true;
    QTest::newRow("default table with a gap does not")
        << "写屏幕文字(整数 X, 整数 Y, [文本 内容])" << 4 << 4
        << QStringList {QString(), QString(), QString(), QStringLiteral("0")} << false;
    QTest::newRow("open list") << "输出(通用 内容1, ...)" << 1 << -1 << QStringList() << true;
}

void TestCatalogueContent::arityCheckCatchesWrongSyntax()
{
    QFETCH(QString, syntax);
    QFETCH(int, fewest);
    QFETCH(int, most);
    QFETCH(QStringList, defaults);
    QFETCH(bool, fine);

    bool ok = false;
    const QList<QList<StdlibParamInfo>> specs = lineSpecsOf(syntax, &ok);
    QVERIFY(ok);
    QVERIFY(syntaxProblem(syntax, specs).isEmpty());
    const QString problem
        = arityProblem(specs.value(0), hasOpenList(syntax), Arity {fewest, most}, defaults);
    QCOMPARE(problem.isEmpty(), fine);
}

void TestCatalogueContent::commandArgumentCountsAgreeWithRuntime()
{
    const QHash<QString, QString> nameTable = readMap(QStringLiteral("name_table.tsv"));
    QCOMPARE(nameTable.size(), 1022);
    const QHash<QString, QString> aliases = readMap(QStringLiteral("command_aliases.tsv"));
    const QHash<QString, Arity> arities = runtimeArities();
    const QHash<QString, QStringList> defaults = defaultArguments();
    const BuiltinCommandCatalogue &catalogue = shippedCatalogue();

    QStringList failures;
    QStringList unknownSignature;
    QSet<QString> documented;
    int checked = 0;
    for (const BuiltinCommandRecord &record : catalogue.records) {
        const QString name = record.writtenName.trimmed();
        documented.insert(name);
        if (record.type == QLatin1String("constant") || name.startsWith(QLatin1Char('#')))
            continue;
        QString function = nameTable.value(name);
        if (function.isEmpty())
            function = nameTable.value(aliases.value(name));
        if (function.isEmpty() || !isCallForm(record.info.syntax))
            continue;
        if (!record.cppFunction.isEmpty() && record.cppFunction != function)
            failures.append(QStringLiteral("%1: cppFunction %2, the translator calls %3")
                                .arg(name, record.cppFunction, function));
        // The first line is the form the editor inserts and the one the checks take apart.
        const QList<StdlibParamInfo> specs = m_specs.value(record.writtenName).value(0);
        if (!arities.contains(function)) {
            // No runtime signature is known; the default table alone still bounds the call.
            const QStringList texts = defaults.value(function);
            if (!texts.isEmpty()) {
                const QString problem
                    = arityProblem(specs, hasOpenList(record.info.syntax),
                                   Arity {int(texts.size()), int(texts.size())}, texts);
                if (!problem.isEmpty())
                    failures.append(name + QStringLiteral(" (") + function + QStringLiteral("): ")
                                    + problem);
            }
            unknownSignature.append(name + QLatin1Char('=') + function);
            continue;
        }
        ++checked;
        Arity arity = arities.value(function);
        // A second argument of 四舍五入 makes the translator call ZQ_RoundTo (its rounding form).
        if (function == QLatin1String("ZQ_Round"))
            arity.most = arities.value(QStringLiteral("ZQ_RoundTo")).most;
        const QString problem
            = arityProblem(specs, hasOpenList(record.info.syntax), arity, defaults.value(function));
        if (!problem.isEmpty())
            failures.append(name + QStringLiteral(" (") + function + QStringLiteral("): ")
                            + problem);
    }

    // Information: the translator's names that the catalogue does not document, and the commands
    // whose runtime function is not part of the generated runtime (support libraries).
    QStringList undocumented;
    for (auto it = nameTable.cbegin(); it != nameTable.cend(); ++it) {
        if (!documented.contains(it.key()))
            undocumented.append(it.key());
    }
    std::sort(undocumented.begin(), undocumented.end());
    listNames("translator names without a catalogue record", undocumented);
    listNames("commands whose runtime signature is not known here", unknownSignature);

    QVERIFY(checked > 300);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// A plain built-in name the editor offers must lead somewhere when the program is built: to a
// row of the name table, to an alias whose canonical word has a row, to a command (or alias) of
// a shipped support-library module, or to a line of module_commands.tsv naming the module that
// is to supply it. A name with none of these passes the check and then fails the C++ compile on
// an unknown function. A line for a name that a module already supplies is stale: the list says
// what is still missing.
void TestCatalogueContent::everyBuiltinCommandHasARoute()
{
    const QHash<QString, QString> nameTable = readMap(QStringLiteral("name_table.tsv"));
    const QHash<QString, QString> aliases = readMap(QStringLiteral("command_aliases.tsv"));
    const QHash<QString, QString> modules = readMap(QStringLiteral("module_commands.tsv"));
    StdlibLoader::instance().setDeveloperFolderSearch(false);
    StdlibLoader::instance().loadAll(QStringLiteral(ZQ_TEST_DATA_DIR "/no-stdlib-folder"));
    const std::shared_ptr<const StdlibRegistry> registry = StdlibLoader::instance().snapshot();

    QStringList unrouted;
    QStringList twice;
    QStringList supplied;
    QMap<QString, QStringList> byModule;
    QMap<QString, QStringList> byWrittenModule;
    int rows = 0;
    int aliased = 0;
    const QStringList builtin = readLines(QStringLiteral("builtin_names.txt"));
    for (const QString &name : builtin) {
        if (name.startsWith(QLatin1Char('#')))
            continue;
        const bool row = nameTable.contains(name);
        const bool alias = !row && nameTable.contains(aliases.value(name));
        const StdlibCommandInfo *command = registry->findCommand(name);
        if (modules.contains(name)) {
            byModule[modules.value(name)].append(name);
            // A module line for a name the translator already reaches hides which one wins.
            if (row || alias)
                twice.append(name);
            if (command)
                supplied.append(name + QStringLiteral(" (") + command->library + QLatin1Char(')'));
        } else if (row) {
            ++rows;
        } else if (alias) {
            ++aliased;
        } else if (command) {
            byWrittenModule[command->library].append(name);
        } else {
            unrouted.append(name);
        }
    }
    qInfo("routes: %d rows, %d aliases", rows, aliased);
    for (auto it = byWrittenModule.cbegin(); it != byWrittenModule.cend(); ++it)
        listNames(qPrintable(QStringLiteral("supplied by the module ") + it.key()), it.value());
    for (auto it = byModule.cbegin(); it != byModule.cend(); ++it)
        listNames(qPrintable(QStringLiteral("to be supplied by the module ") + it.key()),
                  it.value());
    // Every module line names a built-in command and a shipped module: a stale line would hide
    // a missing route.
    QStringList stale;
    for (auto it = modules.cbegin(); it != modules.cend(); ++it) {
        if (!builtin.contains(it.key()))
            stale.append(it.key());
        if (!StdlibLoader::builtinModuleKeys().contains(it.value()))
            stale.append(it.key() + QStringLiteral(" (no module ") + it.value() + QLatin1Char(')'));
    }
    QVERIFY2(unrouted.isEmpty(),
             qPrintable(QStringLiteral("no route: ") + unrouted.join(QLatin1Char(' '))));
    QVERIFY2(twice.isEmpty(),
             qPrintable(QStringLiteral("routed twice: ") + twice.join(QLatin1Char(' '))));
    QVERIFY2(supplied.isEmpty(),
             qPrintable(QStringLiteral("supplied by a module, remove the line: ")
                        + supplied.join(QLatin1Char(' '))));
    QVERIFY2(stale.isEmpty(),
             qPrintable(QStringLiteral("stale line: ") + stale.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestCatalogueContent)
#include "tst_catalogue_content.moc"
