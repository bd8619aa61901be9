#include "snippetdialog.h"

#include "prompts.h"
#include "snippetmanager.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kAllCategories = QStringLiteral("全部");

QString itemLabel(const CodeSnippet &snippet)
{
    QString label = snippet.name;
    if (!snippet.category.isEmpty())
        label += QStringLiteral(" [") + snippet.category + QLatin1Char(']');
    if (snippet.isBuiltIn)
        label += QStringLiteral(" (内置)");
    return label;
}

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    ZQ::MessageBoxRequest request;
    request.icon = icon;
    request.title = title;
    request.text = text;
    ZQ::prompts().messageBox(parent, request);
}

void warn(QWidget *parent, const QString &title, const QString &text)
{
    showBox(parent, QMessageBox::Warning, title, text);
}

QString selectedName(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace

SnippetDialog::SnippetDialog(SnippetManager *store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setupUi();
    refreshSnippetList();
}

SnippetDialog::~SnippetDialog() = default;

void SnippetDialog::setupUi()
{
    setWindowTitle(QStringLiteral("代码片段管理器"));
    setMinimumSize(900, 600);
    auto *layout = new QVBoxLayout(this);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("搜索:"), this));
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    m_searchEdit->setPlaceholderText(QStringLiteral("输入关键词搜索..."));
    searchRow->addWidget(m_searchEdit, 1);
    searchRow->addWidget(new QLabel(QStringLiteral("分类:"), this));
    m_categoryFilter = new QComboBox(this);
    m_categoryFilter->setObjectName(QStringLiteral("categoryFilter"));
    m_categoryFilter->addItem(kAllCategories);
    searchRow->addWidget(m_categoryFilter);
    layout->addLayout(searchRow);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_list = new QListWidget(splitter);
    m_list->setObjectName(QStringLiteral("snippetList"));
    splitter->addWidget(m_list);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *details = new QGroupBox(QStringLiteral("代码片段详情"), right);
    auto *form = new QFormLayout(details);
    m_nameEdit = new QLineEdit(details);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_nameEdit->setPlaceholderText(QStringLiteral("片段名称"));
    m_descriptionEdit = new QLineEdit(details);
    m_descriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    m_descriptionEdit->setPlaceholderText(QStringLiteral("描述（可选）"));
    m_categoryCombo = new QComboBox(details);
    m_categoryCombo->setObjectName(QStringLiteral("categoryCombo"));
    m_categoryCombo->setEditable(true);
    m_categoryCombo->addItems({QStringLiteral("常用"), QStringLiteral("线程"),
                               QStringLiteral("网络"), QStringLiteral("界面"),
                               QStringLiteral("图形"), QStringLiteral("其他")});
    m_shortcutEdit = new QLineEdit(details);
    m_shortcutEdit->setObjectName(QStringLiteral("shortcutEdit"));
    m_shortcutEdit->setPlaceholderText(QStringLiteral("快捷键（可选）"));
    m_contentEdit = new QTextEdit(details);
    m_contentEdit->setObjectName(QStringLiteral("contentEdit"));
    m_contentEdit->setAcceptRichText(false);
    m_contentEdit->setPlaceholderText(QStringLiteral("输入代码模板内容..."));
    m_contentEdit->setMinimumHeight(200);
    form->addRow(QStringLiteral("名称:"), m_nameEdit);
    form->addRow(QStringLiteral("描述:"), m_descriptionEdit);
    form->addRow(QStringLiteral("分类:"), m_categoryCombo);
    form->addRow(QStringLiteral("快捷键:"), m_shortcutEdit);
    form->addRow(QStringLiteral("代码内容:"), m_contentEdit);
    rightLayout->addWidget(details);

    auto *formButtons = new QHBoxLayout;
    m_addButton = new QPushButton(QStringLiteral("添加"), right);
    m_editButton = new QPushButton(QStringLiteral("编辑"), right);
    m_deleteButton = new QPushButton(QStringLiteral("删除"), right);
    m_applyButton = new QPushButton(QStringLiteral("应用"), right);
    formButtons->addWidget(m_addButton);
    formButtons->addWidget(m_editButton);
    formButtons->addWidget(m_deleteButton);
    formButtons->addWidget(m_applyButton);
    formButtons->addStretch();
    rightLayout->addLayout(formButtons);

    auto *fileButtons = new QHBoxLayout;
    m_importButton = new QPushButton(QStringLiteral("导入"), right);
    m_exportButton = new QPushButton(QStringLiteral("导出"), right);
    m_helpButton = new QPushButton(QStringLiteral("说明"), right);
    m_closeButton = new QPushButton(QStringLiteral("关闭"), right);
    fileButtons->addWidget(m_importButton);
    fileButtons->addWidget(m_exportButton);
    fileButtons->addWidget(m_helpButton);
    fileButtons->addStretch();
    fileButtons->addWidget(m_closeButton);
    rightLayout->addLayout(fileButtons);

    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    connect(m_searchEdit, &QLineEdit::textChanged, this, &SnippetDialog::onSearchTextChanged);
    connect(m_categoryFilter, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SnippetDialog::onCategoryChanged);
    connect(m_list, &QListWidget::currentItemChanged, this, &SnippetDialog::onSnippetSelected);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &SnippetDialog::updateButtonStates);
    connect(m_addButton, &QPushButton::clicked, this, &SnippetDialog::onAddClicked);
    connect(m_editButton, &QPushButton::clicked, this, &SnippetDialog::onEditClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &SnippetDialog::onDeleteClicked);
    connect(m_applyButton, &QPushButton::clicked, this, &SnippetDialog::onApplyClicked);
    connect(m_importButton, &QPushButton::clicked, this, &SnippetDialog::onImportClicked);
    connect(m_exportButton, &QPushButton::clicked, this, &SnippetDialog::onExportClicked);
    connect(m_helpButton, &QPushButton::clicked, this, &SnippetDialog::onHelpClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    m_editButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
    m_applyButton->setEnabled(false);
    updateButtonStates();
}

