#include "newprojectdialog.h"

#include "apppaths.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "prompts.h"
#include "toolchainname.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

static void initNewProjectResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace {

const char defaultPathKey[] = "Project/defaultPath";

// The back-ends whose libraries exist for x64 only.
bool needsX64(const QString &uiBackend)
{
    return uiBackend == QLatin1String("dezu") || uiBackend == QLatin1String("wxwidgets")
        || uiBackend == QLatin1String("d2dwin");
}

const char buttonStyle[] = "QPushButton { background-color: #3a3a3a; border: 2px solid #555;"
                           " border-radius: 6px; }"
                           "QPushButton:hover { background-color: #454545;"
                           " border-color: #4a90d9; }"
                           "QPushButton:checked { background-color: #2d5a88;"
                           " border-color: #4a90d9; }";

} // namespace

NewProjectDialog::NewProjectDialog(QWidget *parent)
    : QDialog(parent)
{
    initNewProjectResources();
    setWindowTitle(QStringLiteral("新建项目"));
    resize(480, 420);
    setupUi();
    // At least as large as the content in this font, which may pass the usual largest size.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    setMaximumSize(QSize(560, 500).expandedTo(layout()->minimumSize()));
}

QPushButton *NewProjectDialog::createTemplateButton(const QString &title, const QString &icon,
                                                    const QString &toolTip)
{
    auto *button = new QPushButton(m_templatePanel);
    button->setCheckable(true);
    button->setMinimumSize(180, 80);
    button->setMaximumSize(220, 90);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(toolTip);
    button->setStyleSheet(QLatin1String(buttonStyle));
    auto *layout = new QVBoxLayout(button);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *iconLabel = new QLabel(button);
    iconLabel->setPixmap(QIcon(icon).pixmap(48, 48));
    auto *titleLabel = new QLabel(title, button);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 14px;"));
    for (QLabel *label : {iconLabel, titleLabel}) {
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label, 0, Qt::AlignCenter);
    }
    return button;
}

