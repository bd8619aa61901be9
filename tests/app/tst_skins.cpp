// Skins: the stored skin and its keys, the presets, the skin dialog's choices and previews, and
// the frameless window putting the previewed or the stored skin on its title bar.

#include "apppaths.h"
#include "customtitlebar.h"
#include "framelessmainwindow.h"
#include "scriptedpromptservice.h"
#include "skindialog.h"
#include "skinmanager.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Returns the first descendant button whose text is exactly the one given, or nullptr. Callers use
// the result at once, so the text passed in must match the one on the screen, dots included, as in
// "选择图片...".
QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Finds a quick colour by the "presetColor" property the button carries, as these buttons are told
// apart by colour and not by text. A button without the property yields an invalid QColor, which
// equals no real colour, so it is passed over.
QPushButton *quickColourButton(QWidget *dialog, const QColor &colour)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->property("presetColor").value<QColor>() == colour)
            return button;
    }
    return nullptr;
}

// Clicks the preset gradient of that name in the dialog's list (showing its tab first).
bool clickPreset(QWidget *dialog, const QString &name)
{
    auto *tabs = dialog->findChild<QTabWidget *>();
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("gradientList"));
    if (!tabs || !list)
        return false;
    // The list sits on the first tab. The click below goes to a position on the screen, so that
    // tab has to be the one showing.
    tabs->setCurrentIndex(0);
    const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
    // Exactly one match is required: a missing name and a duplicated one both make the helper
    // return false.
    if (items.size() != 1)
        return false;
    // Scrolling comes first and the pending events are run after it, so that the rectangle asked
    // for below is where the item ends up. Otherwise a preset far down the list could be clicked
    // at a stale position.
    list->scrollToItem(items.first());
    QApplication::processEvents();
    // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
    // coordinates, so the two go together.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
    return true;
}

// Renders the bar into an image of its own size, so tests can read colours without a screen grab.
QImage paintedBar(CustomTitleBar *bar)
{
    QImage image(bar->size(), QImage::Format_RGB32);
    // The white ground makes translucent skins predictable: what the bar lets through is 255 in
    // each channel.
    image.fill(Qt::white);
    // DrawChildren without DrawWindowBackground keeps the palette's window colour from being
    // painted under the bar, where it would cover the white and change the blended colours.
    bar->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A pixel of the bar away from the icon, the title and the buttons.
QColor barPixel(CustomTitleBar *bar, int x, int y)
{
    // Renders afresh on each call, so two calls around a skin change see the two states.
    return paintedBar(bar).pixelColor(x, y);
}

} // namespace

// Each test runs on its own temporary application directory. The SkinManager instance is shared by
// all of them, so it is reloaded whenever the file under it is exchanged.
class TestSkins : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyFileGivesTheDefaultSkin();
    void storedValuesReadBack();
    void unparsableColoursReadAsDefaults();
    void storedOpacityAboveHundredPaintsFull();
    void presetsInOrder();
    void gradientDirection();
    void lowStoredOpacityKeepsItsValueUntilMoved();
    void resetPreviews_data();
    void resetPreviews();
    void presetAfterImageKeepsThePath();
    void imageThatDoesNotLoadChangesNothing();
    void cancelAfterPreviewsStoresNothing();
    void applyStoresAndRepaints();

private:
    // Writes the given "skin/..." keys to the settings file and makes the manager read them.
    void writeSkin(const QMap<QString, QVariant> &keys);
    QString iniText() const;

    // Owned by hand: created in init() and deleted in cleanup(), so it is valid for the length of
    // one test.
    QTemporaryDir *m_dir = nullptr;
};

void TestSkins::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // The path is redirected before the reload; the other way round the manager would keep values
    // read from the previous location.
    ZQ::setApplicationDirPathForTests(m_dir->path());
    SkinManager::instance()->reloadForTests();
}

void TestSkins::cleanup()
{
    // The application path is moved off the temporary directory before that directory and its
    // files are deleted.
    ZQ::setApplicationDirPathForTests(QString());
    delete m_dir;
    m_dir = nullptr;
}

