#pragma once
// The skin dialog: a preset gradient, a solid colour (free or one of twelve quick colours) or a
// background image, and an opacity. Every change shows in the dialog's preview at once and is
// announced with skinPreview for the live title bar; "应用" stores the skin through the skin
// manager, any other way out stores nothing.

#include "skinmanager.h"

#include <QDialog>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class QTabWidget;

// A swatch of a skin over a checkerboard, so that the opacity shows.
class ColorPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPreviewWidget(QWidget *parent = nullptr);
    void setConfig(const SkinConfig &config);
    SkinConfig skinConfig() const { return config; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SkinConfig config;
    // The image of an image skin, loaded once per path and scaled once per size: the preview is
    // repainted on every slider step.
    QString loadedPath;
    QPixmap loadedPixmap;
    QPixmap scaledPixmap;
};

class SkinDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SkinDialog(QWidget *parent = nullptr);
    SkinConfig skinConfig() const { return config; }

signals:
    void skinPreview(const SkinConfig &config);

private slots:
    void onGradientSelected(QListWidgetItem *item);
    void onColorButtonClicked();
    void onImageButtonClicked();
    void onOpacityChanged(int value);
    void onApplyClicked();
    void onResetClicked();

private:
    QWidget *buildGradientPage();
    QWidget *buildColorPage();
    QWidget *buildImagePage();
    void chooseColor(const QColor &colour);
    void showImage(const QPixmap &image);
    void announce();

    QTabWidget *tabWidget = nullptr;
    QListWidget *gradientList = nullptr;
    QPushButton *colorButton = nullptr;
    QColor currentColor = QColor(45, 45, 48);
    ColorPreviewWidget *colorPreview = nullptr;
    QPushButton *imageButton = nullptr;
    QLabel *imagePathLabel = nullptr;
    QLabel *imagePreviewLabel = nullptr;
    QString imagePath;
    QSlider *opacitySlider = nullptr;
    QLabel *opacityLabel = nullptr;
    ColorPreviewWidget *preview = nullptr;
    SkinConfig config;
};
