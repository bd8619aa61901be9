#include "skindialog.h"

#include "customgroupbox.h"
#include "prompts.h"
#include "skinpainting.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

SkinConfig solidSkin(const QColor &colour)
{
    SkinConfig skin;
    skin.type = 0;
    skin.color = colour;
    return skin;
}

QString imageFileLabel(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("未选择图片") : QFileInfo(path).fileName();
}

} // namespace

ColorPreviewWidget::ColorPreviewWidget(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(200, 60);
    setMaximumHeight(80);
}

void ColorPreviewWidget::setConfig(const SkinConfig &newConfig)
{
    config = newConfig;
    update();
}

void ColorPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect().adjusted(1, 1, -1, -1);
    painter.save();
    painter.setClipRect(r);
    for (int row = 0; r.top() + row * 8 <= r.bottom(); ++row) {
        for (int column = 0; r.left() + column * 8 <= r.right(); ++column) {
            const QColor cell = (row + column) % 2 ? QColor(255, 255, 255) : QColor(200, 200, 200);
            painter.fillRect(QRect(r.left() + column * 8, r.top() + row * 8, 8, 8), cell);
        }
    }
    painter.restore();

    painter.setOpacity(config.opacity / 100.0);
    if (config.type == 1) {
        painter.fillRect(r,
                         ZQ::skinGradient(config.gradientStart, config.gradientEnd,
                                          config.horizontalGradient, r.size()));
    } else if (config.type == 2 && !config.imagePath.isEmpty()) {
        if (config.imagePath != loadedPath) {
            loadedPath = config.imagePath;
            loadedPixmap = QPixmap(loadedPath);
            scaledPixmap = QPixmap();
        }
        if (!loadedPixmap.isNull()) {
            ZQ::drawCoveringPixmap(painter, r, loadedPixmap, &scaledPixmap);
        }
    } else {
        painter.fillRect(r, config.color);
    }
    painter.setOpacity(1.0);
    painter.setPen(QColor(100, 100, 100));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
}

SkinDialog::SkinDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("皮肤设置"));
    setFixedSize(500, 520);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    config = SkinManager::instance()->currentSkin();
    currentColor = config.color;
    imagePath = config.imagePath;

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);

    auto *previewGroup = new CustomGroupBox(QStringLiteral("预览"), this);
    auto *previewLayout = new QVBoxLayout(previewGroup);
    preview = new ColorPreviewWidget(previewGroup);
    preview->setObjectName(QStringLiteral("skinPreview"));
    preview->setConfig(config);
    previewLayout->addWidget(preview);
    layout->addWidget(previewGroup);

    tabWidget = new QTabWidget(this);
    tabWidget->addTab(buildGradientPage(), QStringLiteral("渐变"));
    tabWidget->addTab(buildColorPage(), QStringLiteral("纯色"));
    tabWidget->addTab(buildImagePage(), QStringLiteral("图片"));
    layout->addWidget(tabWidget);

    auto *opacityGroup = new CustomGroupBox(QStringLiteral("透明度"), this);
    auto *opacityLayout = new QHBoxLayout(opacityGroup);
    opacitySlider = new QSlider(Qt::Horizontal, opacityGroup);
    opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    opacitySlider->setRange(30, 100);
    opacitySlider->setValue(config.opacity);
    connect(opacitySlider, &QSlider::valueChanged, this, &SkinDialog::onOpacityChanged);
    opacityLabel = new QLabel(QStringLiteral("%1%").arg(config.opacity), opacityGroup);
    opacityLabel->setObjectName(QStringLiteral("opacityLabel"));
    // "100%" whole in any font.
    opacityLabel->setMinimumWidth(
        opacityLabel->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 8);
    opacityLayout->addWidget(opacitySlider);
    opacityLayout->addWidget(opacityLabel);
    layout->addWidget(opacityGroup);
    for (CustomGroupBox *group : {previewGroup, opacityGroup})
        group->setDarkColours();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *reset = new QPushButton(QStringLiteral("恢复默认"), this);
    auto *apply = new QPushButton(QStringLiteral("应用"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    apply->setDefault(true);
    connect(reset, &QPushButton::clicked, this, &SkinDialog::onResetClicked);
    connect(apply, &QPushButton::clicked, this, &SkinDialog::onApplyClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(reset);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    tabWidget->setCurrentIndex(config.type == 1 ? 0 : config.type == 0 ? 1 : 2);
    // A fixed size, but never smaller than the content in this font (its buttons and the
    // opacity row fell off the bottom edge).
    setFixedSize(QSize(500, 520).expandedTo(layout->minimumSize()));
}

QWidget *SkinDialog::buildGradientPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("选择预设渐变样式:"), page));
    gradientList = new QListWidget(page);
    gradientList->setObjectName(QStringLiteral("gradientList"));
    gradientList->setViewMode(QListView::IconMode);
    gradientList->setIconSize(QSize(120, 40));
    gradientList->setSpacing(8);
    gradientList->setResizeMode(QListView::Adjust);
    gradientList->setMovement(QListView::Static);
    const QList<GradientPreset> presets = SkinManager::instance()->presets();
    for (int i = 0; i < presets.size(); ++i) {
        const GradientPreset &preset = presets.at(i);
        QPixmap icon(120, 40);
        QPainter painter(&icon);
        painter.fillRect(
            icon.rect(),
            ZQ::skinGradient(preset.start, preset.end, preset.horizontal, icon.size()));
        painter.setPen(QColor(80, 80, 80));
        painter.drawRect(0, 0, 119, 39);
        painter.end();
        auto *item = new QListWidgetItem(QIcon(icon), preset.name, gradientList);
        item->setData(Qt::UserRole, i);
        item->setSizeHint(QSize(130, 60));
    }
    connect(gradientList, &QListWidget::itemClicked, this, &SkinDialog::onGradientSelected);
    layout->addWidget(gradientList);
    return page;
}

