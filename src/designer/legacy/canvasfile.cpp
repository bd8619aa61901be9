// The .zui design file of the canvas: the JSON document, its writing with a backup copy and the
// guard against overwriting a design with an empty one, and its reading with the tab pages put
// back together.

#include "canvaskeys.h"
#include "componentwidget.h"
#include "designcanvas.h"
#include "designjson.h"
#include "filereading.h"
#include "savefile.h"
#include "tabwidgetcomponent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

const QString keyComponents = QStringLiteral("components");
const QString keyTabData = QStringLiteral("tabData");
const QString keyTabChildren = QStringLiteral("tabChildren");
const QString keyName = QStringLiteral("name");
const QString keyZOrder = QStringLiteral("zOrder");

bool isOtherDesignersFile(const QString &path)
{
    return path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
}

// A whole number reads as an integer (3.0 was written by a writer that knew no integers).
QVariant propertyFromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::isfinite(number) && number >= -2147483648.0 && number <= 2147483647.0
            && number == std::trunc(number))
            return int(number);
        return number;
    }
    default:
        return value.toVariant();
    }
}

int intOr(const QJsonValue &value, int fallback)
{
    return value.isDouble() ? value.toInt(fallback) : fallback;
}

ZQ::DesignComponent recordFromFileJson(const QJsonObject &object)
{
    ZQ::DesignComponent record;
    record.type = 36;
    record.id = object.value(QStringLiteral("id")).toString();
    record.originalName = object.value(QStringLiteral("originalName")).toString();
    record.type = intOr(object.value(QStringLiteral("type")), 0);
    if (record.type == 20)
        record.type = 19;
    record.x = DesignJson::clampedCoordinate(object.value(QStringLiteral("x")), 0);
    record.y = DesignJson::clampedCoordinate(object.value(QStringLiteral("y")), 0);
    // Missing sizes read as 0, which the item makes its smallest size.
    record.width = DesignJson::clampedSize(object.value(QStringLiteral("width")), 1);
    record.height = DesignJson::clampedSize(object.value(QStringLiteral("height")), 1);
    record.locked = object.value(QStringLiteral("locked")).toBool(false);
    const QJsonObject properties = object.value(QStringLiteral("properties")).toObject();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        record.properties.insert(it.key(), propertyFromJson(it.value()));
    const QJsonObject handlers = object.value(QStringLiteral("eventHandlers")).toObject();
    for (auto it = handlers.constBegin(); it != handlers.constEnd(); ++it)
        record.eventHandlers.insert(it.key(), it.value().toString());
    if (record.id.isEmpty() && record.properties.contains(keyName))
        record.id = record.properties.value(keyName).toString();
    return record;
}

struct PendingTabData
{
    QString tabWidgetId;
    QVariantMap state; // "tabCount", "currentIndex", "tabTitles"
    QMap<int, QStringList> pageChildren;
};

struct PendingTabChild
{
    QString tabWidgetId;
    int page = 0;
    QPointF position;
    bool hasPosition = false;
};

// Whether the existing file holds a design with components (what an empty save must not erase).
bool fileHoldsComponents(const QString &path)
{
    QByteArray bytes;
    if (ZQ::readRegularFile(path, &bytes) != ZQ::FileReadStatus::Ok)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    return !document.object().value(keyComponents).toArray().isEmpty();
}

} // namespace

