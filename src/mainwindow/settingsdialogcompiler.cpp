// The pages 编译器 and 动态库设置 of the settings dialog.

#include "apppaths.h"
#include "mingwtoolchain.h"
#include "prompts.h"
#include "settingsdialog.h"
#include "settingsdialogparts.h"
#include "windowsprogram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace SettingsPages;

namespace {

const struct
{
    int mode;
    const char *text;
} toolchainErrorModes[] = {
    {0, "自动（调试编译用 MSVC 原文，否则中文说明）"},
    {1, "始终中文说明"},
    {2, "始终 MSVC/MinGW 原文"},
};

const char notFoundStatus[] = "<b style='color: #f44336;'>✗ 未找到编译器</b><br>"
                              "<span style='color: #aaa;'>%1</span>";

// Windows: the tool chain in "toolchain" beside the program, else an installed Visual Studio.
[[maybe_unused]] QString msvcToolchainStatus(const QString &applicationDir)
{
    const QString toolchain = applicationDir + QStringLiteral("/toolchain");
    if (QFileInfo::exists(toolchain + QStringLiteral("/setenv.bat"))) {
        QString msvc = QStringLiteral("未知");
        QString sdk = QStringLiteral("未知");
        QFile info(toolchain + QStringLiteral("/toolchain.json"));
        if (info.open(QIODevice::ReadOnly)) {
            const QJsonObject object = QJsonDocument::fromJson(info.readAll()).object();
            msvc = object.value(QStringLiteral("msvc_version")).toString();
            sdk = object.value(QStringLiteral("sdk_version")).toString();
        }
        return QStringLiteral("<b style='color: #4CAF50;'>✓ 内置编译器</b><br>"
                              "<span style='color: #aaa;'>MSVC 版本: %1<br>SDK 版本: %2<br>"
                              "位置: %3</span>")
            .arg(msvc.toHtmlEscaped(), sdk.toHtmlEscaped(), toolchain.toHtmlEscaped());
    }
    static const char *const scripts[] = {
        "C:/Program Files/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build/vcvars64.bat",
        "C:/Program Files/Microsoft Visual Studio/2022/Professional/VC/Auxiliary/Build/"
        "vcvars64.bat",
        "C:/Program Files/Microsoft Visual Studio/2022/Enterprise/VC/Auxiliary/Build/vcvars64.bat",
        "C:/Program Files (x86)/Microsoft Visual Studio/2019/Community/VC/Auxiliary/Build/"
        "vcvars64.bat",
        "C:/Program Files (x86)/Microsoft Visual Studio/2019/Professional/VC/Auxiliary/Build/"
        "vcvars64.bat",
    };
    for (const char *script : scripts) {
        const QString path = QString::fromLatin1(script);
        if (!QFileInfo::exists(path))
            continue;
        const QString version = path.contains(QLatin1String("2022")) ? QStringLiteral("2022")
                                                                     : QStringLiteral("2019");
        const QString edition = path.contains(QLatin1String("Professional"))
            ? QStringLiteral("Professional")
            : path.contains(QLatin1String("Enterprise")) ? QStringLiteral("Enterprise")
                                                         : QStringLiteral("Community");
        return QStringLiteral("<b style='color: #2196F3;'>✓ 系统编译器</b><br>"
                              "<span style='color: #aaa;'>Visual Studio %1 %2<br>位置: %3</span>")
            .arg(version, edition, QFileInfo(path).path().toHtmlEscaped());
    }
    return QString::fromUtf8(notFoundStatus)
        .arg(QStringLiteral("请安装 Visual Studio 2019/2022，<br>或运行 tools/pack_msvc.bat "
                            "创建内置编译器"));
}

// Elsewhere: Debian's MinGW cross compilers build the programs and wine runs them.
[[maybe_unused]] QString mingwToolchainStatus()
{
    QStringList lines;
    bool found = false;
    for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
        const ZQPlatform::MingwTools tools = ZQPlatform::findMingwTools(arch);
        found = found || tools.isValid();
        lines << QStringLiteral("%1: %2").arg(
            arch, tools.isValid() ? tools.compiler.toHtmlEscaped() : QStringLiteral("未找到"));
    }
    if (!found) {
        return QString::fromUtf8(notFoundStatus)
            .arg(QStringLiteral("请运行 bash scripts/setup.sh 安装 MinGW 交叉编译器与 wine"));
    }
    const QStringList missing = ZQPlatform::missingLaunchTools();
    lines << (missing.isEmpty() ? QStringLiteral("wine: 可运行编译出的程序")
                                : QStringLiteral("缺少 %1：编译出的程序无法在本机运行")
                                      .arg(missing.join(QStringLiteral(", ")).toHtmlEscaped()));
    return QStringLiteral("<b style='color: #4CAF50;'>✓ MinGW 交叉编译器</b><br>"
                          "<span style='color: #aaa;'>%1</span>")
        .arg(lines.join(QStringLiteral("<br>")));
}

