#include "emitterhelpers.h"

#include "codegenerator.h"
#include "componentnaming.h"
#include "sourcetext.h"

#include <QJsonObject>

namespace Win32Emitter {

namespace {

QString indentOf(CreationPass pass)
{
    return QString(pass == CreationPass::First ? 4 : 12, QLatin1Char(' '));
}

bool nameMatches(const QString &candidate, const QList<ZQ::DesignComponent> &components,
                 int ownIndex, bool skipFrames)
{
    for (int i = 0; i < components.size(); ++i) {
        if (i == ownIndex)
            continue;
        const int type = components.at(i).type;
        if (skipFrames
            && (type == ZQ::Window || (type >= ZQ::HorizontalLayout && type <= ZQ::GridLayout)))
            continue;
        const QString name = ComponentNaming::componentName(components.at(i), i);
        if (!name.isEmpty() && name == candidate)
            return true;
    }
    return false;
}

} // namespace

DesignFont designFont(const QMap<QString, QVariant> &p)
{
    DesignFont font;
    font.face = p.value(QStringLiteral("fontName")).toString().trimmed();
    if (font.face.isEmpty() || font.face == QStringLiteral("默认体")
        || font.face == QStringLiteral("默认"))
        font.face = QStringLiteral("Microsoft YaHei UI");
    bool ok = false;
    font.size = p.value(QStringLiteral("fontSize"), 9).toInt(&ok);
    if (!ok || font.size < 1)
        font.size = 9;
    font.bold = p.value(QStringLiteral("fontBold"), false).toBool();
    font.italic = p.value(QStringLiteral("fontItalic"), false).toBool();
    font.underline = p.value(QStringLiteral("fontUnderline"), false).toBool();
    font.strikeOut = p.value(QStringLiteral("fontStrikeout"), false).toBool();
    return font;
}

bool sameNormalizedText(const QString &value, const char *constantUtf8)
{
    return nfkc(value.trimmed()) == nfkc(QString::fromUtf8(constantUtf8));
}

QList<int> parseHexColor(const QString &text, int red, int green, int blue)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok || digits.size() < 6)
        return {red, green, blue};
    return {int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)};
}

QString escapeCppString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        default:
            // A raw control character would land in the generated source as it is; three octal
            // digits end the escape whatever follows.
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

void emitColorCall(QTextStream &out, const QMap<QString, QVariant> &properties,
                   const QString &property, const QString &setter, const QString &handle,
                   CreationPass pass)
{
    const QVariant value = properties.value(property);
    if (!value.isValid())
        return;
    QString digits = value.toString().trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.size() != 6)
        return;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = digits.mid(i * 2, 2).toInt(&ok, 16);
        if (!ok)
            return;
    }
    out << indentOf(pass) << setter << '(' << handle << ", (int)RGB(" << rgb[0] << ", " << rgb[1]
        << ", " << rgb[2] << "));\n";
}

void emitTreeItems(QTextStream &out, const QJsonArray &items, const QString &parentVariable,
                   const QString &handle, int &counter, CreationPass pass)
{
    const QString indent = indentOf(pass);
    for (const QJsonValue &element : items) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        const QString text
            = QStringLiteral("std::wstring(L\"%1\")")
                  .arg(escapeCppString(item.value(QLatin1String("text")).toString()));
        const QString call = parentVariable.isEmpty()
            ? QStringLiteral("ZQ_TreeView_AddRoot(%1, %2)").arg(handle, text)
            : QStringLiteral("ZQ_TreeView_AddChild(%1, (HTREEITEM)%2, %3)")
                  .arg(handle, parentVariable, text);
        const QJsonValue children = item.value(QLatin1String("children"));
        if (!children.isArray() || children.toArray().isEmpty()) {
            out << indent << call << ";\n";
            continue;
        }
        ++counter;
        const QString variable
            = (pass == CreationPass::First ? QStringLiteral("_tvP%1") : QStringLiteral("_tvTabP%1"))
                  .arg(counter);
        out << indent << "{ HTREEITEM " << variable << " = (HTREEITEM)" << call << ";\n";
        emitTreeItems(out, children.toArray(), variable, handle, counter, pass);
        out << indent << "}\n";
    }
}

QString findHandlerDefinition(const QStringList &aliases, const QString &suffix,
                              const QMap<QString, QString> &handlerDefinitions)
{
    for (const QString &alias : aliases) {
        const QString key = alias + suffix;
        if (handlerDefinitions.contains(key))
            return key;
        const QString folded = nfkc(key.trimmed());
        if (folded != key && handlerDefinitions.contains(folded))
            return folded;
    }
    return QString();
}

bool aliasUsedByOtherControl(const QString &candidate, const QString &ownName,
                             const QList<ZQ::DesignComponent> &components, int ownIndex)
{
    if (candidate.isEmpty() || candidate == ownName)
        return false;
    return nameMatches(candidate, components, ownIndex, false);
}

bool aliasUsedInSubWindow(const QString &candidate, const QString &ownName,
                          const QList<ZQ::DesignComponent> &components, int ownIndex,
                          const CompilerWindowBuildSpec &window)
{
    if (aliasUsedByOtherControl(candidate, ownName, components, ownIndex))
        return true;
    if (candidate.isEmpty() || candidate == ownName)
        return false;
    return nameMatches(candidate, window.components, ownIndex, true);
}

QString controlKindNameOf(int type)
{
    return controlKindName(type);
}

} // namespace Win32Emitter

QString Win32Emitter::noInlineDefinition()
{
    return QStringLiteral("#ifndef ZQ_NOINLINE\n"
                          "#ifdef _MSC_VER\n"
                          "#define ZQ_NOINLINE __declspec(noinline)\n"
                          "#else\n"
                          "#define ZQ_NOINLINE __attribute__((noinline))\n"
                          "#endif\n"
                          "#endif\n");
}
