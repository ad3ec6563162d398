#pragma once
// The player's main window: the menus, the tool bar, the status bar and the view, sized to fit the
// form. Its commands go to the application; the space bar plays and stops.

#include <QMainWindow>

#include <vector>

class CSangatApp;
class CSangatView;
class QAction;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kRecentFiles = 4;

    CMainFrame(CSangatApp& app, CSangatView* view);

    CSangatView& View() const { return *m_view; }
    // "<title> - Velora Accompaniment", marked while the accompaniment has unsaved changes.
    void UpdateTitle(const QString& documentTitle, bool modified);
    void UpdateRecentFiles(const QStringList& paths);

    QAction* PlayStopAction() const { return m_playStop; }
    QToolBar* ToolBar() const { return m_toolBar; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();

    CSangatApp& m_app;
    CSangatView* m_view;
    QToolBar* m_toolBar;
    QAction* m_playStop;
    std::vector<QAction*> m_recent;
    QAction* m_recentSeparator = nullptr;
};