// Windows: the first Visual Studio folder that holds vcvars64.bat; "" when none does.
[[maybe_unused]] QString firstVisualStudioFolder()
{
    static const char *const folders[] = {
        "C:/Program Files/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build",
        "C:/Program Files/Microsoft Visual Studio/2022/Professional/VC/Auxiliary/Build",
        "C:/Program Files/Microsoft Visual Studio/2022/Enterprise/VC/Auxiliary/Build",
        "C:/Program Files (x86)/Microsoft Visual Studio/2019/Community/VC/Auxiliary/Build",
        "C:/Program Files (x86)/Microsoft Visual Studio/2019/Professional/VC/Auxiliary/Build",
        "C:/Program Files (x86)/Microsoft Visual Studio/2019/Enterprise/VC/Auxiliary/Build",
        "C:/Program Files/Microsoft Visual Studio/2019/Community/VC/Auxiliary/Build",
        "C:/Program Files/Microsoft Visual Studio/2019/Professional/VC/Auxiliary/Build",
    };
    for (const char *folder : folders) {
        const QString path = QString::fromLatin1(folder);
        if (QFileInfo::exists(path + QStringLiteral("/vcvars64.bat")))
            return path;
    }
    return QString();
}

} // namespace

void SettingsDialog::createCompilerPage()
{
    QVBoxLayout *content = addScrollPage(m_pageStack, false);
    content->setSpacing(16);
    content->setContentsMargins(0, 0, 8, 0);
    QWidget *parent = content->parentWidget();

    QVBoxLayout *status = addGroup(content, QStringLiteral("编译器状态"));
    m_compilerStatusLabel = new QLabel(parent);
    m_compilerStatusLabel->setObjectName(QStringLiteral("compilerStatusLabel"));
    m_compilerStatusLabel->setWordWrap(true);
    m_compilerStatusLabel->setTextFormat(Qt::RichText);
    m_compilerStatusLabel->setStyleSheet(
        QStringLiteral("QLabel { padding: 10px 12px; background-color: #2d2d2d;"
                       " border-radius: 6px; color: #e0e0e0; }"));
    status->addWidget(m_compilerStatusLabel);
    updateToolchainStatus();

    QVBoxLayout *msvc = addGroup(content, QStringLiteral("MSVC 编译器路径 (可选)"));
    auto *help = new QLabel(parent);
    help->setTextFormat(Qt::PlainText);
    help->setText(QStringLiteral(
        "如果您安装了 Visual Studio 2019/2022，可以在此指定 vcvars64.bat 所在目录。\n"
        "留空则自动检测系统安装的 Visual Studio。\n\n常见路径示例：\n"
        "• VS2022: C:/Program Files/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build\n"
        "• VS2019: C:/Program Files (x86)/Microsoft Visual "
        "Studio/2019/Community/VC/Auxiliary/Build"));
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    help->setMinimumHeight(qMax(72, 6 * help->fontMetrics().height()));
    help->setStyleSheet(
        QStringLiteral("QLabel { color: #aaaaaa; font-size: 12px; padding: 2px 0px; }"));
    msvc->addWidget(help);
    msvc->addSpacing(10);
    m_msvcPathLabel = new QLabel(parent);
    m_msvcPathLabel->setObjectName(QStringLiteral("msvcPathLabel"));
    m_msvcPathLabel->setTextFormat(Qt::PlainText);
    m_msvcPathLabel->setWordWrap(true);
    m_msvcPathLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_msvcPathLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_msvcPathLabel->setMinimumHeight(2 * m_msvcPathLabel->fontMetrics().height() + 4);
    m_msvcPathLabel->setStyleSheet(
        QStringLiteral("QLabel { color: #c0c0c0; font-size: 12px; padding: 4px 0px; }"));
    msvc->addWidget(m_msvcPathLabel);
    msvc->addSpacing(6);
    auto *pathRow = new QHBoxLayout;
    msvc->addLayout(pathRow);
    m_msvcPathEdit = new QLineEdit(parent);
    m_msvcPathEdit->setObjectName(QStringLiteral("msvcPathEdit"));
    m_msvcPathEdit->setPlaceholderText(QStringLiteral("留空则自动检测"));
    auto *browse = new QPushButton(QStringLiteral("浏览..."), parent);
    auto *detect = new QPushButton(QStringLiteral("自动检测"), parent);
    pathRow->addWidget(m_msvcPathEdit);
    pathRow->addWidget(browse);
    pathRow->addWidget(detect);
    connect(m_msvcPathEdit, &QLineEdit::textChanged, this, &SettingsDialog::updateMsvcPathLabel);
    connect(browse, &QPushButton::clicked, this, &SettingsDialog::onBrowseMSVC);
    connect(detect, &QPushButton::clicked, this, &SettingsDialog::detectVisualStudioPath);

    auto *fontRow = new QHBoxLayout;
    addGroup(content, QStringLiteral("编译输出字体"))->addLayout(fontRow);
    m_outputFontCombo = new QFontComboBox(parent);
    m_outputFontCombo->setObjectName(QStringLiteral("outputFontCombo"));
    m_outputFontSizeSpin = new QSpinBox(parent);
    m_outputFontSizeSpin->setObjectName(QStringLiteral("outputFontSizeSpin"));
    m_outputFontSizeSpin->setRange(6, 36);
    m_outputFontSizeSpin->setValue(10);
    fontRow->addWidget(new QLabel(QStringLiteral("字体:"), parent));
    fontRow->addWidget(m_outputFontCombo, 2);
    fontRow->addWidget(new QLabel(QStringLiteral("大小:"), parent));
    fontRow->addWidget(m_outputFontSizeSpin);
    fontRow->addStretch();
    connect(m_outputFontCombo, &QFontComboBox::currentFontChanged, this,
            &SettingsDialog::emitCompilerOutputFont);
    connect(m_outputFontSizeSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SettingsDialog::emitCompilerOutputFont);

    auto *compilerRow = new QHBoxLayout;
    addGroup(content, QStringLiteral("默认设置"))->addLayout(compilerRow);
    m_defaultCompilerCombo = new QComboBox(parent);
    m_defaultCompilerCombo->setObjectName(QStringLiteral("defaultCompilerCombo"));
    m_defaultCompilerCombo->addItems({QStringLiteral("MSVC"), QStringLiteral("MinGW")});
    compilerRow->addWidget(new QLabel(QStringLiteral("编译器:"), parent));
    compilerRow->addWidget(m_defaultCompilerCombo);
    compilerRow->addStretch();

    QVBoxLayout *options = addGroup(content, QStringLiteral("编译选项"));
    m_showWarningsCheck = new QCheckBox(QStringLiteral("显示警告信息"), parent);
    m_showWarningsCheck->setObjectName(QStringLiteral("showWarningsCheck"));
    m_showWarningsCheck->setChecked(true);
    m_optimizeBuildCheck = new QCheckBox(QStringLiteral("启用代码优化"), parent);
    m_optimizeBuildCheck->setObjectName(QStringLiteral("optimizeBuildCheck"));
    m_chineseErrorCheck
        = new QCheckBox(QStringLiteral("使用中文错误提示（Z++ 语法/词法阶段）"), parent);
    m_chineseErrorCheck->setObjectName(QStringLiteral("chineseErrorCheck"));
    m_chineseErrorCheck->setChecked(true);
    m_chineseErrorCheck->setToolTip(QStringLiteral("仅影响解析 Z++ 源码时的提示语言。\nMSVC/MinGW "
                                                   "工具链报错由下方「工具链报错显示」控制。"));
    options->addWidget(m_showWarningsCheck);
    options->addWidget(m_optimizeBuildCheck);
    options->addWidget(m_chineseErrorCheck);
    auto *modeRow = new QHBoxLayout;
    options->addLayout(modeRow);
    m_toolchainErrorModeCombo = new QComboBox(parent);
    m_toolchainErrorModeCombo->setObjectName(QStringLiteral("toolchainErrorModeCombo"));
    for (const auto &mode : toolchainErrorModes)
        m_toolchainErrorModeCombo->addItem(QString::fromUtf8(mode.text), mode.mode);
    m_toolchainErrorModeCombo->setToolTip(
        QStringLiteral("控制 cl.exe / link 等输出在错误列表中的展示方式。\n"
                       "「自动」与是否点击调试验证编译一致：调试验证编译时显示完整原始报错，"
                       "便于对照 main.cpp。"));
    modeRow->addWidget(new QLabel(QStringLiteral("工具链报错显示:"), parent));
    modeRow->addWidget(m_toolchainErrorModeCombo, 1);
    finishPage(content);
}

