#include "completiondelegate.h"

#include "apppaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QStyle>
#include <QSvgRenderer>

void initEditorResources()
{
    // Outside any namespace: the macro declares the resource's init function where it stands.
    Q_INIT_RESOURCE(editor);
}

namespace {

enum class ColorKind { None, Command, Method, Variable, GlobalVariable, Constant, GlobalConstant };
enum class Badge { None, Method, Event, Property };

struct RowStyle
{
    QColor fill;
    QColor border;
    ColorKind kind;
    Badge badge;
};

RowStyle rowStyleOf(const QString &marker, const QString &name)
{
    const auto is = [&marker](std::initializer_list<const char16_t *> markers) {
        for (const char16_t *m : markers) {
            if (marker == QString::fromUtf16(m))
                return true;
        }
        return false;
    };
    if (is({u"命", u"◆", u"◇"}))
        return {QColor(30, 100, 180), QColor(60, 140, 220), ColorKind::Command, Badge::None};
    if (is({u"属", u"●"}))
        return {QColor(50, 130, 170), QColor(100, 180, 220), ColorKind::Variable, Badge::Property};
    if (is({u"事", u"⚡"}))
        return {QColor(160, 130, 40), QColor(200, 170, 80), ColorKind::Method, Badge::Event};
    if (is({u"关", u"▶"}))
        return {QColor(140, 60, 140), QColor(180, 100, 180), ColorKind::Command, Badge::None};
    if (is({u"型", u"■"}))
        return {QColor(40, 130, 110), QColor(70, 170, 150), ColorKind::Command, Badge::None};
    if (is({u"变"}))
        return {QColor(70, 120, 170), QColor(110, 160, 210), ColorKind::Variable, Badge::None};
    if (is({u"○"})) {
        const ColorKind kind
            = name.startsWith(QLatin1Char('#')) ? ColorKind::GlobalVariable : ColorKind::Variable;
        return {QColor(70, 120, 170), QColor(110, 160, 210), kind, Badge::None};
    }
    if (is({u"件", u"□"}))
        return {QColor(40, 120, 100), QColor(70, 160, 140), ColorKind::Variable, Badge::None};
    if (is({u"段", u"✦"}))
        return {QColor(160, 90, 60), QColor(200, 130, 100), ColorKind::Command, Badge::None};
    if (is({u"常", u"#"}))
        return {QColor(140, 80, 40), QColor(180, 120, 80), ColorKind::Constant, Badge::None};
    if (is({u"⧉"}))
        return {QColor(70, 70, 70), QColor(220, 140, 60), ColorKind::Command, Badge::None};
    if (is({u"▸"}))
        return {QColor(30, 120, 130), QColor(60, 170, 180), ColorKind::Method, Badge::Method};
    if (is({u"◎"}))
        return {QColor(25, 110, 95), QColor(55, 170, 140), ColorKind::GlobalConstant, Badge::None};
    return {QColor(80, 80, 80), QColor(120, 120, 120), ColorKind::None,
            is({u"方"}) ? Badge::Method : Badge::None};
}

QColor colorOfKind(ColorKind kind)
{
    const CompletionColors colors = completionColors();
    switch (kind) {
    case ColorKind::Command:
        return colors.command;
    case ColorKind::Method:
        return colors.method;
    case ColorKind::Variable:
        return colors.variable;
    case ColorKind::GlobalVariable:
        return colors.globalVariable;
    case ColorKind::Constant:
        return colors.constant;
    case ColorKind::GlobalConstant:
        return colors.globalConstant;
    case ColorKind::None:
        break;
    }
    return QColor(180, 180, 180);
}

struct ColorCache
{
    CompletionColors colors;
    qint64 lastRead = 0;
};

ColorCache &colorCache()
{
    static ColorCache cache = [] {
        ColorCache initial;
        for (const CompletionColorSetting &setting : completionColorSettings())
            initial.colors.*setting.field = QColor(QLatin1String(setting.fallback));
        return initial;
    }();
    return cache;
}

// One renderer per icon path while the application lives (the application owns them, so they
// go with it); a renderer that failed to load stays.
QSvgRenderer *iconRenderer(const QString &path)
{
    static QHash<QString, QPointer<QSvgRenderer>> renderers;
    QPointer<QSvgRenderer> &renderer = renderers[path];
    if (!renderer) {
        initEditorResources();
        renderer = new QSvgRenderer(path, QCoreApplication::instance());
    }
    return renderer;
}

void drawBadge(QPainter *painter, const QString &text, int left, const QRect &row,
               const QColor &border, const QColor &fill, const QColor &textColor, int radius,
               int padding, int minHeight, int extraHeight, const QFont &badgeFont)
{
    painter->setFont(badgeFont);
    const QFontMetrics metrics(badgeFont);
    const int width = metrics.horizontalAdvance(text) + padding;
    const int height = qMax(metrics.height() + extraHeight, minHeight);
    const QRect box(left, row.top() + (row.height() - height) / 2, width, height);
    painter->setPen(QPen(border, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(box, radius, radius);
    painter->setPen(textColor);
    painter->drawText(box, Qt::AlignCenter, text);
}

} // namespace

const std::array<CompletionColorSetting, 6> &completionColorSettings()
{
    static const std::array<CompletionColorSetting, 6> settings = {{
        {"completion_color_command", "#569CD6", &CompletionColors::command},
        {"completion_color_method", "#78DCE8", &CompletionColors::method},
        {"completion_color_variable", "#9CDCFE", &CompletionColors::variable},
        {"completion_color_global_variable", "#4FC1FF", &CompletionColors::globalVariable},
        {"completion_color_constant", "#CE9178", &CompletionColors::constant},
        {"completion_color_global_constant", "#82E0C7", &CompletionColors::globalConstant},
    }};
    return settings;
}

CompletionColors completionColors()
{
    ColorCache &cache = colorCache();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - cache.lastRead < 500)
        return cache.colors;
    cache.lastRead = now;
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Editor"));
    for (const CompletionColorSetting &setting : completionColorSettings()) {
        const QString value
            = settings.value(QLatin1String(setting.key), QLatin1String(setting.fallback))
                  .toString();
        cache.colors.*setting.field = QColor(value);
    }
    settings.endGroup();
    return cache.colors;
}

void resetCompletionColorsForTests()
{
    colorCache().lastRead = 0;
}

QString completionIconPath(const QString &marker)
{
    QString file = QStringLiteral("other.svg");
    if (!marker.isEmpty()) {
        const QChar first = marker.at(0);
        const auto among = [first](const char16_t *characters) {
            return QString::fromUtf16(characters).contains(first);
        };
        if (among(u"⧉"))
            file = QStringLiteral("external.svg");
        else if (among(u"命◆◇★"))
            file = QStringLiteral("fn.svg");
        else if (among(u"▸"))
            file = QStringLiteral("method.svg");
        else if (among(u"属●"))
            file = QStringLiteral("prop.svg");
        else if (among(u"事⚡"))
            file = QStringLiteral("event.svg");
        else if (among(u"关▶"))
            file = QStringLiteral("keyword.svg");
        else if (among(u"型■"))
            file = QStringLiteral("type.svg");
        else if (among(u"变○"))
            file = QStringLiteral("var.svg");
        else if (among(u"件□"))
            file = QStringLiteral("component.svg");
        else if (among(u"段✦"))
            file = QStringLiteral("snippet.svg");
        else if (among(u"常#◎"))
            file = QStringLiteral("const.svg");
    }
    return QStringLiteral(":/icons/completion/") + file;
}

CompletionLabelParts splitCompletionLabel(const QString &label)
{
    CompletionLabelParts parts;
    QString rest = label;
    const int bar = label.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        parts.secondary = label.mid(bar + 1);
        rest = label.left(bar);
    }
    if (rest.size() > 2 && rest.at(1) == QLatin1Char(' ')) {
        parts.marker = rest.left(1);
        parts.name = rest.mid(2);
    } else {
        parts.name = rest;
    }
    return parts;
}

