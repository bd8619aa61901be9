// The design clipboard of the canvas: copy, cut, paste and duplicate.

#include "canvaskeys.h"
#include "componentfactory.h"
#include "componentwidget.h"
#include "designcanvas.h"
#include "designjson.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

namespace {

const QString designMimeType = QStringLiteral("application/x-zelqora-design-components");
const QString keyName = QStringLiteral("name");
const QString keyText = QStringLiteral("text");
const QString keyX = QStringLiteral("x");
const QString keyY = QStringLiteral("y");
const QString keyWidth = QStringLiteral("width");
const QString keyHeight = QStringLiteral("height");

// What another process put on the clipboard, as records; empty when it holds no design.
QList<ZQ::DesignComponent> systemClipboardComponents()
{
    QList<ZQ::DesignComponent> records;
    const QMimeData *mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return records;
    const QByteArray data = mime->data(designMimeType);
    if (data.isEmpty())
        return records;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return records;
    const QJsonArray components = document.object().value(QStringLiteral("components")).toArray();
    for (const QJsonValue &element : components) {
        if (element.isObject())
            records.append(designComponentFromClipboardJson(element.toObject()));
    }
    return records;
}

} // namespace

void DesignCanvas::copySelection()
{
    m_clipboard.clear();
    for (ComponentWidget *component : qAsConst(m_selectedComponents)) {
        if (!inScene(component))
            continue;
        ZQ::DesignComponent record = component->toDesignComponent();
        // A member of a tab page is recorded relative to its page; the paste places at top
        // level, so the clipboard holds where it stands in the scene.
        if (!(component->componentType() == ZQ::Window)) {
            const QPointF at = component->scenePos();
            record.x = qRound(at.x());
            record.y = qRound(at.y());
            record.properties.insert(keyX, record.x);
            record.properties.insert(keyY, record.y);
        }
        m_clipboard.append(record);
    }
    if (m_clipboard.isEmpty())
        return;

    QJsonArray components;
    for (const ZQ::DesignComponent &record : qAsConst(m_clipboard))
        components.append(designComponentToClipboardJson(record));
    QJsonObject document;
    document.insert(QStringLiteral("format"), QStringLiteral("zq_design_components_v1"));
    document.insert(QStringLiteral("components"), components);
    const QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Compact);

    auto *mime = new QMimeData;
    mime->setData(designMimeType, json);
    mime->setText(QString::fromUtf8(json));
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void DesignCanvas::cutSelection()
{
    copySelection();
    deleteSelectedComponents();
}

void DesignCanvas::duplicateSelection()
{
    copySelection();
    pasteFromClipboard();
}

void DesignCanvas::pasteFromClipboard()
{
    if (m_clipboard.isEmpty())
        m_clipboard = systemClipboardComponents();
    if (m_clipboard.isEmpty())
        return;

    clearSelection();
    for (const ZQ::DesignComponent &copied : qAsConst(m_clipboard)) {
        ++m_pasteCounter;
        ComponentWidget *component = createComponent(copied.type);
        if (!component)
            continue;
        const auto type = ZQ::ComponentType(component->componentType());
        const QString name = generateComponentName(type);
        const QPointF at(
            qBound(-DesignJson::maxCoordinate, copied.x + 20, DesignJson::maxCoordinate),
            qBound(-DesignJson::maxCoordinate, copied.y + 20, DesignJson::maxCoordinate));
        component->setPos(at);
        component->resize(copied.width,
                          (component->componentType() == ZQ::Window)
                              ? copied.height + ComponentWidget::windowCaptionHeight
                              : copied.height);
        for (auto it = copied.properties.cbegin(); it != copied.properties.cend(); ++it) {
            const QString &key = it.key();
            // The size comes from the record, clamped as the design file's reader clamps it:
            // another process's properties may say 16,777,215.
            if (key == keyName || key == keyText || key == keyX || key == keyY || key == keyWidth
                || key == keyHeight || key == CanvasKeys::parentGroupBox
                || key == CanvasKeys::parentLayout || key == CanvasKeys::parentTabWidget
                || key == CanvasKeys::tabPageIndex)
                continue;
            component->setProperty(key, it.value());
        }
        component->setProperty(keyWidth, copied.width);
        component->setProperty(keyHeight, copied.height);
        component->setProperty(keyName, name);
        component->setComponentId(name);
        component->setComponentName(name);
        component->setOriginalName(name);
        if (copied.properties.contains(keyText)) {
            const QString text = copied.properties.value(keyText).toString();
            const bool defaultText = CanvasKeys::textDefaultsToName(type)
                && text == copied.properties.value(keyName, copied.id).toString();
            component->setProperty(keyText, defaultText ? name : text);
        }
        // There is one main window: a pasted window is a secondary one unless the canvas had none.
        if ((component->componentType() == ZQ::Window)) {
            component->setProperty(CanvasKeys::isMainWindow, name == QStringLiteral("主窗口"));
            component->setZValue(-1000);
        }

        m_scene->addItem(component);
        m_components.append(component);
        connectComponent(component, true);
        selectComponent(component, true);
        emit componentAdded(component);
    }
    setModified(true);
}
