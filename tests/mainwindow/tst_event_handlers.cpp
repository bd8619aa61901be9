// Event handlers from the designers: the code file a request belongs to, finding a handler that
// is already written, the generated stub (which the parser must accept), and what is recorded
// on the component.

#include "designcodetesting.h"
#include "mainwindowfixture.h"
#include "testfiles.h"

#include "codeeditor.h"
#include "designcanvas.h"
#include "lexer.h"
#include "parser.h"
#include "projectmanager.h"
#include "zqwindesigncanvas.h"

#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

#include <memory>

namespace {

// A failed read gives a marker text instead of an empty string, so it cannot pass for an empty
// file and is easy to recognise in a failed comparison.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Each test follows one path: place a component on a canvas, send an edit-event request to the
// window, then compare the editor's text, the caret, the status bar and the handler recorded on
// the component.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void legacySignaturesParse_data();
    void legacySignaturesParse();
    void nativeTypesMapToLegacyRows_data();
    void nativeTypesMapToLegacyRows();
    void existingHandlerIsFound_data();
    void existingHandlerIsFound();
    void nameFallsBackToTheBagsName();
    void stubWithAndWithoutComments();
    void codeFileOfTheRequestedWindow_data();
    void codeFileOfTheRequestedWindow();
    void modifiedDesignIsSavedFirstAndTheRecordLeavesTheFlag();

private:
    CodeEditor *current()
    {
        return qobject_cast<CodeEditor *>(m_window->m_editorTabWidget->currentWidget());
    }
    // A code tab holding `text`, current, without a file.
    CodeEditor *codeTab(const QString &text)
    {
        // The order matters: the request writes to the current editor, so the tab is selected
        // before a test uses it. addTab() passes ownership to the tab widget, so callers must not
        // delete the returned editor.
        CodeEditor *editor = m_window->setupCodeEditor();
        m_window->m_editorTabWidget->addTab(editor, QStringLiteral("main.zc"));
        m_window->m_editorTabWidget->setCurrentWidget(editor);
        editor->setPlainText(text);
        return editor;
    }
    // Finds the window component the canvas already holds, or null if there is none.
    ComponentWidget *legacyWindow()
    {
        for (ComponentWidget *c : m_window->m_designCanvas->components()) {
            if (c->componentType() == ZQ::ComponentType(0))
                return c;
        }
        return nullptr;
    }
    // Type 0 is looked up because the canvas brings its own window; the other types are added new
    // at a fixed place.
    ComponentWidget *legacyComponent(int type)
    {
        if (type == 0)
            return legacyWindow();
        return m_window->m_designCanvas->addComponent(ZQ::ComponentType(type), QPoint(80, 80));
    }
    // A win32 project "P" opened in the window (its project file patched first); returns its
    // folder.
    QString openProject(const std::function<void(QJsonObject &)> &patch = {})
    {
        // Returns an empty string on failure and leaves the check to the caller, since QVERIFY
        // returns without a value and cannot be used in a function like this one. The || keeps a
        // project that could not be created from being opened.
        const QString folder = m_fixture->scratchPath(QStringLiteral("P"));
        if (!DesignCodeTesting::createProject(folder, QStringLiteral("win32"))
            || !DesignCodeTesting::openProject(m_window->m_projectManager, folder, patch))
            return QString();
        return folder;
    }
    // Runs the whole source through lexer and parser and returns the parser's messages; an empty
    // list means the source was accepted. The tree is deleted at once because only the messages
    // are wanted, and those are kept by the parser.
    static QStringList parseErrors(const QString &source)
    {
        Lexer lexer;
        lexer.setSource(source);
        Parser parser;
        delete parser.parse(lexer.tokenize());
        return parser.errorList();
    }

    // Replaced for each test and data row, so component names start again at 按钮1 each time.
    std::unique_ptr<ZQTest::MainWindowFixture> m_fixture;
    // Not owned here: the fixture makes the window. init() and cleanup() set and clear it together
    // with the fixture.
    MainWindow *m_window = nullptr;
};