void SnippetDialog::refreshSnippetList()
{
    // Clearing a list with a current item reports that none is current: the form empties.
    m_list->clear();

    // A category whose last snippet is gone falls back to "全部", the list with it: the filter
    // must not say "全部" over a list still filtered by the vanished category.
    const QStringList categories = m_store->categories();
    QString category = m_categoryFilter->currentText();
    if (!categories.contains(category))
        category = kAllCategories;
    const QString keyword = m_searchEdit->text();
    QList<CodeSnippet> chosen;
    if (!keyword.isEmpty()) {
        chosen = m_store->searchSnippets(keyword); // the category filter does not apply
    } else if (category == kAllCategories) {
        chosen = m_store->allSnippets();
    } else {
        const QList<CodeSnippet> all = m_store->allSnippets();
        for (const CodeSnippet &snippet : all) {
            if (snippet.category == category)
                chosen.append(snippet);
        }
    }
    for (const CodeSnippet &snippet : qAsConst(chosen)) {
        auto *item = new QListWidgetItem(itemLabel(snippet), m_list);
        item->setData(Qt::UserRole, snippet.name);
    }

    // The refill must not refresh the list once more.
    const QSignalBlocker blocker(m_categoryFilter);
    m_categoryFilter->clear();
    m_categoryFilter->addItem(kAllCategories);
    m_categoryFilter->addItems(categories);
    const int kept
        = m_categoryFilter->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_categoryFilter->setCurrentIndex(kept >= 0 ? kept : 0);
}

