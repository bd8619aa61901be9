#pragma once

// The colour picker of the tools menu: a colour composed with RGB and HSV editors, taken from
// the recently used colours or picked from the screen, shown in a swatch with a hint whether
// light or dark text reads better on it, and copied as a hex code, an "r, g, b" triple or a Z++
// declaration of the value 0xRRGGBB. A modeless tool window (see toolwindows.h); nobody reads
// its result. The recent colours are shared by every picker of the process and live only while
// it runs. GUI thread.

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>

class ColorPreview;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class ScreenPickOverlay;

class ColorPickerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ColorPickerDialog(QWidget *parent = nullptr);
    ~ColorPickerDialog() override;

    QColor currentColor() const { return m_currentColor; }
    // Most recent first, at most twelve, no two equal.
    static QList<QColor> recentColors();

private slots:
    void onScreenPick(bool checked);
    void onRgbChanged();
    void onHsvChanged();
    void onCopyHex();
    void onCopyRgb();
    void onCopyZpp();

private:
    // The spin box and the slider of one channel: a value given to either shows in both.
    struct ChannelEditor
    {
        QSpinBox *spin = nullptr;
        QSlider *slider = nullptr;
        int value() const;
        void setValue(int value); // not a user change: starts no update
    };

    void setupUi();
    ChannelEditor addChannel(QWidget *box, int row, const QString &label, int maximum,
                             void (ColorPickerDialog::*changed)());
    void updateRgbControls();
    void updateHsvControls();
    void updateColorCodes();
    void updateZppValue();
    void updatePreview();
    void updateRecentColors();
    void addToRecentColors();
    // The colour becomes the current one and every editor, code and the swatch show it.
    void showColor(const QColor &color);
    void startScreenPick();
    void endScreenPick();

    QColor m_currentColor = Qt::white;
    bool m_picking = false;
    ColorPreview *m_preview = nullptr;
    QLabel *m_contrastLabel = nullptr;
    ChannelEditor m_red, m_green, m_blue, m_hue, m_saturation, m_value;
    QLineEdit *m_hexEdit = nullptr;
    QLineEdit *m_rgbEdit = nullptr;
    QLineEdit *m_qtEdit = nullptr;
    QLineEdit *m_zppEdit = nullptr;
    QPushButton *m_pickButton = nullptr;
    QList<QPushButton *> m_recentButtons;
    QPointer<ScreenPickOverlay> m_overlay;
};