// Runs before each test and each data row. A QVERIFY that fails here keeps the test itself from
// running, so tests can use the window and its design canvas without checking them.
void MainWindowTest::init()
{
    m_fixture = std::make_unique<ZQTest::MainWindowFixture>();
    m_window = m_fixture->create();
    QVERIFY(m_window);
    QVERIFY(m_window->m_designCanvas);
}

void MainWindowTest::cleanup()
{
    m_fixture.reset();
    m_window = nullptr;
}

void MainWindowTest::legacySignaturesParse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("parameters");

    // Takes plain literals and decodes them as UTF-8, which keeps the table below short.
    const auto row = [](const char *name, int type, const char *event, const char *parameters) {
        QTest::newRow(name) << type << QString::fromUtf8(event) << QString::fromUtf8(parameters);
    };
    row("list view click", 19, "单击", "整数 行索引, 整数 列索引");
    row("list view header", 19, "表头单击", "整数 列索引");
    // An event without an entry for the component's type still gets a stub, with empty
    // parentheses.
    row("list view other", 19, "鼠标按下", "");
    row("tree view expand", 18, "即将收起", "整数 节点");
    row("combo box", 12, "选择改变", "整数 当前索引, 文本 当前文本");
    row("list box", 13, "双击", "整数 当前索引, 文本 当前文本");
    row("button mouse", 4, "鼠标弹起", "整数 横坐标, 整数 纵坐标, 整数 按钮");
    row("button key", 4, "键盘弹起", "整数 键码");
    // The same event means different things by type: 按键按下 has a key code on type 6 in the next row
    // but no parameters on type 4, whose key event is 键盘弹起.
    row("button 按键按下 is no key event", 4, "按键按下", "");
    row("text box 按键按下", 6, "按键按下", "整数 键码");
    row("slider", 15, "值改变", "整数 当前值");
    row("progress bar", 14, "值改变", "整数 当前值");
    row("window size", 0, "尺寸改变", "整数 宽度, 整数 高度");
    row("window wheel", 0, "滚轮滚动", "整数 横坐标, 整数 纵坐标, 整数 滚动量");
    row("window custom", 0, "自定义事件", "整数 事件编号, 整数 参数1, 整数 参数2");
    row("window text", 0, "接收文本", "文本 内容");
    // 鼠标弹起 has three parameters on type 4 above and none on the window, so parameters must be
    // looked up by type and event together.
    row("window 鼠标弹起 is not the window's", 0, "鼠标弹起", "");
    row("check box mouse", 10, "鼠标按下", "");
    // The underscore and digit become part of the function's name, which the parser has to accept.
    row("menu item", 19, "右键菜单_7", "");
}

void MainWindowTest::legacySignaturesParse()
{
    QFETCH(int, type);
    QFETCH(QString, event);
    QFETCH(QString, parameters);
    CodeEditor *editor = codeTab(QString());
    ComponentWidget *component = legacyComponent(type);
    QVERIFY(component);
    m_window->onEditEventRequested(component, event);
    // No project is opened here, so the request must use the tab that is already there and not
    // open another.
    QCOMPARE(current(), editor);

    const QString name = component->componentName();
    // For type 4 and 键盘弹起 this gives "函数 按钮1.键盘弹起(整数 键码)".
    const QString signature = QStringLiteral("函数 ") + name + QLatin1Char('.') + event
        + QLatin1Char('(') + parameters + QLatin1Char(')');
    // The stub starts with a line break even in an empty document, so the declaration is on the
    // second line.
    QCOMPARE(editor->toPlainText(),
             QStringLiteral("\n") + signature + QStringLiteral(" {\n\t\n}\n"));
    // The record holds the declaration without its opening brace.
    QCOMPARE(component->eventHandlers().value(event), signature);
    QCOMPARE(parseErrors(editor->toPlainText()), QStringList());
}