void TestSkins::writeSkin(const QMap<QString, QVariant> &keys)
{
    {
        // The inner scope matters: the QSettings destructor writes pending values to the file, so
        // they are on disk before the manager reloads below.
        QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
        for (auto it = keys.begin(); it != keys.end(); ++it)
            settings.setValue(it.key(), it.value());
    }
    SkinManager::instance()->reloadForTests();
}

QString TestSkins::iniText() const
{
    QFile file(ZQ::settingsIniPath());
    // A settings file that was not created reads as empty text. The cancel test counts on this,
    // since it may run without anything having been written.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void TestSkins::emptyFileGivesTheDefaultSkin()
{
    QFile empty(ZQ::settingsIniPath());
    // The temporary directory starts out bare, so the folder of the settings file may have to be
    // made before the file can be opened.
    QVERIFY(QDir().mkpath(QFileInfo(empty).path()));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    SkinManager::instance()->reloadForTests();
    const SkinConfig skin = SkinManager::instance()->currentSkin();
    QCOMPARE(skin.type, 0);
    QCOMPARE(skin.color, QColor(45, 45, 48));
    QCOMPARE(skin.gradientStart, QColor(45, 45, 48));
    QCOMPARE(skin.gradientEnd, QColor(30, 30, 33));
    QVERIFY(skin.horizontalGradient);
    QCOMPARE(skin.imagePath, QString());
    QCOMPARE(skin.opacity, 100);

    FramelessMainWindow shell;
    shell.show();
    // Nothing in this test connects the manager's signal to the window, so the slot is called
    // directly to put the skin on the bar.
    shell.onSkinChanged();
    QCOMPARE(barPixel(shell.titleBarWidget(), 300, 20), QColor(45, 45, 48));
}

void TestSkins::storedValuesReadBack()
{
    SkinConfig skin;
    skin.type = 1;
    // The three colours differ in every channel, so a swapped channel or mixed-up key shows. They
    // also cover the text form: hex letters are written in lower case, and (1, 2, 3) needs its
    // leading zeros, "#010203".
    skin.color = QColor(0xAB, 0xCD, 0xEF);
    skin.gradientStart = QColor(1, 2, 3);
    skin.gradientEnd = QColor(250, 251, 252);
    skin.horizontalGradient = false;
    skin.imagePath = QStringLiteral("/pictures/sky.png");
    skin.opacity = 55;
    QSignalSpy changed(SkinManager::instance(), &SkinManager::skinChanged);
    SkinManager::instance()->setCurrentSkin(skin);
    // Storing a whole skin announces one change, not one for each field.
    QCOMPARE(changed.count(), 1);

    const QString text = iniText();
    QVERIFY2(text.contains(QStringLiteral("color=#abcdef")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("gradientStart=#010203")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("gradientEnd=#fafbfc")), qPrintable(text));

    // The reload drops what the manager holds in memory, so the comparisons below are against
    // values that went through the file.
    SkinManager::instance()->reloadForTests();
    const SkinConfig back = SkinManager::instance()->currentSkin();
    QCOMPARE(back.type, 1);
    QCOMPARE(back.color, skin.color);
    QCOMPARE(back.gradientStart, skin.gradientStart);
    QCOMPARE(back.gradientEnd, skin.gradientEnd);
    QCOMPARE(back.horizontalGradient, false);
    QCOMPARE(back.imagePath, skin.imagePath);
    QCOMPARE(back.opacity, 55);
}

void TestSkins::unparsableColoursReadAsDefaults()
{
    // Each colour is judged by itself: the two bad strings fall back to the default of their own
    // key, while the valid gradient start between them is kept.
    writeSkin({{QStringLiteral("skin/color"), QStringLiteral("#zz")},
               {QStringLiteral("skin/gradientStart"), QStringLiteral("#102030")},
               {QStringLiteral("skin/gradientEnd"), QStringLiteral("banana")}});
    const SkinConfig skin = SkinManager::instance()->currentSkin();
    QCOMPARE(skin.color, QColor(45, 45, 48));
    QCOMPARE(skin.gradientStart, QColor(0x10, 0x20, 0x30));
    QCOMPARE(skin.gradientEnd, QColor(30, 30, 33));
    // The file is not rewritten by reading it.
    QVERIFY(iniText().contains(QStringLiteral("color=#zz")));
}

void TestSkins::storedOpacityAboveHundredPaintsFull()
{
    writeSkin({{QStringLiteral("skin/color"), QStringLiteral("#ffffff")},
               {QStringLiteral("skin/opacity"), 150}});
    // The stored 150 is kept as it is in the skin and is limited to 100 further on, by the title
    // bar.
    QCOMPARE(SkinManager::instance()->currentSkin().opacity, 150);
    FramelessMainWindow shell;
    shell.show();
    shell.onSkinChanged();
    QCOMPARE(shell.titleBarWidget()->backgroundOpacity(), 100);

    writeSkin({{QStringLiteral("skin/color"), QStringLiteral("#000000")},
               {QStringLiteral("skin/opacity"), 50}});
    shell.onSkinChanged();
    // Black at one half over the white the bar is rendered on.
    const QColor half = barPixel(shell.titleBarWidget(), 300, 20);
    // Half of white is 127.5, so 128 is expected, and the margin of 2 leaves room for rounding in
    // the blend.
    QVERIFY2(qAbs(half.red() - 128) <= 2, qPrintable(half.name()));
}

void TestSkins::presetsInOrder()
{
    const QList<GradientPreset> presets = SkinManager::instance()->presets();
    // The order of the presets is part of what is checked here, so inserting one in the middle
    // shifts the positions below and fails the test.
    QCOMPARE(presets.size(), 23);
    QCOMPARE(presets.first().name, QStringLiteral("深邃黑夜"));
    QCOMPARE(presets.at(3).name, QStringLiteral("海洋蓝"));
    QCOMPARE(presets.at(3).start, QColor(30, 80, 150));
    QCOMPARE(presets.at(3).end, QColor(20, 50, 100));
    QCOMPARE(presets.at(18).name, QStringLiteral("海天一色"));
    QVERIFY(!presets.at(18).horizontal);
    QCOMPARE(presets.at(19).name, QStringLiteral("晨曦微光"));
    QVERIFY(!presets.at(19).horizontal);
    QCOMPARE(presets.last().name, QStringLiteral("矩阵绿"));
    QCOMPARE(presets.last().end, QColor(0, 80, 50));
    // Entries 18 and 19 were seen to be vertical above; a total of two shows that the other 21 are
    // horizontal.
    int vertical = 0;
    for (const GradientPreset &preset : presets)
        vertical += preset.horizontal ? 0 : 1;
    QCOMPARE(vertical, 2);
}

void TestSkins::gradientDirection()
{
    writeSkin({{QStringLiteral("skin/type"), 1},
               {QStringLiteral("skin/gradientStart"), QStringLiteral("#ff0000")},
               {QStringLiteral("skin/gradientEnd"), QStringLiteral("#0000ff")},
               {QStringLiteral("skin/horizontalGradient"), false}});
    FramelessMainWindow shell;
    shell.show();
    shell.onSkinChanged();
    CustomTitleBar *bar = shell.titleBarWidget();
    // Top to bottom: the same colour along a row, reddish at the top, bluish at the bottom.
    QImage image = paintedBar(bar);
    // With a vertical gradient the colour depends on y alone, so two points far apart on one row
    // must be equal.
    QCOMPARE(image.pixelColor(200, 2), image.pixelColor(600, 2));
    QVERIFY(image.pixelColor(200, 2).red() > 200);
    QVERIFY(image.pixelColor(200, 37).blue() > 200);

    // A preset brings its own direction: "海洋蓝" runs left to right.
    bool done = false;
    // The click on the skin button does not return until the dialog is closed, so the steps inside
    // the dialog are queued beforehand. The timer fires in the dialog's own event loop, finds the
    // dialog as a child of the window and closes it with "应用".
    QTimer::singleShot(0, this, [&] {
        auto *dialog = shell.findChild<SkinDialog *>();
        if (dialog && clickPreset(dialog, QStringLiteral("海洋蓝")))
            buttonWithText(dialog, QStringLiteral("应用"))->click();
        done = true;
    });
    bar->findChild<QPushButton *>(QStringLiteral("skinButton"))->click();
    // True if the timer ran before the click returned. That the preset was applied is shown by the
    // checks on the bar after it.
    QVERIFY(done);
    QVERIFY(bar->isGradientMode());
    QVERIFY(bar->isHorizontalGradient());
    image = paintedBar(bar);
    // Now the roles are swapped: one column has one colour from top to bottom, and x = 0 shows the
    // exact start colour of the preset.
    QCOMPARE(image.pixelColor(200, 3), image.pixelColor(200, 36));
    QCOMPARE(image.pixelColor(0, 20), QColor(30, 80, 150));
    // The file said false before; applying the preset replaced the stored direction too.
    QCOMPARE(SkinManager::instance()->currentSkin().horizontalGradient, true);
}

void TestSkins::lowStoredOpacityKeepsItsValueUntilMoved()
{
    // 10 lies below the slider's minimum of 30. The slider can go no lower than 30, but the label
    // and the skin must still say 10, so that opening the dialog does not by itself change the
    // stored value.
    writeSkin({{QStringLiteral("skin/opacity"), 10}});
    SkinDialog dialog;
    auto *slider = dialog.findChild<QSlider *>(QStringLiteral("opacitySlider"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("opacityLabel"));
    QCOMPARE(slider->minimum(), 30);
    QCOMPARE(slider->maximum(), 100);
    QCOMPARE(slider->value(), 30);
    QCOMPARE(label->text(), QStringLiteral("10%"));
    QCOMPARE(dialog.skinConfig().opacity, 10);

    QSignalSpy previews(&dialog, &SkinDialog::skinPreview);
    // The first real move replaces the 10: the preview carries 45, and the move sends one preview.
    slider->setValue(45);
    QCOMPARE(label->text(), QStringLiteral("45%"));
    QCOMPARE(previews.count(), 1);
    QCOMPARE(previews.first().first().value<SkinConfig>().opacity, 45);
}

void TestSkins::resetPreviews_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("previews");
    // QSlider signals a change only if its value differs. From 100 the reset leaves the slider
    // where it is and just one preview is sent; from 60 the slider moves to 100 and that adds a
    // second.
    QTest::newRow("slider already at 100") << 100 << 1;
    QTest::newRow("slider elsewhere") << 60 << 2;
}

void TestSkins::resetPreviews()
{
    QFETCH(int, stored);
    QFETCH(int, previews);
    writeSkin({{QStringLiteral("skin/type"), 2},
               {QStringLiteral("skin/imagePath"), QStringLiteral("/gone.png")},
               {QStringLiteral("skin/color"), QStringLiteral("#ffffff")},
               {QStringLiteral("skin/opacity"), stored}});
    const QString storedText = iniText();
    SkinDialog dialog;
    // The dialog opens on the tab of the stored type, here 2 for an image. The label shows the
    // bare file name, although no such picture has to exist.
    QCOMPARE(dialog.findChild<QTabWidget *>()->currentIndex(), 2);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("imagePathLabel"))->text(),
             QStringLiteral("gone.png"));
    QSignalSpy spy(&dialog, &SkinDialog::skinPreview);
    buttonWithText(&dialog, QStringLiteral("恢复默认"))->click();
    QCOMPARE(spy.count(), previews);
    // With two previews the last one counts: it is what the window is left showing, and it must
    // hold the complete default skin.
    const SkinConfig last = spy.last().first().value<SkinConfig>();
    QCOMPARE(last.type, 0);
    QCOMPARE(last.color, QColor(45, 45, 48));
    QCOMPARE(last.opacity, 100);
    QCOMPARE(last.imagePath, QString());
    QCOMPARE(dialog.findChild<QSlider *>(QStringLiteral("opacitySlider"))->value(), 100);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("imagePathLabel"))->text(),
             QStringLiteral("未选择图片"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("imagePreviewLabel"))->text(),
             QStringLiteral("无预览"));
    // The type is back to 0, yet the reset leaves the user on the tab they were on.
    QCOMPARE(dialog.findChild<QTabWidget *>()->currentIndex(), 2);
    QCOMPARE(iniText(), storedText); // nothing is stored before "应用"
}

