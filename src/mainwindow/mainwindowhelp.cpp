// The settings entries of the Tools menu and the Help menu: the settings dialog (made once and
// kept) on its first page or its colour schemes, the plug-in notice, the online documentation,
// the shortcut guide with its fuzzy search, the template library, the change log, the update
// check and the About box. Except the settings dialog, each dialog is made when asked for, runs
// modally and goes.

#include "mainwindow.h"

#include "aboutdialog.h"
#include "changelogdialog.h"
#include "codeeditor.h"
#include "outputpanel.h"
#include "prompts.h"
#include "settingsdialog.h"
#include "updatecheck.h"
#include "webbrowser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct ShortcutEntry
{
    const char *key;
    const char *description;
};

// F7 builds: the code view gave its F7 up, since two actions on one key fire neither.
const ShortcutEntry kShortcuts[] = {
    {"Ctrl+Shift+D", "向下复制当前行"},
    {"Ctrl+S", "保存当前文件"},
    {"Ctrl+F", "查找"},
    {"Ctrl+H", "替换"},
    {"Ctrl+G", "转到行"},
    {"Ctrl+/", "切换注释"},
    {"Ctrl+Shift+F", "格式化代码"},
    {"Ctrl+I", "格式化当前源码"},
    {"Ctrl+Tab", "切换到下一个代码标签页"},
    {"Ctrl+Shift+Tab", "切换到上一个代码标签页"},
    {"F6", "切换到设计视图"},
    {"F7", "编译"},
    {"F11", "全屏/退出全屏"},
    {"Ctrl+Alt+K", "打开快捷键速查"},
    {"Tab", "缩进/代码片段展开/#数字 转 Unicode 彩蛋"},
};

struct CodeTemplate
{
    const char *name;
    const char *intro;
    const char *purpose;
    const char *code;
};

const CodeTemplate kTemplates[] = {
    {"启动线程模板", "基础线程启动 + 等待", "用于把耗时任务放到后台执行",
     "函数 工作任务() {\n"
     "    // TODO: 任务逻辑\n"
     "}\n"
     "\n"
     "整数 线程句柄 = 启动线程(&工作任务)\n"
     "等待线程(线程句柄)"},
    {"提交任务模板", "线程池多种调用方式", "用于单任务、批量任务、无参任务",
     "// 方式1：单个任务（带1个参数）\n"
     "函数 任务函数(整数 n) {\n"
     "    输出(\"任务=\" + 到文本(n))\n"
     "}\n"
     "\n"
     "整数 池 = 创建线程池(4)\n"
     "提交任务(池, &任务函数, 100)\n"
     "\n"
     "// 方式2：批量提交（循环传不同参数）\n"
     "循环 (整数 i = 0, i < 10, i++) {\n"
     "    提交任务(池, &任务函数, i)\n"
     "}\n"
     "\n"
     "// 方式3：无参任务\n"
     "函数 收尾任务() {\n"
     "    输出(\"全部任务已提交\")\n"
     "}\n"
     "提交任务(池, &收尾任务)\n"
     "\n"
     "等待线程池(池)\n"
     "销毁线程池(池)"},
    {"定时器模板", "周期定时任务", "用于轮询/心跳/定时刷新",
     "定时器类 计时器\n"
     "函数 周期任务() {\n"
     "    输出(\"tick\")\n"
     "}\n"
     "整数 任务ID = 计时器.启动(1000, &周期任务)"},
    {"区域截图模板", "全屏 + 指定区域截图", "用于截图保存并可复制到剪贴板",
     "字节集 图1 = 区域截图()\n"
     "字节集 图2 = 区域截图(\"D:/截图/区域.png\", 100, 100, 740, 460)\n"
     "整数 x1 = 取鼠标X()\n"
     "整数 y1 = 取鼠标Y()\n"
     "// ... 记录右下坐标 ...\n"
     "整数 x2 = 取鼠标X()\n"
     "整数 y2 = 取鼠标Y()\n"
     "字节集 图3 = 区域截图(\"D:/截图/鼠标区域.jpg\", x1, y1, x2, y2)"},
    {"HTTP下载模板", "带进度回调下载", "用于大文件下载进度展示",
     "函数 下载进度(整数 已下载, 整数 总大小) {\n"
     "    如果 (总大小 > 0) {\n"
     "        输出(\"进度=\" + 到文本(已下载 * 100 / 总大小) + \"%\")\n"
     "    }\n"
     "}\n"
     "\n"
     "逻辑 成功 = HTTP下载带进度(\"https://example.com/file.zip\", \"D:/下载/file.zip\", "
     "&下载进度)"},
};
constexpr int kTemplateCount = int(sizeof(kTemplates) / sizeof(kTemplates[0]));

