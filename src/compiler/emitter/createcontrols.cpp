// Section "// DA_ZOR_CREATECONTROLS_BEGIN": CreateControls between its two markers, which the
// build's framework split cuts into a unit of its own. Three passes over the main window's
// components: those not on a tab page (with the main window, a layout or a group box as
// parent), those on tab pages, and the contents of group boxes on tab pages. Each control gets
// its kind block and the common per-control block of its pass.

#include "codegenerator.h"

#include "controlframe.h"
#include "emitrun.h"
#include "identifiers.h"

#include <QHash>
#include <QPoint>
#include <QTextStream>

using namespace Win32Emitter;

namespace {

const QString passStyle = QStringLiteral("WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS");
const QString tabPageStyle = QStringLiteral("WS_CHILD");

bool isLayout(int type)
{
    return type == ZQ::HorizontalLayout || type == ZQ::VerticalLayout || type == ZQ::GridLayout;
}

bool isSpring(int type)
{
    return type == ZQ::HorizontalSpacer || type == ZQ::VerticalSpacer;
}

// The key name of a component: its id, else its "name" property, else "ctrl_" and its index.
QString keyName(const ZQ::DesignComponent &c, int index)
{
    if (!c.id.isEmpty())
        return c.id;
    const auto name = c.properties.constFind(QStringLiteral("name"));
    if (name != c.properties.constEnd())
        return name.value().toString();
    return QStringLiteral("ctrl_") + QString::number(index);
}

QString property(const ZQ::DesignComponent &c, const char *name)
{
    return c.properties.value(QLatin1String(name)).toString();
}

QString geometry(const QString &window, int x, int y, int width, int height)
{
    return QStringLiteral("ZQ_ScaleX(%1, %2), ZQ_ScaleY(%1, %3), ZQ_ScaleX(%1, %4), "
                          "ZQ_ScaleY(%1, %5)")
        .arg(window)
        .arg(x)
        .arg(y)
        .arg(width)
        .arg(height);
}

// The page offset of controls on a tab widget, from its tab position.
QPoint tabPageOffset(const ZQ::DesignComponent &tabWidget)
{
    const QString position = tabWidget.properties.value(QStringLiteral("tabPosition")).toString();
    if (position == QStringLiteral("下方") || position == QStringLiteral("bottom")
        || position == QStringLiteral("右侧") || position == QStringLiteral("right"))
        return {2, 2};
    if (position == QStringLiteral("左侧") || position == QStringLiteral("left"))
        return {62, 2};
    return {2, 27};
}

struct GroupBoxEntry
{
    QString handle;
    QPoint clientPosition;
};

// What the frame derives before it writes a control.
struct FrameTables
{
    QPoint windowOrigin {10, 10};
    int captionHeight = 30;
    bool local = false;
    QHash<QString, int> tabWidgetIndexByName;
    QHash<QString, QString> layoutHandleByName;
    QHash<QString, QPoint> layoutPositionByName;
    QHash<QString, GroupBoxEntry> groupBoxByName;