void TestSkins::presetAfterImageKeepsThePath()
{
    const QString picture = m_dir->filePath(QStringLiteral("sky.png"));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    QVERIFY(image.save(picture));

    SkinDialog dialog;
    // The preset is clicked by position later on, so the dialog has to be shown and laid out.
    dialog.show();
    QSignalSpy spy(&dialog, &SkinDialog::skinPreview);
    {
        // The answers are queued before the click, because the question is asked and answered
        // inside it. The service is not handed to the dialog; it lives just for this block.
        ZQTest::ScriptedPromptService prompts;
        prompts.answerPath(ZQTest::ScriptedPromptService::Kind::OpenFile, picture);
        buttonWithText(&dialog, QStringLiteral("选择图片..."))->click();
        QCOMPARE(prompts.questions().first().title, QStringLiteral("选择图片"));
        QCOMPARE(prompts.questions().first().filter,
                 QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(dialog.skinConfig().type, 2);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("imagePathLabel"))->text(),
             QStringLiteral("sky.png"));
    const QPixmap thumb = dialog.findChild<QLabel *>(QStringLiteral("imagePreviewLabel"))
                              ->pixmap(Qt::ReturnByValue);
    // The thumbnail keeps the 2:1 shape: 200 x 100 scaled by 0.98 gives 196 x 98.
    QCOMPARE(thumb.size(), QSize(196, 98));

    QVERIFY(clickPreset(&dialog, QStringLiteral("紫罗兰")));
    QCOMPARE(spy.count(), 2);
    const SkinConfig skin = dialog.skinConfig();
    QCOMPARE(skin.type, 1);
    QCOMPARE(skin.gradientStart, QColor(100, 60, 150));
    // Choosing a gradient changes the type to 1 but leaves the path in the skin, so the picture
    // choice is not lost.
    QCOMPARE(skin.imagePath, picture);
}

