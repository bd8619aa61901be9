/*
 * Shows the built-in commands, the support libraries and, for one UI backend, a set of control
 * classes as a searchable tree, and reports clicks as command records. buildTree throws the whole
 * tree away and builds it anew from builtinCommands and a registry snapshot, filling two indexes
 * on the way: commands, by command name, and categoryItems, by category path. Each command item
 * stores its name under commandKeyRole, which ties it to its record. As items do not survive a
 * rebuild, reload and setUiBackend save the expanded items as text keys first and look them up
 * again afterwards.
 */
#include "commandlibrary.h"

#include "modulecommands.h"
#include "stdlibcommandinfo.h"
#include "stdlibloader.h"

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QQueue>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// Makes the pictures named in the tree's style sheet available. It stands outside any namespace
// because Q_INIT_RESOURCE requires that.
static void initPanelResources()
{
    Q_INIT_RESOURCE(panel);
}

namespace {

// Also serves as a search text: addSupportLibraries finds the built-in root by comparing top-level
// items with it.
const QString builtinRootText = QStringLiteral("基础支持库");
const QString componentRootText = QStringLiteral("组件类");
// Includes the slash, so that cutting it off a category leaves just the component kind, and
// putting it before a type name gives a key of categoryItems.
const QString componentPrefix = QStringLiteral("组件类/");
// Contains a hyphen and no slash, so groupName returns it whole. It must equal the entry in the
// fixed order below, because library constants are added to the branch of this name.
const QString constantsCategory = QStringLiteral("基础支持库-系统常量");
// Must match the category that loadExternalDllLibraries writes into its library records; the
// comparison decides which libraries are gathered under this root.
const QString externalRootText = QStringLiteral("外部定义库");
const QString duilibRootText = QStringLiteral("DUI组件类");
// Written in lower case because the backend key is lowered before it is compared.
const QString duilibBackend = QStringLiteral("dezu");

// Holds the name under which the item's record is found in commands. Group items carry no value
// here, which is how clicks and itemKey tell them from commands.
const int commandKeyRole = Qt::UserRole;

// The built-in categories in the order the tree shows them; categories outside this list follow
// in name order.
const QStringList &fixedCategoryOrder()
{
    static const QStringList order = {
        QStringLiteral("基础命令"),
        QStringLiteral("变量"),
        QStringLiteral("数组操作"),
        QStringLiteral("多维数组"),
        QStringLiteral("内存操作"),
        QStringLiteral("流程控制"),
        QStringLiteral("函数定义"),
        QStringLiteral("数学函数"),
        QStringLiteral("位运算函数"),
        QStringLiteral("文本函数"),
        QStringLiteral("类型转换"),
        QStringLiteral("界面操作"),
        QStringLiteral("对话框"),
        QStringLiteral("时间日期"),
        QStringLiteral("文件操作"),
        QStringLiteral("系统操作"),
        QStringLiteral("进程操作"),
        QStringLiteral("文件对话框"),
        QStringLiteral("注册表操作"),
        QStringLiteral("字节集操作"),
        QStringLiteral("磁盘操作"),
        QStringLiteral("配置文件"),
        QStringLiteral("窗口操作"),
        QStringLiteral("网络操作"),
        QStringLiteral("鼠标键盘"),
        QStringLiteral("音频操作"),
        QStringLiteral("加密解密"),
        QStringLiteral("基础支持库-系统常量"),
        QStringLiteral("组件类/窗口"),
        QStringLiteral("组件类/按钮"),
        QStringLiteral("组件类/标签"),
        QStringLiteral("组件类/图片框"),
        QStringLiteral("组件类/文本框"),
        QStringLiteral("组件类/多行文本框"),
        QStringLiteral("组件类/富文本框"),
        QStringLiteral("组件类/超级文本框"),
        QStringLiteral("组件类/复选框"),
        QStringLiteral("组件类/单选框"),
        QStringLiteral("组件类/下拉框"),
        QStringLiteral("组件类/列表框"),
        QStringLiteral("组件类/进度条"),
        QStringLiteral("组件类/滑块"),
        QStringLiteral("组件类/选项卡"),
        QStringLiteral("组件类/列表视图"),
        QStringLiteral("组件类/列表视图/事件"),
        QStringLiteral("组件类/树形视图"),
        QStringLiteral("组件类/树形视图/事件"),
        QStringLiteral("组件类/画布"),
    };
    return order;
}

// The tree's look; the branch lines and arrows are the panel's own pictures. The text colour is
// set on the tree, not on its items: a colour in the item rule would win over an item's own
// foreground, and the link colour would never show.
const QString treeStyleSheet = QStringLiteral(
    "QTreeWidget { background-color: #2b2b2b; border: none; color: #ffffff; }"
    "QTreeWidget::item { padding: 5px 0px; min-height: 26px; }"
    "QTreeWidget::item:hover { background-color: #3a3a3a; }"
    "QTreeWidget::item:selected { background-color: #4a90d9; }"
    "QHeaderView::section { background-color: #3a3a3a; color: #ffffff; padding: 6px; "
    "font-weight: bold; }"
    "QTreeWidget::branch:has-siblings:!adjoins-item {"
    "    border-image: url(:/icons/vline.svg) 0;}"
    "QTreeWidget::branch:has-siblings:adjoins-item {"
    "    border-image: url(:/icons/branch-more.svg) 0;}"
    "QTreeWidget::branch:!has-children:!has-siblings:adjoins-item {"
    "    border-image: url(:/icons/branch-end.svg) 0;}"
    "QTreeWidget::branch:has-children:!has-siblings:closed,"
    "QTreeWidget::branch:closed:has-children:has-siblings {"
    "    image: url(:/icons/branch-closed.svg);}"
    "QTreeWidget::branch:open:has-children:!has-siblings,"
    "QTreeWidget::branch:open:has-children:has-siblings {"
    "    image: url(:/icons/branch-open.svg);}");

void setPlainFont(QTreeWidgetItem *item)
{
    QFont font = item->font(0);
    font.setBold(false);
    item->setFont(0, font);
}

QTreeWidgetItem *newChild(QTreeWidgetItem *parent, const QString &text)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    return item;
}