void MainWindowTest::nativeTypesMapToLegacyRows_data()
{
    QTest::addColumn<int>("nativeType");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("parameters");
    // The native canvas numbers its control types differently: 1 here gets the parameters that
    // type 4 gets in the legacy table, and 4 here is the check box, which is 10 there.
    QTest::newRow("button mouse") << 1 << QStringLiteral("鼠标按下")
                                  << QStringLiteral("整数 横坐标, 整数 纵坐标, 整数 按钮");
    // 双击 has row and column parameters on the legacy list view, type 19, but none on this type.
    QTest::newRow("table view has none") << 9 << QStringLiteral("双击") << QString();
    QTest::newRow("check box mouse") << 4 << QStringLiteral("鼠标按下") << QString();
    // The event is called 项目改变 here and 选择改变 on the legacy type 12, with the same two parameters.
    QTest::newRow("combo box") << 7 << QStringLiteral("项目改变")
                               << QStringLiteral("整数 当前索引, 文本 当前文本");
}

void MainWindowTest::nativeTypesMapToLegacyRows()
{
    QFETCH(int, nativeType);
    QFETCH(QString, event);
    QFETCH(QString, parameters);
    ZQWinDesignCanvas *canvas = m_window->m_zqwinCanvas;
    QVERIFY(canvas);
    CodeEditor *editor = codeTab(QString());
    ZQWinComponentWidget *item
        = canvas->addComponent(ZQWinControlType(nativeType), QPointF(60, 60), true);
    QVERIFY(item);
    // Adding the item may already have marked the design as modified. Clearing the flag makes the
    // later isModified() check speak for the request alone.
    canvas->setModified(false);
    m_window->onZqwinEditEventRequested(item, event);
    // A native item's handler is named after its id(), where a legacy component uses
    // componentName().
    const QString signature = QStringLiteral("函数 ") + item->id() + QLatin1Char('.') + event
        + QLatin1Char('(') + parameters + QLatin1Char(')');
    QCOMPARE(editor->toPlainText(),
             QStringLiteral("\n") + signature + QStringLiteral(" {\n\t\n}\n"));
    QCOMPARE(item->eventHandlers().value(event), signature);
    // Recording a handler marks this canvas as modified, unlike the legacy canvas, whose flag
    // stays clear.
    QVERIFY(canvas->isModified());
    QCOMPARE(parseErrors(editor->toPlainText()), QStringList());
}

void MainWindowTest::existingHandlerIsFound_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("foundLine"); // -1: a stub is appended

    // Two lines come before the handler, so it stands on block number 2, counted from 0.
    const QString before = QStringLiteral("// 头\n整数 甲 = 1\n");
    QTest::newRow("plain") << QStringLiteral("单击")
                           << before + QStringLiteral("函数 按钮1.单击() {\n}\n") << 2;
    // The search has to accept indentation, the other keyword, blanks around the dot and before
    // the parenthesis, and any parameter list.
    QTest::newRow("子程序, spaces, parameters")
        << QStringLiteral("单击")
        << before + QStringLiteral("  子程序 按钮1 . 单击 (整数 甲, 文本 乙) {\n}\n") << 2;
    QTest::newRow("first of two") << QStringLiteral("单击")
                                  << before
            + QStringLiteral("函数 按钮1.单击() {\n}\n函数 按钮1.单击() {\n}\n")
                                  << 2;
    QTest::newRow("in a comment line")
        << QStringLiteral("单击") << before + QStringLiteral("// 函数 按钮1.单击() {\n") << -1;
    // 按钮12 begins with 按钮1, and 单击后 in the next row begins with 单击. Neither may match, so both
    // names must be compared up to their ends.
    QTest::newRow("another component")
        << QStringLiteral("单击") << before + QStringLiteral("函数 按钮12.单击() {\n}\n") << -1;
    QTest::newRow("another event with the same start")
        << QStringLiteral("单击") << before + QStringLiteral("函数 按钮1.单击后() {\n}\n") << -1;
    // Put into a pattern unescaped, the dot in "单.击" would match the x of "单x击" and find the wrong
    // function. The next row shows that a real dot still matches.
    QTest::newRow("regular-expression characters match literally")
        << QStringLiteral("单.击") << before + QStringLiteral("函数 按钮1.单x击() {\n}\n") << -1;
    QTest::newRow("the same characters found")
        << QStringLiteral("单.击") << before + QStringLiteral("函数 按钮1.单.击() {\n}\n") << 2;
}