void TestSkins::imageThatDoesNotLoadChangesNothing()
{
    // The name ends in .png but the bytes are no picture, so the failure comes from loading the
    // file and not from choosing it.
    const QString broken = m_dir->filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PNG? no");
    file.close();

    SkinDialog dialog;
    const SkinConfig before = dialog.skinConfig();
    QSignalSpy spy(&dialog, &SkinDialog::skinPreview);
    {
        ZQTest::ScriptedPromptService prompts;
        prompts.answerPath(ZQTest::ScriptedPromptService::Kind::OpenFile, broken);
        prompts.answerButton(QMessageBox::Ok);
        buttonWithText(&dialog, QStringLiteral("选择图片..."))->click();
        // Two questions in order: the file choice, then the warning, which takes the queued Ok.
        QCOMPARE(prompts.questions().size(), 2);
        QCOMPARE(prompts.questions().at(1).title, QStringLiteral("错误"));
        QCOMPARE(prompts.questions().at(1).text, QStringLiteral("无法加载图片文件"));
        QCOMPARE(prompts.questions().at(1).icon, QMessageBox::Warning);
    }
    // No preview is sent for a failed load, so the window's title bar is not touched either.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(dialog.skinConfig().type, before.type);
    QCOMPARE(dialog.skinConfig().imagePath, QString());
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("imagePathLabel"))->text(),
             QStringLiteral("未选择图片"));

    // A cancelled file choice asks nothing more.
    ZQTest::ScriptedPromptService prompts;
    prompts.answerPath(ZQTest::ScriptedPromptService::Kind::OpenFile, QString());
    buttonWithText(&dialog, QStringLiteral("选择图片..."))->click();
    QCOMPARE(spy.count(), 0);
}