void SettingsDialog::createDynamicLibraryPage()
{
    QVBoxLayout *content = addScrollPage(m_pageStack, true);
    QWidget *parent = content->parentWidget();
    QVBoxLayout *group = addGroup(content, QStringLiteral("QuickJS / JS_ES 支持库"));
    m_quickjsDynamicCheck = new QCheckBox(
        QStringLiteral("使用动态库 qjs.dll（关闭则优先使用 quickjs/lib/qjs.lib 静态库）"), parent);
    m_quickjsDynamicCheck->setObjectName(QStringLiteral("quickjsDynamicCheck"));
    m_quickjsDynamicCheck->setToolTip(
        QStringLiteral("开启：链接 quickjs/dll/qjs.lib，并在用户程序编译成功后复制 qjs.dll 到 exe "
                       "目录。\n关闭：优先链接 quickjs/lib/qjs.lib，用户分发程序时通常不需要附带 "
                       "qjs.dll。"));
    group->addWidget(m_quickjsDynamicCheck);
    auto *note = new QLabel(QStringLiteral("说明：IDE 会优先使用软件目录 quickjs/。当前发行包同时"
                                           "支持静态库和 DLL 导入库；后续新增的第三方 DLL "
                                           "也会集中放在本页管理。"),
                            parent);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:#c0c0c0;"));
    group->addWidget(note);
    finishPage(content);
}