// Compares the text of direct children only and returns null when none matches, leaving it to the
// caller to create one.
QTreeWidgetItem *childWithText(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

// The group of a library record: its category without the first segment, or the whole category
// when it has only one.
QString groupName(const QString &category)
{
    // Only the first slash counts: "网络/HTTP/请求" gives "HTTP/请求", and "网络" stays "网络".
    const int slash = category.indexOf(QLatin1Char('/'));
    return slash >= 0 ? category.mid(slash + 1) : category;
}

// The category is replaced by the one the tree uses, so a record tells where its item stands
// rather than what the library file said.
CommandInfo commandInfoFrom(const StdlibCommandInfo &c, const QString &category)
{
    CommandInfo info = commandInfoOf(c);
    info.category = category;
    return info;
}

// A syntax text may hold several lines; the tooltip and the double-click use the first, and a text
// without a line feed is returned whole.
QString firstLine(const QString &text)
{
    const int lf = text.indexOf(QLatin1Char('\n'));
    return lf >= 0 ? text.left(lf) : text;
}

// Visits an item before its children, recursing to the depth of the tree. The visitor must not
// delete the item it is given, as its children are read afterwards.
template<typename Visit> void forEachItem(QTreeWidgetItem *item, const Visit &visit)
{
    visit(item);
    for (int i = 0; i < item->childCount(); ++i)
        forEachItem(item->child(i), visit);
}

} // namespace

// The backend key is trimmed and lowered here just as in setUiBackend, so that the comparisons
// there and in buildTree work on one form.
CommandLibrary::CommandLibrary(QWidget *parent, const QString &backend)
    : QWidget(parent)
    , uiBackend(backend.trimmed().toLower())
{
    initPanelResources();

    layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    searchEdit = new QLineEdit(this);
    searchEdit->setPlaceholderText(QStringLiteral("搜索命令..."));
    searchEdit->setFixedHeight(26);
    searchEdit->setClearButtonEnabled(true);
    connect(searchEdit, &QLineEdit::textChanged, this, &CommandLibrary::onSearchTextChanged);
    layout->addWidget(searchEdit);

    tree = new QTreeWidget(this);
    tree->setHeaderLabel(QStringLiteral("支持库"));
    tree->header()->hide();
    tree->setRootIsDecorated(true);
    tree->setAnimated(true);
    tree->setIndentation(20);
    tree->setStyleSheet(treeStyleSheet);
    layout->addWidget(tree);
    connect(tree, &QTreeWidget::itemClicked, this, &CommandLibrary::onItemClicked);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &CommandLibrary::onItemDoubleClicked);
    // Mouse events are delivered to the viewport and key events to the tree itself, so the filter
    // has to sit on both.
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);

    // A repeating timer that is only set up here, not started; buildTree stops it whenever the
    // items are replaced.
    linkTimer = new QTimer(this);
    linkTimer->setInterval(80);
    linkTimer->setSingleShot(false);
    connect(linkTimer, &QTimer::timeout, this, &CommandLibrary::onLinkTimerTimeout);

    // At start the catalogue already held in memory will do; only reload asks for a fresh read.
    loadBuiltinCommands(false);
    buildTree();
    // buildTree leaves the DUI root expanded, so this is needed for the panel to open with every
    // branch closed.
    tree->collapseAll();
}

