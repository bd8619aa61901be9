// The .zqwin window file: one indented JSON object with "format", "version", "coordSpace" and
// "components", the windows first, then the controls, each in the order of the component list,
// which is the order the reader rebuilds; every element keeps its z value and lock. So saving a
// reopened design writes the same bytes, and the build reads the controls in the order the
// canvas holds them.

#include "savefile.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"
#include "zqwindesignjson.h"

#include "applog.h"
#include "filereading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUndoStack>

namespace {

const QString keyFormat = QStringLiteral("format");
const QString keyVersion = QStringLiteral("version");
const QString keyCoordSpace = QStringLiteral("coordSpace");
const QString keyComponents = QStringLiteral("components");
const QString keyText = QStringLiteral("text");
const QString coordSpaceLocal = QStringLiteral("local");

bool takesNameAsText(ZQWinControlType type)
{
    return type == ZQWinControlType::Button || type == ZQWinControlType::Label
        || type == ZQWinControlType::CheckBox || type == ZQWinControlType::RadioButton;
}

QString saveError(const QString &path, const QString &reason)
{
    return QStringLiteral("无法保存设计文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

ZQWinComponentWidget *ZQWinDesignCanvas::createComponentFromJson(const QJsonObject &object,
                                                                 const QString &coordSpace)
{
    const ZQWinDesignJson::Element element = ZQWinDesignJson::readElement(object);
    ZQWinComponentWidget *comp = ZQWinDesignJson::createItem(element);
    if (!comp)
        return nullptr;
    QPointF position = element.position;
    if (!comp->isWindow() && m_mainWindow && coordSpace != coordSpaceLocal)
        position -= m_mainWindow->pos();
    placeItem(comp, position);
    if (element.hasZ)
        comp->setZValue(element.z);
    connectComponent(comp);
    m_components.append(comp);
    return comp;
}

bool ZQWinDesignCanvas::loadFromFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    ZQ::FileReadStatus status = ZQ::FileReadStatus::Ok;
    const QString text = ZQ::readUtf8File(path, &status);
    if (status != ZQ::FileReadStatus::Ok || text.isEmpty()) {
        const QString reason = status == ZQ::FileReadStatus::Ok ? QStringLiteral("文件为空")
                                                                : ZQ::fileReadFailureText(status);
        m_lastError = QStringLiteral("无法读取设计文件 %1：%2").arg(shown, reason);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        m_lastError = QStringLiteral("设计文件 %1 不是有效的 JSON 对象").arg(shown);
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonArray elements = root.value(keyComponents).toArray();
    const QString coordSpace = root.value(keyCoordSpace).toString();

    clearComponents();
    QList<QJsonObject> windows, controls;
    for (const QJsonValue &value : elements) {
        const QJsonObject object = value.toObject();
        const int type = ZQWinDesignJson::elementType(object);
        if (type < 0)
            continue;
        (type == int(ZQWinControlType::Window) ? windows : controls).append(object);
    }
    // The items whose element held no "text": they show their name.
    QList<ZQWinComponentWidget *> withoutText;
    for (const QList<QJsonObject> *list : {&windows, &controls}) {
        for (const QJsonObject &object : *list) {
            ZQWinComponentWidget *comp = createComponentFromJson(object, coordSpace);
            if (comp && takesNameAsText(comp->controlType())
                && !object.value(QStringLiteral("properties")).toObject().contains(keyText))
                withoutText.append(comp);
        }
    }

    // Every saved name counts before an unnamed element is named: named while the counters were
    // empty, an unnamed button ahead of 按钮1 would become a second 按钮1.
    rebuildNameCounters();
    for (ZQWinComponentWidget *comp : qAsConst(m_components)) {
        if (comp->originalName().isEmpty()) {
            const QString name = generateComponentName(comp->controlType());
            comp->setId(name);
            comp->setOriginalName(name);
        }
    }
    // After the naming: an unnamed one shows its new name. A text the user emptied stays empty.
    for (ZQWinComponentWidget *comp : qAsConst(withoutText))
        comp->setProperty(keyText, comp->originalName());
    rebuildNameCounters();

    m_filePath = path;
    m_lastError.clear();
    m_undoStack->clear();
    setModified(false);
    // A loaded design opens where its windows are, as a new one does.
    revealSceneTopLeft();
    emit uiLoaded();
    return true;
}

bool ZQWinDesignCanvas::saveToFile(const QString &path)
{
    ZQ::SaveTraceWriter trace;
    trace.line("zqwin_canvas: saveToFile enter");
    const QString target = path.isEmpty() ? m_filePath : path;
    if (target.isEmpty()) {
        trace.line("zqwin_canvas: saveToFile abort empty path");
        m_lastError = saveError(target, QStringLiteral("没有文件路径"));
        return false;
    }
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        m_lastError = saveError(
            target, QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    trace.line("zqwin_canvas: after mkpath");
    if (info.exists()) {
        const QString backup = folder + QLatin1Char('/') + info.fileName() + QStringLiteral(".bak");
        if (!ZQ::saveBackupCopy(target, backup)) {
            m_lastError = saveError(
                target,
                QStringLiteral("无法写入备份文件 %1").arg(QDir::toNativeSeparators(backup)));
            return false;
        }
    }

    QJsonObject root;
    root.insert(keyFormat, QStringLiteral("zqwin"));
    root.insert(keyVersion, QStringLiteral("1.0"));
    root.insert(keyCoordSpace, coordSpaceLocal);

    QList<ZQWinComponentWidget *> items;
    for (bool windows : {true, false}) {
        for (ZQWinComponentWidget *comp : qAsConst(m_components)) {
            if (comp && comp->isWindow() == windows)
                items.append(comp);
        }
    }
    trace.line("zqwin_canvas: snapshot from scene n=" + QByteArray::number(items.size()));
    QJsonArray elements;
    for (int i = 0; i < items.size(); ++i) {
        trace.line("zqwin_canvas: loop i=" + QByteArray::number(i) + " A");
        ZQWinComponentWidget *comp = items.at(i);
        trace.line("zqwin_canvas: loop B");
        if (comp->scene() != m_scene)
            continue;
        trace.line("zqwin_canvas: loop C");
        trace.line("zqwin_canvas: loop D");
        trace.line("zqwin_canvas: loop E pos");
        const bool propertySize = comp->getProperty(QStringLiteral("width")).toInt() >= 1
            && comp->getProperty(QStringLiteral("height")).toInt() >= 1;
        trace.line(propertySize ? "zqwin_canvas: loop F props wh" : "zqwin_canvas: loop F size()");
        trace.line("zqwin_canvas: loop G props");
        trace.line("zqwin_canvas: loop H events");
        elements.append(ZQWinDesignJson::elementOf(comp, ZQWinDesignJson::PropertySize));
        trace.line("zqwin_canvas: loop I append ok");
    }
    root.insert(keyComponents, elements);
    trace.line("zqwin_canvas: json array built");
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    trace.line("zqwin_canvas: QJsonDocument ok");

    trace.line("zqwin_canvas: before write");
    QString reason;
    if (!ZQ::saveFileWhole(target, bytes, &reason, QIODevice::Text)) {
        trace.line("zqwin_canvas: write failed");
        m_lastError = saveError(target, QStringLiteral("写入失败：%1").arg(reason));
        return false;
    }
    trace.line("zqwin_canvas: after write close");
    m_filePath = target;
    m_lastError.clear();
    trace.line("zqwin_canvas: before setModified(false)");
    setModified(false);
    trace.line("zqwin_canvas: saveToFile done");
    return true;
}
