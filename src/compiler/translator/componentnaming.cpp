#include "componentnaming.h"

#include "codegenerator.h"
#include "identifiers.h"
#include "sourcetext.h"

namespace ComponentNaming {

QString normalizedName(const QString &name)
{
    return nfkc(name.trimmed());
}

QString componentName(const ZQ::DesignComponent &component, int position)
{
    if (!component.id.isEmpty())
        return component.id;
    const auto it = component.properties.constFind(QStringLiteral("name"));
    if (it != component.properties.constEnd())
        return it->toString();
    return QStringLiteral("ctrl_%1").arg(position);
}

QSet<QString> takenNames(const QList<ZQ::DesignComponent> &components)
{
    QSet<QString> taken;
    for (const ZQ::DesignComponent &component : components) {
        for (const QString &raw :
             {component.id, component.properties.value(QStringLiteral("name")).toString()}) {
            const QString trimmed = raw.trimmed();
            if (trimmed.isEmpty())
                continue;
            taken.insert(trimmed);
            taken.insert(nfkc(trimmed));
        }
    }
    return taken;
}

QString IdentifierSequence::next(const ZQ::DesignComponent &component, const QString &name)
{
    QString base = sanitizeIdentifier(name);
    if (designComponentOnTabPage(component)) {
        const QString tab = sanitizeIdentifier(
            component.properties.value(QStringLiteral("_parentTabWidget")).toString());
        base = base.startsWith(QLatin1Char('_')) ? tab + base : tab + QLatin1Char('_') + base;
    }
    QString chosen = base;
    for (int suffix = 1; handedOut.contains(chosen); ++suffix)
        chosen = base + QLatin1Char('_') + QString::number(suffix);
    handedOut.insert(chosen);
    return chosen;
}

QString KindCounter::nextAlias(int type)
{
    return controlKindName(type) + QString::number(++counts[type]);
}

} // namespace ComponentNaming