// The child widgets are destroyed later, by the QWidget base. Taking the filters off first keeps
// their last events from being sent to a panel that is already partly gone.
CommandLibrary::~CommandLibrary()
{
    tree->viewport()->removeEventFilter(this);
    tree->removeEventFilter(this);
}

// Gives an item a text identity that outlasts a rebuild: "cmd|" plus the command name, or "node|"
// plus the path of texts from the root, as in "node|基础支持库/数学函数". The prefixes keep a group and a
// command of the same text apart. No item gives an empty key, which reload reads as no current
// item.
QString CommandLibrary::itemKey(const QTreeWidgetItem *item)
{
    if (!item)
        return QString();
    const QString key = item->data(0, commandKeyRole).toString();
    if (!key.isEmpty())
        return QStringLiteral("cmd|") + key;
    QStringList path;
    for (const QTreeWidgetItem *p = item; p; p = p->parent())
        path.prepend(p->text(0));
    return QStringLiteral("node|") + path.join(QLatin1Char('/'));
}

// Any kind other than the three named ones, the empty one included, gets the violet "F" badge. The
// 14-pixel square starts at 1, leaving a one-pixel transparent edge inside the 16-pixel picture.
QPixmap CommandLibrary::kindIcon(const QString &kind)
{
    QColor colour(149, 117, 205);
    QString letter = QStringLiteral("F");
    if (kind == QLatin1String("class")) {
        colour = QColor(102, 187, 106);
        letter = QStringLiteral("C");
    } else if (kind == QLatin1String("method")) {
        colour = QColor(66, 165, 245);
        letter = QStringLiteral("M");
    } else if (kind == QLatin1String("property")) {
        colour = QColor(255, 167, 38);
        letter = QStringLiteral("P");
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pixmap;
}

// The static array is filled on the first call rather than at program start, because a QPixmap
// needs the application object to exist.
const QIcon &CommandLibrary::kindBadge(const QString &kind)
{
    // Four badges, painted once and shared by every item (an icon is implicitly shared).
    static const QIcon badges[]
        = {QIcon(kindIcon(QStringLiteral("class"))), QIcon(kindIcon(QStringLiteral("method"))),
           QIcon(kindIcon(QStringLiteral("property"))), QIcon(kindIcon(QString()))};
    if (kind == QLatin1String("class"))
        return badges[0];
    if (kind == QLatin1String("method"))
        return badges[1];
    if (kind == QLatin1String("property"))
        return badges[2];
    return badges[3];
}

// Builds rich text from the parts that are present; an empty field adds no line. Only the first
// line of the syntax is shown.
QString CommandLibrary::commandToolTip(const CommandInfo &info)
{
    // Catalogue texts are inserted escaped: a "<" in a syntax line would otherwise end the
    // markup, and an external commands.json could inject rich text of its own.
    QString tip = QStringLiteral("<b>%1</b>").arg(info.name.toHtmlEscaped());
    if (!info.returnType.isEmpty())
        tip += QStringLiteral("<br><font color='#888'>返回: %1</font>")
                   .arg(info.returnType.toHtmlEscaped());
    if (!info.syntax.isEmpty())
        tip += QStringLiteral("<br><font color='#aaa'>语法: %1</font>")
                   .arg(firstLine(info.syntax).toHtmlEscaped());
    if (!info.description.isEmpty()) {
        QString description = info.description;
        // Counts UTF-16 units. When unit 99, the last one kept, is the first half of a surrogate
        // pair, the cut moves to 99 and the whole character is dropped.
        if (description.size() > 100) {
            int cut = 100;
            // Never split a surrogate pair.
            if (description.at(cut - 1).isHighSurrogate())
                --cut;
            description = description.left(cut) + QStringLiteral("...");
        }
        // Escaping comes after the cut; the other way round, the cut could fall inside an entity
        // such as "&lt;" and leave a broken piece.
        tip += QStringLiteral("<br>") + description.toHtmlEscaped();
    }
    if (!info.parameters.isEmpty()) {
        tip += QStringLiteral("<br><font color='#6af'>参数:</font>");
        for (const QString &parameter : info.parameters)
            tip += QStringLiteral("<br>&nbsp;&nbsp;• ") + parameter.toHtmlEscaped();
    }
    return tip;
}

// Appends to the tooltip already set, so it has to run after addCommandItem, which would overwrite
// the note.
void CommandLibrary::markMissingModule(QTreeWidgetItem *item, const QString &module)
{
    item->setForeground(0, QColor(0x80, 0x80, 0x80));
    item->setToolTip(0,
                     item->toolTip(0)
                         + QStringLiteral("<br><font color='#e0a040'>需要支持库「%1」，"
                                          "当前版本尚未提供，暂时不能使用此命令。</font>")
                               .arg(module.toHtmlEscaped()));
}

// The shown text and the key may differ: a class member is shown as "添加" while its key stays the
// full "列表.添加", the name its record is stored under.
QTreeWidgetItem *CommandLibrary::addCommandItem(QTreeWidgetItem *parent, const QString &text,
                                                const QString &key, const QString &kind,
                                                const CommandInfo &info)
{
    QTreeWidgetItem *item = newChild(parent, text);
    item->setData(0, commandKeyRole, key);
    item->setIcon(0, kindBadge(kind));
    item->setToolTip(0, commandToolTip(info));
    return item;
}

// The order of the steps matters: built-in categories first, then the libraries, which add their
// constants to a branch made here, then the DUI classes. Expansion and current item are lost, so
// callers that want them back save them beforehand.
void CommandLibrary::buildTree()
{
    tree->clear();
    // The map holds raw pointers to items that clear() has just deleted, so it must be emptied
    // together with the tree.
    categoryItems.clear();
    // The link item went with the old tree.
    linkItem = nullptr;
    linkTimer->stop();
    // Drops the library and DUI records of the previous build; the steps below add the current
    // ones on top of the built-in commands.
    commands = builtinCommands;

    // A QMap, so that the categories missing from the fixed order come out sorted by name in the
    // second loop.
    QMap<QString, QList<CommandInfo>> byCategory;
    for (const CommandInfo &info : qAsConst(builtinCommands))
        byCategory[info.category].append(info);

    auto *builtinRoot = new QTreeWidgetItem(tree);
    builtinRoot->setText(0, builtinRootText);
    builtinRoot->setFlags(builtinRoot->flags() & ~Qt::ItemIsSelectable);
    setPlainFont(builtinRoot);

    // Holding the shared pointer keeps this registry state alive for the lambda, even if the
    // loader publishes another one during the build.
    const std::shared_ptr<const StdlibRegistry> libraries = StdlibLoader::instance().snapshot();
    auto addCategoryCommands
        = [this, &libraries](QTreeWidgetItem *categoryItem, const QList<CommandInfo> &records) {
              for (const CommandInfo &info : records) {
                  QTreeWidgetItem *item
                      = addCommandItem(categoryItem, info.name, info.name, QString(), info);
                  const QString module = ZQ::pendingCommandModule(info.name).isEmpty()
                      ? QString()
                      : ZQ::missingCommandModule(info.name, *libraries);
                  // An empty module means the command is not waiting for one, and its item keeps
                  // the normal look.
                  if (!module.isEmpty())
                      markMissingModule(item, module);
              }
          };

    // A "组件类/…" category stands under 组件类, beside the other component kinds, whether or not
    // the fixed order names it; its second segment, when it has one, is a sub-group of the kind.
    QTreeWidgetItem *componentRoot = nullptr;
    // Places a category by its path: "数学函数" goes directly under the built-in root, "组件类/按钮"
    // becomes 按钮 under 组件类, and "组件类/列表视图/事件" becomes 事件 under the existing 列表视图 item.
    auto newCategoryItem = [&](const QString &entry) {
        if (!entry.startsWith(componentPrefix))
            return newChild(builtinRoot, entry);
        // Created with the first component category, so a catalogue without any shows no empty 组件类
        // branch.
        if (!componentRoot) {
            componentRoot = newChild(builtinRoot, componentRootText);
            setPlainFont(componentRoot);
        }
        const QString rest = entry.mid(componentPrefix.size());
        if (!rest.contains(QLatin1Char('/')))
            return newChild(componentRoot, rest);
        const QStringList parts = rest.split(QLatin1Char('/'));
        // The fixed order names a kind before its sub-group, so the kind's item is normally found;
        // it is created here when the kind has no commands of its own.
        QTreeWidgetItem *typeItem = childWithText(componentRoot, parts.at(0));
        if (!typeItem)
            typeItem = newChild(componentRoot, parts.at(0));
        return newChild(typeItem, parts.at(1));
    };

    for (const QString &entry : fixedCategoryOrder()) {
        const auto records = byCategory.constFind(entry);
        // A category without commands gets no item and no entry in categoryItems.
        if (records == byCategory.constEnd() || records->isEmpty())
            continue;
        QTreeWidgetItem *categoryItem = newCategoryItem(entry);
        addCategoryCommands(categoryItem, *records);
        // Indexed by the full category, not by the shown text; gotoComponentClass looks up
        // "组件类/按钮", not "按钮".
        categoryItems.insert(entry, categoryItem);
    }
    for (auto it = byCategory.constBegin(); it != byCategory.constEnd(); ++it) {
        // Leaves out what the first loop has already placed, so each category appears once.
        if (fixedCategoryOrder().contains(it.key()) || categoryItems.contains(it.key()))
            continue;
        QTreeWidgetItem *categoryItem = newCategoryItem(it.key());
        addCategoryCommands(categoryItem, it.value());
        categoryItems.insert(it.key(), categoryItem);
    }

    addSupportLibraries();

    if (uiBackend == duilibBackend) {
        auto *duilibRoot = new QTreeWidgetItem(tree);
        duilibRoot->setText(0, duilibRootText);
        setPlainFont(duilibRoot);
        addDuilibClassItem(duilibRoot, QStringLiteral("按钮类"), QStringLiteral("DUI组件类.按钮类"),
                           QStringLiteral("DUILib Button 控件（XML 标签：Button）。"),
                           QStringLiteral("Button"));
        addDuilibClassItem(duilibRoot, QStringLiteral("文本框类"),
                           QStringLiteral("DUI组件类.文本框类"),
                           QStringLiteral("DUILib Edit 控件（单行输入，XML 标签：Edit）。"),
                           QStringLiteral("Edit"));
        addDuilibClassItem(duilibRoot, QStringLiteral("多行文本框类"),
                           QStringLiteral("DUI组件类.多行文本框类"),
                           QStringLiteral("DUILib RichEdit 控件（多行文本，XML 标签：RichEdit）。"),
                           QStringLiteral("RichEdit"));
        addDuilibClassItem(duilibRoot, QStringLiteral("复选框类"),
                           QStringLiteral("DUI组件类.复选框类"),
                           QStringLiteral("DUILib CheckBox 控件（XML 标签：CheckBox）。"),
                           QStringLiteral("CheckBox"));
        addDuilibClassItem(
            duilibRoot, QStringLiteral("单选框类"), QStringLiteral("DUI组件类.单选框类"),
            QStringLiteral("DUILib Option 控件（XML 标签：Option）。"), QStringLiteral("Option"));
        addDuilibClassItem(duilibRoot, QStringLiteral("分组框类"),
                           QStringLiteral("DUI组件类.分组框类"),
                           QStringLiteral("DUILib Container 容器（可配合 bkcolor/border "
                                          "作为分组框使用，XML 标签：Container）。"),
                           QStringLiteral("Container"));
        duilibRoot->setExpanded(true);
    }
}

// Adds one branch per visible library that has commands. Each library is handled in two passes:
// first all its commands are made findable by name, then those meant for the tree get items,
// sorted into classes, class members and plain groups.
void CommandLibrary::addSupportLibraries()
{
    StdlibLoader &loader = StdlibLoader::instance();
    if (!loader.isLoaded())
        loader.loadAll(QString());
    // One snapshot for the whole build, so that libraries and commands agree even when the
    // registry is reloaded meanwhile.
    const std::shared_ptr<const StdlibRegistry> registry = loader.snapshot();
    const QList<StdlibCommandInfo> allLibraryCommands = registry->allCommands();

    // A shown record is the one looked up under its name, also over a built-in of that name.
    auto addRecordItem
        = [this](QTreeWidgetItem *parent, const QString &text, const StdlibCommandInfo &c,
                 const QString &kind, const QString &category) {
              const CommandInfo info = commandInfoFrom(c, category);
              commands.insert(c.name, info);
              addCommandItem(parent, text, c.name, kind, info);
          };

    QTreeWidgetItem *externalRoot = nullptr;
    for (const StdlibLibraryInfo &library : registry->libraries) {
        // Skipped before its commands are recorded, so a hidden library adds nothing to commands
        // either. A single record marked hideFromLibraryTree, by contrast, stays findable and only
        // lacks an item.
        if (library.hidden)
            continue;
        QList<StdlibCommandInfo> libraryCommands;
        for (const StdlibCommandInfo &c : allLibraryCommands) {
            if (c.library == library.name)
                libraryCommands.append(c);
        }
        if (libraryCommands.isEmpty())
            continue;

        // Every command can be looked up, shown or not; a name that is already known (a
        // built-in, or a command of an earlier library) keeps its record here.
        for (const StdlibCommandInfo &c : qAsConst(libraryCommands)) {
            if (!commands.contains(c.name))
                commands.insert(
                    c.name,
                    commandInfoFrom(c, c.category.isEmpty() ? library.displayName : c.category));
        }

        QTreeWidgetItem *libraryItem = nullptr;
        const QString libraryText
            = library.displayName.isEmpty() ? library.name : library.displayName;
        if (library.category == externalRootText) {
            // Shared by all external libraries and created with the first one that has commands.
            if (!externalRoot) {
                externalRoot = new QTreeWidgetItem(tree);
                externalRoot->setText(0, externalRootText);
                setPlainFont(externalRoot);
            }
            libraryItem = newChild(externalRoot, libraryText);
        } else {
            libraryItem = new QTreeWidgetItem(tree);
            libraryItem->setText(0, libraryText);
        }
        setPlainFont(libraryItem);
        // Used as the first segment of this library's keys in categoryItems, as in "网络库/HTTP".
        const QString &g = library.displayName;

        // QMaps again for order: classes and plain groups appear sorted by name, while members
        // keep the order of the registry's list.
        QMap<QString, StdlibCommandInfo> classes;
        QMap<QString, QList<StdlibCommandInfo>> members;
        QMap<QString, QList<StdlibCommandInfo>> plainGroups;
        for (const StdlibCommandInfo &c : qAsConst(libraryCommands)) {
            // The flag keeps a record out of the tree whatever its kind.
            if (c.hideFromLibraryTree)
                continue;
            // The type is tested first, so a class record is treated as a class even if it also
            // names an owner.
            if (c.type == QLatin1String("class"))
                classes.insert(c.name, c);
            else if (!c.memberOf.isEmpty())
                members[c.memberOf].append(c);
            else
                plainGroups[groupName(c.category)].append(c);
        }

        // Every class gets a group item of its own, named after its category, even when two
        // classes share that name. The class record and its members stand side by side in the
        // group; the members are not children of the class item.
        for (const StdlibCommandInfo &k : qAsConst(classes)) {
            const QString group = groupName(k.category);
            const QString category = g + QLatin1Char('/') + group;
            QTreeWidgetItem *groupItem = newChild(libraryItem, group);
            addRecordItem(groupItem, k.name, k, QStringLiteral("class"), category);

            // The members are looked up through their class, so a member whose class is not among
            // the shown ones gets no item, though commands still knows it.
            const QList<StdlibCommandInfo> classMembers = members.value(k.name);
            QList<StdlibCommandInfo> methods;
            QList<StdlibCommandInfo> properties;
            // Only "property" makes a property; a member of any other type is listed as a method.
            for (const StdlibCommandInfo &m : classMembers)
                (m.type == QLatin1String("property") ? properties : methods).append(m);
            const QString prefix = k.name + QLatin1Char('.');
            auto addMembers = [&](const QList<StdlibCommandInfo> &list, const QString &kind) {
                for (const StdlibCommandInfo &m : list) {
                    // Drops the class name from the shown text: in class "列表", "列表.添加" is shown as
                    // "添加". A member without the prefix keeps its full name.
                    const QString text
                        = m.name.startsWith(prefix) ? m.name.mid(prefix.size()) : m.name;
                    addRecordItem(groupItem, text, m, kind, category);
                }
            };
            addMembers(methods, QStringLiteral("method"));
            addMembers(properties, QStringLiteral("property"));
            // Entered so that plain commands of the same category, handled next, join this group
            // instead of opening a second one of the same name.
            categoryItems.insert(category, groupItem);
        }

        for (auto it = plainGroups.constBegin(); it != plainGroups.constEnd(); ++it) {
            const QList<StdlibCommandInfo> &records = it.value();
            // One record with the constants category is enough to send the whole group to the
            // constants branch.
            const bool constants
                = std::any_of(records.begin(), records.end(), [](const StdlibCommandInfo &c) {
                      return c.category == constantsCategory;
                  });
            if (constants) {
                // Library constants join the built-in constants; without that branch they get
                // no item (their records stay looked up as added above).
                QTreeWidgetItem *constantsItem = nullptr;
                // Searches the top-level items by text, because the built-in root is a local of
                // buildTree. The loop condition ends the search once the branch is found.
                for (int i = 0; i < tree->topLevelItemCount() && !constantsItem; ++i) {
                    QTreeWidgetItem *top = tree->topLevelItem(i);
                    if (top->text(0) == builtinRootText)
                        constantsItem = childWithText(top, constantsCategory);
                }
                if (!constantsItem)
                    continue;
                for (const StdlibCommandInfo &c : records)
                    addRecordItem(constantsItem, c.name, c, QString(), constantsCategory);
                continue;
            }
            const QString category = g + QLatin1Char('/') + it.key();
            // Finds the item a class of this category made above, if there was one.
            QTreeWidgetItem *groupItem = categoryItems.value(category);
            if (!groupItem) {
                groupItem = newChild(libraryItem, it.key());
                categoryItems.insert(category, groupItem);
            }
            for (const StdlibCommandInfo &c : records)
                addRecordItem(groupItem, c.name, c, QString(), category);
        }
        // The library's own branch is indexed by display name alone, next to the longer keys of
        // its groups.
        categoryItems.insert(g, libraryItem);
    }
}

// Writes a record by hand for a control class that comes from neither the catalogue nor a library.
// Full name, syntax and item key are the same text, so a double-click hands out the full class
// name.
void CommandLibrary::addDuilibClassItem(QTreeWidgetItem *parent, const QString &shortName,
                                        const QString &fullName, const QString &description,
                                        const QString &xmlTag)
{
    CommandInfo info;
    info.name = fullName;
    info.category = duilibRootText;
    info.description = description;
    info.syntax = fullName;
    info.note = QStringLiteral("常用属性：name、text、pos、size、bkcolor、textcolor、font、"
                               "visible、enabled。")
        + QStringLiteral("\nXML 标签：") + xmlTag;
    info.parameters = QStringList {
        QStringLiteral("name: 控件名称"),
        QStringLiteral("text: 文本/标题"),
        QStringLiteral("pos/size: 位置/尺寸（在布局容器下常由 layout 接管）"),
        QStringLiteral("bkcolor/textcolor/font: 背景色/文字色/字体"),
        QStringLiteral("visible/enabled: 可见/可用"),
    };
    commands.insert(fullName, info);
    addCommandItem(parent, shortName, fullName, QStringLiteral("class"), info);
}

// Collects text keys instead of item pointers, since the rebuild that follows deletes the items.
QSet<QString> CommandLibrary::collectExpandedKeys() const
{
    QSet<QString> keys;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        forEachItem(tree->topLevelItem(i), [&keys](QTreeWidgetItem *item) {
            if (item->isExpanded())
                keys.insert(itemKey(item));
        });
    }
    return keys;
}