// Whether every character of query occurs in line in the same order (both in lower case).
bool isSubsequence(const QString &query, const QString &line)
{
    int next = 0;
    for (int i = 0; i < line.size() && next < query.size(); ++i) {
        if (line.at(i) == query.at(next))
            ++next;
    }
    return next == query.size();
}

void filterShortcutList(QListWidget *list, const QString &text)
{
    list->clear();
    const QString query = text.trimmed();
    const QString lowered = query.toLower();
    for (const ShortcutEntry &entry : kShortcuts) {
        const QString line = QString::fromUtf8(entry.key) + QStringLiteral("  -  ")
            + QString::fromUtf8(entry.description);
        if (query.isEmpty() || line.contains(query, Qt::CaseInsensitive)
            || isSubsequence(lowered, line.toLower()))
            list->addItem(line);
    }
    if (list->count() == 0)
        list->addItem(QStringLiteral("无匹配项"));
}

// The template of the tree's current row; null without one or with an index out of the table.
const CodeTemplate *currentTemplate(const QTreeWidget *templates)
{
    const QTreeWidgetItem *row = templates ? templates->currentItem() : nullptr;
    if (!row)
        return nullptr;
    bool ok = false;
    const int index = row->data(0, Qt::UserRole).toInt(&ok);
    return ok && index >= 0 && index < kTemplateCount ? &kTemplates[index] : nullptr;
}

} // namespace

void MainWindow::ensureSettingsDialog()
{
    if (m_settingsDialog)
        return;
    m_settingsDialog = new SettingsDialog(this);
    connect(m_settingsDialog, &SettingsDialog::colorsChanged, this,
            &MainWindow::applySyntaxColorsToEditors);
    connect(m_settingsDialog, &SettingsDialog::settingsChanged, this, &MainWindow::reapplySettings);
    connect(m_settingsDialog, &SettingsDialog::fontChanged, this, [this](const QFont &font) {
        QFont editorFont = font;
        editorFont.setStyleHint(QFont::Monospace);
        for (int i = 0; m_editorTabWidget && i < m_editorTabWidget->count(); ++i) {
            if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i)))
                editor->setEditorFont(editorFont);
        }
    });
    connect(m_settingsDialog, &SettingsDialog::compilerOutputFontChanged, this,
            [this](const QFont &font) {
                if (m_outputPanel)
                    m_outputPanel->setOutputFont(font);
            });
    connect(m_settingsDialog, &SettingsDialog::editorBackgroundLivePreview, this,
            &MainWindow::previewEditorBackground);
}

void MainWindow::runSettingsDialog(int category)
{
    ensureSettingsDialog();
    m_settingsDialog->showCategory(category);
    if (m_settingsDialog->exec() == QDialog::Accepted) {
        const SyntaxColors colors = m_settingsDialog->colors();
        applySyntaxColorsToEditors(colors);
    } else {
        // A background previewed in the dialog goes back to the stored one.
        applyEditorBackgroundSettings();
    }
}

void MainWindow::onSettings()
{
    runSettingsDialog(0);
}

void MainWindow::onThemeManager()
{
    runSettingsDialog(1);
}

void MainWindow::onPluginManager()
{
    ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("插件管理"),
                    QStringLiteral("插件管理功能即将推出..."));
}

QString MainWindow::siteAddress() const
{
    const QString fallback = QStringLiteral("https://zelqora.example");
    QString site = m_settings
        ? m_settings->value(QStringLiteral("Help/siteUrl"), fallback).toString()
        : fallback;
    site = site.trimmed();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

void MainWindow::openWebAddress(const QUrl &url, const QString &what)
{
    const QString address = url.toDisplayString();
    if (!ZQPlatform::hasWebBrowser() || !QDesktopServices::openUrl(url)) {
        ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("无法打开浏览器"),
                        QStringLiteral("本机没有可打开网页的浏览器。%1的地址是：\n%2\n\n"
                                       "请在其他设备或浏览器中打开此地址。")
                            .arg(what, address));
        return;
    }
    statusBar()->showMessage(QStringLiteral("正在打开%1：%2").arg(what, address), 5000);
}

