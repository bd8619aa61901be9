/*
 * Drives the snippet dialog through its widgets and checks the outcome in three places: the list
 * and form, the questions asked, and the snippet store behind it. Every test starts with a new
 * store on a file in its own temporary directory and a dialog working on that store. Questions and
 * file choices are answered by a scripted service, whose answers must be queued before the click
 * that leads to them, because the click returns after the question is settled. Helpers find
 * widgets by object name or button text, so both are part of what the tests depend on.
 */
#include "scriptedpromptservice.h"
#include "snippetdialog.h"
#include "snippetmanager.h"
#include "tooldialogtesting.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using ToolDialogTest::button;
using ToolDialogTest::child;
using ToolDialogTest::click;
using ZQTest::ScriptedPromptService;

namespace {

// The rows as the user reads them, in list order: name, category in brackets and, for built-in
// snippets, the mark "(内置)".
QStringList labels(QWidget *dialog)
{
    QStringList out;
    auto *list = child<QListWidget>(dialog, "snippetList");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The filter's entries in order, with "全部" in front of the real categories.
QStringList filterItems(QWidget *dialog)
{
    QStringList out;
    auto *filter = child<QComboBox>(dialog, "categoryFilter");
    for (int i = 0; i < filter->count(); ++i)
        out << filter->itemText(i);
    return out;
}

// Selects the row whose item keeps this name.
void select(QWidget *dialog, const QString &name)
{
    auto *list = child<QListWidget>(dialog, "snippetList");
    for (int i = 0; i < list->count(); ++i) {
        // The row text is decorated with category and mark, so the match is made on the bare name
        // kept under Qt::UserRole.
        if (list->item(i)->data(Qt::UserRole).toString() == name) {
            list->setCurrentRow(i);
            return;
        }
    }
    // QFAIL records the failure and returns from this helper alone; the calling test goes on with
    // the selection as it was.
    QFAIL(qPrintable(QStringLiteral("no row for ") + name));
}

// Fills three of the fields; description and shortcut stay as they are. The category is set as
// edit text, which lets a test enter one that is not in the combo's list yet.
void fillForm(QWidget *dialog, const QString &name, const QString &content, const QString &category)
{
    child<QLineEdit>(dialog, "nameEdit")->setText(name);
    child<QTextEdit>(dialog, "contentEdit")->setPlainText(content);
    child<QComboBox>(dialog, "categoryCombo")->setEditText(category);
}

QString nameField(QWidget *dialog)
{
    return child<QLineEdit>(dialog, "nameEdit")->text();
}

// The file is closed when the QFile goes out of scope, so the bytes are on disk once the helper
// returns and can be imported right away.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestSnippetDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filterAndSearch();
    void vanishedCategoryFallsBackToAll();
    void selectionFillsForm();
    void buttonsFollowSelectionAndName();
    void addAsksBeforeOverwriting();
    void editModeRenames();
    void deleteAsksForUserSnippetsOnly();
    void exportNeedsUserSnippets();
    void importNeedsSnippetArray();
    void helpBoxExplainsFormat();

private:
    // The order of these three matters: members are destroyed from the last to the first, so the
    // dialog goes before the store it points to, and the store before the directory with its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SnippetManager> m_store;
    std::unique_ptr<SnippetDialog> m_dialog;
};

void TestSnippetDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The file does not exist yet, so the store starts with nothing but the built-in snippets.
    m_store = std::make_unique<SnippetManager>(m_dir->filePath(QStringLiteral("snippets.json")));
    // The dialog gets a plain pointer and the test keeps the ownership, so m_store has to outlive
    // m_dialog.
    m_dialog = std::make_unique<SnippetDialog>(m_store.get());
}

void TestSnippetDialog::cleanup()
{
    // Same order as in the declaration note: dialog, store, directory. Resetting the store first
    // would leave the dialog with a dangling pointer.
    m_dialog.reset();
    m_store.reset();
    m_dir.reset();
}

