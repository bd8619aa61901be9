#pragma once

// The page the central area shows while no work is open: logo, title, version, an introduction,
// four quick actions, a tip and the list of recent entries with its right-click menu. It only
// shows and signals; the main window gives it its style sheet (the object names below are the
// hooks), connects the seven signals and refills the list whenever its recent-files list changes.

#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

class WelcomeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomeWidget(QWidget *parent = nullptr);

    // Refills the recent list with the paths whose files exist, in the given order; a disabled
    // placeholder when none does.
    void setRecentProjects(const QStringList &paths);

    // The right-click menu for a point of the list (viewport coordinates, as the list reports
    // them), or nullptr when it would be empty. The caller owns it. (The context-menu slot shows
    // it.)
    QMenu *createRecentListMenu(const QPoint &pos);

    QListWidget *recentList() const { return m_recentList; }

    // The icon of a recent entry by the path's extension (letter case ignored).
    static QIcon recentEntryIcon(const QString &path);
    // "zelqora.ico" beside the program, else "zq.ico" there (native separators), else "".
    static QString appIconFilePath();
    // The logo at 256 logical pixels for the device pixel ratio `ratio`.
    static QPixmap welcomeLogoPixmap(qreal ratio);

signals:
    void newProjectRequested();
    void openProjectRequested();
    void openRecentProjectRequested(const QString &path);
    void openDocumentationRequested();
    void viewExamplesRequested();
    void removeRecentProjectRequested(const QString &path);
    void clearAllRecentProjectsRequested();

private slots:
    void onRecentProjectClicked(QListWidgetItem *item);
    void onRecentProjectDoubleClicked(QListWidgetItem *item);
    void onRecentListContextMenu(const QPoint &pos);

private:
    void setupUi();
    void setupConnections();

    QLabel *m_logoLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_welcomeLabel = nullptr;
    QPushButton *m_newProjectButton = nullptr;
    QPushButton *m_openProjectButton = nullptr;
    QPushButton *m_documentationButton = nullptr;
    QPushButton *m_examplesButton = nullptr;
    QLabel *m_tipLabel = nullptr;
    QLabel *m_recentTitleLabel = nullptr;
    QListWidget *m_recentList = nullptr;
};