void MainWindow::onHelp()
{
    openWebAddress(QUrl(siteAddress() + QStringLiteral("/doc.html")), QStringLiteral("帮助文档"));
}

void MainWindow::onShortcutsGuide()
{
    QDialog dialog(this);
    if (!QApplication::windowIcon().isNull())
        dialog.setWindowIcon(QApplication::windowIcon());
    dialog.setWindowTitle(QStringLiteral("快捷键速查（支持模糊搜索）"));
    dialog.resize(720, 520);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(
        QStringLiteral("输入关键字或快捷键片段（如：复制、格式化、Ctrl+S、f7）"), &dialog));
    auto *search = new QLineEdit(&dialog);
    search->setPlaceholderText(QStringLiteral("搜索快捷键..."));
    layout->addWidget(search);
    auto *list = new QListWidget(&dialog);
    layout->addWidget(list, 1);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    connect(search, &QLineEdit::textChanged, &dialog,
            [list](const QString &text) { filterShortcutList(list, text); });
    filterShortcutList(list, search->text());
    dialog.exec();
}

void MainWindow::insertTemplateAtCursor(QTreeWidget *templates)
{
    const CodeTemplate *chosen = currentTemplate(templates);
    if (!chosen)
        return;
    CodeEditor *editor = currentCodeEditor();
    if (!editor) {
        ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("模板库"),
                        QStringLiteral("当前没有可插入代码的编辑器标签页。"));
        return;
    }
    editor->textCursor().insertText(QString::fromUtf8(chosen->code));
    editor->setFocus(Qt::OtherFocusReason);
}

void MainWindow::onTemplateLibrary()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("模板库"));
    dialog.resize(860, 560);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(
        QStringLiteral("双击模板可直接插入到当前编辑器光标位置；也可选中后点击“复制模板代码”。"),
        &dialog));

    auto *templates = new QTreeWidget(&dialog);
    templates->setColumnCount(3);
    templates->setHeaderLabels(
        {QStringLiteral("模板名称"), QStringLiteral("介绍"), QStringLiteral("作用")});
    templates->setSelectionMode(QAbstractItemView::SingleSelection);
    templates->setRootIsDecorated(false);
    templates->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    templates->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    templates->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int i = 0; i < kTemplateCount; ++i) {
        auto *row = new QTreeWidgetItem(templates,
                                        {QString::fromUtf8(kTemplates[i].name),
                                         QString::fromUtf8(kTemplates[i].intro),
                                         QString::fromUtf8(kTemplates[i].purpose)});
        row->setData(0, Qt::UserRole, i);
    }
    templates->setCurrentItem(templates->topLevelItem(0));
    layout->addWidget(templates, 1);

    auto *buttonRow = new QHBoxLayout;
    auto *insert = new QPushButton(QStringLiteral("插入到光标"), &dialog);
    auto *copy = new QPushButton(QStringLiteral("复制模板代码"), &dialog);
    auto *close = new QPushButton(QStringLiteral("关闭"), &dialog);
    buttonRow->addWidget(insert);
    buttonRow->addWidget(copy);
    buttonRow->addStretch();
    buttonRow->addWidget(close);
    layout->addLayout(buttonRow);

    connect(templates, &QTreeWidget::itemDoubleClicked, &dialog,
            [this, templates] { insertTemplateAtCursor(templates); });
    connect(insert, &QPushButton::clicked, &dialog,
            [this, templates] { insertTemplateAtCursor(templates); });
    connect(copy, &QPushButton::clicked, &dialog, [templates] {
        if (const CodeTemplate *chosen = currentTemplate(templates))
            QApplication::clipboard()->setText(QString::fromUtf8(chosen->code));
    });
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();
}

void MainWindow::onChangelog()
{
    showChangelogDialog(this, false);
}

void MainWindow::onAbout()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::onCheckUpdate()
{
    ZQ::checkForUpdates(this);
}
