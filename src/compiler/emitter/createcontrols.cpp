// Section "// DA_ZOR_CREATECONTROLS_BEGIN": CreateControls between its two markers, which the
// build's framework split cuts into a unit of its own. Three passes over the main window's
// components: those not on a tab page (with the main window, a layout or a group box as
// parent; the layouts and group boxes first), those on tab pages, and the contents of group
// boxes on tab pages (the tab-page block of their kind, inside the group box). Each control
// gets its kind block and the common per-control block of its pass. A design of more than
// controlsPerPart controls is created by parts, each a function of its own that CreateControls
// calls in order, so that the controls are made in the same order with the same handles.

#include "codegenerator.h"

#include "controlframe.h"
#include "emitrun.h"
#include "emitterhelpers.h"
#include "identifiers.h"

#include <QHash>
#include <QPoint>
#include <QTextStream>
#include <QVector>

#include <algorithm>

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
    int index = -1;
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
    QHash<QString, int> layoutIndexByName;
    QHash<QString, GroupBoxEntry> groupBoxByName;

    QPoint clientPosition(const ZQ::DesignComponent &c) const
    {
        if (local)
            return {c.x, c.y};
        return {c.x - windowOrigin.x(), c.y - windowOrigin.y() - captionHeight};
    }

    // The list index of the layout or group box a component stands in, as the frame chooses
    // its parent (a layout first); -1 for none.
    int containerOf(const ZQ::DesignComponent &c) const
    {
        const QString layout = c.properties.value(QStringLiteral("_parentLayout")).toString();
        if (!layout.isEmpty() && layoutIndexByName.contains(layout))
            return layoutIndexByName.value(layout);
        const QString box = c.properties.value(QStringLiteral("_parentGroupBox")).toString();
        if (!box.isEmpty() && groupBoxByName.contains(box))
            return groupBoxByName.value(box).index;
        return -1;
    }

    // The containers among `indexes` in the order their windows must be made: each after the
    // container it stands in, else in list order, so that no child is created before its
    // parent wherever the designer listed it.
    QVector<int> inCreationOrder(const QList<ZQ::DesignComponent> &list,
                                 const QVector<int> &indexes) const
    {
        QVector<QPair<int, int>> byDepth; // (depth, index)
        for (int i : indexes) {
            int depth = 0;
            // A cycle of containers ends after as many steps as there are components.
            for (int up = containerOf(list.at(i)); up >= 0 && depth < list.size();
                 up = containerOf(list.at(up)))
                ++depth;
            byDepth.append({depth, i});
        }
        std::sort(byDepth.begin(), byDepth.end());
        QVector<int> order;
        for (const auto &entry : qAsConst(byDepth))
            order.append(entry.second);
        return order;
    }
};

} // namespace

bool Win32Emitter::controlKindIsCreated(int type, CreationContext)
{
    return !isSpring(type);
}

void CodeGenerator::emitControlKindBlock(QTextStream &out, const ZQ::DesignComponent &component,
                                         const ControlFrame &frame) const
{
    const int type = component.type;
    if (!controlKindIsCreated(type, frame.context))
        return; // springs leave no window
    switch (type) {
    case ZQ::Button:
        emitButton(out, component, frame);
        return;
    case ZQ::TextBox:
    case ZQ::TextArea:
        emitTextBox(out, component, frame);
        return;
    case ZQ::CheckBox:
    case ZQ::RadioButton:
        emitCheckBox(out, component, frame);
        return;
    case ZQ::GroupBox:
        emitGroupBox(out, component, frame);
        return;
    case ZQ::Label:
        emitLabel(out, component, frame);
        return;
    case ZQ::PictureBox:
        emitPictureBox(out, component, frame);
        return;
    case ZQ::DrawingCanvas:
        emitDrawingCanvas(out, component, frame);
        return;
    case ZQ::ComboBox:
        emitComboBox(out, component, frame);
        return;
    case ZQ::ListBox:
        emitListBox(out, component, frame);
        return;
    case ZQ::ListView:
    case ZQ::Table:
        emitListView(out, component, frame);
        return;
    case ZQ::RichEdit:
    case ZQ::SuperTextBox:
        emitRichTextBox(out, component, frame);
        return;
    case ZQ::ProgressBar:
        emitProgressBar(out, component, frame);
        return;
    case ZQ::Slider:
        emitSlider(out, component, frame);
        return;
    case ZQ::TabWidget:
        emitTabControl(out, component, frame);
        return;
    case ZQ::TreeView:
        emitTreeView(out, component, frame);
        return;
    default:
        // Panels, layouts and kinds without a block of their own.
        emitContainer(out, component, frame);
        return;
    }
}

