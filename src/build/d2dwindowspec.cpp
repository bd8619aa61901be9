#include "d2dwindowspec.h"

#include <QFile>
#include <QXmlStreamReader>

#include <iterator>

namespace {

struct CreatedKind
{
    const char16_t *element;
    int kind;
    const char *idPattern;
    const char16_t *namePattern;
};

// The kinds the generated program creates, in the designer's numbering.
const CreatedKind createdKinds[] = {
    {u"Button", 1, "btn_%1", u"按钮%1"},
    {u"Label", 2, "lbl_%1", u"标签%1"},
    {u"Edit", 3, "txt_%1", u"文本框%1"},
};

// The designer's other control elements: the program has no class for them.
const char16_t *const skippedKinds[]
    = {u"CheckBox", u"Radio", u"TextArea", u"ComboBox", u"GroupBox", u"PictureBox"};

// "a,b" into two whole numbers: false unless the text has exactly two parts. A part that is not
// a number reads 0; a fractional one (a zoomed canvas can store one) is rounded.
bool readPair(const QString &text, int *first, int *second)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    *first = qRound(parts.at(0).trimmed().toDouble());
    *second = qRound(parts.at(1).trimmed().toDouble());
    return true;
}

void readWindow(const QXmlStreamAttributes &attributes, D2DWindowSpec &spec)
{
    if (attributes.hasAttribute(QLatin1String("size")))
        readPair(attributes.value(QLatin1String("size")).toString(), &spec.width, &spec.height);
    if (attributes.hasAttribute(QLatin1String("text")))
        spec.title = attributes.value(QLatin1String("text")).toString();
    if (attributes.hasAttribute(QLatin1String("backColor")))
        spec.backColor = attributes.value(QLatin1String("backColor")).toString();
    if (attributes.hasAttribute(QLatin1String("titleBarColor")))
        spec.titleBarColor = attributes.value(QLatin1String("titleBarColor")).toString();
}

D2DComponentSpec readComponent(const QXmlStreamAttributes &attributes, const CreatedKind &kind,
                               int ordinal)
{
    D2DComponentSpec component;
    component.kind = kind.kind;
    component.id = QString::fromLatin1(kind.idPattern).arg(ordinal);
    component.name = attributes.value(QLatin1String("name")).toString();
    if (component.name.isEmpty())
        component.name = QString::fromUtf16(kind.namePattern).arg(ordinal);
    readPair(attributes.value(QLatin1String("pos")).toString(), &component.x, &component.y);
    readPair(attributes.value(QLatin1String("size")).toString(), &component.width,
             &component.height);
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QString name = attribute.name().toString();
        if (name != QLatin1String("name") && name != QLatin1String("pos")
            && name != QLatin1String("size"))
            component.properties.insert(name, attribute.value().toString());
    }
    return component;
}

} // namespace

QString d2dWindowFilePath(const QString &projectPath)
{
    return projectPath + QStringLiteral("/ui/主窗口.xml");
}

D2DWindowSpec readD2DWindowSpec(const QString &projectPath, D2DReadProblem *problem)
{
    D2DWindowSpec spec;
    QFile file(d2dWindowFilePath(projectPath));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return spec;
    int counters[std::size(createdKinds)] = {};
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef element = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (element == QLatin1String("Window")) {
            readWindow(attributes, spec);
            continue;
        }
        bool created = false;
        for (std::size_t i = 0; i < std::size(createdKinds); ++i) {
            if (element == QString::fromUtf16(createdKinds[i].element)) {
                spec.components << readComponent(attributes, createdKinds[i], ++counters[i]);
                created = true;
                break;
            }
        }
        if (created)
            continue;
        for (const char16_t *skipped : skippedKinds) {
            if (element == QString::fromUtf16(skipped)) {
                spec.skippedElements
                    << QStringLiteral("%1（%2）")
                           .arg(attributes.value(QLatin1String("name")), element.toString());
                break;
            }
        }
    }
    if (reader.hasError() && problem) {
        problem->broken = true;
        problem->line = int(reader.lineNumber());
        problem->column = int(reader.columnNumber());
        problem->text = reader.errorString();
    }
    return spec;
}