void TestSkins::cancelAfterPreviewsStoresNothing()
{
    FramelessMainWindow shell;
    shell.show();
    shell.onSkinChanged();
    CustomTitleBar *bar = shell.titleBarWidget();
    QList<QColor> during;
    int previews = 0;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = shell.findChild<SkinDialog *>();
        if (!dialog)
            return;
        // Counts the previews on the dialog itself: one for the preset, one for the quick colour
        // and one for the picked colour make 3.
        connect(dialog, &SkinDialog::skinPreview, this, [&] { ++previews; });
        clickPreset(dialog, QStringLiteral("森林绿"));
        // Read at x = 0, where a left-to-right gradient shows its pure start colour. The solid
        // colours that follow can be read anywhere, so they use x = 300.
        during << barPixel(bar, 0, 20);
        dialog->findChild<QTabWidget *>()->setCurrentIndex(1);
        quickColourButton(dialog, QColor(80, 80, 80))->click();
        during << barPixel(bar, 300, 20);
        {
            ZQTest::ScriptedPromptService prompts;
            prompts.answerColour(QColor(200, 10, 10));
            buttonWithText(dialog, QStringLiteral("选择颜色..."))->click();
        }
        during << barPixel(bar, 300, 20);
        buttonWithText(dialog, QStringLiteral("取消"))->click();
    });
    bar->findChild<QPushButton *>(QStringLiteral("skinButton"))->click();
    QCOMPARE(previews, 3);
    QCOMPARE(during,
             (QList<QColor> {QColor(40, 100, 60), QColor(80, 80, 80), QColor(200, 10, 10)}));
    // The previews reached the bar while the dialog was open, but no skin key may have got into
    // the file.
    QVERIFY2(!iniText().contains(QStringLiteral("skin")), qPrintable(iniText()));
    QVERIFY(!bar->isGradientMode());
    // Cancelling puts the stored skin back on the bar, here the default colour, and ends the
    // gradient mode.
    QCOMPARE(barPixel(bar, 300, 20), QColor(45, 45, 48));
}

