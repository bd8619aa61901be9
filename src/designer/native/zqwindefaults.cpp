#include "zqwindefaults.h"

#include "prompts.h"
#include "zqwinpaneltypes.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using ZQWinPanelTypes::of;
constexpr unsigned allTypes = ZQWinPanelTypes::all;

struct DefaultRow
{
    unsigned types;
    QVariant value;
};

QString rgbName(int r, int g, int b)
{
    return QColor(r, g, b).name();
}

// Key → rows in order; the first row naming the type holds its default.
QHash<QString, QVector<DefaultRow>> buildDefaults()
{
    const QString empty;
    QHash<QString, QVector<DefaultRow>> table;
    const auto add = [&table](const char *key, unsigned types, const QVariant &value) {
        table[QString::fromLatin1(key)].append({types, value});
    };
    add("backColor", of({0}), rgbName(32, 32, 32));
    add("backColor", of({1}), QStringLiteral("#F2F2F2"));
    add("backColor", of({10}), QStringLiteral("#00000000"));
    add("foreColor", of({1}), QStringLiteral("#000000"));
    add("foreColor", of({2}), rgbName(204, 204, 204));
    add("foreColor", of({3, 4, 5, 6, 7, 8, 9}), QStringLiteral("#CCCCCC"));
    add("titleBarColor", of({0}), rgbName(45, 45, 48));
    add("cornerRadius", of({3, 6}), 3);
    add("cornerRadius", allTypes, 0);
    add("fontSize", of({0}), 10);
    add("fontSize", allTypes, 12);
    add("fontName", allTypes, QStringLiteral("Microsoft YaHei UI"));
    const int widths[] = {640, 100, 80, 160, 120, 120, 200, 180, 320, 360, 120};
    const int heights[] = {480, 32, 24, 28, 22, 22, 80, 30, 180, 220, 120};
    for (int type = 0; type <= 10; ++type) {
        add("width", 1u << type, widths[type]);
        add("height", 1u << type, heights[type]);
    }
    add("textAlign", of({1}), QStringLiteral("居中"));
    add("alignment", of({2}), QStringLiteral("左对齐"));
    add("verticalAlign", of({2}), QStringLiteral("居中"));
    add("verticalAlign", of({3}), QStringLiteral("上"));
    add("borderStyle", of({2}), QStringLiteral("无"));
    add("borderWidth", of({2}), 0);
    add("borderRadius", of({2}), 0);
    add("padding", of({2}), 0);
    add("borderColor", of({2}), empty);
    add("borderColor", of({8}), QStringLiteral("#505050"));
    add("maxLength", of({3, 6}), 0);
    add("placeholder", of({3}), QStringLiteral("请输入文本..."));
    add("placeholder", of({6}), QStringLiteral("多行文本…"));
    add("passwordChar", of({3}), QStringLiteral("*"));
    add("cueBanner", of({3}), empty);
    add("readOnly", of({6}), false);
    add("scrollBars", of({6}), QStringLiteral("默认（需要时自动显示）"));
    add("wordWrap", of({6}), true);
    add("checked", of({4, 5}), false);
    add("threeState", of({4}), false);
    add("checkState", of({4}), QStringLiteral("未选中"));
    add("checkAlign", of({4, 5}), QStringLiteral("左侧"));
    add("groupName", of({5}), empty);
    add("editable", of({7}), false);
    add("items", of({7}), QStringLiteral("项1;项2;项3"));
    add("selectedIndex", of({7}), 0);
    for (const char *key : {"headerVisible", "gridLines", "fullRowSelect"})
        add(key, of({9}), true);
    for (const char *key : {"multiSelect", "checkBoxes", "rowHeaderVisible"})
        add(key, of({9}), false);
    add("rowHeaderWidth", of({9}), 40);
    for (const char *key : {"rowHeaderTitle", "headerBackColor", "headerForeColor",
                            "listViewHeaders", "listViewItems"})
        add(key, of({9}), empty);
    add("buttonType", of({1}), QStringLiteral("普通"));
    add("isDefault", of({1}), false);
    for (const char *key : {"note", "dropDownMenu", "icon"})
        add(key, of({1}), empty);
    add("tabOrder", of({1}), -1);
    add("fontBold", of({1, 2}), false);
    add("fontItalic", of({1, 2}), false);
    add("tooltip", of({1, 2, 3, 4, 5, 6}), empty);
    add("gradientPreset", of({2}), QStringLiteral("无"));
    add("gradientDirection", of({2}), QStringLiteral("水平"));
    add("borderSides", of({2}), QStringLiteral("全部"));
    add("backColor2", of({2}), empty);
    add("textShadowOffsetX", of({2}), 2);
    add("textShadowOffsetY", of({2}), 2);
    add("textShadowBlur", of({2}), 2);
    add("textStrokeWidth", of({2}), 1);
    add("textGlowSize", of({2}), 3);
    add("text3DDepth", of({2}), 2);
    add("textShadowColor", of({2}), QStringLiteral("#000000"));
    add("textStrokeColor", of({2}), QStringLiteral("#000000"));
    add("textGlowColor", of({2}), QStringLiteral("#88AAFF"));
    add("backImage", of({2}), empty);
    add("imagePath", of({10}), empty);
    add("imageScaleMode", of({10}), QStringLiteral("缩放"));
    add("pictureBorderWidth", of({10}), 1);
    add("pictureBorderColor", of({10}), QStringLiteral("#505058"));
    return table;
}