void NewProjectDialog::setupUi()
{
    auto *main = new QVBoxLayout(this);
    main->setSpacing(12);
    main->setContentsMargins(16, 16, 16, 16);

    auto *kindLabel = new QLabel(QStringLiteral("选择项目类型:"), this);
    kindLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px;"));
    main->addWidget(kindLabel);

    m_templatePanel = new QWidget(this);
    m_templatePanel->setMinimumHeight(180);
    auto *grid = new QGridLayout(m_templatePanel);
    grid->setSpacing(12);
    grid->setContentsMargins(8, 8, 8, 8);
    m_templateGroup = new QButtonGroup(this);
    m_templateGroup->setExclusive(true);
    struct Kind
    {
        const char *title;
        const char *icon;
        const char *toolTip;
    };
    const Kind kinds[] = {
        {"图形界面应用", ":/icons/project_gui.svg", "创建带有窗口界面的应用程序"},
        {"空项目", ":/icons/project_empty.svg", "创建一个空的项目框架"},
        {"控制台应用", ":/icons/project_console.svg", "创建命令行控制台程序"},
        {"单文件 (.zq)", ":/icons/project_single.svg", "创建单个脚本文件"},
    };
    for (int id = 0; id < 4; ++id) {
        QPushButton *button = createTemplateButton(QString::fromUtf8(kinds[id].title),
                                                   QString::fromUtf8(kinds[id].icon),
                                                   QString::fromUtf8(kinds[id].toolTip));
        m_templateGroup->addButton(button, id);
        grid->addWidget(button, id / 2, id % 2);
    }
    m_templateGroup->button(0)->setChecked(true);
    main->addWidget(m_templatePanel);

    m_uiKindRow = new QWidget(this);
    auto *uiRow = new QHBoxLayout(m_uiKindRow);
    uiRow->setContentsMargins(0, 0, 0, 0);
    uiRow->addWidget(new QLabel(QStringLiteral("界面类型:"), m_uiKindRow));
    m_uiKindCombo = new QComboBox(m_uiKindRow);
    const struct
    {
        const char *text;
        const char *backend;
        const char *toolTip;
    } uiKinds[] = {
        {"标准窗口", "win32", nullptr},
        {"ZQ窗口", "zqwin", "自绘高性能窗口，使用自定义标题栏和自绘组件"},
        {"DUI窗口", "dezu", "使用 DUILib 界面库（仅支持 x64 平台）"},
        {"WX窗口", "wxwidgets", "使用 wxWidgets 界面库（静态链接，仅 x64）"},
        {"高级自绘窗口", "d2dwin", "Direct2D + DirectWrite 全自绘窗口，自定义标题栏，完全独立模块"},
    };
    for (const auto &kind : uiKinds) {
        m_uiKindCombo->addItem(QString::fromUtf8(kind.text), QString::fromLatin1(kind.backend));
        if (kind.toolTip) {
            m_uiKindCombo->setItemData(m_uiKindCombo->count() - 1, QString::fromUtf8(kind.toolTip),
                                       Qt::ToolTipRole);
        }
    }
    uiRow->addWidget(m_uiKindCombo);
    uiRow->addStretch();
    main->addWidget(m_uiKindRow);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("项目名称:"), this));
    m_nameEdit = new QLineEdit(QStringLiteral("MyProject"), this);
    nameRow->addWidget(m_nameEdit);
    main->addLayout(nameRow);

    auto *locationRow = new QHBoxLayout;
    locationRow->addWidget(new QLabel(QStringLiteral("位置:"), this));
    const QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    m_locationEdit = new QLineEdit(
        settings
            .value(QLatin1String(defaultPathKey), QDir::homePath() + QStringLiteral("/Z++_sources"))
            .toString(),
        this);
    locationRow->addWidget(m_locationEdit);
    m_browseButton = new QPushButton(QStringLiteral("浏览..."), this);
    locationRow->addWidget(m_browseButton);
    main->addLayout(locationRow);

    m_setDefaultPathCheck = new QCheckBox(QStringLiteral("设为默认路径"), this);
    main->addWidget(m_setDefaultPathCheck);

    m_pathPreviewLabel = new QLabel(this);
    m_pathPreviewLabel->setStyleSheet(QStringLiteral("color: #888; font-size: 11px;"));
    m_pathPreviewLabel->setTextFormat(Qt::PlainText);
    m_pathPreviewLabel->setWordWrap(true);
    main->addWidget(m_pathPreviewLabel);

    auto *platformRow = new QHBoxLayout;
    platformRow->addWidget(new QLabel(QStringLiteral("平台:"), this));
    m_platformCombo = new QComboBox(this);
    m_platformCombo->addItems({QStringLiteral("x64"), QStringLiteral("x86")});
    platformRow->addWidget(m_platformCombo);
    platformRow->addStretch();
    main->addLayout(platformRow);

    main->addStretch();

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_createButton = new QPushButton(QStringLiteral("创建"), this);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton *button : {m_createButton, m_cancelButton}) {
        button->setMinimumWidth(80);
        buttonRow->addWidget(button);
    }
    main->addLayout(buttonRow);

    connect(m_browseButton, &QPushButton::clicked, this, &NewProjectDialog::onBrowseLocation);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &NewProjectDialog::onNameChanged);
    connect(m_locationEdit, &QLineEdit::textChanged, this, &NewProjectDialog::onLocationChanged);
    connect(m_nameEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_createButton->isEnabled())
            onCreateClicked();
    });
    connect(m_createButton, &QPushButton::clicked, this, &NewProjectDialog::onCreateClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &NewProjectDialog::onCancelClicked);
    connect(m_templateGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &NewProjectDialog::onTemplateButtonClicked);
    connect(m_uiKindCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NewProjectDialog::onUiKindChanged);

    // Names for finding the parts (tests, style sheets).
    m_templatePanel->setObjectName(QStringLiteral("templatePanel"));
    m_uiKindRow->setObjectName(QStringLiteral("uiKindRow"));
    m_uiKindCombo->setObjectName(QStringLiteral("uiKindCombo"));
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_locationEdit->setObjectName(QStringLiteral("locationEdit"));
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_setDefaultPathCheck->setObjectName(QStringLiteral("setDefaultPathCheck"));
    m_pathPreviewLabel->setObjectName(QStringLiteral("pathPreviewLabel"));
    m_platformCombo->setObjectName(QStringLiteral("platformCombo"));
    m_createButton->setObjectName(QStringLiteral("createButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    updatePathPreview();
    updateCreateEnabled();
}

void NewProjectDialog::onTemplateButtonClicked(QAbstractButton *button)
{
    const int id = m_templateGroup->id(button);
    m_isSingleFile = id == 3;
    m_uiKindRow->setVisible(id == 0);
    updatePathPreview();
}

void NewProjectDialog::onBrowseLocation()
{
    const QString chosen = ZQ::prompts().getExistingDirectory(this, QStringLiteral("选择位置"),
                                                              m_locationEdit->text());
    if (!chosen.isEmpty())
        m_locationEdit->setText(chosen);
}

void NewProjectDialog::onNameChanged(const QString &)
{
    updatePathPreview();
    updateCreateEnabled();
}

void NewProjectDialog::onLocationChanged(const QString &)
{
    updatePathPreview();
    updateCreateEnabled();
}

void NewProjectDialog::updatePathPreview()
{
    QString path = m_locationEdit->text();
    if (!m_isSingleFile)
        path += QLatin1Char('/') + m_nameEdit->text();
    m_pathPreviewLabel->setText(QStringLiteral("项目将创建于：%1").arg(path));
}

void NewProjectDialog::updateCreateEnabled()
{
    // The name becomes a folder and file name: one that no file system takes, or that would
    // lead elsewhere, keeps the button disabled and says why.
    QString problem = ZQ::typedNameProblem(m_nameEdit->text(), ZQ::TypedNameKind::Project);
    if (problem.isEmpty() && m_locationEdit->text().isEmpty())
        problem = QStringLiteral("位置不能为空");
    m_createButton->setEnabled(problem.isEmpty());
    m_createButton->setToolTip(problem);
}

void NewProjectDialog::onUiKindChanged(int index)
{
    if (index < 0)
        return;
    if (needsX64(m_uiKindCombo->itemData(index).toString())
        && m_platformCombo->currentText() != QLatin1String("x64")) {
        m_platformCombo->setCurrentText(QStringLiteral("x64"));
    }
}

void NewProjectDialog::onCreateClicked()
{
    ZQ::ProjectInfo info;
    info.name = m_nameEdit->text();
    info.path = m_locationEdit->text();
    if (!m_isSingleFile)
        info.path += QLatin1Char('/') + info.name;
    info.targetPlatform = m_platformCombo->currentText();
    const QString backend
        = m_uiKindRow->isVisibleTo(this) ? m_uiKindCombo->currentData().toString() : QString();
    info.uiBackend = backend.isEmpty() ? QStringLiteral("win32") : backend;
    if (needsX64(info.uiBackend) && info.targetPlatform != QLatin1String("x64"))
        info.targetPlatform = QStringLiteral("x64");
    info.unicode = true;
    // The tool chain this host can build with (MSVC cannot be installed off Windows).
    info.compiler = ZQPlatform::defaultToolChainName();
    info.version = QStringLiteral("1.0.0");
    // A project of that name there already: nothing would be written over it, so the dialog
    // stays open with a free name proposed instead of failing after it closed.
    if (!m_isSingleFile && ProjectManager::skeletonTaken(info.path, info.name, info.uiBackend)) {
        const QString proposed
            = ProjectManager::freeProjectName(m_locationEdit->text(), info.name, info.uiBackend);
        ZQ::showMessage(
            this, QMessageBox::Warning, QStringLiteral("项目已存在"),
            QStringLiteral("%1 中已有名为“%2”的项目，新建项目不会覆盖它。\n"
                           "请换一个名称，例如“%3”（已填入名称框）。")
                .arg(QDir::toNativeSeparators(m_locationEdit->text()), info.name, proposed));
        m_nameEdit->setText(proposed);
        m_nameEdit->selectAll();
        m_nameEdit->setFocus();
        return;
    }
    m_projectInfo = info;
    if (m_setDefaultPathCheck->isChecked()) {
        QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
        settings.setValue(QLatin1String(defaultPathKey), m_locationEdit->text());
    }
    accept();
}

void NewProjectDialog::onCancelClicked()
{
    reject();
}

void NewProjectDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *focus = focusWidget();
    if (enter && (focus == m_nameEdit || focus == m_locationEdit)) {
        // The name field's returnPressed has run the create action already.
        if (focus == m_locationEdit && m_createButton->isEnabled())
            onCreateClicked();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
