#include "d2dcontroltype.h"

namespace {

struct KindInfo
{
    const char16_t *displayName;
    qreal width;
    qreal height;
    const char *element; // in the window file; "" for the main window
};

// Indexed by the kind's number.
constexpr KindInfo kinds[] = {
    {u"窗口", 800, 600, ""},
    {u"按钮", 100, 32, "Button"},
    {u"标签", 80, 24, "Label"},
    {u"文本框", 150, 28, "Edit"},
    {u"复选框", 100, 24, "CheckBox"},
    {u"单选框", 100, 24, "Radio"},
    {u"文本区域", 200, 100, "TextArea"},
    {u"下拉框", 150, 28, "ComboBox"},
    {u"分组框", 300, 200, "GroupBox"},
    {u"图片框", 200, 150, "PictureBox"},
};

constexpr int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));

const KindInfo *info(D2DControlType type)
{
    const int index = int(type);
    return index >= 0 && index < kindCount ? &kinds[index] : nullptr;
}

} // namespace

QString d2dTypeDisplayName(D2DControlType type)
{
    const KindInfo *kind = info(type);
    return kind ? QString::fromUtf16(kind->displayName) : QStringLiteral("未知");
}

QSizeF d2dDefaultSize(D2DControlType type)
{
    const KindInfo *kind = info(type);
    return kind ? QSizeF(kind->width, kind->height) : QSizeF(100, 30);
}

QString d2dElementName(D2DControlType type)
{
    const KindInfo *kind = info(type);
    return kind ? QString::fromLatin1(kind->element) : QString();
}

D2DControlType d2dTypeForElement(const QString &element)
{
    for (int i = int(D2DControlType::Button); i < kindCount; ++i) {
        if (element == QLatin1String(kinds[i].element))
            return D2DControlType(i);
    }
    return D2DControlType::None;
}
