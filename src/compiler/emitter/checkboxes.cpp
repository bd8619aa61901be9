// The kind block of check boxes and radio buttons: native automatic BUTTONs whose theme is
// removed so that colours apply ("win32"), or owner-drawn BUTTONs that keep their kind and
// state in window properties and change it in a subclass ("zqwin"). The design's initial
// state, three states and box side apply wherever the control is created.

#include "codegenerator.h"

#include "controlframe.h"
#include "emittertexts.h"
#include "identifiers.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace {

bool flag(const ZQ::DesignComponent &c, const char *name)
{
    return c.properties.value(QLatin1String(name), false).toBool();
}

// 0 unchecked, 1 checked, 2 indeterminate: a three-state box by its checkState text, any
// other by checked.
int initialCheck(const ZQ::DesignComponent &c, bool threeState)
{
    if (!threeState)
        return flag(c, "checked") ? 1 : 0;
    const QString state = c.properties.value(QStringLiteral("checkState")).toString();
    if (state == QStringLiteral("选中"))
        return 1;
    if (state == QStringLiteral("不确定"))
        return 2;
    return 0;
}

} // namespace

void CodeGenerator::emitCheckBox(QTextStream &out, const ZQ::DesignComponent &c,
                                 const ControlFrame &f) const
{
    const bool zqwin = uiBackend() == emitterTexts().backend.zqwin;
    const bool radio = c.type == ZQ::RadioButton;
    const bool threeState = !radio && flag(c, "threeState");
    const int state = initialCheck(c, threeState);
    const bool right
        = c.properties.value(QStringLiteral("checkAlign")).toString() == QStringLiteral("右侧");
    const QString rightButton = right ? QStringLiteral(" | BS_RIGHTBUTTON") : QString();
    QString boxStyle;
    if (radio)
        boxStyle = QStringLiteral("BS_AUTORADIOBUTTON") + rightButton
            + (zqwin ? QStringLiteral(" | BS_OWNERDRAW") : QString());
    else
        boxStyle = (zqwin            ? QStringLiteral("BS_OWNERDRAW")
                        : threeState ? QStringLiteral("BS_AUTO3STATE")
                                     : QStringLiteral("BS_AUTOCHECKBOX"))
            + rightButton;

    const QString in = frameIndent(f.context);
    QString style = f.style;
    switch (f.context) {
    case CreationContext::MainWindow:
        break;
    case CreationContext::TabPage:
        style += radio ? QStringLiteral(" | WS_VISIBLE")
                       : QStringLiteral(" | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS");
        break;
    case CreationContext::SecondaryWindow:
        break;
    }
    out << in << f.handle << " = CreateWindowW(L\"BUTTON\", L\"" << f.text << "\", " << style
        << " | " << boxStyle << ", " << f.geometry << ", " << f.parent << ", " << f.menuArgument()
        << ", g_hInstance, NULL);\n";

    if (!zqwin) {
        if (state == 1)
            out << in << "SendMessageW(" << f.handle << ", BM_SETCHECK, "
                << (threeState ? "1" : "BST_CHECKED") << ", 0);\n";
        else if (state == 2)
            out << in << "SendMessageW(" << f.handle << ", BM_SETCHECK, 2, 0);\n";
        out << in << "ZQ_Win32StripCheckRadioTheme(" << f.handle << ");\n";
        return;
    }
    const char *kind = radio ? "ZQ_ZQWIN_OD_RADIO"
        : threeState         ? "ZQ_ZQWIN_OD_3STATE"
                             : "ZQ_ZQWIN_OD_CHECKBOX";
    out << in << "SetPropW(" << f.handle << ", L\"ZQ_ZqwinOdKind\", (HANDLE)(INT_PTR)" << kind
        << ");\n";
    if (radio)
        out << in << "SetPropW(" << f.handle << ", L\"ZQ_ZqwinRadioGroup\", (HANDLE)L\""
            << escapeWideText(c.properties.value(QStringLiteral("groupName")).toString())
            << "\");\n";
    if (state == 1)
        out << in << "ZQ_ZqwinOdWriteCheckState(" << f.handle << ", BST_CHECKED);\n";
    else if (state == 2)
        out << in << "ZQ_ZqwinOdWriteCheckState(" << f.handle << ", BST_INDETERMINATE);\n";
    out << in << "ZQ_ZqwinAttachOdSubclass(" << f.handle << ");\n";
}