    QPoint clientPosition(const ZQ::DesignComponent &c) const
    {
        if (local)
            return {c.x, c.y};
        return {c.x - windowOrigin.x(), c.y - windowOrigin.y() - captionHeight};
    }
};

// The kinds whose creation blocks come in a later wave: their kind block writes nothing yet.
bool kindNotCreatedYet(int type)
{
    switch (type) {
    case ZQ::GroupBox:
    case ZQ::TabWidget:
    case ZQ::Label:
    case ZQ::RichEdit:
    case ZQ::SuperTextBox:
    case ZQ::CheckBox:
    case ZQ::RadioButton:
    case ZQ::ComboBox:
    case ZQ::ListBox:
    case ZQ::ProgressBar:
    case ZQ::Slider:
    case ZQ::TreeView:
    case ZQ::ListView:
    case ZQ::Table:
    case ZQ::DrawingCanvas:
    case ZQ::PictureBox:
        return true;
    default:
        return false;
    }
}

// Whether the kind block writes a window in this context (the common block and the tab
// registration follow only then).
bool controlKindIsCreated(int type, CreationContext context)
{
    if (context == CreationContext::TabGroupBox)
        return type != ZQ::Label && type != ZQ::CheckBox && type != ZQ::RadioButton
            && type != ZQ::ComboBox;
    return !kindNotCreatedYet(type);
}

// The plain STATIC window of kinds without a block of their own, and of layouts.
void writePlainContainer(QTextStream &out, const ControlFrame &frame)
{
    switch (frame.context) {
    case CreationContext::MainWindow:
        out << "    " << frame.handle << " = CreateWindowW(L\"STATIC\", L\"" << frame.text << "\", "
            << frame.style << ", " << frame.geometry << ", " << frame.parent
            << ", NULL, g_hInstance, NULL);\n";
        break;
    case CreationContext::TabPage:
        out << "            " << frame.handle << " = CreateWindowW(L\"STATIC\", L\"" << frame.text
            << "\", " << frame.style << " | WS_VISIBLE, " << frame.geometry
            << ", hTabPanel, NULL, g_hInstance, NULL);\n";
        break;
    case CreationContext::TabGroupBox:
        out << "            " << frame.handle << " = CreateWindowW(L\"STATIC\", L\"" << frame.text
            << "\", " << frame.style << ", " << frame.geometry << ", " << frame.parent
            << ", (HMENU)IDC_CTRL_" << frame.index << ", g_hInstance, NULL);\n";
        break;
    case CreationContext::SecondaryWindow:
        out << "    " << frame.handle
            << " = CreateWindowW(L\"STATIC\", L\"\", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, "
            << frame.geometry << ", " << frame.parent << ", NULL, g_hInstance, NULL);\n";
        break;
    }
}

} // namespace

void CodeGenerator::emitControlKindBlock(QTextStream &out, const ZQ::DesignComponent &component,
                                         const ControlFrame &frame) const
{
    const int type = component.type;
    const bool groupBoxChild = frame.context == CreationContext::TabGroupBox;
    // Inside group boxes on tab pages only these kinds have creation statements of their own.
    const bool ownInGroupBox = type == ZQ::Button || type == ZQ::Label || type == ZQ::TextBox
        || type == ZQ::CheckBox || type == ZQ::RadioButton || type == ZQ::ComboBox;
    if (groupBoxChild && !ownInGroupBox) {
        writePlainContainer(out, frame);
        return;
    }
    if (kindNotCreatedYet(type))
        return;
    switch (type) {
    case ZQ::Button:
        emitButton(out, component, frame);
        return;
    case ZQ::TextBox:
    case ZQ::TextArea:
        emitTextBox(out, component, frame);
        return;
    default:
        // Panels, layouts on tab pages and kinds without a block of their own.
        writePlainContainer(out, frame);
        return;
    }
}