void TestSnippetDialog::filterAndSearch()
{
    QWidget *d = m_dialog.get();
    QCOMPARE(d->windowTitle(), QStringLiteral("代码片段管理器"));
    // 12 is the number of built-in snippets, and other tests use it as the size of an unfiltered
    // list without user snippets.
    QCOMPARE(labels(d).size(), 12);
    QCOMPARE(labels(d).first(), QStringLiteral("HTTP下载模板 [网络] (内置)"));
    // "全部" is skipped and the rest sorted, so that the order of the categories in the filter does
    // not matter here. The expected list is in code point order, which is how sort() arranges it.
    QStringList categories = filterItems(d).mid(1);
    categories.sort();
    QCOMPARE(filterItems(d).first(), QStringLiteral("全部"));
    QCOMPARE(categories, (QStringList {"图形", "常用", "界面", "线程", "网络"}));

    auto *filter = child<QComboBox>(d, "categoryFilter");
    filter->setCurrentText(QStringLiteral("线程"));
    QCOMPARE(labels(d),
             (QStringList {"启动线程模板 [线程] (内置)", "定时器模板 [线程] (内置)",
                           "提交任务模板 [线程] (内置)"}));
    auto *list = child<QListWidget>(d, "snippetList");
    // The item data holds the name without "[线程] (内置)"; select() relies on that.
    QCOMPARE(list->item(1)->data(Qt::UserRole).toString(), QStringLiteral("定时器模板"));
    QCOMPARE(filter->currentText(), QStringLiteral("线程")); // the refill keeps the choice

    // A search ignores the filter.
    child<QLineEdit>(d, "searchEdit")->setText(QStringLiteral("for"));
    QCOMPARE(labels(d), QStringList {"for循环 [常用] (内置)"});
    // Same result in capitals, so the search ignores case.
    child<QLineEdit>(d, "searchEdit")->setText(QStringLiteral("FOR"));
    QCOMPARE(labels(d), QStringList {"for循环 [常用] (内置)"});
    child<QLineEdit>(d, "searchEdit")->clear();
    // Clearing the search brings the filter back into force: three rows of "线程" again, not 12.
    QCOMPARE(labels(d).size(), 3);
}

void TestSnippetDialog::vanishedCategoryFallsBackToAll()
{
    QWidget *d = m_dialog.get();
    // Adding puts a category into the filter that no built-in snippet has, so deleting this one
    // snippet leaves the category empty.
    click(d, QStringLiteral("添加"));
    fillForm(d, QStringLiteral("问候"), QStringLiteral("输出(\"你好\")"), QStringLiteral("自定"));
    click(d, QStringLiteral("应用"));
    QVERIFY(filterItems(d).contains(QStringLiteral("自定")));
    child<QComboBox>(d, "categoryFilter")->setCurrentText(QStringLiteral("自定"));
    QCOMPARE(labels(d), QStringList {"问候 [自定]"});

    ScriptedPromptService prompts;
    // Deleting a user snippet asks first, so the Yes has to be waiting before the click on "删除".
    prompts.answerButton(QMessageBox::Yes);
    select(d, QStringLiteral("问候"));
    click(d, QStringLiteral("删除"));
    QVERIFY(!filterItems(d).contains(QStringLiteral("自定")));
    // The filter falls back to "全部", and so does the list.
    QCOMPARE(child<QComboBox>(d, "categoryFilter")->currentText(), QStringLiteral("全部"));
    // If the filter text alone were reset, the list would still be empty for the vanished
    // category. 12 rows show that it was refilled too.
    QCOMPARE(labels(d).size(), 12);
}