void MainWindowTest::existingHandlerIsFound()
{
    QFETCH(QString, event);
    QFETCH(QString, text);
    QFETCH(int, foundLine);
    CodeEditor *editor = codeTab(text);
    ComponentWidget *button = legacyComponent(4);
    // The texts of the rows are written for this name, so the first button added must get it.
    QCOMPARE(button->componentName(), QStringLiteral("按钮1"));
    m_window->onEditEventRequested(button, event);

    // The record is built from component and event, not copied from the text: the row with 子程序 and
    // two parameters is also recorded as "函数 按钮1.单击()".
    const QString signature = QStringLiteral("函数 按钮1.") + event + QStringLiteral("()");
    QCOMPARE(button->eventHandlers().value(event), signature);
    if (foundLine >= 0) {
        // With a handler found, the text must stay untouched and only the caret moves, to the
        // start of the declaration's line. With two handlers that is the first.
        QCOMPARE(editor->toPlainText(), text);
        QCOMPARE(editor->textCursor().position(),
                 editor->document()->findBlockByNumber(foundLine).position());
        QCOMPARE(m_window->statusBar()->currentMessage(),
                 QStringLiteral("已定位到 按钮1.") + event + QStringLiteral(" 事件"));
    } else {
        QCOMPARE(editor->toPlainText(),
                 text + QStringLiteral("\n") + signature + QStringLiteral(" {\n\t\n}\n"));
        QCOMPARE(m_window->statusBar()->currentMessage(),
                 QStringLiteral("已在 main.zc 中为 按钮1 创建 ") + event + QStringLiteral(" 事件"));
        // A second request finds the stub the first one wrote and adds nothing.
        const QString written = editor->toPlainText();
        // This also shows that the search understands the form in which stubs are written;
        // otherwise each request would add one more.
        m_window->onEditEventRequested(button, event);
        QCOMPARE(editor->toPlainText(), written);
        QCOMPARE(editor->textCursor().block().text(), signature + QStringLiteral(" {"));
    }
}

void MainWindowTest::nameFallsBackToTheBagsName()
{
    CodeEditor *editor = codeTab(QString());
    ComponentWidget *button = legacyComponent(4);
    // With 名称 empty, the name for the stub has to come from the "name" property.
    button->setProperty(QStringLiteral("名称"), QString());
    button->setProperty(QStringLiteral("name"), QStringLiteral("确定"));
    m_window->onEditEventRequested(button, QStringLiteral("被单击"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("\n函数 确定.被单击() {\n\t\n}\n"));
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("已在 main.zc 中为 确定 创建 被单击 事件"));
    // Searching must use the same fallback name as writing did, or this request would append a
    // second stub instead of moving to the first.
    m_window->onEditEventRequested(button, QStringLiteral("被单击"));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("已定位到 确定.被单击 事件"));
}