void CodeGenerator::emitControlPasses(QTextStream &out, const QList<ZQ::DesignComponent> &list,
                                      const QStringList &handles, const WindowPlacement &placement,
                                      const std::function<void()> &afterControl) const
{
    const auto controlWritten = [&afterControl] {
        if (afterControl)
            afterControl();
    };
    const bool secondary = placement.context == CreationContext::SecondaryWindow;
    // The main window's procedure knows its controls by identifier; a secondary window's by
    // handle, its tab pages' too, and its list indexes name no identifier.
    const QString menu = secondary ? QStringLiteral("NULL") : QString();
    FrameTables t;
    t.local = placement.local;
    t.captionHeight = placement.captionHeight;
    t.windowOrigin = {placement.originX, placement.originY};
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
            t.layoutIndexByName.insert(key, i);
        } else if (c.type == ZQ::GroupBox) {
            t.groupBoxByName.insert(key, {handles.value(i), t.clientPosition(c), i});
        }
    }

    // Pass 1: the window's own controls.
    const auto writeFirstPass = [&](int i) {
        const ZQ::DesignComponent &c = list.at(i);
        ControlFrame frame;
        frame.context = placement.context;
        frame.handle = handles.value(i);
        frame.text = escapeWideText(property(c, "text"));
        frame.style = passStyle;
        frame.index = i;
        frame.menu = menu;
        frame.width = qMax(10, c.width);
        frame.height = qMax(10, c.height);
        QPoint pos = t.clientPosition(c);
        if (!secondary) {
            pos.setX(qMax(0, pos.x()));
            pos.setY(qMax(0, pos.y()));
        }
        frame.parent = placement.window;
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
        // A secondary window scales every control against itself, its containers' too.
        frame.scaleWindow = secondary ? placement.window : frame.parent;
        frame.x = pos.x();
        frame.y = pos.y();
        frame.geometry = geometry(frame.scaleWindow, pos.x(), pos.y(), frame.width, frame.height);
        emitControlKindBlock(out, c, frame);
        if (controlKindIsCreated(c.type, frame.context))
            emitCommonControlProperties(out, c, frame);
        controlWritten();
    };
    // Layouts and group boxes come first, each after the container it stands in, so that the
    // controls placed in them have a parent window wherever they stand in the list.
    QVector<int> containers;
    for (int i = 0; i < list.size(); ++i) {
        const ZQ::DesignComponent &c = list.at(i);
        if ((isLayout(c.type) || c.type == ZQ::GroupBox) && !designComponentOnTabPage(c))
            containers.append(i);
    }
    for (int i : t.inCreationOrder(list, containers))
        writeFirstPass(i);
    for (int i = 0; i < list.size(); ++i) {
        const ZQ::DesignComponent &c = list.at(i);
        if (c.type == ZQ::Window || isLayout(c.type) || c.type == ZQ::GroupBox || isSpring(c.type)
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
        const int tabIndex = t.tabWidgetIndexByName.value(property(c, "_parentTabWidget"));
        place.tabHandle = handles.value(tabIndex);
        bool ok = false;
        place.page = c.properties.value(QStringLiteral("_tabPageIndex")).toString().toInt(&ok);
        if (!ok)
            place.page = 0;
        place.offset = tabPageOffset(list.at(tabIndex));
        return place;
    };
    // One control in its tab page's block: the kind block, the reduced common block and the
    // tab registration of a created window.
    const auto writeOnTabPage
        = [&](const ZQ::DesignComponent &c, const ControlFrame &frame, const TabPlace &place) {
              out << "    {\n"
                     "        HWND hTabPanel = ZQ_Tab_GetTabPanel("
                  << place.tabHandle << ", " << place.page
                  << ");\n"
                     "        if (hTabPanel) {\n";
              emitControlKindBlock(out, c, frame);
              if (controlKindIsCreated(c.type, frame.context)) {
                  emitCommonControlProperties(out, c, frame);
                  out << "            g_childTabInfo[" << frame.handle << "] = std::make_pair("
                      << place.tabHandle << ", " << place.page << ");\n";
              }
              out << "        }\n"
                     "    }\n";
              controlWritten();
          };
    const auto tabPageFrame = [&](const ZQ::DesignComponent &c, int i) {
        ControlFrame frame;
        frame.context = CreationContext::TabPage;
        frame.handle = handles.value(i);
        frame.text = escapeWideText(property(c, "text"));
        frame.style = tabPageStyle;
        frame.index = i;
        frame.menu = menu;
        frame.width = qMax(10, c.width);
        frame.height = qMax(10, c.height);
        return frame;
    };

    // Pass 2: controls on tab pages that are in no group box. The tab-page blocks scale against
    // `hwnd`, the window (a secondary window's creation function names it so too).
    // A tab control on another one's page is made before the controls on its own pages,
    // wherever the records stand: the controls go by how many tab controls hold them.
    const auto tabDepth = [&](const ZQ::DesignComponent &c) {
        int depth = 0;
        QString tab = property(c, "_parentTabWidget");
        while (!tab.isEmpty() && t.tabWidgetIndexByName.contains(tab) && depth < list.size()) {
            ++depth;
            tab = property(list.at(t.tabWidgetIndexByName.value(tab)), "_parentTabWidget");
        }
        return depth;
    };
    QVector<int> onTabPages;
    for (int i = 0; i < list.size(); ++i)
        onTabPages.append(i);
    std::stable_sort(onTabPages.begin(), onTabPages.end(),
                     [&](int a, int b) { return tabDepth(list.at(a)) < tabDepth(list.at(b)); });
    out << "\n    // TabWidget\n";
    for (int i : qAsConst(onTabPages)) {
        const ZQ::DesignComponent &c = list.at(i);
        if (!designComponentOnTabPage(c) || c.properties.contains(QStringLiteral("_parentGroupBox"))
            || !t.tabWidgetIndexByName.contains(property(c, "_parentTabWidget")))
            continue;
        const TabPlace place = tabPlace(c);
        ControlFrame frame = tabPageFrame(c, i);
        frame.parent = QStringLiteral("hTabPanel");
        frame.scaleWindow = QStringLiteral("hwnd");
        const int x = qMax(0, c.x - place.offset.x());
        const int y = qMax(0, c.y - place.offset.y());
        frame.x = x;
        frame.y = y;
        frame.geometry = geometry(QStringLiteral("hwnd"), x, y, frame.width, frame.height);
        writeOnTabPage(c, frame, place);
    }

    // Pass 3: the contents of group boxes on tab pages, each the tab-page block of its kind
    // with the group box as parent; a group box inside another comes after it.
    QVector<int> tabGroupBoxes;
    for (int g = 0; g < list.size(); ++g) {
        const ZQ::DesignComponent &box = list.at(g);
        if (box.type == ZQ::GroupBox && designComponentOnTabPage(box)
            && t.tabWidgetIndexByName.contains(property(box, "_parentTabWidget")))
            tabGroupBoxes.append(g);
    }
    for (int g : t.inCreationOrder(list, tabGroupBoxes)) {
        const ZQ::DesignComponent &box = list.at(g);
        const QString tab = property(box, "_parentTabWidget");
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
            ControlFrame frame = tabPageFrame(c, i);
            frame.parent = boxHandle;
            frame.scaleWindow = boxHandle;
            const QPoint pos = t.clientPosition(c) - boxClient;
            frame.x = pos.x();
            frame.y = pos.y();
            frame.geometry = geometry(boxHandle, pos.x(), pos.y(), frame.width, frame.height);
            writeOnTabPage(c, frame, place);
        }
    }

    // Tab panels sized to their widgets.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).type != ZQ::TabWidget)
            continue;
        const QString &v = handles.value(i);
        out << "    if (" << v << ") ZQ_Tab_ResizePanels(" << v << ");\n";
    }
}

