#pragma once

// The command library dock ("支持库"): one tree of the built-in catalogue, the support libraries
// of the registry, the external DLL libraries and, for Duilib projects, the Duilib control
// classes. Every command item carries its help as a tooltip; a click publishes the record, a
// double click the first line of its syntax. The search box filters the tree while the user
// types, and Ctrl+click shows an item as a link while Ctrl stays down.

#include "catalogue.h"

#include <QHash>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QWidget>

class QLineEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class CommandLibrary : public QWidget
{
    Q_OBJECT

public:
    // `uiBackend`: the back-end whose classes the tree shows from the start (as setUiBackend
    // sets it later), so that a panel made for an open project builds its tree once.
    explicit CommandLibrary(QWidget *parent = nullptr, const QString &uiBackend = QString());
    ~CommandLibrary() override;

    // Re-reads the catalogue and rebuilds the tree, keeping the expanded branches and the
    // current item.
    void reload();
    // The project's UI back-end key ("dezu", "zqwin" ...); the Duilib classes appear for "dezu".
    void setUiBackend(const QString &key);
    // Collapses the tree and reveals the branch of a component type ("按钮").
    void gotoComponentClass(const QString &typeName);
    // The record of a command, or of the bare member name of "object.member"; empty when none.
    CommandInfo commandInfo(const QString &name) const;
    // Every record the tree shows, in name order.
    QList<CommandInfo> allCommands() const;

    // The panel's tree and search box, for the host's fonts and sizes.
    QTreeWidget *treeWidget() const { return tree; }
    QLineEdit *searchBox() const { return searchEdit; }

    // The identity of an item across a rebuild: "cmd|" + command key, or "node|" + the path of
    // column texts from the top-level item down.
    static QString itemKey(const QTreeWidgetItem *item);
    // The 16 by 16 badge of a kind word ("class", "method", "property", anything else).
    static QPixmap kindIcon(const QString &kind);
    // The same badge as an icon, made once per kind and shared.
    static const QIcon &kindBadge(const QString &kind);
    // The rich-text help of a record; every inserted text is escaped.
    static QString commandToolTip(const CommandInfo &info);
    // Greys a command item whose support-library module this version does not have yet and
    // says so in its help.
    static void markMissingModule(QTreeWidgetItem *item, const QString &module);

    // The built-in records: the catalogue as it is now (read once for the editor and the checks
    // as well), or with `afresh` the catalogue files read again.
    void loadBuiltinCommands(bool afresh);
    bool parseBuiltinCommandsJson(const QString &path);
    void buildTree();

signals:
    void commandSelected(const CommandInfo &info);
    void commandDoubleClicked(const QString &commandText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);
    void onSearchTextChanged(const QString &text);
    void onLinkTimerTimeout();

private:
    QTreeWidgetItem *addCommandItem(QTreeWidgetItem *parent, const QString &text,
                                    const QString &key, const QString &kind,
                                    const CommandInfo &info);
    void addDuilibClassItem(QTreeWidgetItem *parent, const QString &shortName,
                            const QString &fullName, const QString &description,
                            const QString &xmlTag);
    void addSupportLibraries();
    QSet<QString> collectExpandedKeys() const;
    void restoreExpandedKeys(const QSet<QString> &keys);
    void revealItem(QTreeWidgetItem *item, int scrollHint);

    int filterItem(QTreeWidgetItem *item, const QString &query,
                   const QMap<QString, CommandInfo> &commands);
    void clearFilter(QTreeWidgetItem *item);
    void highlightLinkItem(QTreeWidgetItem *item);
    void clearLinkHighlight();

    QVBoxLayout *layout = nullptr;
    QLineEdit *searchEdit = nullptr;
    QTreeWidget *tree = nullptr;
    QMap<QString, CommandInfo> builtinCommands;
    QMap<QString, CommandInfo> commands;
    QMap<QString, QTreeWidgetItem *> categoryItems;
    QTreeWidgetItem *linkItem = nullptr;
    // Whether the link item had a text colour of its own before it became a link; without one
    // the link colour is removed again rather than replaced by the default brush's black.
    bool linkItemHadForeground = false;
    // A Ctrl+press made the link: centre it after the click instead of during it.
    bool linkScrollPending = false;
    QTimer *linkTimer = nullptr;
    QString uiBackend;
    // Pinyin initials of the texts and keys the search has met, so that a keystroke computes
    // those of no name twice.
    QHash<QString, QString> searchInitials;
};
