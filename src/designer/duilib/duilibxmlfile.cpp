// The canvas's window file: the XML that the Duilib build reads and the generated program loads
// at run time. Written as UTF-8 without byte-order mark, LF line ends, the declaration line,
// then one element per control with its whole attribute map sorted by name, two blanks of
// indentation per level. The load repairs what the generated program relies on (title-bar
// buttons, the client area's height, the caption, the Container defaults).

#include "duilibdesigncanvas.h"

#include "filereading.h"
#include "savefile.h"

#include <QGraphicsScene>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QtDebug>

namespace {

const QStringList &titleBarButtonNames()
{
    static const QStringList names {QStringLiteral("minbtn"), QStringLiteral("maxbtn"),
                                    QStringLiteral("restorebtn"), QStringLiteral("closebtn")};
    return names;
}

// The texts of the four buttons, in the order of titleBarButtonNames: ─ □ ❐ ✕.
const QStringList &titleBarButtonTexts()
{
    static const QStringList texts {QStringLiteral("\u2500"), QStringLiteral("\u25A1"),
                                    QStringLiteral("\u2750"), QStringLiteral("\u2715")};
    return texts;
}

bool hasTitleBarButtonChild(const DuilibComponentWidget *comp)
{
    for (const DuilibComponentWidget *child : comp->childComponents()) {
        if (titleBarButtonNames().contains(child->name()))
            return true;
    }
    return false;
}

// "w,h" with both parts positive integers (blanks around them allowed, empty parts dropped).
bool readDesignSize(const QString &text, QSize *size)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    bool okWidth = false, okHeight = false;
    const int w = parts.at(0).trimmed().toInt(&okWidth);
    const int h = parts.at(1).trimmed().toInt(&okHeight);
    if (!okWidth || !okHeight || w <= 0 || h <= 0)
        return false;
    *size = QSize(w, h);
    return true;
}

// The element's attributes; a later duplicate wins. "roundcorner" is dropped: the designer's
// previews have square corners and the generated program draws none.
QMap<QString, QString> readAttributes(const QXmlStreamReader &reader)
{
    QMap<QString, QString> attributes;
    const QXmlStreamAttributes list = reader.attributes();
    for (const QXmlStreamAttribute &attribute : list) {
        const QString name = attribute.qualifiedName().toString();
        if (name == QLatin1String("roundcorner"))
            continue;
        attributes.insert(name, attribute.value().toString());
    }
    return attributes;
}

// True when an element of the text sits deeper than maxDepth; reading stops at an error, which
// the real read reports.
bool nestsDeeperThan(const QString &text, int maxDepth)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

// Deletes a tree that was read but never joined the scene (no graphics parents yet).
void destroyDetachedTree(DuilibComponentWidget *root)
{
    QList<DuilibComponentWidget *> all;
    forEachDuilibComponent(root, [&all](DuilibComponentWidget *comp) { all.append(comp); });
    qDeleteAll(all);
}

} // namespace

void DuilibDesignCanvas::setParseError(const QXmlStreamReader &reader)
{
    qWarning().noquote() << "DuilibDesignCanvas: XML parse error:" << reader.errorString() << "line"
                         << reader.lineNumber() << "col" << reader.columnNumber();
    m_lastError = QStringLiteral("界面文件第 %1 行第 %2 列有错误：%3")
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber())
                      .arg(reader.errorString());
}

bool DuilibDesignCanvas::loadFromFile(const QString &path)
{
    ZQ::FileReadStatus status = ZQ::FileReadStatus::Ok;
    QString text = path.isEmpty() ? QString() : ZQ::readUtf8File(path, &status);
    if (path.isEmpty() || status != ZQ::FileReadStatus::Ok) {
        qWarning().noquote() << "DuilibDesignCanvas: Failed to open" << path;
        m_lastError = QStringLiteral("无法打开界面文件：%1").arg(path);
        return false;
    }
    static const QRegularExpression blanksAfterOpen(QStringLiteral("<\\s+"));
    text.replace(blanksAfterOpen, QStringLiteral("<"));
    if (!parseXml(text))
        return false;
    m_currentFilePath = path;
    m_lastError.clear();
    return true;
}

