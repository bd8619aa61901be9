#include "skinmanager.h"

#include "apppaths.h"

#include <QSettings>

namespace {

// A stored colour text that does not parse reads as the key's default: an invalid colour would
// paint and pick the text colour arbitrarily. The file keeps the text until the next store.
QColor storedColor(QSettings *settings, const QString &key, const QString &fallback)
{
    const QColor colour(settings->value(key, fallback).toString());
    return colour.isValid() ? colour : QColor(fallback);
}

} // namespace

SkinManager *SkinManager::instance()
{
    static SkinManager manager;
    return &manager;
}

SkinManager::SkinManager()
{
    qRegisterMetaType<SkinConfig>("SkinConfig");
    settings = new QSettings(ZQ::settingsIniPath(), QSettings::IniFormat, this);
    initPresets();
    loadSettings();
}

void SkinManager::setCurrentSkin(const SkinConfig &config)
{
    current = config;
    saveSettings();
    emit skinChanged();
}

void SkinManager::reloadForTests()
{
    delete settings;
    settings = new QSettings(ZQ::settingsIniPath(), QSettings::IniFormat, this);
    current = SkinConfig();
    loadSettings();
}

void SkinManager::initPresets()
{
    struct Row
    {
        const char *name;
        int r1, g1, b1, r2, g2, b2;
        bool horizontal;
    };
    static const Row rows[] = {
        {"深邃黑夜", 30, 30, 35, 15, 15, 20, true},
        {"星空灰", 60, 60, 70, 35, 35, 45, true},
        {"暗夜紫", 45, 35, 60, 25, 20, 40, true},
        {"海洋蓝", 30, 80, 150, 20, 50, 100, true},
        {"天空渐变", 100, 150, 200, 50, 100, 150, true},
        {"深海蓝", 20, 60, 120, 10, 30, 70, true},
        {"冰川蓝", 70, 130, 180, 40, 90, 140, true},
        {"紫罗兰", 100, 60, 150, 60, 30, 100, true},
        {"薰衣草", 150, 120, 180, 100, 80, 140, true},
        {"梦幻紫", 130, 80, 160, 80, 50, 120, true},
        {"森林绿", 40, 100, 60, 20, 60, 35, true},
        {"翡翠绿", 50, 130, 90, 30, 90, 60, true},
        {"薄荷清新", 80, 160, 130, 50, 120, 95, true},
        {"落日橙", 180, 100, 50, 140, 60, 30, true},
        {"暖阳红", 160, 70, 70, 120, 40, 50, true},
        {"玫瑰金", 180, 130, 120, 140, 90, 85, true},
        {"极光", 60, 140, 120, 100, 60, 140, true},
        {"晚霞", 180, 100, 80, 120, 60, 120, true},
        {"海天一色", 70, 120, 160, 40, 80, 100, false},
        {"晨曦微光", 150, 140, 100, 100, 80, 120, false},
        {"科技蓝", 0, 100, 180, 0, 50, 100, true},
        {"赛博朋克", 180, 50, 150, 50, 30, 100, true},
        {"矩阵绿", 0, 150, 100, 0, 80, 50, true},
    };
    m_presets.clear();
    for (const Row &row : rows)
        m_presets.append({QString::fromUtf8(row.name), QColor(row.r1, row.g1, row.b1),
                          QColor(row.r2, row.g2, row.b2), row.horizontal});
}

void SkinManager::loadSettings()
{
    current.type = settings->value(QStringLiteral("skin/type"), 0).toInt();
    current.color = storedColor(settings, QStringLiteral("skin/color"), QStringLiteral("#2d2d30"));
    current.gradientStart
        = storedColor(settings, QStringLiteral("skin/gradientStart"), QStringLiteral("#2d2d30"));
    current.gradientEnd
        = storedColor(settings, QStringLiteral("skin/gradientEnd"), QStringLiteral("#1e1e21"));
    current.horizontalGradient
        = settings->value(QStringLiteral("skin/horizontalGradient"), true).toBool();
    current.imagePath = settings->value(QStringLiteral("skin/imagePath"), QString()).toString();
    current.opacity = settings->value(QStringLiteral("skin/opacity"), 100).toInt();
}

void SkinManager::saveSettings()
{
    settings->setValue(QStringLiteral("skin/type"), current.type);
    settings->setValue(QStringLiteral("skin/color"), current.color.name());
    settings->setValue(QStringLiteral("skin/gradientStart"), current.gradientStart.name());
    settings->setValue(QStringLiteral("skin/gradientEnd"), current.gradientEnd.name());
    settings->setValue(QStringLiteral("skin/horizontalGradient"), current.horizontalGradient);
    settings->setValue(QStringLiteral("skin/imagePath"), current.imagePath);
    settings->setValue(QStringLiteral("skin/opacity"), current.opacity);
    settings->sync();
}
