#include "zqwincontroltype.h"

#include "buildrecords.h"

#include <iterator>

namespace {

struct KindInfo
{
    const char *displayName;
    int minimumWidth;
    int minimumHeight;
    const char *defaultEvent;
};

// Indexed by the kind's value.
const KindInfo kinds[] = {
    {"窗口", 200, 100, "创建完毕"},
    {"按钮", 40, 24, "单击"},
    {"标签", 30, 20, "单击"},
    {"文本框", 60, 22, "文本改变"},
    {"复选框", 72, 20, "值改变"},
    {"单选框", 72, 20, "值改变"},
    {"多行文本框", 80, 48, "文本改变"},
    {"下拉框", 80, 24, "单击"},
    {"分组框", 120, 60, "单击"},
    {"表格", 160, 80, "单击"},
    {"图片框", 48, 48, "双击"},
};

const KindInfo unknownKind = {"未知", 30, 20, "单击"};

const KindInfo &infoOf(ZQWinControlType type)
{
    const int index = int(type);
    return index >= 0 && index < int(std::size(kinds)) ? kinds[index] : unknownKind;
}

} // namespace

QString zqwinTypeDisplayName(ZQWinControlType type)
{
    return QString::fromUtf8(infoOf(type).displayName);
}

QSizeF zqwinMinimumSize(ZQWinControlType type)
{
    const KindInfo &info = infoOf(type);
    return QSizeF(info.minimumWidth, info.minimumHeight);
}

QString zqwinDefaultEventName(ZQWinControlType type)
{
    return QString::fromUtf8(infoOf(type).defaultEvent);
}

int zqwinLegacyComponentType(ZQWinControlType type)
{
    return ZQ::componentTypeOfZqwinKind(int(type));
}
