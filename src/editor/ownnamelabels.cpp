/*
 * Prepares labels and text numbers for five name lists in a single pass. update() returns at once
 * while every list still shares its storage with the copy kept in m_names; otherwise all the lists
 * are prepared anew, since the text numbers run across them.
 */
#include "ownnamelabels.h"

#include "textviewset.h"

namespace {

// Indexed by Source, so the order must follow that enum.
const char16_t *const sourceMarkers[] = {u"○ ", u"○ ", u"◇ ", u"◇ ", u"● "};

} // namespace

bool isPlainCompletionName(const QString &name)
{
    if (name.contains(QLatin1Char('|')))
        return false;
    for (const char16_t *marker : {u"○ ", u"◇ ", u"● ", u"★ "}) {
        if (name.startsWith(QStringView(marker)))
            return false;
    }
    return true;
}

void OwnNameLabels::update(const std::array<const QStringList *, SourceCount> &lists)
{
    bool same = m_prepared;
    for (int source = 0; source < SourceCount && same; ++source)
        same = m_names[size_t(source)].isSharedWith(*lists[size_t(source)]);
    if (same)
        return;
    int total = 0;
    for (const QStringList *list : lists)
        total += list->size();
    TextViewSet texts(total);
    m_plain = true;
    for (int source = 0; source < SourceCount; ++source) {
        const QStringList &names = *lists[size_t(source)];
        const QStringView marker(sourceMarkers[source]);
        // This copy shares the list's storage, which is what the next update() compares; a later
        // edit of the list detaches it and so shows as a change.
        m_names[size_t(source)] = names;
        QStringList &labels = m_labels[size_t(source)];
        std::vector<int> &numbers = m_texts[size_t(source)];
        labels.clear();
        labels.reserve(names.size());
        numbers.clear();
        numbers.reserve(size_t(names.size()));
        for (const QString &name : names) {
            QString label;
            label.reserve(marker.size() + name.size());
            label.append(marker.data(), marker.size());
            label.append(name);
            labels.append(label);
            numbers.push_back(texts.add(name));
            m_plain = m_plain && isPlainCompletionName(name);
        }
    }
    m_textCount = texts.size();
    m_prepared = true;
}