const char *const presetNames[]
    = {"#000000", "#FFFFFF", "#202020", "#404040", "#808080", "#CCCCCC", "#2D2D30",
       "#007ACC", "#1E90FF", "#4169E1", "#32CD32", "#228B22", "#FF4500", "#FFA500",
       "#9370DB", "#FF69B4", "#FFD700", "#8B4513", "#DC143C", "#00CED1"};

} // namespace

QVariant zqwinDefaultPropertyValue(int type, const QString &key)
{
    static const QHash<QString, QVector<DefaultRow>> table = buildDefaults();
    if (type < 0 || type > 10)
        return QVariant();
    const auto found = table.constFind(key);
    if (found == table.cend())
        return QVariant();
    for (const DefaultRow &row : *found) {
        if (row.types & (1u << type))
            return row.value;
    }
    return QVariant();
}

QVector<QColor> zqwinPresetColors()
{
    static const QVector<QColor> presets = [] {
        QVector<QColor> colours;
        for (const char *name : presetNames)
            colours.append(QColor(QLatin1String(name)));
        return colours;
    }();
    return presets;
}

ZQWinColorChooser::ZQWinColorChooser(const QColor &initial, QWidget *parent)
    : QDialog(parent)
    , m_initial(initial)
{
    setWindowTitle(QStringLiteral("选择颜色"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *grid = new QWidget(scroll);
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setSpacing(6);
    const QVector<QColor> presets = zqwinPresetColors();
    for (int i = 0; i < presets.size(); ++i) {
        const QColor colour = presets.at(i);
        auto *swatch = new QPushButton(grid);
        swatch->setFixedSize(28, 22);
        swatch->setStyleSheet(
            QStringLiteral("background-color:%1; border:1px solid #555;").arg(colour.name()));
        connect(swatch, &QPushButton::clicked, this, [this, colour] { choose(colour); });
        gridLayout->addWidget(swatch, i / 8, i % 8);
        m_swatches.append(swatch);
    }
    scroll->setWidget(grid);
    layout->addWidget(scroll);

    m_otherButton = new QPushButton(QStringLiteral("其他颜色…"), this);
    connect(m_otherButton, &QPushButton::clicked, this, &ZQWinColorChooser::chooseOther);
    layout->addWidget(m_otherButton);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ZQWinColorChooser::choose(const QColor &colour)
{
    m_chosen = colour;
    accept();
}

void ZQWinColorChooser::chooseOther()
{
    const QColor start = m_initial.isValid() ? m_initial : QColor(Qt::white);
    const QColor colour = ZQ::prompts().getColor(this, start, QStringLiteral("选择颜色"));
    if (colour.isValid())
        choose(colour);
}

QColor zqwinChooseColor(QWidget *parent, const QColor &initial)
{
    ZQWinColorChooser chooser(initial, parent);
    if (chooser.exec() != QDialog::Accepted)
        return QColor();
    return chooser.chosenColor();
}

QStringList zqwinPreferredFontFamilies()
{
    return {QStringLiteral("Microsoft YaHei UI"),
            QStringLiteral("微软雅黑"),
            QStringLiteral("Segoe UI"),
            QStringLiteral("SimSun"),
            QStringLiteral("宋体"),
            QStringLiteral("NSimSun"),
            QStringLiteral("新宋体"),
            QStringLiteral("KaiTi"),
            QStringLiteral("楷体"),
            QStringLiteral("FangSong"),
            QStringLiteral("仿宋"),
            QStringLiteral("Consolas"),
            QStringLiteral("Courier New")};
}

QStringList zqwinFontFamilyList(const QStringList &systemFamilies)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &family : zqwinPreferredFontFamilies()) {
        const QString name = family.trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        result.append(name);
    }
    QStringList others;
    for (const QString &family : systemFamilies) {
        if (family.isEmpty() || family.startsWith(QLatin1Char('.')) || seen.contains(family))
            continue;
        seen.insert(family);
        others.append(family);
    }
    std::sort(others.begin(), others.end(), [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    return result + others;
}

QStringList zqwinFontFamilyList()
{
    return zqwinFontFamilyList(QFontDatabase().families());
}
