#pragma once
// The skin of the frameless window's title bar: a solid colour, a two-colour gradient or an
// image, with an opacity. SkinManager holds the current skin for the whole process, keeps it in
// the settings file (group "skin") and announces a stored change with skinChanged.

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

class QSettings;

struct SkinConfig
{
    int type = 0; // 0 solid colour, 1 gradient, 2 background image
    QColor color = QColor(45, 45, 48);
    QColor gradientStart = QColor(45, 45, 48);
    QColor gradientEnd = QColor(30, 30, 33);
    bool horizontalGradient = true; // else top to bottom
    QString imagePath;
    int opacity = 100; // percent; kept as stored, clamped to 0 ... 100 where it is painted
};
Q_DECLARE_METATYPE(SkinConfig)

struct GradientPreset
{
    QString name;
    QColor start;
    QColor end;
    bool horizontal = true;
};

class SkinManager : public QObject
{
    Q_OBJECT

public:
    // The one manager, made on first use from the stored skin.
    static SkinManager *instance();

    SkinConfig currentSkin() const { return current; }
    QList<GradientPreset> presets() const { return m_presets; }
    // Stores the skin (all seven keys) and emits skinChanged.
    void setCurrentSkin(const SkinConfig &config);

    // Reads the settings file again, as a new process would (the instance lives as long as the
    // process, and each test wants its own file).
    void reloadForTests();

signals:
    void skinChanged();

private:
    SkinManager();
    void initPresets();
    void loadSettings();
    void saveSettings();

    SkinConfig current;
    QSettings *settings = nullptr;
    QList<GradientPreset> m_presets;
};
