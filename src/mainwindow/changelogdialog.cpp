#include "changelogdialog.h"

#include "appicon.h"
#include "apppaths.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kCountdownSeconds = 5;

const char kChangelogHtml[]
    = R"(<div style="font-family:'Segoe UI','Microsoft YaHei UI','Microsoft YaHei',sans-serif;font-size:12.5pt;color:#e8e8e8;line-height:1.62;">
<h2 style="margin:0 0 10px 0;color:#7cc4ff;font-size:20pt;font-weight:600;">Z++ Zelqora v2.0.0.0</h2>
<p style="margin:0 0 16px 0;color:#b0b8c0;font-size:12.5pt;"><b>当前版本：</b>%1</p>
<h3 style="color:#e0c46c;margin:18px 0 10px 0;font-size:15pt;">优化</h3>
<ol style="margin:0;padding-left:1.25em;">
<li>修复 列表视图1.添加行 报错。</li>
<li>修复按钮添加背景图片后无法点击、不显示图片、错位等问题。</li>
<li>修复 数组获取 命令提示未定义问题。</li>
<li>修复数组无法通过下标取值。</li>
</ol>
<h3 style="color:#e0c46c;margin:18px 0 10px 0;font-size:15pt;">增加</h3>
<ol style="margin:0;padding-left:1.25em;">
<li>新增 读文件Ex：急速读取大型文件。</li>
<li>新增 列表视图方法：急速插入。</li>
<li>新增 列表视图方法：虚拟加载，可瞬间插入几十上百兆的数据。</li>
<li>新增 列表视图方法：导入csv，支持导入 CSV 文件数据。</li>
<li>新增 JS_ES 引擎类库，支持 ES2023 及现代 JS 语法，支持动态/静态编译。</li>
<li>新增项目资源目录，可将图片、文件等资源打包进 exe。</li>
</ol>
<h3 style="color:#e0c46c;margin:18px 0 10px 0;font-size:15pt;">待验证及优化</h3>
<ol style="margin:0;padding-left:1.25em;">
<li>SQLite 数据库待全面验证。</li>
<li>MySQL 支持库待优化，计划依赖官方 libmysql.dll。</li>
<li>超级 HOOK、托盘支持库待验证。</li>
</ol>
<h3 style="color:#e0c46c;margin:18px 0 10px 0;font-size:15pt;">废弃支持库</h3>
<p>演示支持库、excel 基础库、旧 JS 引擎库、布局支持库、内存支持库、网络支持库、子类化支持库。</p>
<p style="margin:20px 0 0 0;font-size:11pt;color:#9098a0;">可从 <b>帮助 → 更新日志</b> 再次查看。</p>
</div>)";

} // namespace

ChangelogDialog::ChangelogDialog(QWidget *parent)
    : QDialog(parent)
{
}

ChangelogDialog::~ChangelogDialog() = default;

void ChangelogDialog::reject()
{
    // Escape (and every other way to dismiss) waits for the countdown.
    if (guarded())
        return;
    QDialog::reject();
}

void ChangelogDialog::closeEvent(QCloseEvent *event)
{
    if (guarded()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QString changelogHtml(const QString &version)
{
    // The version is the program's own text; escaped all the same, it cannot become markup.
    return QString::fromUtf8(kChangelogHtml).arg(version.toHtmlEscaped());
}

void showChangelogDialog(QWidget *parent, bool welcome)
{
    ChangelogDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("更新日志"));
    dialog.resize(700, 620);
    dialog.setWindowIcon(ZQ::dialogWindowIcon());

    auto *layout = new QVBoxLayout(&dialog);
    auto *browser = new QTextBrowser(&dialog);
    browser->setReadOnly(true);
    browser->setOpenExternalLinks(true);
    QFont browserFont = browser->font();
    browserFont.setPointSize(13);
    browser->setFont(browserFont);
    browser->setHtml(changelogHtml(QCoreApplication::applicationVersion()));
    layout->addWidget(browser);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("确定"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto *timer = new QTimer(&dialog);
    if (welcome) {
        dialog.countdownActive = true;
        dialog.closable = false;
        auto *countdown
            = new QLabel(QStringLiteral("%1 秒后可关闭").arg(kCountdownSeconds), &dialog);
        countdown->setStyleSheet(QStringLiteral("color:#ffb84d;font-size:12pt;padding:4px 0;"));
        layout->addWidget(countdown);
        ok->setEnabled(false);
        auto remaining = std::make_shared<int>(kCountdownSeconds);
        timer->setInterval(1000);
        QObject::connect(timer, &QTimer::timeout, &dialog,
                         [&dialog, timer, ok, countdown, remaining] {
                             --*remaining;
                             if (*remaining < 1) {
                                 timer->stop();
                                 dialog.closable = true;
                                 ok->setEnabled(true);
                                 countdown->hide();
                                 return;
                             }
                             countdown->setText(QStringLiteral("%1 秒后可关闭").arg(*remaining));
                         });
        timer->start();
    }
    layout->addWidget(buttons);
    dialog.exec();

    if (welcome) {
        QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("General/changelogWelcomeShown"), true);
        settings.sync();
    }
}