bool DuilibDesignCanvas::parseXml(const QString &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
    if (!reader.isStartElement() || reader.hasError()) {
        if (reader.hasError()) {
            setParseError(reader);
        } else {
            qWarning() << "DuilibDesignCanvas: XML parse error: no root element found";
            m_lastError = QStringLiteral("界面文件第 %1 行第 %2 列有错误：%3")
                              .arg(reader.lineNumber())
                              .arg(reader.columnNumber())
                              .arg(QStringLiteral("没有根元素"));
        }
        return false;
    }
    // Refused before anything is touched: every walk of the design recurses once per level.
    if (nestsDeeperThan(text, maxNestingDepth)) {
        qWarning() << "DuilibDesignCanvas: XML nested deeper than" << maxNestingDepth << "levels";
        m_lastError = QStringLiteral("界面文件嵌套过深（超过 256 层）");
        return false;
    }

    discardDesign();

    auto *root = new DuilibComponentWidget(DuilibControlType::Window, nullptr);
    if (reader.name().compare(QLatin1String("Window"), Qt::CaseInsensitive) == 0) {
        root->setAttributeMap(readAttributes(reader));
        QSize size;
        // A Window without a usable size takes the current design size, like a wrapped root.
        if (!readDesignSize(root->attribute(QStringLiteral("size")), &size))
            size = QSize(m_designWidth, m_designHeight);
        root->resize(size);
        readChildElements(reader, root);
    } else {
        root->resize(m_designWidth, m_designHeight);
        DuilibComponentWidget *first = readElement(reader, root);
        readChildElements(reader, first);
    }
    if (reader.hasError()) {
        setParseError(reader);
        destroyDetachedTree(root);
        return false;
    }

    m_modified = false;
    root->setPos(0, 0);
    m_scene->addItem(root);
    m_all.append(root);
    m_root = root;

    fixTitleBarButtons(root);

    // The client area: without a height, the generated window would leave it blank.
    const QList<DuilibComponentWidget *> &top = root->childComponents();
    if (!top.isEmpty() && top.first()->controlType() == DuilibControlType::VerticalLayout) {
        const QList<DuilibComponentWidget *> &inner = top.first()->childComponents();
        const QString height = QStringLiteral("height");
        if (inner.size() >= 2 && inner.at(1)->controlType() == DuilibControlType::VerticalLayout
            && inner.at(1)->attribute(height).isEmpty())
            inner.at(1)->setAttribute(height, QStringLiteral("-1"));
    }

    QSize size;
    if (readDesignSize(root->attribute(QStringLiteral("size")), &size)) {
        root->resize(size);
        setDesignSize(size.width(), size.height());
    }

    const QString caption = QStringLiteral("caption");
    if (root->attribute(caption).trimmed() == QLatin1String("0,0,0,36")) {
        root->setAttribute(caption, QStringLiteral("0,0,0,38"));
        setModified();
    }

    connect(root, &DuilibComponentWidget::componentSelected, this,
            [this](DuilibComponentWidget *comp) {
                if (!m_announcingSelection)
                    selectComponent(comp, false);
            });
    connect(root, &DuilibComponentWidget::componentResized, this,
            &DuilibDesignCanvas::onRootResized);

    markTitleBarItems(root);
    attachChildren(root);
    relayoutAll(root);
    if (normalizeLoadedDefaults(root))
        setModified();
    return true;
}

void DuilibDesignCanvas::discardDesign()
{
    m_selection.clear();
    emit selectionChanged();
    m_all.clear();
    m_root = nullptr;
    m_scene->clear();
}

DuilibComponentWidget *DuilibDesignCanvas::readElement(QXmlStreamReader &reader,
                                                       DuilibComponentWidget *parent)
{
    DuilibControlType type = DuilibComponentWidget::typeFromName(reader.name().toString());
    if (type == DuilibControlType::None)
        type = DuilibControlType::Control;
    auto *comp = new DuilibComponentWidget(type, parent);
    comp->setAttributeMap(readAttributes(reader));
    if (type == DuilibControlType::Window) {
        QSize size;
        if (readDesignSize(comp->attribute(QStringLiteral("size")), &size))
            comp->resize(size);
    } else {
        QSizeF size = comp->size();
        if (comp->fixedWidth() > 0)
            size.setWidth(comp->fixedWidth());
        if (comp->fixedHeight() > 0)
            size.setHeight(comp->fixedHeight());
        comp->resize(size);
    }
    parent->appendChildComponent(comp);
    return comp;
}

void DuilibDesignCanvas::readChildElements(QXmlStreamReader &reader, DuilibComponentWidget *parent)
{
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            return;
        if (token == QXmlStreamReader::StartElement)
            readChildElements(reader, readElement(reader, parent));
    }
}

void DuilibDesignCanvas::fixTitleBarButtons(DuilibComponentWidget *root)
{
    forEachDuilibComponent(root, [](DuilibComponentWidget *comp) {
        const int index = titleBarButtonNames().indexOf(comp->name());
        if (index >= 0) {
            comp->setAttribute(QStringLiteral("width"), QStringLiteral("52"));
            comp->setAttribute(QStringLiteral("height"), QStringLiteral("38"));
            comp->setAttribute(QStringLiteral("text"), titleBarButtonTexts().at(index));
        }
        if (comp->controlType() == DuilibControlType::HorizontalLayout) {
            for (const DuilibComponentWidget *child : comp->childComponents()) {
                if (child->name() == QLatin1String("minbtn")) {
                    comp->setAttribute(QStringLiteral("height"), QStringLiteral("38"));
                    break;
                }
            }
        }
    });
}