void SnippetDialog::onSnippetSelected()
{
    const QListWidgetItem *item = m_list->currentItem();
    const CodeSnippet snippet = item ? m_store->snippet(selectedName(m_list)) : CodeSnippet();
    if (snippet.name.isEmpty()) {
        clearForm(); // no item, or its snippet is gone
    } else {
        m_nameEdit->setText(snippet.name);
        m_contentEdit->setPlainText(snippet.content);
        m_descriptionEdit->setText(snippet.description);
        m_shortcutEdit->setText(snippet.shortcut);
        const int index = m_categoryCombo->findText(snippet.category,
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_categoryCombo->setCurrentIndex(index);
        else
            m_categoryCombo->setEditText(snippet.category);
        m_isEditing = true;
    }
    updateButtonStates();
}

void SnippetDialog::clearForm()
{
    m_nameEdit->clear();
    m_contentEdit->clear();
    m_descriptionEdit->clear();
    m_shortcutEdit->clear();
    m_categoryCombo->setCurrentIndex(0);
    m_categoryCombo->setEditText(m_categoryCombo->itemText(0));
    m_isEditing = false;
}

CodeSnippet SnippetDialog::formToSnippet() const
{
    CodeSnippet snippet;
    snippet.name = m_nameEdit->text();
    snippet.content = m_contentEdit->toPlainText();
    snippet.category = m_categoryCombo->currentText();
    snippet.description = m_descriptionEdit->text();
    snippet.shortcut = m_shortcutEdit->text();
    snippet.isBuiltIn = false;
    return snippet;
}

void SnippetDialog::updateButtonStates()
{
    const bool current = m_list->currentItem() != nullptr;
    m_editButton->setEnabled(current);
    m_deleteButton->setEnabled(current);
    m_applyButton->setEnabled(!m_nameEdit->text().isEmpty());
}

void SnippetDialog::onAddClicked()
{
    clearForm();
    m_nameEdit->setFocus();
    updateButtonStates();
}

void SnippetDialog::onEditClicked()
{
    m_isEditing = true;
    m_nameEdit->setFocus();
    updateButtonStates();
}

void SnippetDialog::afterApply()
{
    refreshSnippetList();
    m_isEditing = false;
    updateButtonStates();
}

void SnippetDialog::onApplyClicked()
{
    const CodeSnippet snippet = formToSnippet();
    if (snippet.name.isEmpty()) {
        warn(this, QStringLiteral("警告"), QStringLiteral("请输入代码片段名称！"));
        return;
    }
    if (m_isEditing && m_list->currentItem()) {
        // The store moves a renamed snippet and refuses a name another snippet has.
        if (m_store->updateSnippet(selectedName(m_list), snippet))
            afterApply();
        else
            warn(this, QStringLiteral("失败"), QStringLiteral("更新代码片段失败！"));
        return;
    }
    if (!m_store->snippet(snippet.name).name.isEmpty()) {
        const QString question
            = QStringLiteral("代码片段 \"%1\" 已存在，是否覆盖？").arg(snippet.name);
        if (ZQ::askYesNoQuestion(this, QStringLiteral("覆盖确认"), question, QMessageBox::No)
            != QMessageBox::Yes)
            return;
        if (m_store->updateSnippet(snippet.name, snippet))
            afterApply();
        else
            warn(this, QStringLiteral("失败"), QStringLiteral("更新代码片段失败！"));
        return;
    }
    if (m_store->addSnippet(snippet))
        afterApply();
    else
        warn(this, QStringLiteral("失败"), QStringLiteral("添加代码片段失败！"));
}

void SnippetDialog::onDeleteClicked()
{
    if (!m_list->currentItem())
        return;
    const QString name = selectedName(m_list);
    if (m_store->snippet(name).isBuiltIn) {
        warn(this, QStringLiteral("警告"), QStringLiteral("内置代码片段不能删除！"));
        return;
    }
    const QString question = QStringLiteral("确定要删除代码片段 \"%1\" 吗？").arg(name);
    if (ZQ::askYesNoQuestion(this, QStringLiteral("确认删除"), question, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_store->removeSnippet(name);
    refreshSnippetList();
    clearForm();
    updateButtonStates();
}

void SnippetDialog::onImportClicked()
{
    const QString path = ZQ::prompts().getOpenFileName(
        this, QStringLiteral("导入代码片段"), QString(), QStringLiteral("JSON 文件 (*.json)"));
    if (path.isEmpty())
        return;
    if (!m_store->importSnippets(path)) {
        warn(this, QStringLiteral("失败"), QStringLiteral("代码片段导入失败！"));
        return;
    }
    showBox(this, QMessageBox::Information, QStringLiteral("成功"),
            QStringLiteral("代码片段导入成功！"));
    refreshSnippetList();
}

void SnippetDialog::onExportClicked()
{
    const QString path = ZQ::prompts().getSaveFileName(
        this, QStringLiteral("导出代码片段"), QString(), QStringLiteral("JSON 文件 (*.json)"));
    if (path.isEmpty())
        return;
    if (m_store->exportSnippets(path, QStringList()))
        showBox(this, QMessageBox::Information, QStringLiteral("成功"),
                QStringLiteral("代码片段导出成功！"));
    else
        warn(this, QStringLiteral("失败"), QStringLiteral("代码片段导出失败！"));
}

void SnippetDialog::onHelpClicked()
{
    ZQ::MessageBoxRequest request;
    request.title = QStringLiteral("导入导出格式说明");
    request.text = QStringLiteral("代码片段导入导出格式说明");
    request.informativeText = helpText();
    request.buttons = QMessageBox::Ok;
    request.styleSheet = QStringLiteral("QMessageBox {    background-color: #f5f5f5;}QLabel {    "
                                        "color: #333333;    font-size: 12px;}");
    request.margins = 20;
    request.minimumSize = QSize(600, 500);
    ZQ::prompts().messageBox(this, request);
}

void SnippetDialog::onCategoryChanged(int)
{
    refreshSnippetList();
}

void SnippetDialog::onSearchTextChanged(const QString &)
{
    refreshSnippetList();
}

QString SnippetDialog::helpText()
{
    return QStringLiteral("## 代码片段导入导出格式说明\n"
                          "**文件格式**：JSON (.json)\n"
                          "\n"
                          "**JSON结构**：\n"
                          "```json\n"
                          "[\n"
                          "  {\n"
                          "    \"name\": \"代码片段名称\",\n"
                          "    \"content\": \"代码内容（支持多行）\",\n"
                          "    \"category\": \"分类名称\",\n"
                          "    \"description\": \"描述信息（可选）\",\n"
                          "    \"shortcut\": \"快捷键（可选）\",\n"
                          "    \"isBuiltIn\": false\n"
                          "  }\n"
                          "]\n"
                          "```\n"
                          "\n"
                          "**字段说明**：\n"
                          "- **name**：代码片段的唯一标识，必填\n"
                          "- **content**：代码片段的实际内容，支持多行文本，必填\n"
                          "- **category**：分类名称，用于组织管理，可选\n"
                          "- **description**：片段描述，用于说明用途，可选\n"
                          "- **shortcut**：快捷键设置，暂未实现，可选\n"
                          "- **isBuiltIn**：是否为内置片段，通常设为false\n"
                          "\n"
                          "**示例**：\n"
                          "```json\n"
                          "[\n"
                          "  {\n"
                          "    \"name\": \"for循环\",\n"
                          "    \"content\": \"循环 (整数 i = 0, i < 10, i++) {\\n    \\n}\",\n"
                          "    \"category\": \"常用\",\n"
                          "    \"description\": \"标准的for循环模板\",\n"
                          "    \"shortcut\": \"\",\n"
                          "    \"isBuiltIn\": false\n"
                          "  },\n"
                          "  {\n"
                          "    \"name\": \"HTTP请求\",\n"
                          "    \"content\": \"字节集 结果 = "
                          "HTTP获取(\\\"https://api.example.com/data\\\")\\n输出(结果)\",\n"
                          "    \"category\": \"网络\",\n"
                          "    \"description\": \"发送HTTP GET请求\",\n"
                          "    \"shortcut\": \"\",\n"
                          "    \"isBuiltIn\": false\n"
                          "  }\n"
                          "]\n"
                          "```\n"
                          "\n"
                          "**注意事项**：\n"
                          "1. 文件必须是有效的JSON格式\n"
                          "2. 根节点必须是数组（方括号）\n"
                          "3. 每个对象代表一个代码片段\n"
                          "4. name和content字段为必填项\n"
                          "5. 导入时会覆盖同名的现有片段\n"
                          "6. 内置片段无法被删除，但可被同名自定义片段覆盖\n"
                          "\n"
                          "**使用建议**：\n"
                          "- 导出前先备份重要片段\n"
                          "- 使用有意义的分类名称\n"
                          "- 编写清晰的描述信息\n"
                          "- 定期整理和更新片段内容");
}
