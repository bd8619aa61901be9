// The translator object's construction, the hand-over from the build controller and the small
// functions kept with it.

#include "codegenerator.h"

#include "nametables.h"
#include "sourcetext.h"
#include "stdlibloader.h"
#include "userclassscan.h"

#include <QColor>
#include <QVector>

CodeGenerator::CodeGenerator()
{
    loadNameTables();
}

void CodeGenerator::loadNameTables()
{
    commandNameMap = NameTables::commandNames();
    defaultArguments = NameTables::defaultArguments();
    commandNameLookup.clear();
    commandNameLookup.reserve(commandNameMap.size());
    resolvedCommandNames = NameMemo();
    windowCommandNames = NameMemo();
    for (auto it = commandNameMap.cbegin(); it != commandNameMap.cend(); ++it) {
        commandNameLookup.insert(it.key(), it.value());
        const QString form = nfkc(it.key());
        if (!commandNamesByForm.contains(form))
            commandNamesByForm.insert(form, it.value());
    }
}

const QString *CodeGenerator::findCommandName(const QString &name) const
{
    const auto it = commandNameLookup.constFind(name);
    return it == commandNameLookup.constEnd() ? nullptr : &*it;
}

void CodeGenerator::resetForBuild()
{
    windowSpecs.clear();
    controlHandleNames.clear();
    controlNames = ComponentNaming::ControlNameTable();
    mainWindowComponents.clear();
    usedHandleVariables.clear();
    externHandleNames.clear();
    mainWindowName.clear();
    currentHandlerObject.clear();
    hasDesign = false;
    // A snapshot of an earlier build must not outlive it; the build sets its own.
    stdlibRegistry.reset();
    programIndexCache.reset();
    catalogueCopy.reset();
}

void CodeGenerator::setClassRegistry(const ClassRegistryMap &registry)
{
    classRegistry = registry;
    scanUserClassDefinitions(sourceText, &classRegistry);
}

void CodeGenerator::setVarTypes(const VarTypesMap &types)
{
    varTypes = types;
}

QString CodeGenerator::uiBackend() const
{
    return uiBackendName.isEmpty() ? QStringLiteral("win32") : uiBackendName;
}

void CodeGenerator::setUiBackend(const QString &backend)
{
    uiBackendName = backend.isEmpty() ? QStringLiteral("win32") : backend;
}

void CodeGenerator::setUseBeautification(bool on)
{
    useBeautification = on;
}

void CodeGenerator::setBeautificationScheme(int scheme)
{
    beautificationScheme = scheme;
}

void CodeGenerator::addExternHandleName(const QString &name)
{
    if (!name.isEmpty())
        externHandleNames.insert(name);
}

void CodeGenerator::setRegistry(std::shared_ptr<const StdlibRegistry> registry)
{
    stdlibRegistry = std::move(registry);
}

std::shared_ptr<const StdlibRegistry> CodeGenerator::registry() const
{
    return stdlibRegistry ? stdlibRegistry : StdlibLoader::instance().snapshot();
}

QString controlKindName(int type)
{
    switch (type) {
    case ZQ::Window:
        return QStringLiteral("窗口");
    case ZQ::GroupBox:
        return QStringLiteral("分组框");
    case ZQ::TabWidget:
        return QStringLiteral("选项卡");
    case ZQ::Panel:
        return QStringLiteral("面板");
    case ZQ::Button:
        return QStringLiteral("按钮");
    case ZQ::Label:
        return QStringLiteral("标签");
    case ZQ::TextBox:
        return QStringLiteral("文本框");
    case ZQ::TextArea:
        return QStringLiteral("多行文本框");
    case ZQ::RichEdit:
        return QStringLiteral("富文本框");
    case ZQ::SuperTextBox:
        return QStringLiteral("超级文本框");
    case ZQ::CheckBox:
        return QStringLiteral("复选框");
    case ZQ::RadioButton:
        return QStringLiteral("单选框");
    case ZQ::ComboBox:
        return QStringLiteral("下拉框");
    case ZQ::ListBox:
        return QStringLiteral("列表框");
    case ZQ::ProgressBar:
        return QStringLiteral("进度条");
    case ZQ::Slider:
        return QStringLiteral("滑块");
    case ZQ::TreeView:
        return QStringLiteral("树形视图");
    case ZQ::ListView:
    case ZQ::Table:
        return QStringLiteral("列表视图");
    case ZQ::DrawingCanvas:
        return QStringLiteral("画布");
    case ZQ::PictureBox:
        return QStringLiteral("图片框");
    case ZQ::HorizontalSpacer:
        return QStringLiteral("水平宛簧");
    case ZQ::VerticalSpacer:
        return QStringLiteral("垂直宛簧");
    default:
        return QStringLiteral("未知");
    }
}

bool hasCustomBackColor(const QMap<QString, QVariant> &properties)
{
    const auto it = properties.constFind(QStringLiteral("backColor"));
    if (it == properties.constEnd())
        return false;
    QColor color;
    if (it->userType() == QMetaType::QColor) {
        color = it->value<QColor>();
    } else {
        const QString text = it->toString().trimmed();
        if (text.isEmpty())
            return false;
        color = QColor(text);
    }
    if (!color.isValid() || color.alpha() == 0)
        return false;
    const bool opaqueWhite
        = color.alpha() == 255 && color.red() == 255 && color.green() == 255 && color.blue() == 255;
    return !opaqueWhite;
}

QString indentSpaces(int level)
{
    // Every statement asks: the usual depths are made once and shared.
    static const QVector<QString> common = [] {
        QVector<QString> texts;
        for (int i = 0; i < 16; ++i)
            texts.append(QString(i * 4, QLatin1Char(' ')));
        return texts;
    }();
    if (level <= 0)
        return QString();
    return level < common.size() ? common.at(level) : QString(level * 4, QLatin1Char(' '));
}