QString DesignCanvas::saveToJson() const
{
    QJsonObject root;
    root.insert(QStringLiteral("canvas_width"), m_canvasWidth);
    root.insert(QStringLiteral("canvas_height"), m_canvasHeight);
    QJsonArray components;
    const QList<ComponentWidget *> list = m_components;
    int index = 0;
    for (ComponentWidget *component : list) {
        if (!inScene(component))
            continue;
        const ZQ::DesignComponent record = component->toDesignComponent(index++);
        // The clipboard's object without what the file does not keep.
        QJsonObject object = designComponentToClipboardJson(record);
        object.remove(QStringLiteral("children"));
        object.remove(QStringLiteral("selected"));
        object.remove(keyZOrder);
        QJsonObject properties = object.value(QStringLiteral("properties")).toObject();
        const QString tabWidgetId = component->getProperty(CanvasKeys::parentTabWidget).toString();
        if (!tabWidgetId.isEmpty()) {
            object.insert(QStringLiteral("parentId"), tabWidgetId);
            const int page = component->getProperty(CanvasKeys::tabPageIndex).toInt();
            if (page >= 0)
                properties.insert(CanvasKeys::tabPageIndex, page);
            else
                properties.remove(CanvasKeys::tabPageIndex);
        }
        object.insert(QStringLiteral("properties"), properties);
        if (auto *tabs = qobject_cast<TabWidgetComponent *>(component)) {
            const QVariantMap data = tabs->tabData();
            QJsonObject tabData;
            for (auto it = data.cbegin(); it != data.cend(); ++it)
                tabData.insert(it.key(), designValueToJson(it.value()));
            object.insert(keyTabData, tabData);
        }
        // The stacking commands set z; windows keep theirs behind everything.
        if (component->componentType() != ZQ::Window && component->zValue() != 0)
            object.insert(keyZOrder, int(component->zValue()));
        components.append(object);
    }
    root.insert(keyComponents, components);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

bool DesignCanvas::saveToFile(const QString &path)
{
    m_lastError.clear();
    if (path.isEmpty() || isOtherDesignersFile(path))
        return true;
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());

    if (info.exists())
        ZQ::saveBackupCopy(path, path + QStringLiteral(".bak"));

    const QString text = saveToJson();
    const QByteArray bytes = text.toUtf8();
    if (QJsonDocument::fromJson(bytes).object().value(keyComponents).toArray().isEmpty()
        && fileHoldsComponents(path)) {
        qWarning("DesignCanvas::saveToFile blocked empty-components overwrite: %s",
                 qPrintable(path));
        m_lastError = QStringLiteral("未保存：新的设计为空，文件 %1 中已有组件")
                          .arg(QDir::toNativeSeparators(path));
        return false;
    }

    QString reason;
    if (!ZQ::saveFileWhole(path, bytes, &reason)) {
        m_lastError
            = QStringLiteral("无法保存设计文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    }
    m_filePath = path;
    setModified(false);
    return true;
}

bool DesignCanvas::saveCurrentFile()
{
    m_lastError.clear();
    if (m_filePath.isEmpty())
        return false;
    return saveToFile(m_filePath);
}

bool DesignCanvas::loadFromFile(const QString &path)
{
    m_lastError.clear();
    if (isOtherDesignersFile(path))
        return true;
    // Unsaved edits of the design shown go to its file first; when they cannot, the load would
    // lose them.
    if (m_modified && !m_filePath.isEmpty() && !m_components.isEmpty() && !saveToFile(m_filePath))
        return false;

    ZQ::FileReadStatus status = ZQ::FileReadStatus::Ok;
    QByteArray bytes;
    status = ZQ::readRegularFile(path, &bytes);
    if (status != ZQ::FileReadStatus::Ok) {
        m_lastError = QStringLiteral("无法读取设计文件 %1：%2")
                          .arg(QDir::toNativeSeparators(path), ZQ::fileReadFailureText(status));
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.isEmpty()) {
        m_lastError = QStringLiteral("无法读取设计文件 %1：%2")
                          .arg(QDir::toNativeSeparators(path), QStringLiteral("文件为空"));
        return false;
    }
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        m_lastError = QStringLiteral("设计文件 %1 不是有效的 JSON 文档（位置 %2：%3）")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(error.offset)
                          .arg(error.errorString());
        return false;
    }
    if (!loadFromJson(QString::fromUtf8(bytes)))
        return false;
    m_filePath = path;
    setModified(false);
    return true;
}

bool DesignCanvas::loadFromJson(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    const QJsonObject root = document.object();
    m_canvasHeight = DesignJson::clampedSize(root.value(QStringLiteral("canvas_height")), 600);
    m_canvasWidth = DesignJson::clampedSize(root.value(QStringLiteral("canvas_width")), 800);

    clearComponents();
    ComponentWidget::clearDefaultNameCounters();

    const QJsonArray elements = root.value(keyComponents).toArray();
    QList<PendingTabData> pendingTabs;
    QHash<QString, PendingTabChild> pendingChildren;
    for (const QJsonValue &element : elements) {
        const QJsonObject object = element.toObject();
        if (intOr(object.value(QStringLiteral("type")), 0) != ZQ::TabWidget
            || !object.contains(keyTabData))
            continue;
        const QJsonObject tabData = object.value(keyTabData).toObject();
        PendingTabData pending;
        pending.tabWidgetId = object.value(QStringLiteral("id")).toString();
        if (pending.tabWidgetId.isEmpty())
            pending.tabWidgetId
                = object.value(QStringLiteral("properties")).toObject().value(keyName).toString();
        pending.state.insert(QStringLiteral("tabCount"),
                             intOr(tabData.value(QStringLiteral("tabCount")), 2));
        pending.state.insert(QStringLiteral("currentIndex"),
                             intOr(tabData.value(QStringLiteral("currentIndex")), 0));
        QStringList titles;
        for (const QJsonValue &title : tabData.value(QStringLiteral("tabTitles")).toArray())
            titles.append(title.toString());
        pending.state.insert(QStringLiteral("tabTitles"), titles);
        const QJsonArray pages = tabData.value(keyTabChildren).toArray();
        for (int page = 0; page < pages.size(); ++page) {
            QStringList ids;
            for (const QJsonValue &id : pages.at(page).toArray())
                ids.append(id.toString());
            pending.pageChildren.insert(page, ids);
            for (const QString &id : qAsConst(ids))
                pendingChildren.insert(id, PendingTabChild {pending.tabWidgetId, page});
        }
        pendingTabs.append(pending);
    }

    for (const QJsonValue &element : elements) {
        // An element that is not an object carries no design (read as one it became a window).
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        ZQ::DesignComponent record = recordFromFileJson(object);
        auto child = pendingChildren.find(record.id);
        if (child != pendingChildren.end()) {
            child->position = QPointF(record.x, record.y);
            child->hasPosition = true;
            record.properties.insert(CanvasKeys::parentTabWidget, child->tabWidgetId);
            record.properties.insert(CanvasKeys::tabPageIndex, child->page);
        }
        ComponentWidget *component = addComponentFromDesign(record);
        if (!component)
            continue;
        if (component->componentType() != ZQ::Window)
            component->setZValue(intOr(object.value(keyZOrder), 0));
        const QString prefix = ComponentWidget::typeDisplayName(component->componentType());
        const QString name = component->componentName();
        if (name.startsWith(prefix)) {
            bool ok = false;
            const int n = name.mid(prefix.size()).toInt(&ok, 10);
            if (ok)
                ComponentWidget::raiseDefaultNameCounter(component->componentType(), n);
        }
    }

    auto attach = [](ComponentWidget *member, TabWidgetComponent *tabs, int page,
                     const QPointF &position) {
        // A file may list a tab widget (or one holding it) among its own page children:
        // made its child, the items' parents would form a cycle.
        if (page < 0 || page >= tabs->pageCount() || member == tabs || member->isAncestorOf(tabs))
            return;
        if (member->parentItem() != tabs) {
            member->setParentItem(tabs);
            member->setPos(position);
        }
        tabs->appendPageChild(page, member);
        member->setVisible(page == tabs->currentIndex());
    };
    for (const PendingTabData &pending : qAsConst(pendingTabs)) {
        auto *tabs = qobject_cast<TabWidgetComponent *>(componentById(pending.tabWidgetId));
        if (!tabs)
            continue;
        QVariantMap state = pending.state;
        state.insert(keyTabChildren, tabs->tabData().value(keyTabChildren));
        tabs->setTabData(state);
        for (auto page = pending.pageChildren.cbegin(); page != pending.pageChildren.cend();
             ++page) {
            for (const QString &id : page.value()) {
                ComponentWidget *member = componentById(id);
                if (!member)
                    continue;
                const PendingTabChild childRecord = pendingChildren.value(id);
                attach(member, tabs, page.key(),
                       childRecord.hasPosition ? childRecord.position : member->pos());
            }
        }
    }
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (component->componentType() == ZQ::TabWidget
            || dynamic_cast<ComponentWidget *>(component->parentItem()))
            continue;
        const QString tabWidgetId = component->getProperty(CanvasKeys::parentTabWidget).toString();
        const QVariant pageValue = component->getProperty(CanvasKeys::tabPageIndex);
        const int page = pageValue.isValid() ? pageValue.toInt() : -1;
        if (tabWidgetId.isEmpty() || page < 0)
            continue;
        if (auto *tabs = qobject_cast<TabWidgetComponent *>(componentById(tabWidgetId)))
            attach(component, tabs, page, component->pos());
    }

    for (ComponentWidget *component : qAsConst(m_components)) {
        if (component->componentType() == ZQ::Window
            && component->getProperty(CanvasKeys::isMainWindow).toBool()) {
            m_canvasWidth = qRound(component->size().width());
            m_canvasHeight = qMax(
                qRound(component->size().height()) - ComponentWidget::windowCaptionHeight, 1);
            break;
        }
    }
    const QRectF bounds = canvasBounds();
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (component->componentType() != ZQ::Window)
            continue;
        const QRectF r = component->sceneBoundingRect();
        const QPointF at(qMax(qMin(r.x(), bounds.right() - r.width()), bounds.left()),
                         qMax(qMin(r.y(), bounds.bottom() - r.height()), bounds.top()));
        if (at != r.topLeft())
            component->setPos(at);
    }

    setModified(false);
    viewport()->update();
    m_scene->update();
    // Members of layout containers saved by older writers carry layout-relative positions:
    // every load lays out the flex containers, the window's own members only when its flex
    // layout is on.
    relayoutAll();
    emit uiLoaded();
    return true;
}
