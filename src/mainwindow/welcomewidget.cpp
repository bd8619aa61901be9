/*
 * Builds the start page and turns clicks on it into signals, leaving the actual opening, removing
 * and clearing to whoever is connected. Each recent entry stores its path under Qt::UserRole, and
 * the double-click handler and the right-click menu read that role, not the shown text. An item
 * without a path is the placeholder, so an empty path means "no entry" throughout. Icons come from
 * files beside the program where these exist, otherwise from the compiled-in resources, which must
 * be registered before the first icon is made.
 */
#include "welcomewidget.h"

#include "apppaths.h"
#include "filemanager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

// The page's icons and the built-in logo are compiled into the static libraries' resources.
static void initWelcomeResources()
{
    // Q_INIT_RESOURCE has to be expanded outside every namespace, which is why this function is
    // static at file level and not in the anonymous namespace below.
    Q_INIT_RESOURCE(mainwindow);
    Q_INIT_RESOURCE(app);
}

namespace {

const QString openProjectIconPath = QStringLiteral(":/icons/open_project.png");
const QString openFileIconPath = QStringLiteral(":/icons/open_file.png");

// The program's own icon file when there is one, else the built-in picture; shared by the open
// button, project entries and the menu.
QIcon projectIcon()
{
    const QString file = WelcomeWidget::appIconFilePath();
    return QIcon(file.isEmpty() ? openProjectIconPath : file);
}

// relativeIcon is relative to the program's folder. The existence test is needed because a QIcon
// made from a missing file reports no error and would simply draw nothing.
QIcon fileKindIcon(const QString &relativeIcon)
{
    const QString file = ZQ::applicationDirPath() + QLatin1Char('/') + relativeIcon;
    return QIcon(QFileInfo::exists(file) ? file : openFileIconPath);
}

// The button is returned without a parent; it gets one when the layout that holds it is attached
// to the page at the end of setupUi.
QPushButton *quickAction(const QString &text, const QIcon &icon)
{
    auto *button = new QPushButton(icon, text);
    button->setObjectName(QStringLiteral("quickActionBtn"));
    button->setIconSize(QSize(32, 32));
    button->setMinimumHeight(60);
    return button;
}

// side counts device pixels. Setting the ratio afterwards makes the picture draw at side / ratio
// logical pixels: 384 at ratio 1.5 shows as 256. A source that is not square keeps its proportions
// and fills only one dimension.
QPixmap scaledLogo(const QPixmap &source, int side, qreal ratio)
{
    QPixmap pixmap = source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

WelcomeWidget::WelcomeWidget(QWidget *parent)
    : QWidget(parent)
{
    // The order matters: setupUi loads icons from the resources, and setupConnections needs the
    // widgets that setupUi creates.
    initWelcomeResources();
    setupUi();
    setupConnections();
}

QString WelcomeWidget::appIconFilePath()
{
    const QString dir = ZQ::applicationDirPath();
    // The order of the names is their precedence; the first file found wins.
    for (const char *name : {"/zelqora.ico", "/zq.ico"}) {
        const QString file = dir + QLatin1String(name);
        if (QFileInfo::exists(file))
            return QDir::toNativeSeparators(file);
    }
    return QString();
}

QIcon WelcomeWidget::recentEntryIcon(const QString &path)
{
    // Project files share the icon of the open button; the other two kinds look for an icon file
    // of their own, and any other extension gets the general file icon.
    if (path.endsWith(QLatin1String(".zqproj"), Qt::CaseInsensitive))
        return projectIcon();
    if (path.endsWith(QLatin1String(".zc"), Qt::CaseInsensitive))
        return fileKindIcon(QStringLiteral("resources/icons/file/zc_icon.ico"));
    if (path.endsWith(QLatin1String(".zui"), Qt::CaseInsensitive))
        return fileKindIcon(QStringLiteral("resources/icons/file/zui_icon.ico"));
    return QIcon(openFileIconPath);
}

// Tries the icon file beside the program, then the built-in logo, and returns a null pixmap when
// neither can be loaded.
QPixmap WelcomeWidget::welcomeLogoPixmap(qreal ratio)
{
    // Zero or a negative ratio would give no usable size, so it counts as 1.
    if (ratio <= 0)
        ratio = 1;
    // For example, ratio 1.25 gives 320 device pixels. The lower bound of 1 matters for tiny
    // ratios, where the product rounds to 0.
    const int side = qMax(1, int(std::round(256 * ratio)));
    const QString iconFile = appIconFilePath();
    if (!iconFile.isEmpty()) {
        // QIcon may deliver another size than the one asked for, so scaledLogo brings the result
        // to side. An icon file that cannot be decoded gives a null pixmap, and the built-in logo
        // takes over.
        const QPixmap rendered = QIcon(iconFile).pixmap(QSize(side, side));
        if (!rendered.isNull())
            return scaledLogo(rendered, side, ratio);
    }
    // This method is static and can run before any page has been constructed, so it registers the
    // resources itself.
    initWelcomeResources();
    const QPixmap builtIn(QStringLiteral(":/icons/da_zor_v2_256.png"));
    if (!builtIn.isNull())
        return scaledLogo(builtIn, side, ratio);
    return QPixmap();
}

// Builds two columns, the introduction and actions on the left and the recent list on the right.
// Most widgets are created without a parent and pass to the page when the column layouts are
// attached in the last two lines.
void WelcomeWidget::setupUi()
{
    auto *mainLayout = new QHBoxLayout(this);
    mainLayout->setContentsMargins(40, 40, 40, 40);
    mainLayout->setSpacing(40);

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(20);

    // There may be no primary screen; the logo is then rendered for ratio 1.
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_logoLabel = new QLabel;
    // Matches the 256 logical pixels for which welcomeLogoPixmap renders.
    m_logoLabel->setFixedSize(256, 256);
    m_logoLabel->setAlignment(Qt::AlignCenter);
    m_logoLabel->setPixmap(welcomeLogoPixmap(screen ? screen->devicePixelRatio() : 1.0));

    m_titleLabel = new QLabel(QStringLiteral("Z++ Zelqora"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);

    // The version is read once, here, so the application version must be set before the page is
    // constructed.
    m_versionLabel = new QLabel(QStringLiteral("版本 %1 - 全中文可视化开发环境")
                                    .arg(QCoreApplication::applicationVersion()));
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setAlignment(Qt::AlignCenter);

    // The stretches on both sides keep the logo, title and version group centred in the column.
    auto *header = new QHBoxLayout;
    header->addStretch();
    auto *headerGroup = new QVBoxLayout;
    headerGroup->setSpacing(14);
    headerGroup->addWidget(m_logoLabel, 0, Qt::AlignHCenter);
    headerGroup->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    headerGroup->addWidget(m_versionLabel, 0, Qt::AlignHCenter);
    header->addLayout(headerGroup);
    header->addStretch();
    left->addLayout(header);

    m_welcomeLabel = new QLabel(QStringLiteral(
        "欢迎使用 Z++ Zelqora。\n\n"
        "【Z++ 语言】全中文语法，支持变量、函数、流程控制、数组与结构体等，用母语写逻辑。\n\n"
        "【本 IDE】可视化设计器 + 智能编辑（高亮/补全/拼音）+ 内置工具链一键编译运行"
        "（MSVC/MinGW），配套标准库覆盖界面、文件、网络等常见场景。\n\n"
        "【快速开始】新建项目 → 设计器拖控件 → 双击写事件 → F7 编译；F5 调试；Ctrl+F5 运行。"));
    m_welcomeLabel->setObjectName(QStringLiteral("welcomeLabel"));
    m_welcomeLabel->setWordWrap(true);
    left->addWidget(m_welcomeLabel);

    auto *separator = new QFrame;
    separator->setObjectName(QStringLiteral("separatorLine"));
    separator->setFrameShape(QFrame::HLine);
    left->addWidget(separator);

    auto *quickTitle = new QLabel(QStringLiteral("快速操作"));
    quickTitle->setObjectName(QStringLiteral("sectionTitle"));
    left->addWidget(quickTitle);

    m_newProjectButton = quickAction(QStringLiteral("  新建项目"),
                                     QIcon(QStringLiteral(":/icons/new_project.png")));
    m_openProjectButton = quickAction(QStringLiteral("  打开项目"), projectIcon());
    m_documentationButton
        = quickAction(QStringLiteral("  查看文档"), QIcon(QStringLiteral(":/icons/help.png")));
    m_examplesButton
        = quickAction(QStringLiteral("  示例程序"), QIcon(QStringLiteral(":/icons/code.png")));
    auto *grid = new QGridLayout;
    grid->setSpacing(15);
    grid->addWidget(m_newProjectButton, 0, 0);
    grid->addWidget(m_openProjectButton, 0, 1);
    grid->addWidget(m_documentationButton, 1, 0);
    grid->addWidget(m_examplesButton, 1, 1);
    left->addLayout(grid);

    m_tipLabel = new QLabel(
        QStringLiteral("💡 提示：您可以在设置中配置自动保存、编辑器字体、配色方案等选项。"));
    m_tipLabel->setObjectName(QStringLiteral("tipLabel"));
    m_tipLabel->setWordWrap(true);
    left->addWidget(m_tipLabel);
    // Takes up the spare height, so that the content above stays together at the top.
    left->addStretch();

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(15);
    m_recentTitleLabel = new QLabel(QStringLiteral("最近项目"));
    m_recentTitleLabel->setObjectName(QStringLiteral("sectionTitle"));
    right->addWidget(m_recentTitleLabel);
    m_recentList = new QListWidget;
    m_recentList->setObjectName(QStringLiteral("recentList"));
    m_recentList->setAlternatingRowColors(true);
    m_recentList->setSpacing(2);
    // Without this policy the list would not emit customContextMenuRequested, and
    // onRecentListContextMenu would never run.
    m_recentList->setContextMenuPolicy(Qt::CustomContextMenu);
    right->addWidget(m_recentList, 1);
    auto *hint = new QLabel(QStringLiteral("双击打开项目，右键可删除记录"));
    hint->setObjectName(QStringLiteral("hintLabel"));
    right->addWidget(hint);

    // Attaching the columns makes the page the parent of their widgets. The factors 3 and 2 share
    // the width at about 60 to 40 percent, as far as the minimum sizes allow.
    mainLayout->addLayout(left, 3);
    mainLayout->addLayout(right, 2);
}

void WelcomeWidget::setupConnections()
{
    // The four buttons are wired signal to signal, with no slot between; the checked flag of
    // clicked is dropped because the page's signals take no argument.
    connect(m_newProjectButton, &QPushButton::clicked, this, &WelcomeWidget::newProjectRequested);
    connect(m_openProjectButton, &QPushButton::clicked, this, &WelcomeWidget::openProjectRequested);
    connect(m_documentationButton, &QPushButton::clicked, this,
            &WelcomeWidget::openDocumentationRequested);
    connect(m_examplesButton, &QPushButton::clicked, this, &WelcomeWidget::viewExamplesRequested);
    connect(m_recentList, &QListWidget::itemClicked, this, &WelcomeWidget::onRecentProjectClicked);
    connect(m_recentList, &QListWidget::itemDoubleClicked, this,
            &WelcomeWidget::onRecentProjectDoubleClicked);
    connect(m_recentList, &QListWidget::customContextMenuRequested, this,
            &WelcomeWidget::onRecentListContextMenu);
}

void WelcomeWidget::setRecentProjects(const QStringList &paths)
{
    // This deletes the old items, so no item pointer may be kept across a refill.
    m_recentList->clear();
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Skipped paths are only left out of the display; nothing is signalled, and the caller's
        // own list stays as it was.
        if (path.isEmpty() || !info.exists())
            continue;
        // Passing the three strings in one arg call replaces the markers in a single pass, so a
        // path that itself contains "%3" is shown unchanged. completeBaseName drops just the last
        // suffix: "demo.v2.zqproj" shows as "demo.v2". Naming the list as parent appends the item.
        auto *item = new QListWidgetItem(
            QStringLiteral("%1\n%2\n最后修改: %3")
                .arg(info.completeBaseName(), path,
                     info.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm"))),
            m_recentList);
        item->setToolTip(path);
        // This is the value the double-click handler and the menu work with.
        item->setData(Qt::UserRole, path);
        item->setIcon(recentEntryIcon(path));
    }
    // Reached for an empty list of paths as well as for one whose files are all gone.
    if (m_recentList->count() == 0) {
        auto *placeholder = new QListWidgetItem(
            QStringLiteral("暂无最近项目\n\n点击左侧按钮创建或打开项目"), m_recentList);
        // Disabled, so that it cannot be selected; it also carries no path under Qt::UserRole,
        // which keeps it out of the menu's entry actions.
        placeholder->setFlags(placeholder->flags() & ~Qt::ItemIsEnabled);
        placeholder->setForeground(QColor(0x66, 0x66, 0x66));
    }
}

void WelcomeWidget::onRecentProjectClicked(QListWidgetItem *item)
{
    // A single click only selects; opening takes a double click.
    Q_UNUSED(item);
}

void WelcomeWidget::onRecentProjectDoubleClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    // Empty for the placeholder, which must not lead to an open request.
    const QString path = item->data(Qt::UserRole).toString();
    if (!path.isEmpty())
        emit openRecentProjectRequested(path);
}

// Entry actions appear only when pos hits an item with a path; the clear action appears when the
// list holds a real entry anywhere, even if pos is on empty space.
QMenu *WelcomeWidget::createRecentListMenu(const QPoint &pos)
{
    auto *menu = new QMenu(this);
    QListWidgetItem *item = m_recentList->itemAt(pos);
    const QString path = item ? item->data(Qt::UserRole).toString() : QString();
    if (!path.isEmpty()) {
        QAction *open = menu->addAction(projectIcon(), QStringLiteral("打开此项目"));
        // The path is captured by value, so this action does not depend on the item still being
        // there.
        connect(open, &QAction::triggered, this,
                [this, path] { emit openRecentProjectRequested(path); });
        menu->addSeparator();
        QAction *locate = menu->addAction(QStringLiteral("打开文件所在位置"));
        connect(locate, &QAction::triggered, this, [path] { ZQ::showInFileManager(path); });
        QAction *copy = menu->addAction(QStringLiteral("复制项目路径"));
        connect(copy, &QAction::triggered, this,
                [path] { QApplication::clipboard()->setText(path); });
        menu->addSeparator();
        QAction *remove = menu->addAction(QStringLiteral("删除此记录"));
        // The item may have been refilled while the menu was open: read its data when chosen.
        QPersistentModelIndex index = m_recentList->model()->index(m_recentList->row(item), 0);
        connect(remove, &QAction::triggered, this, [this, index] {
            // The persistent index becomes invalid when its row is removed, as a refill through
            // clear() does; choosing the action then does nothing.
            if (!index.isValid())
                return;
            const QString current = index.data(Qt::UserRole).toString();
            if (!current.isEmpty())
                emit removeRecentProjectRequested(current);
        });
        menu->addSeparator();
    }
    // Counting items would not do, because the placeholder is an item too; the scan stops at the
    // first one with a path.
    bool anyEntry = false;
    for (int i = 0; i < m_recentList->count() && !anyEntry; ++i)
        anyEntry = !m_recentList->item(i)->data(Qt::UserRole).toString().isEmpty();
    if (anyEntry) {
        QAction *clear = menu->addAction(QStringLiteral("清空所有记录"));
        connect(clear, &QAction::triggered, this, &WelcomeWidget::clearAllRecentProjectsRequested);
    }
    // The menu is a child of the page, so an unused one would otherwise stay until the page is
    // destroyed.
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void WelcomeWidget::onRecentListContextMenu(const QPoint &pos)
{
    QMenu *menu = createRecentListMenu(pos);
    if (!menu)
        return;
    // exec returns only after the menu has closed and the chosen action has run, so the menu can
    // be deleted right after it.
    menu->exec(m_recentList->viewport()->mapToGlobal(pos));
    delete menu;
}