// Only opens items and closes none. A key whose item no longer exists is passed over.
void CommandLibrary::restoreExpandedKeys(const QSet<QString> &keys)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        forEachItem(tree->topLevelItem(i), [&keys](QTreeWidgetItem *item) {
            if (keys.contains(itemKey(item)))
                item->setExpanded(true);
        });
    }
}

// Reads the built-in catalogue again, rebuilds the tree and then returns to the former state. Both
// the expanded keys and the current key have to be taken before buildTree, which deletes the items
// they come from.
void CommandLibrary::reload()
{
    const QSet<QString> expanded = collectExpandedKeys();
    const QString currentKey = itemKey(tree->currentItem());

    commands.clear();
    builtinCommands.clear();
    loadBuiltinCommands(true);
    buildTree();
    restoreExpandedKeys(expanded);

    if (currentKey.isEmpty())
        return;
    // Searches level by level, so when a command name occurs more than once, the item nearest to a
    // root becomes current. Setting it this way sends no commandSelected, as that signal hangs on
    // a click.
    QQueue<QTreeWidgetItem *> queue;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        queue.enqueue(tree->topLevelItem(i));
    while (!queue.isEmpty()) {
        QTreeWidgetItem *item = queue.dequeue();
        if (itemKey(item) == currentKey) {
            tree->setCurrentItem(item);
            return;
        }
        for (int i = 0; i < item->childCount(); ++i)
            queue.enqueue(item->child(i));
    }
}

