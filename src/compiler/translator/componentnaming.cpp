/*
 * Turns a window's design components into C++ variable, handle and event names that do not
 * collide. componentName picks the raw name, IdentifierSequence makes it a unique identifier
 * within one window, and controlNameTable adds handles and event prefixes that must also differ
 * between windows. The result depends on order: sets of taken names are filled as the walk goes
 * on, so the earlier claimant keeps the plain name. The lists of one window run parallel to its
 * component list and are read by the same index.
 */
#include "componentnaming.h"

#include "codegenerator.h"
#include "identifiers.h"
#include "sourcetext.h"

namespace ComponentNaming {

QString normalizedName(const QString &name)
{
    return nfkc(name.trimmed());
}

const QStringList &controlKindWords()
{
    // Separate the words by exactly one blank: a doubled blank would yield an empty word, and
    // isKindWordNumberName reads the first character of each.
    static const QStringList words
        = QString::fromUtf8("按钮 标签 文本框 多行文本框 富文本框 复选框 单选按钮 下拉框 "
                            "列表框 分组框 进度条 滑块 面板 选项卡 树形视图 列表视图 "
                            "表格视图 图片框")
              .split(QLatin1Char(' '));
    return words;
}

namespace {

QString numberAfterWord(const QString &name, const QString &nameForm, const QString &word,
                        const QString &wordForm)
{
    QString suffix;
    // The spelling as written wins: once it begins with the word, a rest that is not all digits
    // ends the search without trying the NFKC form.
    if (name.startsWith(word))
        suffix = name.mid(word.size());
    else if (nameForm.startsWith(wordForm))
        suffix = nameForm.mid(wordForm.size());
    else
        return QString();
    for (const QChar c : qAsConst(suffix)) {
        if (!c.isDigit())
            return QString();
    }
    // A name that is just the word leaves an empty rest, which callers cannot tell from no match:
    // 按钮 gives nothing, 按钮12 gives 12.
    return suffix;
}

} // namespace

QString numberAfterKindWord(const QString &name, const QString &nameForm, const QString &word)
{
    return numberAfterWord(name, nameForm, word, nfkc(word));
}

bool isKindWordNumberName(const QString &name, const QString &nameForm)
{
    // Every identifier the translator writes is compared with each word: their forms are formed
    // once.
    static const QVector<QPair<QString, QString>> words = [] {
        QVector<QPair<QString, QString>> forms;
        for (const QString &word : controlKindWords())
            forms.append({word, nfkc(word)});
        return forms;
    }();
    // Most names begin with none of the words: told by their first characters.
    const QChar first = name.isEmpty() ? QChar() : name.at(0);
    const QChar formFirst = nameForm.isEmpty() ? QChar() : nameForm.at(0);
    for (const auto &word : words) {
        // A word is skipped only when both spellings rule it out, since numberAfterWord may match
        // through either one.
        if (first != word.first.at(0) && formFirst != word.second.at(0))
            continue;
        if (!numberAfterWord(name, nameForm, word.first, word.second).isEmpty())
            return true;
    }
    return false;
}

QString componentName(const ZQ::DesignComponent &component, int position)
{
    if (!component.id.isEmpty())
        return component.id;
    const auto it = component.properties.constFind(QStringLiteral("name"));
    if (it != component.properties.constEnd())
        return it->toString();
    // Positions count from 0 in variableNames, so a third component without id or name property
    // becomes ctrl_2.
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
            // Both spellings go in, so a lookup finds the name whether or not the caller
            // normalised it.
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
        // A base that already starts with an underscore gets no second one: tab T gives T_x for
        // both x and _x, and the loop below then tells them apart.
        base = base.startsWith(QLatin1Char('_')) ? QString(tab + base)
                                                 : QString(tab + QLatin1Char('_') + base);
    }
    QString chosen = base;
    // Numbered results count as handed out too: bases btn, btn, btn_1 in that order give btn,
    // btn_1, btn_1_1.
    for (int suffix = 1; handedOut.contains(chosen); ++suffix)
        chosen = base + QLatin1Char('_') + QString::number(suffix);
    handedOut.insert(chosen);
    return chosen;
}

