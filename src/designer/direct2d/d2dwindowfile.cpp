// The Direct2D window file: the XML that the designer writes and the build's Direct2D program
// generator reads, and the read-only JSON design form. The XML is UTF-8 with LF line ends, the
// Window element's four attributes one per line, then one empty element per control with its
// attributes one per line: name, pos (relative to the client area below the 32-unit title bar),
// size, the other properties by name, text last. Positions and sizes are whole numbers, which
// is what the build reads; the reader here rounds a decimal.

#include "d2ddesigncanvas.h"

#include "filereading.h"
#include "savefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUndoStack>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace {

const QString &attributeIndent()
{
    static const QString indent(14, QLatin1Char(' '));
    return indent;
}

// An attribute value between double quotes: the XML specials as entities, line breaks and tabs
// as character references (a reader turns them into blanks otherwise), and the other control
// characters, which XML 1.0 cannot carry at all, left out.
QString quoted(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '\t':
            out += QLatin1String("&#9;");
            break;
        default:
            if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                out += c;
            break;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// A whole number for the file; a value out of range or not finite gives 0.
qint64 wholeNumber(qreal value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<int>::max()))
        return 0;
    return qRound64(value);
}

QString numberPair(qreal first, qreal second)
{
    return QStringLiteral("%1,%2").arg(wholeNumber(first)).arg(wholeNumber(second));
}

// A part of "x,y" or "w,h": a number, rounded; anything else reads 0.
qreal readNumber(const QString &part)
{
    bool ok = false;
    const double value = part.trimmed().toDouble(&ok);
    return ok ? qreal(wholeNumber(value)) : 0;
}

// The two numbers of "a,b" (blanks around them allowed); false unless there are two parts.
bool readPair(const QString &text, qreal *first, qreal *second)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    *first = readNumber(parts.at(0));
    *second = readNumber(parts.at(1));
    return true;
}

// A property that can be an attribute of its own: an XML name without a namespace prefix that
// is none of the attributes the file gives every control. Anything else would make the file
// unreadable, for the designer and the build alike.
bool isPropertyAttribute(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String("name") || name == QLatin1String("pos")
        || name == QLatin1String("size") || name == QLatin1String("text")
        || name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return false;
    if (!name.at(0).isLetter() && name.at(0) != QLatin1Char('_'))
        return false;
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-')
            && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

struct ControlElement
{
    D2DControlType type;
    QXmlStreamAttributes attributes;
};

// What a window file holds, read whole before the design is touched.
struct WindowDocument
{
    QList<QXmlStreamAttributes> windows; // every Window element, in order
    QList<ControlElement> controls; // those after the first Window start tag
};

QString notWindowFileError(const QString &path)
{
    return QStringLiteral("不是高级自绘窗口的窗口文件：%1").arg(path);
}

} // namespace

bool D2DDesignCanvas::loadFromFile(const QString &path)
{
    if (path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return loadFromXml(path);
    QByteArray bytes;
    if (ZQ::readRegularFile(path, &bytes) != ZQ::FileReadStatus::Ok)
        return failLoad(QStringLiteral("无法打开窗口文件：%1").arg(path));
    return loadFromJsonText(bytes, path);
}

bool D2DDesignCanvas::loadFromJsonText(const QByteArray &bytes, const QString &path)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // A JSON object of another format is no XML either: it is refused without a second reading.
    if (!document.isObject()
        || document.object().value(QStringLiteral("format")).toString() != QLatin1String("d2dwin"))
        return failLoad(notWindowFileError(path));
    const QJsonObject top = document.object();

    clearComponents();
    resetMainWindow();
    const QJsonObject window = top.value(QStringLiteral("window")).toObject();
    m_mainWindow->setId(window.value(QStringLiteral("id")).toString());
    m_mainWindow->setName(window.value(QStringLiteral("name")).toString());
    m_mainWindow->setProperty(QStringLiteral("text"),
                              window.value(QStringLiteral("text")).toVariant());
    const QJsonObject pos = window.value(QStringLiteral("pos")).toObject();
    m_mainWindow->setPos(pos.value(QStringLiteral("x")).toDouble(10),
                         pos.value(QStringLiteral("y")).toDouble(10));

    const QJsonArray components = top.value(QStringLiteral("components")).toArray();
    for (const QJsonValue &value : components) {
        if (value.isObject())
            createComponentFromJson(value.toObject());
    }
    finishLoad(path);
    return true;
}