// Rebuilds only when the normalised key really changes: " DEZU " and "dezu" are the same. The
// built-in records are reused and not read again.
void CommandLibrary::setUiBackend(const QString &key)
{
    const QString backend = key.trimmed().toLower();
    if (backend == uiBackend)
        return;
    const QSet<QString> expanded = collectExpandedKeys();
    uiBackend = backend;
    buildTree();
    restoreExpandedKeys(expanded);
}

// The ancestors are opened before scrolling, because an item inside a closed branch has no place
// in the view to scroll to.
void CommandLibrary::revealItem(QTreeWidgetItem *item, int scrollHint)
{
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    item->setExpanded(true);
    tree->setCurrentItem(item);
    tree->scrollToItem(item, static_cast<QAbstractItemView::ScrollHint>(scrollHint));
}

// Closes the whole tree, then opens the branch of one component type. The exact key, such as
// "组件类/按钮", is tried first; failing that, the first key that contains the type name is taken. When
// nothing matches, the tree just stays closed.
void CommandLibrary::gotoComponentClass(const QString &typeName)
{
    const QString key = componentPrefix + typeName;
    tree->collapseAll();
    QTreeWidgetItem *item = categoryItems.value(key);
    if (!item) {
        for (auto it = categoryItems.constBegin(); it != categoryItems.constEnd(); ++it) {
            if (it.key().contains(typeName)) {
                item = it.value();
                break;
            }
        }
    }
    if (item)
        revealItem(item, QAbstractItemView::PositionAtTop);
}