namespace {

QStringList variableNames(const QList<ZQ::DesignComponent> &components)
{
    QStringList names;
    // A fresh sequence for each call keeps uniqueness within one window; two windows may repeat a
    // variable.
    IdentifierSequence identifiers;
    for (int i = 0; i < components.size(); ++i)
        names << identifiers.next(components.at(i), componentName(components.at(i), i));
    return names;
}

// The first of base, base_1, base_2 ... that `taken` lacks (and, for the prefix, that
// `takenPrefixes` lacks); both are then taken.
QString numberedFree(const QString &handleBase, const QString &prefixBase, QSet<QString> &taken,
                     QSet<QString> &takenPrefixes, QString *prefix)
{
    QString handle = handleBase;
    QString chosenPrefix = prefixBase;
    // A clash of either name moves both on, so handle and prefix carry the same number.
    for (int n = 1; taken.contains(handle) || takenPrefixes.contains(chosenPrefix); ++n) {
        const QString suffix = QLatin1Char('_') + QString::number(n);
        handle = handleBase.isEmpty() ? QString() : handleBase + suffix;
        chosenPrefix = prefixBase + suffix;
    }
    // An empty handle must stay out of the set: it never changes with n, so the next component
    // without a handle would loop forever.
    if (!handle.isEmpty())
        taken.insert(handle);
    takenPrefixes.insert(chosenPrefix);
    *prefix = chosenPrefix;
    return handle;
}

} // namespace

ControlNameTable controlNameTable(const QList<ZQ::DesignComponent> &mainComponents,
                                  const QList<CompilerWindowBuildSpec> &windows)
{
    ControlNameTable table;
    QSet<QString> handles {QStringLiteral("g_hWndMain")};
    // Window handles are reserved before any control is named, so a control that would get the
    // same handle is the one numbered.
    for (const CompilerWindowBuildSpec &window : windows) {
        if (!window.isMainWindow)
            handles.insert(QStringLiteral("g_hWnd_") + sanitizeIdentifier(window.windowName));
    }

    WindowControlNames &main = table.mainWindow;
    main.variables = variableNames(mainComponents);
    main.eventPrefixes = main.variables;
    // Empty places are laid out first because the two passes below fill handles by index, out of
    // list order; the window's own record keeps its empty one.
    for (int i = 0; i < mainComponents.size(); ++i)
        main.handles << QString();
    // Seeded with the main window's prefixes: if it has w_btn, the btn of window w gets the prefix
    // w_btn_1.
    QSet<QString> prefixes(main.variables.begin(), main.variables.end());
    // Controls off the tab pages claim their handles first, even when they stand later in the
    // list.
    for (const bool onTabPage : {false, true}) {
        for (int i = 0; i < mainComponents.size(); ++i) {
            const ZQ::DesignComponent &component = mainComponents.at(i);
            if (component.type == ZQ::Window || designComponentOnTabPage(component) != onTabPage)
                continue;
            QString handle = controlHandleName(main.variables.at(i));
            // Only the handle is numbered here; the event prefix stays equal to the variable.
            for (int n = 1; handles.contains(handle); ++n)
                handle = controlHandleName(main.variables.at(i)) + QLatin1Char('_')
                    + QString::number(n);
            handles.insert(handle);
            main.handles[i] = handle;
        }
    }

    for (int w = 0; w < windows.size(); ++w) {
        const CompilerWindowBuildSpec &window = windows.at(w);
        if (window.isMainWindow)
            continue;
        const QString windowId = sanitizeIdentifier(window.windowName);
        WindowControlNames names;
        names.variables = variableNames(window.components);
        for (int i = 0; i < window.components.size(); ++i) {
            const QString &variable = names.variables.at(i);
            // The window's own record gets no handle but still claims an event prefix.
            const bool record = window.components.at(i).type == ZQ::Window;
            QString prefix;
            names.handles << numberedFree(
                record ? QString() : subWindowControlHandleName(windowId, variable),
                windowId + QLatin1Char('_') + variable, handles, prefixes, &prefix);
            names.eventPrefixes << prefix;
        }
        // Keyed by position in the full list, so the skipped main window leaves a gap in the keys.
        table.windows.insert(w, names);
    }
    return table;
}

QString KindCounter::nextAlias(int type)
{
    // A kind not seen before starts at 0 and is raised before use, so its first alias ends in 1.
    return controlKindName(type) + QString::number(++counts[type]);
}

} // namespace ComponentNaming