QString completionLabelName(const QString &label)
{
    QString name = splitCompletionLabel(label).name;
    for (const char16_t *prefix : {u"◇ ", u"★ ", u"○ ", u"● "}) {
        const QString text = QString::fromUtf16(prefix);
        if (name.startsWith(text))
            return name.mid(text.size());
    }
    return name;
}

CompletionDelegate::~CompletionDelegate() = default;

bool CompletionDelegate::SizeOptions::operator==(const SizeOptions &other) const
{
    return font == other.font && decorationSize == other.decorationSize
        && rectSize == other.rectSize && features == other.features && alignment == other.alignment
        && decorationPosition == other.decorationPosition && direction == other.direction
        && widget == other.widget && style == other.style;
}

QSize CompletionDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const SizeOptions options {
        option.font, option.decorationSize,
        // The rectangle bounds a wrapped text only.
        option.features & QStyleOptionViewItem::WrapText ? option.rect.size() : QSize(),
        int(option.features), int(option.displayAlignment), int(option.decorationPosition),
        int(option.direction), option.widget, option.widget ? option.widget->style() : nullptr};
    // Names come and go with the documents edited: the cache does not keep all of them.
    if (!(options == m_sizeOptions) || m_sizes.size() > 100000) {
        m_sizeOptions = options;
        m_sizes.clear();
    }
    const QString label = index.data(Qt::DisplayRole).toString();
    const auto known = m_sizes.constFind(label);
    if (known != m_sizes.constEnd())
        return *known;
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (size.height() < 40)
        size.setHeight(40);
    m_sizes.insert(label, size);
    return size;
}

void CompletionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const CompletionLabelParts parts = splitCompletionLabel(index.data(Qt::DisplayRole).toString());
    const RowStyle style = rowStyleOf(parts.marker, parts.name);
    const QColor nameColor = colorOfKind(style.kind);
    const QRect row = option.rect;
    const bool selected = option.state & QStyle::State_Selected;

    if (selected) {
        QLinearGradient gradient(row.topLeft(), row.bottomLeft());
        gradient.setColorAt(0, QColor(0, 90, 160));
        gradient.setColorAt(1, QColor(0, 70, 130));
        painter->fillRect(row, gradient);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(row, QColor(50, 50, 55));
    } else {
        painter->fillRect(row, QColor(37, 37, 38));
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const int x0 = row.left() + 5;
    const QFontMetrics rowMetrics(painter->font());
    const int baseline
        = row.top() + (row.height() + rowMetrics.ascent() - rowMetrics.descent()) / 2;

    const auto drawSecondary = [&] {
        if (parts.secondary.isEmpty())
            return;
        QFont small = painter->font();
        if (small.pointSize() > 0)
            small.setPointSize(qMax(small.pointSize() - 1, 8));
        painter->setFont(small);
        painter->setPen(QColor(120, 120, 120));
        const int advance = QFontMetrics(small).horizontalAdvance(parts.secondary);
        painter->drawText(QPoint(row.right() - advance - 8, baseline), parts.secondary);
    };

    if (!parts.marker.isEmpty()) {
        const QRect box(x0, row.top() + (row.height() - 30) / 2, 30, 30);
        painter->setPen(QPen(style.border, 1));
        painter->setBrush(style.fill);
        painter->drawRoundedRect(box, 5, 5);

        QSvgRenderer *renderer = iconRenderer(completionIconPath(parts.marker));
        if (renderer->isValid()) {
            renderer->render(painter, QRectF(box.adjusted(6, 6, -6, -6)));
        } else {
            QFont bold = painter->font();
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(Qt::white);
            painter->drawText(box, Qt::AlignCenter, parts.marker);
        }

        QFont nameFont = painter->font();
        nameFont.setBold(false);
        painter->setFont(nameFont);
        if (nameColor.isValid())
            painter->setPen(nameColor);
        else
            painter->setPen(selected ? QColor(255, 255, 255)
                                     : option.palette.color(QPalette::Text));
        painter->drawText(QPoint(x0 + 38, baseline), parts.name);
        const int nameEnd = x0 + 38 + QFontMetrics(nameFont).horizontalAdvance(parts.name);

        if (style.badge != Badge::None) {
            QFont badgeFont = nameFont;
            badgeFont.setBold(true);
            if (nameFont.pointSize() > 0)
                badgeFont.setPointSize(qMax(nameFont.pointSize() - 2, 8));
            QString text;
            QColor border;
            QColor textColor;
            switch (style.badge) {
            case Badge::Method:
                text = QStringLiteral("方法");
                border = QColor(60, 170, 180);
                textColor = QColor(130, 220, 230);
                break;
            case Badge::Event:
                text = QStringLiteral("事件");
                border = QColor(200, 170, 80);
                textColor = QColor(235, 220, 150);
                break;
            default:
                text = QStringLiteral("属性");
                border = QColor(100, 180, 220);
                textColor = QColor(170, 225, 255);
                break;
            }
            drawBadge(painter, text, nameEnd + 8, row, border, QColor(45, 45, 48), textColor, 5, 12,
                      16, 2, badgeFont);
            painter->setFont(nameFont);
        }
        if (parts.marker == QStringLiteral("⧉")) {
            QFont externalFont = nameFont;
            externalFont.setBold(true);
            if (nameFont.pointSize() > 0)
                externalFont.setPointSize(qMax(nameFont.pointSize() - 1, 9));
            drawBadge(painter, QStringLiteral("外"), nameEnd + 10, row, QColor(220, 140, 60),
                      QColor(45, 45, 45), QColor(220, 170, 110), 6, 10, 18, 4, externalFont);
            externalFont.setBold(false);
            painter->setFont(externalFont);
        }
        drawSecondary();
    } else {
        QColor textColor = option.palette.color(QPalette::Text);
        if (selected)
            textColor = textColor.lighter(160);
        painter->setPen(textColor);
        painter->drawText(QPoint(x0, baseline), parts.name);
        drawSecondary();
    }
    painter->restore();
}