void TestSnippetDialog::selectionFillsForm()
{
    QWidget *d = m_dialog.get();
    CodeSnippet own;
    own.name = QStringLiteral("问候");
    // Two lines, to see that the line break survives the way from the store into the editor.
    own.content = QStringLiteral("输出(1)\n输出(2)");
    own.category = QStringLiteral("自定");
    own.description = QStringLiteral("说明");
    own.shortcut = QStringLiteral("Ctrl+1");
    // Added to the store directly, without the dialog taking part. The change of the search text
    // below makes the dialog refill its list, and without it select() would find no row.
    QVERIFY(m_store->addSnippet(own));
    child<QLineEdit>(d, "searchEdit")->setText(QStringLiteral("问候")); // refreshes

    select(d, QStringLiteral("问候"));
    QCOMPARE(nameField(d), own.name);
    QCOMPARE(child<QTextEdit>(d, "contentEdit")->toPlainText(), own.content);
    QCOMPARE(child<QLineEdit>(d, "descriptionEdit")->text(), own.description);
    QCOMPARE(child<QLineEdit>(d, "shortcutEdit")->text(), own.shortcut);
    QCOMPARE(child<QComboBox>(d, "categoryCombo")->currentText(), QStringLiteral("自定"));

    child<QLineEdit>(d, "searchEdit")->clear();
    select(d, QStringLiteral("启动线程模板"));
    auto *category = child<QComboBox>(d, "categoryCombo");
    // Besides the text the index must follow, so that a known category is really chosen in the
    // combo and not just typed over another entry.
    QCOMPARE(category->currentIndex(), 1);
    QCOMPARE(category->currentText(), QStringLiteral("线程"));

    // A refresh leaves no row current and empties the form.
    child<QLineEdit>(d, "searchEdit")->setText(QStringLiteral("模板"));
    QCOMPARE(child<QListWidget>(d, "snippetList")->currentItem(), nullptr);
    QCOMPARE(nameField(d), QString());
    QCOMPARE(category->currentText(), QStringLiteral("常用"));
}

void TestSnippetDialog::buttonsFollowSelectionAndName()
{
    QWidget *d = m_dialog.get();
    // Two separate rules are checked: "应用" depends on the name field being filled, "编辑" and "删除"
    // on a row being current. At the start neither holds.
    QVERIFY(!button(d, QStringLiteral("应用"))->isEnabled());
    QVERIFY(!button(d, QStringLiteral("编辑"))->isEnabled());
    QVERIFY(!button(d, QStringLiteral("删除"))->isEnabled());
    auto *name = child<QLineEdit>(d, "nameEdit");
    // Real key events, so the button has to react to typing as it happens and to the last
    // character being removed.
    QTest::keyClicks(name, QStringLiteral("x"));
    QVERIFY(button(d, QStringLiteral("应用"))->isEnabled());
    QTest::keyClick(name, Qt::Key_Backspace);
    QVERIFY(!button(d, QStringLiteral("应用"))->isEnabled());

    select(d, QStringLiteral("if判断"));
    QVERIFY(button(d, QStringLiteral("编辑"))->isEnabled());
    QVERIFY(button(d, QStringLiteral("删除"))->isEnabled());
    QVERIFY(button(d, QStringLiteral("应用"))->isEnabled());
    click(d, QStringLiteral("添加")); // empties the form but keeps the row
    QCOMPARE(nameField(d), QString());
    // The two rules part here: the row is still current, so "编辑" stays enabled, while the empty
    // name disables "应用".
    QVERIFY(button(d, QStringLiteral("编辑"))->isEnabled());
    QVERIFY(!button(d, QStringLiteral("应用"))->isEnabled());
}

void TestSnippetDialog::addAsksBeforeOverwriting()
{
    QWidget *d = m_dialog.get();
    ScriptedPromptService prompts;
    click(d, QStringLiteral("添加"));
    // The name belongs to a built-in snippet, which counts as existing just like a user's own.
    fillForm(d, QStringLiteral("for循环"), QStringLiteral("循环自己"), QStringLiteral("其他"));

    prompts.answerButton(QMessageBox::No);
    click(d, QStringLiteral("应用"));
    QCOMPARE(prompts.questions().size(), 1);
    const ScriptedPromptService::Question asked = prompts.questions().first();
    QCOMPARE(asked.title, QStringLiteral("覆盖确认"));
    QCOMPARE(asked.text, QStringLiteral("代码片段 \"for循环\" 已存在，是否覆盖？"));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    // After No the store still has the built-in one, and the form keeps the typed text so that the
    // user can change the name and try again.
    QVERIFY(m_store->snippet(QStringLiteral("for循环")).isBuiltIn);
    QCOMPARE(nameField(d), QStringLiteral("for循环"));
    QCOMPARE(child<QTextEdit>(d, "contentEdit")->toPlainText(), QStringLiteral("循环自己"));

    prompts.answerButton(QMessageBox::Yes);
    // The form was left as it was, so the same click asks the same question again, this time with
    // Yes.
    click(d, QStringLiteral("应用"));
    const CodeSnippet replaced = m_store->snippet(QStringLiteral("for循环"));
    // The user's snippet now stands under the built-in name. It no longer counts as built-in, so
    // its row loses the mark.
    QVERIFY(!replaced.isBuiltIn);
    QCOMPARE(replaced.content, QStringLiteral("循环自己"));
    QCOMPARE(replaced.category, QStringLiteral("其他"));
    QVERIFY(labels(d).contains(QStringLiteral("for循环 [其他]")));

    // A new name is added without a question; with no row current the form keeps it.
    click(d, QStringLiteral("添加"));
    fillForm(d, QStringLiteral("新片段"), QStringLiteral("1"), QStringLiteral(""));
    click(d, QStringLiteral("应用"));
    // Still the two questions from before, No and Yes, so adding the new name asked nothing.
    QCOMPARE(prompts.questions().size(), 2);
    QVERIFY(labels(d).contains(QStringLiteral("新片段")));
    QCOMPARE(nameField(d), QStringLiteral("新片段"));
}