void MainWindowTest::stubWithAndWithoutComments()
{
    const QString prefix = QStringLiteral("函数 甲() {\n}\n");
    CodeEditor *editor = codeTab(prefix);
    ComponentWidget *list = legacyComponent(19);
    const QString name = list->componentName();

    m_window->onEditEventRequested(list, QStringLiteral("表头单击"));
    const QString plain = prefix + QStringLiteral("\n函数 ") + name
        + QStringLiteral(".表头单击(整数 列索引) {\n\t\n}\n");
    QCOMPARE(editor->toPlainText(), plain);
    // The caret sits after the tab of the body line.
    QCOMPARE(editor->textCursor().block().text(), QStringLiteral("\t"));
    QCOMPARE(editor->textCursor().positionInBlock(), 1);

    // The setting is read at each request.
    m_window->m_settings->setValue(QStringLiteral("Editor/generateEventComments"), true);
    m_window->onEditEventRequested(list, QStringLiteral("双击"));
    // The text before must be kept, the new stub following it with one comment line above the
    // declaration and two in the body. The tab line for the caret comes after the comments.
    const QString commented
        = plain + QStringLiteral("\n// ") + name + QStringLiteral(" 的 双击 事件处理函数\n函数 ")
        + name
        + QStringLiteral(
              ".双击(整数 行索引, 整数 列索引) {\n"
              "\t// 参数说明: 行索引 = 被双击的行索引 列索引 = 被双击的列索引\n"
              "\t// 示例: 输出(\"双击了第\" + 到文本(行索引) + \"行第\" + 到文本(列索引) + "
              "\"列\")\n\t\n}\n");
    QCOMPARE(editor->toPlainText(), commented);
    QCOMPARE(editor->textCursor().block().text(), QStringLiteral("\t"));
    // The comment lines start with a tab too. A line holding just the tab, with the closing brace
    // next, proves the caret is below them.
    QCOMPARE(editor->textCursor().block().next().text(), QStringLiteral("}"));
    QCOMPARE(editor->textCursor().positionInBlock(), 1);

    // Rows without a comment of their own get the general line; the mended literals.
    ComponentWidget *slider = legacyComponent(15);
    ComponentWidget *tree = legacyComponent(18);
    ComponentWidget *button = legacyComponent(4);
    // The button's request comes last because its stub is checked with endsWith() below.
    m_window->onEditEventRequested(slider, QStringLiteral("值改变"));
    m_window->onEditEventRequested(tree, QStringLiteral("单击"));
    m_window->onEditEventRequested(button, QStringLiteral("被单击"));
    const QString text = editor->toPlainText();
    QVERIFY(text.contains(
        QStringLiteral("(整数 当前值) {\n\t// 参数说明: 当前值 = 滑块当前的数值\n\t\n}\n")));
    QVERIFY(text.contains(QStringLiteral("\t// 参数说明: 节点 = 被操作的节点句柄\n\t// 可以使用 "
                                         "树形视图.取节点文本(节点) 获取节点文本\n")));
    QVERIFY(
        text.endsWith(QStringLiteral("\n// 按钮1 的 被单击 事件处理函数\n函数 按钮1.被单击() {\n"
                                     "\t// 在此处编写 按钮1 被单击 事件的代码\n\t\n}\n")));
    // All five stubs and the function before them are parsed as one source, comments included.
    QCOMPARE(parseErrors(text), QStringList());
}

void MainWindowTest::codeFileOfTheRequestedWindow_data()
{
    QTest::addColumn<QString>("mainWindowFile"); // "" keeps the project's own
    QTest::addColumn<QString>("designFile");
    QTest::addColumn<QString>("codeFile");
    QTest::newRow("主窗口") << QString() << QStringLiteral("ui/主窗口.zui")
                            << QStringLiteral("source/main.zc");
    // The project names ui/Login.zui and the canvas ui/LOGIN.zui. They must count as the same
    // file, so the code goes to main.zc and not to a new LOGIN.zc.
    QTest::newRow("main window in other letter case")
        << QStringLiteral("ui/Login.zui") << QStringLiteral("ui/LOGIN.zui")
        << QStringLiteral("source/main.zc");
    // Any window but the main one gets a code file with the design's base name: ui/窗口1.zui leads
    // to source/窗口1.zc.
    QTest::newRow("another window")
        << QString() << QStringLiteral("ui/窗口1.zui") << QStringLiteral("source/窗口1.zc");
}