void DuilibDesignCanvas::markTitleBarItems(DuilibComponentWidget *root)
{
    forEachDuilibComponent(root, [](DuilibComponentWidget *comp) {
        if (titleBarButtonNames().contains(comp->name())
            || (comp->controlType() == DuilibControlType::HorizontalLayout
                && hasTitleBarButtonChild(comp)))
            comp->setLocked(true);
    });
}

void DuilibDesignCanvas::attachChildren(DuilibComponentWidget *root)
{
    forEachDuilibComponent(root, [this, root](DuilibComponentWidget *comp) {
        if (comp == root)
            return;
        comp->setParentItem(comp->parentComponent());
        m_all.append(comp);
        connectControl(comp);
    });
}

bool DuilibDesignCanvas::normalizeLoadedDefaults(DuilibComponentWidget *root)
{
    bool changed = false;
    const QString text = QStringLiteral("text");
    auto ensure = [&changed](DuilibComponentWidget *comp, const char *name, const char16_t *value) {
        if (setAttributeIfMissing(comp, QLatin1String(name), QString::fromUtf16(value)))
            changed = true;
    };
    auto replaceWord = [&](DuilibComponentWidget *comp, const char *word, const QString &caption) {
        const QString current = comp->attribute(text);
        if (current.isEmpty() || current == QLatin1String(word)) {
            comp->setAttribute(text, caption);
            changed = true;
        }
    };
    QList<DuilibComponentWidget *> titles;
    forEachDuilibComponent(root, [&](DuilibComponentWidget *comp) {
        switch (comp->controlType()) {
        case DuilibControlType::Container:
            ensure(comp, "bkcolor", u"#00000000");
            ensure(comp, "bordercolor", u"#FF505050");
            ensure(comp, "bordersize", u"1");
            ensure(comp, "inset", u"10,28,10,10");
            if (!hasGroupTitle(comp)) {
                titles.append(makeGroupTitleLabel(comp));
                changed = true;
            }
            break;
        case DuilibControlType::Label:
        case DuilibControlType::Text:
            ensure(comp, "textcolor", u"#FFCCCCCC");
            break;
        case DuilibControlType::Option:
            replaceWord(comp, "Option", QStringLiteral("\u25EF Option"));
            ensure(comp, "textcolor", u"#FFCCCCCC");
            ensure(comp, "bordercolor", u"#FF969696");
            break;
        case DuilibControlType::CheckBox:
            replaceWord(comp, "CheckBox", QStringLiteral("\u2610 CheckBox"));
            ensure(comp, "textcolor", u"#FFCCCCCC");
            ensure(comp, "bordercolor", u"#FF969696");
            break;
        default:
            break;
        }
    });
    m_all.append(titles);
    return changed;
}

bool DuilibDesignCanvas::saveToFile(const QString &path)
{
    const QString target = path.isEmpty() ? m_currentFilePath : path;
    if (target.isEmpty()) {
        m_lastError = QStringLiteral("无法保存界面文件：%1").arg(QStringLiteral("没有文件名"));
        return false;
    }
    if (!m_root) {
        // Nothing loaded, or a failed load emptied the canvas: the file on disk stays.
        m_lastError = QStringLiteral("无法保存界面文件：%1").arg(target);
        return false;
    }
    QString text;
    {
        QTextStream out(&text);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        writeElement(out, m_root, 0);
    }
    // Written beside the target and renamed over it: a failed write leaves the old file.
    QString reason;
    if (!ZQ::saveFileWhole(target, text.toUtf8(), &reason)) {
        qWarning().noquote() << "DuilibDesignCanvas: Failed to save to" << target << reason;
        m_lastError = QStringLiteral("无法保存界面文件：%1").arg(target);
        return false;
    }
    m_currentFilePath = target;
    m_modified = false;
    m_lastError.clear();
    return true;
}

void DuilibDesignCanvas::writeElement(QTextStream &out, const DuilibComponentWidget *comp,
                                      int depth) const
{
    const QString indent(2 * depth, QLatin1Char(' '));
    const QString tag = DuilibComponentWidget::typeName(comp->controlType());
    out << indent << '<' << tag;
    const QMap<QString, QString> &attributes = comp->attributes();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        out << ' ' << it.key() << "=\"" << it.value().toHtmlEscaped() << '"';
    const QList<DuilibComponentWidget *> &children = comp->childComponents();
    if (!children.isEmpty()) {
        out << ">\n";
        for (const DuilibComponentWidget *child : children)
            writeElement(out, child, depth + 1);
        out << indent << "</" << tag << ">\n";
    } else if (isDuilibContainerType(comp->controlType())) {
        out << ">\n" << indent << "</" << tag << ">\n";
    } else {
        out << " />\n";
    }
}