bool D2DDesignCanvas::loadFromXml(const QString &path)
{
    QByteArray bytes;
    if (ZQ::readRegularFile(path, &bytes) != ZQ::FileReadStatus::Ok)
        return failLoad(QStringLiteral("无法打开窗口文件：%1").arg(path));

    WindowDocument document;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef element = reader.name();
        if (element == QLatin1String("Window")) {
            document.windows.append(reader.attributes());
            continue;
        }
        const D2DControlType type = d2dTypeForElement(element.toString());
        if (type != D2DControlType::None && !document.windows.isEmpty())
            document.controls.append({type, reader.attributes()});
    }
    if (reader.hasError())
        return failLoad(QStringLiteral("窗口文件 %1 第 %2 行第 %3 列有错误：%4；原文件未改动。")
                            .arg(path)
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber())
                            .arg(reader.errorString()));
    if (document.windows.isEmpty())
        return failLoad(notWindowFileError(path));

    clearComponents();
    resetMainWindow();
    for (const QXmlStreamAttributes &attributes : qAsConst(document.windows)) {
        qreal w = 0;
        qreal h = 0;
        if (readPair(attributes.value(QLatin1String("size")).toString(), &w, &h))
            m_mainWindow->resize(w, h);
        for (const char *name : {"text", "backColor", "titleBarColor"}) {
            if (attributes.hasAttribute(QLatin1String(name)))
                m_mainWindow->setProperty(QLatin1String(name),
                                          attributes.value(QLatin1String(name)).toString());
        }
    }

    int counters[int(D2DControlType::None)] = {};
    for (const ControlElement &control : qAsConst(document.controls)) {
        const int count = ++counters[int(control.type)];
        const QXmlStreamAttributes &attributes = control.attributes;
        QString name = attributes.value(QLatin1String("name")).toString();
        if (name.isEmpty())
            name = d2dTypeDisplayName(control.type) + QString::number(count);
        QPointF pos(10, 10);
        qreal x = 0;
        qreal y = 0;
        if (readPair(attributes.value(QLatin1String("pos")).toString(), &x, &y))
            pos = QPointF(x, y);
        QSizeF size = d2dDefaultSize(control.type);
        qreal w = 0;
        qreal h = 0;
        if (readPair(attributes.value(QLatin1String("size")).toString(), &w, &h))
            size = QSizeF(w, h);

        D2DComponentWidget *comp = addComponent(control.type, pos, true);
        comp->setName(name);
        m_usedNames.insert(name);
        comp->resize(size);
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringRef attributeName = attribute.qualifiedName();
            if (attributeName == QLatin1String("name") || attributeName == QLatin1String("pos")
                || attributeName == QLatin1String("size"))
                continue;
            comp->setProperty(attributeName.toString(), attribute.value().toString());
        }
    }
    finishLoad(path);
    return true;
}

void D2DDesignCanvas::finishLoad(const QString &path)
{
    m_currentFile = path;
    m_undoStack->clear();
    setModified(false);
    m_lastLoadError.clear();
}

void D2DDesignCanvas::closeDesign()
{
    clearComponents();
    resetMainWindow();
    m_undoStack->clear();
    m_currentFile.clear();
    m_lastLoadError.clear();
    setModified(false);
}

bool D2DDesignCanvas::failLoad(const QString &error)
{
    // Every file is read whole before the design is touched: the design shown stays with its
    // file, its undo steps and its mark, so no later save writes it (or nothing) over the file
    // the user may still mend.
    m_lastLoadError = error;
    return false;
}

bool D2DDesignCanvas::saveToFile(const QString &path)
{
    const QString target = path.isEmpty() ? m_currentFile : path;
    if (target.isEmpty())
        return false;
    if (!writeWindowFile(target))
        return false;
    m_currentFile = target;
    m_undoStack->setClean();
    setModified(false);
    return true;
}

bool D2DDesignCanvas::writeWindowFile(const QString &path)
{
    QString text;
    text += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    text += QLatin1String("<Window size=\"")
        + numberPair(m_mainWindow->size().width(), m_mainWindow->size().height())
        + QLatin1String("\" \n");
    text += QLatin1String("        text=")
        + quoted(m_mainWindow->getProperty(QStringLiteral("text")).toString()) + QLatin1Char('\n');
    text += QLatin1String("        backColor=")
        + quoted(m_mainWindow->getProperty(QStringLiteral("backColor")).toString())
        + QLatin1Char('\n');
    text += QLatin1String("        titleBarColor=")
        + quoted(m_mainWindow->getProperty(QStringLiteral("titleBarColor")).toString())
        + QLatin1String(">\n\n");

    const QPointF client = m_mainWindow->pos() + QPointF(0, titleBarHeight);
    for (const D2DComponentWidget *comp : qAsConst(m_components)) {
        if (comp == m_mainWindow || !isD2DControlKind(comp->controlType()))
            continue;
        const QPointF pos = comp->pos() - client;
        text += QLatin1String("    <") + d2dElementName(comp->controlType())
            + QLatin1String(" name=") + quoted(comp->name()) + QLatin1Char('\n');
        text += attributeIndent() + QLatin1String("pos=\"") + numberPair(pos.x(), pos.y())
            + QLatin1String("\"\n");
        text += attributeIndent() + QLatin1String("size=\"")
            + numberPair(comp->size().width(), comp->size().height()) + QLatin1String("\"\n");
        const QMap<QString, QVariant> properties = comp->properties();
        for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
            const QString value = it.value().toString();
            if (value.isEmpty() || !isPropertyAttribute(it.key()))
                continue;
            text += attributeIndent() + it.key() + QLatin1Char('=') + quoted(value)
                + QLatin1Char('\n');
        }
        const QString caption = comp->getProperty(QStringLiteral("text")).toString();
        if (!caption.isEmpty())
            text
                += attributeIndent() + QLatin1String("text=") + quoted(caption) + QLatin1Char('\n');
        text += QLatin1String("    />\n\n");
    }
    text += QLatin1String("</Window>\n");

    // Written beside the target and renamed over it: a failed write leaves the old file.
    return ZQ::saveFileWhole(path, text.toUtf8());
}