void MainWindowTest::codeFileOfTheRequestedWindow()
{
    QFETCH(QString, mainWindowFile);
    QFETCH(QString, designFile);
    QFETCH(QString, codeFile);
    const QString project = openProject([&](QJsonObject &object) {
        if (!mainWindowFile.isEmpty())
            object.insert(QStringLiteral("mainWindowFile"), mainWindowFile);
    });
    QVERIFY(!project.isEmpty());
    // Read before the request, as the text the stub must be appended to.
    const QString mainBefore = readText(project + QStringLiteral("/source/main.zc"));
    // The canvas's path tells the request which window it belongs to, and from that which code
    // file to open.
    m_window->m_designCanvas->setFilePath(project + QLatin1Char('/') + designFile);
    m_window->m_designCanvas->setModified(false);
    ComponentWidget *button = legacyComponent(4);
    // Cleared again because adding the button may have set it, and a request on a modified design
    // saves the design first, which is not wanted here.
    m_window->m_designCanvas->setModified(false);

    m_window->onEditEventRequested(button, QStringLiteral("被单击"));
    CodeEditor *editor = current();
    QVERIFY(editor);
    QCOMPARE(editor->filePath(), project + QLatin1Char('/') + codeFile);
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 0);
    const QString stub = QStringLiteral("\n函数 按钮1.被单击() {\n\t\n}\n");
    const QString name = QFileInfo(codeFile).fileName();
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("已在 ") + name + QStringLiteral(" 中为 按钮1 创建 被单击 事件"));
    // A copy of the list as it is now, which is why the check after the second request reads the
    // project again.
    const QStringList sources = m_window->m_projectManager->currentProject().sourceFiles;
    if (name == QStringLiteral("main.zc")) {
        QCOMPARE(editor->toPlainText(), mainBefore + stub);
        QVERIFY(!sources.contains(QStringLiteral("source/LOGIN.zc")));
        QVERIFY(!QFileInfo::exists(project + QStringLiteral("/source/LOGIN.zc")));
    } else {
        const QString header = QStringLiteral("// 窗口 \"窗口1\" 的代码文件\n"
                                              "// 此文件在编译时会与主代码文件合并\n\n");
        // Creating the file writes just the header to disk. The stub is so far in the editor
        // alone, hence the different expectations for file and editor.
        QCOMPARE(readText(project + QLatin1Char('/') + codeFile), header);
        QCOMPARE(editor->toPlainText(), header + stub);
        // Exactly one entry: the new file must be added to the project, and only once.
        QCOMPARE(sources.count(codeFile), 1);
        // Asked again, the file and its entry are reused, the handler found.
        m_window->onEditEventRequested(button, QStringLiteral("被单击"));
        QCOMPARE(current(), editor);
        QCOMPARE(editor->toPlainText(), header + stub);
        QCOMPARE(m_window->m_projectManager->currentProject().sourceFiles.count(codeFile), 1);
    }
}

void MainWindowTest::modifiedDesignIsSavedFirstAndTheRecordLeavesTheFlag()
{
    const QString project = openProject();
    QVERIFY(!project.isEmpty());
    const QString design = project + QStringLiteral("/ui/主窗口.zui");
    m_window->m_designCanvas->setFilePath(design);
    ComponentWidget *button = legacyComponent(4);
    // Stands for unsaved work in the designer, which the request has to write to disk before it
    // goes to the code.
    m_window->m_designCanvas->setModified(true);
    m_window->onEditEventRequested(button, QStringLiteral("被单击"));
    QVERIFY(!m_window->m_designCanvas->isModified());
    // The button's name in the file proves that the design was really written and the flag not
    // merely cleared.
    QVERIFY(readText(design).contains(QStringLiteral("按钮1")));
    QCOMPARE(button->eventHandlers().value(QStringLiteral("被单击")),
             QStringLiteral("函数 按钮1.被单击()"));
    // Found this time: still no change of the flag, the entry stays.
    m_window->onEditEventRequested(button, QStringLiteral("被单击"));
    // The handler is recorded on the component, yet the design does not count as modified, after
    // writing a stub as well as after finding one.
    QVERIFY(!m_window->m_designCanvas->isModified());
    QCOMPARE(button->eventHandlers().value(QStringLiteral("被单击")),
             QStringLiteral("函数 按钮1.被单击()"));
}

QTEST_MAIN(MainWindowTest)
#include "tst_event_handlers.moc"
