#pragma once

// The dialog in which a component's right-click menu is designed: a tree of items, separators
// and sub-menus, an event identifier per item and an optional icon made from one of the
// project's images. The opener hands over the component's "designContextMenu" text and, after
// Accepted, stores resultJson() back; nothing reaches the component otherwise. Bitmaps for icons
// and imported images are written into the project folder at once and stay there either way.
//
// Each row keeps its node in column 0 under Qt::UserRole as a map: "kind" and, as the kind
// needs, "text", "handler" and "icon" (the icon map of contextmenudocument.h); a sub-menu's
// children are its child rows.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QComboBox;
class QJsonArray;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class ContextMenuDesignerDialog : public QDialog
{
    Q_OBJECT

public:
    // resourceFiles: the project's resource list, relative to the project folder; its raster
    // images are offered as icon sources.
    ContextMenuDesignerDialog(const QString &projectDir, const QString &componentName,
                              const QString &menuJson, QWidget *parent = nullptr,
                              const QStringList &resourceFiles = QStringList());

    // The document written by a successful acceptance; empty until then.
    QString resultJson() const { return m_resultJson; }
    // The images offered as icon sources, with those imported in this dialog.
    QStringList resourceImages() const { return m_resourceImages; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // An image the dialog added to its list (copied into the project or found inside it); the
    // opener may register it in the project's resources.
    void resourceImageImported(const QString &relPath);

private slots:
    void onAddItem();
    void onAddSeparator();
    void onAddSubmenu();
    void onRemove();
    void onChooseIcon();
    void onImportResourceImage();
    void onAcceptDialog();

private:
    void buildLayout();
    void loadDocument(const QString &menuJson);
    void loadNodes(const QJsonArray &nodes, QTreeWidgetItem *parent);
    QJsonArray writeRows(QTreeWidgetItem *parent) const;
    void refreshRow(QTreeWidgetItem *row, const QVariantMap &node);
    QTreeWidgetItem *insertRow(const QVariantMap &node);
    QTreeWidgetItem *currentItemRow() const; // the current row when it is an item
    void onItemEdited(QTreeWidgetItem *row, int column);
    void updateIconPanel();
    void onModeChosen(int index);

    // Writes the icon bitmap of an image into the project's "resource" folder: sized for the
    // screen, on the menu colour. *fileName gets its name; for embed, *embedId its id.
    bool generateMenuBitmap(const QString &sourcePath, bool embed, QString *fileName,
                            int *embedId = nullptr);
    // One above every embed id of this menu and of the project's menu bitmaps (301 at least).
    int nextEmbedId() const;

    QString m_projectDir;
    QString m_safeName;
    QStringList m_resourceImages;
    QString m_resultJson;
    QTreeWidget *m_menuTree = nullptr;
    QComboBox *m_iconModeCombo = nullptr;
    QLineEdit *m_iconSourceEdit = nullptr;
};

// The picker of the project's images: absolute path of the chosen one, or empty (cancelled, or
// no listed image exists; the latter says so).
QString pickProjectResourceImage(QWidget *parent, const QString &projectDir,
                                 const QStringList &images);

// Modal message boxes of the menu designer: one OK button, the application's icon.
void showMenuInfoMessage(QWidget *parent, const QString &title, const QString &text);
void showMenuWarningMessage(QWidget *parent, const QString &title, const QString &text);
