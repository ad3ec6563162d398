#pragma once
// The composer's main window: the child windows on the open composition, the menus, the two toolbars
// and the status bar, and the commands on the selected track, the cursor and the markers. Every
// command's enabling and check mark is a rule evaluated on a snapshot of the state whenever something
// changes or a menu opens.

#include "composer/document/WindowKind.h"
#include "composer/frame/CommandState.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>

class CChildFrame;
class CPlaybackController;
class CTransportBar;
class CVLApp;
class CVLDoc;
class QMdiArea;
class QMenu;
class QToolBar;
class QWidget;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(CVLApp& app, bool showSplash);
    ~CMainFrame() override;

    CVLApp& App() { return m_app; }
    // The composition of the child windows; null when no child window is open.
    CVLDoc* ActiveDocument() const;
    QMdiArea* MdiArea() const { return m_mdiArea; }
    CPlaybackController& Playback() { return *m_playback; }
    CTransportBar& TransportBar() { return *m_transportBar; }

    // Opens a window of `kind` on the composition (the Piano Roll and Composer kinds have no window
    // yet: nothing opens). Returns the window, or null.
    CChildFrame* CreateChildWindow(WindowKind kind, CVLDoc& document);
    // Activates the open window of `kind`, or opens one on the active composition.
    void ActivateWindowKind(WindowKind kind);
    // Closes every child window without asking (the composition is being closed).
    void CloseChildWindows();
    // Whether a child window may close now: freely while another window shows the composition,
    // otherwise after the offer to save it.
    bool CanCloseFrame(CChildFrame& frame);

    QAction* Action(int id) const;
    // Runs command `id` when its rule allows it, as a menu choice would.
    void RunCommand(int id);
    CommandState CurrentState() const;

public slots:
    void UpdateCommands();
    void OnDocumentChanged(CVLDoc* document);
    void UpdateRecentFilesMenu();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A composition file dropped on the window opens.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolbars();
    void CreatePlayback();
    void BindCommands();
    void Bind(int id, std::function<void()> handler) { m_handlers[id] = std::move(handler); }
    CChildFrame* ActiveChild() const;
    CChildFrame* FindChild(WindowKind kind) const;
    void PlaceChild(CChildFrame& child);
    QMenu* AddMenu(const QString& title, std::initializer_list<int> ids);
    void UpdateTitle();

    // Track commands.
    void OnTrackNew();
    void OnTrackDelete();
    void OnTrackClone();
    void OnTrackTranspose();
    void OnTrackSlide();
    void OnTrackVelocity();
    void OnTrackTimeStretch();
    void OnTrackProperties();
    void OnTrackClearAll();
    void OnTrackImportFromFile();
    // After an edit of the selected track's notes: mark the composition modified and show the track.
    void SelectedTrackEdited();
    // Cursor commands.
    void MoveCursorTo(int time);
    void MoveCursorBy(int ticks);
    void OnGoToTime();
    // Other commands.
    void OnGeneralOptions();
    void OnHelpTopics();
    void OnAppAbout();
    void ShowSplash();

    CVLApp& m_app;
    QMdiArea* m_mdiArea;
    QMenu* m_recentFilesMenu = nullptr;
    QToolBar* m_mainToolbar = nullptr;
    QToolBar* m_transportToolbar = nullptr;
    QMenu* m_toolbarsMenu = nullptr;
    std::map<int, QAction*> m_actions;
    std::map<int, std::function<void()>> m_handlers;
    bool m_closingChildren = false;
    std::unique_ptr<CPlaybackController> m_playback;
    CTransportBar* m_transportBar = nullptr;
};