void TestSnippetDialog::editModeRenames()
{
    QWidget *d = m_dialog.get();
    ScriptedPromptService prompts;
    click(d, QStringLiteral("添加"));
    fillForm(d, QStringLiteral("甲"), QStringLiteral("内容"), QStringLiteral("常用"));
    click(d, QStringLiteral("应用"));

    // Selecting a row makes "应用" change that snippet. A different name in the form is then a
    // rename and not a second snippet.
    select(d, QStringLiteral("甲"));
    child<QLineEdit>(d, "nameEdit")->setText(QStringLiteral("乙"));
    click(d, QStringLiteral("应用"));
    // Looking up a name the store does not have gives a snippet with an empty name, which is how
    // these tests see that one is gone.
    QCOMPARE(m_store->snippet(QStringLiteral("甲")).name, QString());
    QCOMPARE(m_store->snippet(QStringLiteral("乙")).content, QStringLiteral("内容"));
    QVERIFY(labels(d).contains(QStringLiteral("乙 [常用]")));
    QVERIFY(!labels(d).contains(QStringLiteral("甲 [常用]")));

    select(d, QStringLiteral("乙"));
    // Unlike adding, renaming onto a name in use is refused outright. There is no overwrite
    // question, just the failure message, and both snippets stay as they were.
    child<QLineEdit>(d, "nameEdit")->setText(QStringLiteral("for循环"));
    prompts.answerButton(QMessageBox::Ok);
    click(d, QStringLiteral("应用"));
    QCOMPARE(prompts.questions().last().title, QStringLiteral("失败"));
    QCOMPARE(prompts.questions().last().text, QStringLiteral("更新代码片段失败！"));
    QCOMPARE(m_store->snippet(QStringLiteral("乙")).content, QStringLiteral("内容"));
    QVERIFY(m_store->snippet(QStringLiteral("for循环")).isBuiltIn);
}

void TestSnippetDialog::deleteAsksForUserSnippetsOnly()
{
    QWidget *d = m_dialog.get();
    ScriptedPromptService prompts;
    // For a built-in snippet a single warning appears instead of the confirmation, and the snippet
    // stays. The button itself is enabled, so the refusal comes from the click.
    select(d, QStringLiteral("while循环"));
    prompts.answerButton(QMessageBox::Ok);
    click(d, QStringLiteral("删除"));
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().first().icon, QMessageBox::Warning);
    QCOMPARE(prompts.questions().first().title, QStringLiteral("警告"));
    QCOMPARE(prompts.questions().first().text, QStringLiteral("内置代码片段不能删除！"));
    QVERIFY(m_store->snippet(QStringLiteral("while循环")).isBuiltIn);

    click(d, QStringLiteral("添加"));
    fillForm(d, QStringLiteral("临时"), QStringLiteral("x"), QStringLiteral("其他"));
    click(d, QStringLiteral("应用"));
    select(d, QStringLiteral("临时"));
    // No keeps the snippet as well as the selection; the second click on "删除" further down works
    // without selecting the row again.
    prompts.answerButton(QMessageBox::No);
    click(d, QStringLiteral("删除"));
    QCOMPARE(prompts.questions().last().title, QStringLiteral("确认删除"));
    QCOMPARE(prompts.questions().last().text, QStringLiteral("确定要删除代码片段 \"临时\" 吗？"));
    QCOMPARE(m_store->snippet(QStringLiteral("临时")).content, QStringLiteral("x"));
    QCOMPARE(nameField(d), QStringLiteral("临时"));

    prompts.answerButton(QMessageBox::Yes);
    click(d, QStringLiteral("删除"));
    QCOMPARE(m_store->snippet(QStringLiteral("临时")).name, QString());
    QVERIFY(!labels(d).contains(QStringLiteral("临时 [其他]")));
    QCOMPARE(nameField(d), QString());
    // With the deleted row gone nothing is current, so the form is empty and the button is
    // disabled.
    QVERIFY(!button(d, QStringLiteral("删除"))->isEnabled());
}