void CodeGenerator::emitCreateControls(QTextStream &out, EmitRun &run)
{
    const QList<ZQ::DesignComponent> &list = mainWindowComponents;
    const QStringList &handles = run.names.mainWindow.handles;

    out << "\n// DA_ZOR_CREATECONTROLS_BEGIN\n"
           "void CreateControls(HWND hwnd) {\n"
           "    HFONT hFont = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, "
           "DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, "
           "DEFAULT_PITCH | FF_DONTCARE, L\"Microsoft YaHei UI\");\n"
           "    // The DPI of every control font, asked once.\n"
           "    const int _zqFontDpi = (int)ZQ_GetDpiForScaling(hwnd, TRUE);\n"
           "    (void)hFont;\n"
           "    (void)_zqFontDpi;\n";
    if (run.d2dControls)
        out << "    ZQ_D2DStdControls_Register();\n";

    FrameTables t;
    t.local = run.localCoordinates;
    t.captionHeight = uiBackendName == QStringLiteral("zqwin") ? 40 : 30;
    if (!t.local) {
        for (const ZQ::DesignComponent &c : list) {
            if (c.type == ZQ::Window) {
                t.windowOrigin = {c.x, c.y};
                break;
            }
        }
    }
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).type == ZQ::TabWidget)
            t.tabWidgetIndexByName.insert(keyName(list.at(i), i), i);
    }
    for (int i = 0; i < list.size(); ++i) {
        const ZQ::DesignComponent &c = list.at(i);
        const QString key = keyName(c, i);
        if (isLayout(c.type) && !key.isEmpty()) {
            t.layoutHandleByName.insert(key, handles.value(i));
            t.layoutPositionByName.insert(key, QPoint(c.x, c.y));
        } else if (c.type == ZQ::GroupBox) {
            t.groupBoxByName.insert(key, {handles.value(i), t.clientPosition(c)});
        }
    }

    // Pass 1: the main window's own controls. Layouts come first as plain containers, so that
    // the controls placed in them have a parent window wherever they stand in the list.
    const auto writeFirstPass = [&](int i) {
        const ZQ::DesignComponent &c = list.at(i);
        ControlFrame frame;
        frame.context = CreationContext::MainWindow;
        frame.handle = handles.value(i);
        frame.text = escapeWideText(property(c, "text"));
        frame.style = passStyle;
        frame.index = i;
        frame.width = qMax(10, c.width);
        frame.height = qMax(10, c.height);
        QPoint pos = t.clientPosition(c);
        pos.setX(qMax(0, pos.x()));
        pos.setY(qMax(0, pos.y()));
        frame.parent = QStringLiteral("hwnd");
        const QString layout = property(c, "_parentLayout");
        const QString groupBox = property(c, "_parentGroupBox");
        if (!layout.isEmpty() && t.layoutHandleByName.contains(layout)) {
            frame.parent = t.layoutHandleByName.value(layout);
            const QPoint origin = t.layoutPositionByName.value(layout);
            pos = {c.x - origin.x(), c.y - origin.y()};
        } else if (!groupBox.isEmpty() && t.groupBoxByName.contains(groupBox)) {
            const GroupBoxEntry &entry = t.groupBoxByName[groupBox];
            frame.parent = entry.handle;
            const QPoint client = t.clientPosition(c);
            pos = client - entry.clientPosition;
        }
        frame.scaleWindow = frame.parent;
        frame.geometry = geometry(frame.parent, pos.x(), pos.y(), frame.width, frame.height);
        if (isLayout(c.type)) {
            // The container statement of secondary windows: no text, no identifier.
            ControlFrame container = frame;
            container.context = CreationContext::SecondaryWindow;
            writePlainContainer(out, container);
        } else {
            emitControlKindBlock(out, c, frame);
        }
        if (isLayout(c.type) || controlKindIsCreated(c.type, frame.context))
            emitCommonControlProperties(out, c, frame);
    };
    for (int i = 0; i < list.size(); ++i) {
        const ZQ::DesignComponent &c = list.at(i);
        if (isLayout(c.type) && !designComponentOnTabPage(c))
            writeFirstPass(i);
    }
    for (int i = 0; i < list.size(); ++i) {
        const ZQ::DesignComponent &c = list.at(i);
        if (c.type == ZQ::Window || isLayout(c.type) || isSpring(c.type)
            || designComponentOnTabPage(c))
            continue;
        writeFirstPass(i);
    }

    // The tab widget, page index and page offset of a component on a tab page.
    struct TabPlace
    {
        QString tabHandle;
        int page = 0;
        QPoint offset;
    };
    const auto tabPlace = [&](const ZQ::DesignComponent &c) {
        TabPlace place;
        const QString tab = property(c, "_parentTabWidget");
        place.tabHandle = controlHandleName(sanitizeIdentifier(tab));
        bool ok = false;
        place.page = c.properties.value(QStringLiteral("_tabPageIndex")).toString().toInt(&ok);
        if (!ok)
            place.page = 0;
        place.offset = tabPageOffset(list.at(t.tabWidgetIndexByName.value(tab)));
        return place;
    };
    const auto openTabBlock = [&](const TabPlace &place) {
        out << "    {\n"
               "        HWND hTabPanel = ZQ_Tab_GetTabPanel("
            << place.tabHandle << ", " << place.page
            << ");\n"
               "        if (hTabPanel) {\n";
    };
    const auto closeTabBlock = [&](const QString &handle, const TabPlace &place, bool register_) {
        if (register_)
            out << "            g_childTabInfo[" << handle << "] = std::make_pair("
                << place.tabHandle << ", " << place.page << ");\n";
        out << "        }\n"
               "    }\n";
    };

    // Pass 2: controls on tab pages that are in no group box.
    out << "\n    // TabWidget\n";
    for (int i = 0; i < list.size(); ++i) {
        const ZQ::DesignComponent &c = list.at(i);
        if (!designComponentOnTabPage(c) || c.properties.contains(QStringLiteral("_parentGroupBox"))
            || !t.tabWidgetIndexByName.contains(property(c, "_parentTabWidget")))
            continue;
        const TabPlace place = tabPlace(c);
        ControlFrame frame;
        frame.context = CreationContext::TabPage;
        frame.handle = handles.value(i);
        frame.text = escapeWideText(property(c, "text"));
        frame.style = tabPageStyle;
        frame.parent = QStringLiteral("hTabPanel");
        frame.scaleWindow = QStringLiteral("hwnd");
        frame.index = i;
        frame.width = qMax(10, c.width);
        frame.height = qMax(10, c.height);
        const int x = qMax(0, c.x - place.offset.x());
        const int y = qMax(0, c.y - place.offset.y());
        frame.geometry = geometry(QStringLiteral("hwnd"), x, y, frame.width, frame.height);
        openTabBlock(place);
        const bool spring = isSpring(c.type);
        if (!spring) {
            emitControlKindBlock(out, c, frame);
            if (controlKindIsCreated(c.type, frame.context))
                emitCommonControlProperties(out, c, frame);
        }
        closeTabBlock(frame.handle, place, !spring && controlKindIsCreated(c.type, frame.context));
    }

    // Pass 3: the contents of group boxes on tab pages.
    for (int g = 0; g < list.size(); ++g) {
        const ZQ::DesignComponent &box = list.at(g);
        const QString tab = property(box, "_parentTabWidget");
        if (box.type != ZQ::GroupBox || !designComponentOnTabPage(box)
            || !t.tabWidgetIndexByName.contains(tab))
            continue;
        const QString boxHandle = handles.value(g);
        const QString boxKey = keyName(box, g);
        const QPoint boxClient = t.clientPosition(box);
        const TabPlace place = tabPlace(box);
        for (int i = 0; i < list.size(); ++i) {
            const ZQ::DesignComponent &c = list.at(i);
            if (i == g || !c.properties.contains(QStringLiteral("_parentGroupBox"))
                || property(c, "_parentGroupBox") != boxKey
                || property(c, "_parentTabWidget") != tab)
                continue;
            ControlFrame frame;
            frame.context = CreationContext::TabGroupBox;
            frame.handle = handles.value(i);
            frame.text = escapeWideText(property(c, "text"));
            frame.style = passStyle;
            frame.parent = boxHandle;
            frame.scaleWindow = boxHandle;
            frame.index = i;
            frame.width = qMax(10, c.width);
            frame.height = qMax(10, c.height);
            const QPoint pos = t.clientPosition(c) - boxClient;
            frame.geometry = geometry(boxHandle, pos.x(), pos.y(), frame.width, frame.height);
            openTabBlock(place);
            emitControlKindBlock(out, c, frame);
            closeTabBlock(frame.handle, place, controlKindIsCreated(c.type, frame.context));
        }
    }

    // Tail: tab panels sized to their widgets; menus that may not be shown.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).type != ZQ::TabWidget)
            continue;
        const QString v = controlHandleName(sanitizeIdentifier(keyName(list.at(i), i)));
        out << "    if (" << v << ") ZQ_Tab_ResizePanels(" << v << ");\n";
    }
    for (auto it = run.mainContextMenus.cbegin(); it != run.mainContextMenus.cend(); ++it) {
        const int i = it.key();
        if (i < 0 || i >= list.size())
            continue;
        const ZQ::DesignComponent &c = list.at(i);
        if (isLayout(c.type) || isSpring(c.type)
            || c.properties.value(QStringLiteral("contextMenuEnabled"), true).toBool())
            continue;
        const QString v = c.type == ZQ::Window ? QStringLiteral("hwnd") : handles.value(i);
        out << "    ZQ_ContextMenu_SetDesignContextAllowed((intptr_t)" << v << ", false);\n";
    }
    out << "}\n// DA_ZOR_CREATECONTROLS_END\n\n";
}