void SettingsDialog::updateToolchainStatus()
{
#ifdef Q_OS_WIN
    m_compilerStatusLabel->setText(msvcToolchainStatus(ZQ::applicationDirPath()));
#else
    m_compilerStatusLabel->setText(mingwToolchainStatus());
#endif
}

void SettingsDialog::detectVisualStudioPath()
{
#ifdef Q_OS_WIN
    const QString folder = firstVisualStudioFolder();
    if (!folder.isEmpty()) {
        m_msvcPathEdit->setText(folder);
        updateMsvcPathLabel();
        ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("检测成功"),
                        QStringLiteral("已找到 Visual Studio:\n%1").arg(folder));
    } else {
        ZQ::showMessage(
            this, QMessageBox::Warning, QStringLiteral("未找到"),
            QStringLiteral("未检测到系统安装的 Visual Studio 2019/2022。\n\n请确保已安装 "
                           "Visual Studio 并包含 C++ 桌面开发 组件。"));
    }
#else
    ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("检测结果"),
                    QStringLiteral("MSVC 只能在 Windows 上使用；本机用 MinGW 交叉编译器编译。"));
#endif
    updateToolchainStatus();
}

void SettingsDialog::updateMsvcPathLabel()
{
    const QString path = m_msvcPathEdit->text().trimmed();
    m_msvcPathLabel->setText(
        path.isEmpty() ? QStringLiteral("当前路径：未填写。编译时将按「编译器状态」自动选用内置 "
                                        "toolchain 或本机 Visual Studio。")
                       : QStringLiteral("当前路径（将用于查找 vcvars64.bat）：\n%1").arg(path));
}

void SettingsDialog::onBrowseMSVC()
{
    const QString folder
        = ZQ::prompts().getExistingDirectory(this, QStringLiteral("选择MSVC路径"), QString());
    if (folder.isEmpty())
        return;
    m_msvcPathEdit->setText(folder);
    updateMsvcPathLabel();
}

void SettingsDialog::emitCompilerOutputFont()
{
    QFont font(shownFontFamily(m_outputFontCombo));
    font.setPointSize(m_outputFontSizeSpin->value());
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    emit compilerOutputFontChanged(font);
}