void CodeGenerator::emitCreateControls(QTextStream &out, EmitRun &run)
{
    const QList<ZQ::DesignComponent> &list = mainWindowComponents;
    const QStringList &handles = run.names.mainWindow.handles;

    WindowPlacement placement;
    placement.context = CreationContext::MainWindow;
    placement.window = QStringLiteral("hwnd");
    placement.local = run.localCoordinates;
    placement.captionHeight = run.captionHeight;
    // Without a window record the designers' default origin stands.
    placement.originX = 10;
    placement.originY = 10;
    if (!placement.local) {
        for (const ZQ::DesignComponent &c : list) {
            if (c.type == ZQ::Window) {
                placement.originX = c.x;
                placement.originY = c.y;
                break;
            }
        }
    }
    // The passes in parts of controlsPerPart controls; one part keeps them in CreateControls.
    QStringList parts;
    QString part;
    QTextStream partOut(&part);
    int written = 0;
    emitControlPasses(partOut, list, handles, placement, [&] {
        if (++written % controlsPerPart != 0)
            return;
        partOut.flush();
        parts << part;
        part.clear();
        partOut.setString(&part);
    });
    partOut.flush();
    const bool inParts = !parts.isEmpty();
    if (inParts && !part.isEmpty())
        parts << part;

    out << "\n// DA_ZOR_CREATECONTROLS_BEGIN\n";
    if (inParts) {
        // The build cuts this section from the first line that names CreateControls.
        // The parts run once, each statement a call into the system: g++ at -O1 compiles them
        // in two thirds of the time -O2 takes.
        out << "void CreateControls(HWND hwnd);\n"
            << noInlineDefinition()
            << "#if defined(__GNUC__) && !defined(__clang__)\n"
               "#define ZQ_CREATION_PART ZQ_NOINLINE __attribute__((optimize(\"O1\")))\n"
               "#else\n"
               "#define ZQ_CREATION_PART ZQ_NOINLINE\n"
               "#endif\n";
        for (int i = 0; i < parts.size(); ++i)
            out << "static ZQ_CREATION_PART void CreateControlsPart" << i + 1
                << "(HWND hwnd, HFONT hFont, int _zqFontDpi) {\n"
                   "    (void)hwnd;\n"
                   "    (void)hFont;\n"
                   "    (void)_zqFontDpi;\n"
                << parts.at(i) << "}\n";
    }
    out << "void CreateControls(HWND hwnd) {\n"
           "    HFONT hFont = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, "
           "DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, "
           "DEFAULT_PITCH | FF_DONTCARE, L\"Microsoft YaHei UI\");\n"
           "    // The DPI of every control font, asked once.\n"
           "    const int _zqFontDpi = (int)ZQ_GetDpiForScaling(hwnd, TRUE);\n"
           "    (void)hFont;\n"
           "    (void)_zqFontDpi;\n";
    if (run.d2dControls)
        out << "    ZQ_D2DStdControls_Register();\n";
    if (inParts) {
        for (int i = 0; i < parts.size(); ++i)
            out << "    CreateControlsPart" << i + 1 << "(hwnd, hFont, _zqFontDpi);\n";
    } else {
        out << part;
    }

    // Tail: menus that may not be shown.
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