// Tries the full name first, since class members are stored with their dot. If that fails, the
// part after the last dot is used: "窗口1.按钮1.显示" falls back to "显示". An unknown name gives a
// default record, recognisable by its empty name.
CommandInfo CommandLibrary::commandInfo(const QString &name) const
{
    const CommandInfo info = commands.value(name);
    if (info.name.isEmpty() && name.contains(QLatin1Char('.')))
        return commands.value(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1));
    return info;
}

QList<CommandInfo> CommandLibrary::allCommands() const
{
    return commands.values();
}

// A group item opens or closes on a click; an item with a known record is reported instead, even
// if it has children. A leaf without a record does nothing.
void CommandLibrary::onItemClicked(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    const QString key = item->data(0, commandKeyRole).toString();
    if (item->childCount() > 0 && (key.isEmpty() || !commands.contains(key))) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    if (!key.isEmpty() && commands.contains(key))
        emit commandSelected(commands.value(key));
}

void CommandLibrary::onItemDoubleClicked(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    const QString key = item->data(0, commandKeyRole).toString();
    // Sends the syntax line and not the name; for a record without syntax the text sent is empty.
    if (!key.isEmpty() && commands.contains(key))
        emit commandDoubleClicked(firstLine(commands.value(key).syntax));
}

// Replaces both maps, so library records are gone from commands until buildTree adds them again.
void CommandLibrary::loadBuiltinCommands(bool afresh)
{
    // A reload reads afresh, so that it sees an edited loose catalogue.
    builtinCommands
        = (afresh ? loadBuiltinCommandCatalogue() : currentBuiltinCommandCatalogue()).commands;
    commands = builtinCommands;
}

// Merges another catalogue file into the built-in records; a command of the same name is replaced,
// and a file that fails to parse changes nothing. The tree and commands do not follow until
// buildTree runs.
bool CommandLibrary::parseBuiltinCommandsJson(const QString &path)
{
    BuiltinCommandCatalogue catalogue;
    // The leading :: is required, because inside the class the member of the same name hides the
    // global parser.
    if (!::parseBuiltinCommandsJson(path, catalogue))
        return false;
    for (auto it = catalogue.commands.constBegin(); it != catalogue.commands.constEnd(); ++it)
        builtinCommands.insert(it.key(), it.value());
    return true;
}
