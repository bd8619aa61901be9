#pragma once

// The editor's own completion names (the caret function's locals, the document's globals and
// functions, the project's functions and globals) prepared for the pop-up once per change of
// those lists instead of on every keystroke: each name's label (its marker and the name) and
// the number of its text, equal for equal texts across all the lists, so that a keystroke tells
// a name offered already by an array look-up instead of by hashing tens of thousands of labels.

#include <QStringList>

#include <array>
#include <vector>

// True when the name holds no "|" and does not begin with one of the markers of the editor's
// own labels ("○ ", "◇ ", "● ", "★ ").
bool isPlainCompletionName(const QString &name);

class OwnNameLabels
{
public:
    enum Source { Locals, Globals, Functions, ProjectFunctions, ProjectGlobals, SourceCount };

    // Prepares the lists again unless they are the very lists it was prepared for.
    void update(const std::array<const QStringList *, SourceCount> &lists);

    const QStringList &names(Source source) const { return m_names[source]; }
    const QStringList &labels(Source source) const { return m_labels[source]; }
    // The number of each name's text, in list order.
    const std::vector<int> &texts(Source source) const { return m_texts[source]; }
    int textCount() const { return m_textCount; }
    // True when no name holds a "|" or begins with one of the markers of the editor's own
    // labels: then a name can only be offered already under its own text, never as part of
    // another label.
    bool plain() const { return m_plain; }

private:
    std::array<QStringList, SourceCount> m_names;
    std::array<QStringList, SourceCount> m_labels;
    std::array<std::vector<int>, SourceCount> m_texts;
    int m_textCount = 0;
    bool m_plain = true;
    bool m_prepared = false;
};