void TestSkins::applyStoresAndRepaints()
{
    FramelessMainWindow shell;
    shell.show();
    // Here the real signal drives the repaint: "应用" stores the skin, the manager reports the
    // change and the window updates its bar.
    connect(SkinManager::instance(), &SkinManager::skinChanged, &shell,
            &FramelessMainWindow::onSkinChanged);
    CustomTitleBar *bar = shell.titleBarWidget();
    QTimer::singleShot(0, this, [&] {
        auto *dialog = shell.findChild<SkinDialog *>();
        if (!dialog)
            return;
        dialog->findChild<QTabWidget *>()->setCurrentIndex(1);
        quickColourButton(dialog, QColor(60, 70, 80))->click();
        dialog->findChild<QSlider *>(QStringLiteral("opacitySlider"))->setValue(70);
        buttonWithText(dialog, QStringLiteral("应用"))->click();
    });
    bar->findChild<QPushButton *>(QStringLiteral("skinButton"))->click();
    const QString text = iniText();
    // 60, 70 and 80 are 3c, 46 and 50 in hex.
    QVERIFY2(text.contains(QStringLiteral("color=#3c4650")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("opacity=70")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("type=0")), qPrintable(text));
    // The bar's own values are compared and not a pixel: at opacity 70 a red of 60 over white
    // would paint as about 118 (42 + 76.5).
    QCOMPARE(bar->solidColor(), QColor(60, 70, 80));
    QCOMPARE(bar->backgroundOpacity(), 70);
}

QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
