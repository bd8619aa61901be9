#include "aboutdialog.h"

#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于 Z++ Zelqora"));
    setupUi();
    // Sized to its content, which no fixed box fits in every font: at least 400 by 350, and
    // not resizable.
    setMinimumSize(400, 350);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

AboutDialog::~AboutDialog() = default;

QString AboutDialog::settingsLocationText()
{
    const QString file = QDir::toNativeSeparators(ZQ::settingsIniPath());
    const QString beside = ZQ::applicationDirPath() + QStringLiteral("/conf");
    if (ZQ::configDirPath() == beside)
        return QStringLiteral("设置保存在程序旁的 conf 文件夹：\n%1").arg(file);
    return QStringLiteral("程序旁的 conf 文件夹不可写，设置保存在用户配置文件夹：\n%1").arg(file);
}

void AboutDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(10);
    layout->setContentsMargins(24, 16, 24, 16);
    auto addLabel = [this, layout](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    };
    addLabel(QStringLiteral("<h1>Z++ Zelqora</h1>"));
    addLabel(QStringLiteral("Z++ 中文编程语言集成开发环境"));
    addLabel(QStringLiteral("版本 %1").arg(QCoreApplication::applicationVersion()));
    layout->addSpacing(20);
    addLabel(QStringLiteral("Z++ Zelqora 是面向 Z++ 全中文编程语言的\n"
                            "专业集成开发环境，帮助您用中文语法高效开发 Windows 桌面应用。\n\n"
                            "主要功能：\n"
                            "• 可视化界面设计器 — 拖拽组件、所见即所得\n"
                            "• Z++ 源码编译与 C++ 代码生成 — 对接 MSVC / MinGW 工具链\n"
                            "• Win32 / 自绘 / ZQ 窗口等运行时代码生成\n"
                            "• 语法高亮、智能补全与工程化管理\n"
                            "• 丰富的命令支持库 — 覆盖文件、网络、界面等常用场景"));
    layout->addSpacing(20);
    addLabel(QStringLiteral("版权所有 © Tarnwick。保留所有权利。"));
    layout->addSpacing(10);
    addLabel(settingsLocationText());
    layout->addSpacing(10);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setFixedWidth(100);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
}