QWidget *SkinDialog::buildColorPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("选择自定义颜色:"), page));
    auto *row = new QHBoxLayout;
    colorButton = new QPushButton(QStringLiteral("选择颜色..."), page);
    colorButton->setFixedSize(120, 35);
    connect(colorButton, &QPushButton::clicked, this, &SkinDialog::onColorButtonClicked);
    colorPreview = new ColorPreviewWidget(page);
    colorPreview->setObjectName(QStringLiteral("colorSwatch"));
    colorPreview->setMinimumWidth(200);
    colorPreview->setConfig(solidSkin(currentColor));
    row->addWidget(colorButton);
    row->addWidget(colorPreview);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("快捷颜色:"), page));
    static const int quick[12][3]
        = {{45, 45, 48}, {30, 30, 30}, {50, 50, 55}, {40, 50, 70}, {50, 40, 60}, {40, 60, 50},
           {70, 50, 50}, {60, 60, 40}, {50, 50, 70}, {80, 80, 80}, {60, 70, 80}, {70, 60, 80}};
    auto *grid = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        const QColor colour(quick[i][0], quick[i][1], quick[i][2]);
        auto *button = new QPushButton(page);
        button->setFixedSize(40, 30);
        button->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid #555;").arg(colour.name()));
        button->setProperty("presetColor", colour);
        connect(button, &QPushButton::clicked, this,
                [this, button] { chooseColor(button->property("presetColor").value<QColor>()); });
        grid->addWidget(button, i / 6, i % 6);
    }
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget *SkinDialog::buildImagePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("选择背景图片:"), page));
    auto *row = new QHBoxLayout;
    imageButton = new QPushButton(QStringLiteral("选择图片..."), page);
    imageButton->setFixedSize(120, 35);
    connect(imageButton, &QPushButton::clicked, this, &SkinDialog::onImageButtonClicked);
    imagePathLabel = new QLabel(imageFileLabel(imagePath), page);
    imagePathLabel->setObjectName(QStringLiteral("imagePathLabel"));
    imagePathLabel->setStyleSheet(QStringLiteral("color: #888;"));
    row->addWidget(imageButton);
    row->addWidget(imagePathLabel, 1);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("图片预览:"), page));
    imagePreviewLabel = new QLabel(page);
    imagePreviewLabel->setObjectName(QStringLiteral("imagePreviewLabel"));
    imagePreviewLabel->setFixedSize(200, 100);
    imagePreviewLabel->setAlignment(Qt::AlignCenter);
    imagePreviewLabel->setStyleSheet(QStringLiteral("border: 1px solid #555; background: #333;"));
    if (imagePath.isEmpty())
        imagePreviewLabel->setText(QStringLiteral("无预览"));
    else
        showImage(QPixmap(imagePath));
    layout->addWidget(imagePreviewLabel);
    auto *hint = new QLabel(QStringLiteral("提示: 支持 PNG, JPG, BMP 格式的图片"), page);
    hint->setStyleSheet(QStringLiteral("color: #888; font-size: 11px;"));
    layout->addWidget(hint);
    layout->addStretch();
    return page;
}

void SkinDialog::showImage(const QPixmap &image)
{
    if (image.isNull())
        imagePreviewLabel->clear();
    else
        imagePreviewLabel->setPixmap(
            image.scaled(198, 98, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SkinDialog::announce()
{
    preview->setConfig(config);
    emit skinPreview(config);
}

void SkinDialog::onGradientSelected(QListWidgetItem *item)
{
    if (!item)
        return;
    const QList<GradientPreset> presets = SkinManager::instance()->presets();
    const int index = item->data(Qt::UserRole).toInt();
    if (index < 0 || index >= presets.size())
        return;
    config.type = 1;
    config.gradientStart = presets.at(index).start;
    config.gradientEnd = presets.at(index).end;
    config.horizontalGradient = presets.at(index).horizontal;
    announce();
}

void SkinDialog::chooseColor(const QColor &colour)
{
    currentColor = colour;
    config.type = 0;
    config.color = colour;
    colorPreview->setConfig(solidSkin(colour));
    announce();
}

void SkinDialog::onColorButtonClicked()
{
    const QColor colour = ZQ::prompts().getColor(this, currentColor, QStringLiteral("选择颜色"));
    if (colour.isValid())
        chooseColor(colour);
}

void SkinDialog::onImageButtonClicked()
{
    const QString file
        = ZQ::prompts().getOpenFileName(this, QStringLiteral("选择图片"), QString(),
                                        QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
    if (file.isEmpty())
        return;
    const QPixmap image(file);
    if (image.isNull()) {
        ZQ::showMessage(this, QMessageBox::Warning, QStringLiteral("错误"),
                        QStringLiteral("无法加载图片文件"));
        return;
    }
    imagePath = file;
    config.type = 2;
    config.imagePath = file;
    imagePathLabel->setText(imageFileLabel(file));
    showImage(image);
    announce();
}

void SkinDialog::onOpacityChanged(int value)
{
    config.opacity = value;
    opacityLabel->setText(QStringLiteral("%1%").arg(value));
    announce();
}

void SkinDialog::onApplyClicked()
{
    SkinManager::instance()->setCurrentSkin(config);
    accept();
}

void SkinDialog::onResetClicked()
{
    config = SkinConfig();
    currentColor = config.color;
    imagePath.clear();
    opacitySlider->setValue(100);
    colorPreview->setConfig(solidSkin(currentColor));
    imagePathLabel->setText(QStringLiteral("未选择图片"));
    imagePreviewLabel->clear();
    imagePreviewLabel->setText(QStringLiteral("无预览"));
    announce();
}