void TestSnippetDialog::exportNeedsUserSnippets()
{
    QWidget *d = m_dialog.get();
    ScriptedPromptService prompts;
    const QString path = m_dir->filePath(QStringLiteral("导出.json"));
    // Answers in the order they are needed: first the path for the file choice, then Ok for the
    // message after it.
    prompts.answerPath(ScriptedPromptService::Kind::SaveFile, path);
    prompts.answerButton(QMessageBox::Ok);
    click(d, QStringLiteral("导出"));
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("导出代码片段"));
    QCOMPARE(prompts.questions().at(0).filter, QStringLiteral("JSON 文件 (*.json)"));
    QCOMPARE(prompts.questions().at(1).title, QStringLiteral("失败"));
    QCOMPARE(prompts.questions().at(1).text, QStringLiteral("代码片段导出失败！"));
    // The file is chosen before the export finds that there are no user snippets. The failure must
    // not leave an empty file at that path.
    QVERIFY(!QFile::exists(path));

    click(d, QStringLiteral("添加"));
    fillForm(d, QStringLiteral("导出我"), QStringLiteral("输出(1)"), QStringLiteral("其他"));
    click(d, QStringLiteral("应用"));
    prompts.answerPath(ScriptedPromptService::Kind::SaveFile, path);
    prompts.answerButton(QMessageBox::Ok);
    click(d, QStringLiteral("导出"));
    QCOMPARE(prompts.questions().last().icon, QMessageBox::Information);
    QCOMPARE(prompts.questions().last().title, QStringLiteral("成功"));
    QCOMPARE(prompts.questions().last().text, QStringLiteral("代码片段导出成功！"));
    const QJsonArray exported = QJsonDocument::fromJson(ToolDialogTest::fileBytes(path)).array();
    // One entry although the list shows 13 rows: the built-in snippets are not exported.
    QCOMPARE(exported.size(), 1);
    QCOMPARE(exported.at(0)["name"].toString(), QStringLiteral("导出我"));

    prompts.answerPath(ScriptedPromptService::Kind::SaveFile, QString()); // cancelled
    click(d, QStringLiteral("导出"));
}

void TestSnippetDialog::importNeedsSnippetArray()
{
    QWidget *d = m_dialog.get();
    ScriptedPromptService prompts;
    const QString notArray = m_dir->filePath(QStringLiteral("object.json"));
    // The object has the right fields but is not inside an array, so the import as a whole is
    // turned down.
    writeBytes(notArray, R"({"name":"x","content":"y"})");
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, notArray);
    prompts.answerButton(QMessageBox::Ok);
    click(d, QStringLiteral("导入"));
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("导入代码片段"));
    QCOMPARE(prompts.questions().at(0).filter, QStringLiteral("JSON 文件 (*.json)"));
    QCOMPARE(prompts.questions().at(1).text, QStringLiteral("代码片段导入失败！"));
    // Still the 12 built-in rows, so the failed import added nothing.
    QCOMPARE(labels(d).size(), 12);

    const QString good = m_dir->filePath(QStringLiteral("good.json"));
    writeBytes(good, R"([{"name":"导入的","content":"1","category":"网络"}])");
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, good);
    prompts.answerButton(QMessageBox::Ok);
    click(d, QStringLiteral("导入"));
    QCOMPARE(prompts.questions().last().title, QStringLiteral("成功"));
    QCOMPARE(prompts.questions().last().text, QStringLiteral("代码片段导入成功！"));
    // The imported snippet shows up without another refresh by the test, and without the built-in
    // mark.
    QVERIFY(labels(d).contains(QStringLiteral("导入的 [网络]")));
}

void TestSnippetDialog::helpBoxExplainsFormat()
{
    ScriptedPromptService prompts;
    prompts.answerButton(QMessageBox::Ok);
    click(m_dialog.get(), QStringLiteral("说明"));
    const ScriptedPromptService::Question box = prompts.questions().first();
    QCOMPARE(box.title, QStringLiteral("导入导出格式说明"));
    QCOMPARE(box.text, QStringLiteral("代码片段导入导出格式说明"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The text is cut at its blank lines, so a blank line added inside a section or a JSON sample
    // changes the count of 6 and shifts the blocks after it.
    const QStringList blocks = box.informativeText.split(QStringLiteral("\n\n"));
    QCOMPARE(blocks.size(), 6);
    QCOMPARE(blocks.at(0),
             QStringLiteral("## 代码片段导入导出格式说明\n**文件格式**：JSON (.json)"));
    QVERIFY(blocks.at(1).startsWith(QStringLiteral("**JSON结构**：\n```json\n[\n  {\n")));
    QVERIFY(blocks.at(2).startsWith(QStringLiteral("**字段说明**：\n- **name**：")));
    // The heading of the block ends in a line break, so the first bullet is counted too: six
    // matches are six fields.
    QCOMPARE(blocks.at(2).count(QStringLiteral("\n- ")), 6);
    QVERIFY(blocks.at(3).startsWith(QStringLiteral("**示例**：\n```json\n")));
    QVERIFY(
        blocks.at(4).startsWith(QStringLiteral("**注意事项**：\n1. 文件必须是有效的JSON格式\n")));
    QVERIFY(
        blocks.at(4).endsWith(QStringLiteral("\n6. 内置片段无法被删除，但可被同名自定义片段覆盖")));
    QVERIFY(blocks.at(5).startsWith(QStringLiteral("**使用建议**：\n- 导出前先备份重要片段")));
    QCOMPARE(blocks.at(5).count(QStringLiteral("\n- ")), 4);

    // The two samples are files the import reads: the structure and the example.
    auto fenced = [](const QString &block) {
        // The opening mark is three backticks, four letters and a line break, 8 characters, so the
        // sample starts 8 after it. For "[]" and a line break between the marks, start is 8, the
        // closing mark is at 11 and mid(8, 3) returns the sample without its marks.
        const int start = block.indexOf(QStringLiteral("```json\n")) + 8;
        return block.mid(start, block.lastIndexOf(QStringLiteral("```")) - start);
    };
    const QString structure = fenced(blocks.at(1));
    // The structure sample is checked for the order of its fields, name before content and
    // shortcut before isBuiltIn.
    QVERIFY(structure.indexOf("\"name\"") < structure.indexOf("\"content\""));
    QVERIFY(structure.indexOf("\"shortcut\"") < structure.indexOf("\"isBuiltIn\": false"));
    const QString sample = m_dir->filePath(QStringLiteral("sample.json"));
    writeBytes(sample, fenced(blocks.at(3)).toUtf8());
    // A second store, apart from the one behind the dialog, reads the example from the help text.
    // If the help and the import drift apart, this fails.
    SnippetManager other {QString()};
    QVERIFY(other.importSnippets(sample));
    // The line breaks are written as escapes inside the JSON, so after the import the content must
    // hold real ones, with the indented middle line intact.
    QCOMPARE(other.snippet(QStringLiteral("for循环")).content,
             QStringLiteral("循环 (整数 i = 0, i < 10, i++) {\n    \n}"));
    const CodeSnippet http = other.snippet(QStringLiteral("HTTP请求"));
    QCOMPARE(http.category, QStringLiteral("网络"));
    QCOMPARE(http.description, QStringLiteral("发送HTTP GET请求"));
    // One line break means two lines of code in the second example.
    QCOMPARE(http.content.count(QLatin1Char('\n')), 1);
    QVERIFY(http.content.startsWith(QStringLiteral("字节集 结果 = HTTP获取(\"")));
}

QTEST_MAIN(TestSnippetDialog)
#include "tst_snippet_dialog.moc"
