/*
 * Builds the program's main window and routes commands through one table of actions keyed by id. A
 * menu item, toolbar button or shortcut triggers an action, which calls RunCommand; the active
 * child window's own handler for that id comes first, and a handler bound here is used otherwise.
 * UpdateCommands enables and checks the actions from a CommandState snapshot taken from the
 * playback controller, the active window and the document. Several handlers use ActiveDocument()
 * without testing it, so they depend on their command being disabled while no document is active.
 * A document counts as active only while the window area holds at least one child window.
 */
#include "MainFrame.h"

#include "composer/document/DocTemplate.h"
#include "composer/document/VLApp.h"
#include "composer/document/VLDoc.h"
#include "composer/engine/ComposerEngine.h"
#include "composer/engine/VLAudioEngine.h"
#include "composer/frame/AboutDlg.h"
#include "composer/frame/ChildFrame.h"
#include "composer/frame/CommandIds.h"
#include "composer/frame/CommandTable.h"
#include "composer/frame/CursorMoves.h"
#include "composer/frame/GeneralOptionsDlg.h"
#include "composer/frame/InfoView.h"
#include "composer/frame/Resources.h"
#include "composer/frame/TrackPropertiesDlg.h"
#include "composer/frame/ValueDialogs.h"
#include "composer/playback/PlaybackController.h"
#include "composer/sequencer/GridView.h"
#include "composer/sequencer/GridViewFrame.h"
#include "composer/transport/TransportBar.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/framework/UserLibrary.h"
#include "interfaces/framework/StringTable.h"
#include "scorekit/info/VLFileInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kDeleteTrackString = 42053;
constexpr int kClearOnlyTrackString = 42069;
constexpr int kInsertTrackTitleString = 42108;
constexpr int kHelpMissingString = 42125;

// The length is passed explicitly, so the conversion does not depend on a terminating null
// character.
QString Text(int id) { return QString::fromUtf8(LoadString(id).data(), static_cast<qsizetype>(LoadString(id).size())); }

} // namespace

CMainFrame::CMainFrame(CVLApp& app, bool showSplash) : m_app(app), m_mdiArea(new QMdiArea(this))
{
    // Runs before the first ":/composer/" path is used, both for the window icon below and for the
    // action icons in CreateActions.
    InitComposerResources();
    setWindowTitle(QStringLiteral("Velora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/composer/velora.svg")));
    setCentralWidget(m_mdiArea);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The order of these five calls matters. CreateMenus and CreateToolbars take their actions
    // from m_actions with at(), which throws for an id that is not there yet. CreateToolbars and
    // CreatePlayback add their show/hide items to m_toolbarsMenu, which CreateMenus sets.
    // BindCommands calls into m_playback and m_transportBar, which CreatePlayback makes.
    CreateActions();
    CreateMenus();
    CreateToolbars();
    CreatePlayback();
    BindCommands();
    m_transportBar->Initialize();
    statusBar()->showMessage(tr("Ready"));
    setAcceptDrops(true);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateCommands);
    UpdateCommands();
    if (showSplash)
        ShowSplash();
}

// The children are closed in the destructor body because closing ends in UpdateCommands, which
// still reads m_actions, m_handlers and m_playback. Left to the QObject base, they would be
// deleted after those members are gone.
CMainFrame::~CMainFrame() { CloseChildWindows(); }

void CMainFrame::CreateActions()
{
    for (const CommandInfo& info : CommandTable()) {
        auto* action = new QAction(QString::fromUtf8(info.text), this);
        if (*info.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
        const QString prompt = QString::fromUtf8(info.prompt);
        // A prompt holds the status bar text, then optionally a line break and the tooltip. "Saves
        // the file\nSave" gives the status tip "Saves the file" and the tooltip "Save"; without a
        // line break the whole prompt is the status tip and Qt derives the tooltip from the
        // action's text.
        action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
        if (prompt.contains(QLatin1Char('\n')))
            action->setToolTip(prompt.section(QLatin1Char('\n'), 1));
        if (*info.icon)
            action->setIcon(QIcon(QStringLiteral(":/composer/%1.svg").arg(QString::fromLatin1(info.icon))));
        // The lambda keeps its own copy of the id, since it runs long after the loop variable is
        // gone.
        const int id = info.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        addAction(action); // keys work in every window of the program
        m_actions[id] = action;
    }
    // Each of these ids must be in the command table, because operator[] would insert a null
    // action for a missing one. Qt flips the mark of a checkable action by itself when it is
    // triggered; the UpdateCommands calls in RunCommand set it back to what the program's state
    // says.
    for (const int id : {cmd::kViewFileInfo, cmd::kViewSequencer, cmd::kViewPianoRoll, cmd::kViewComposer,
                         cmd::kPlayPosition})
        m_actions[id]->setCheckable(true);
}

// An id of 0 stands for a separator, so 0 cannot serve as a command id. An id without an action
// makes at() throw, which shows a wrong menu list at startup.
QMenu* CMainFrame::AddMenu(const QString& title, std::initializer_list<int> ids)
{
    QMenu* menu = menuBar()->addMenu(title);
    for (const int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(m_actions.at(id));
    }
    // Refreshing at this moment catches state changes that sent no signal since the last update.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    return menu;
}

void CMainFrame::CreateMenus()
{
    using namespace cmd;
    QMenu* file = AddMenu(tr("&File"), {kFileNew, kFileOpen, kFileClose, kFileSave, kFileSaveAs, 0, kFileExportAudio,
                                        0, kFilePrint, 0});
    // This submenu stays empty until UpdateRecentFilesMenu fills it. Exit is added by hand after
    // it because AddMenu can only append commands and separators in one run.
    m_recentFilesMenu = file->addMenu(tr("Recent &Files"));
    file->addSeparator();
    file->addAction(m_actions.at(kAppExit));
    AddMenu(tr("&Edit"), {kEditUndo, kEditRedo, 0, kEditCut, kEditCopy, kEditPaste, kEditDelete, 0, kAddNote});
    QMenu* view = AddMenu(tr("&View"), {kViewFileInfo, kViewSequencer, kViewPianoRoll, kViewComposer, 0});
    QMenu* toolbars = view->addMenu(tr("&Toolbars"));
    QAction* statusBarAction = view->addAction(tr("&Status Bar"));
    statusBarAction->setCheckable(true);
    statusBarAction->setChecked(true);
    connect(statusBarAction, &QAction::toggled, statusBar(), &QWidget::setVisible);
    AddMenu(tr("&Track"), {kTrackNew, kTrackDelete, kTrackClone, 0, kTrackTranspose, kTrackSlide, kTrackVelocity,
                           kTrackTimeStretch, 0, kTrackProperties, 0, kEditClear, kEditClearAll, 0, kTrackFirst,
                           kTrackLast, kTrackNext, kTrackPrevious, 0, kTrackImportFromFile, kTrackImportFromLibrary,
                           0, kTrackExportAudio});
    AddMenu(tr("&Go"), {kGoStart, kGoEnd, kGoToTime, 0, kGoNearestBeat, kGoNextBeat, kGoPreviousBeat, 0,
                        kGoNearestMeasure, kGoNextMeasure, kGoPreviousMeasure, 0, kGoLeftSlower, kGoLeftFaster,
                        kGoRightSlower, kGoRightFaster, 0, kGoNextMarker, kGoPreviousMarker, 0, kInsertMarker,
                        kDeleteMarker});
    AddMenu(tr("&Audio"), {kPlay, kLoop, kPlayFromBeginning, kLoopFromBeginning, kPauseResume, kStop, 0, kRewind,
                           kFastForward, 0, kRecord, kPlayAndRecord, kLoopAndRecord, 0, kTempo, kVolume,
                           kSetLoopPoints, kPlayPosition, 0, kAudioOptions});
    AddMenu(tr("T&ools"), {kGeneralOptions, kAddInstrument});
    QMenu* window = AddMenu(tr("&Window"), {kWindowCascade, kWindowTile});
    connect(window, &QMenu::aboutToShow, this, [this, window] {
        // The open windows follow the two arrangement commands, the active one checked.
        const QList<QAction*> items = window->actions();
        for (qsizetype i = 2; i < items.size(); ++i) {
            window->removeAction(items[i]);
            // The separator and window items made below are children of the menu and are deleted
            // here, or they would pile up each time the menu opens. Command actions belong to the
            // main window and must survive, since m_actions points to them.
            if (items[i]->parent() == window)
                delete items[i];
        }
        const QList<QMdiSubWindow*> children = m_mdiArea->subWindowList();
        if (!children.isEmpty())
            window->addSeparator();
        for (QMdiSubWindow* child : children) {
            QAction* item = window->addAction(child->windowTitle());
            item->setCheckable(true);
            item->setChecked(child == m_mdiArea->activeSubWindow());
            connect(item, &QAction::triggered, this, [this, child] { m_mdiArea->setActiveSubWindow(child); });
        }
    });
    AddMenu(tr("&Help"), {kHelpTopics, 0, kAppAbout});
    // Kept for CreateToolbars and CreatePlayback, which add one show/hide item for each toolbar.
    m_toolbarsMenu = toolbars;
}

void CMainFrame::CreateToolbars()
{
    const auto fill = [this](QToolBar* bar, std::span<const int> ids) {
        bar->setMovable(true);
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        for (const int id : ids) {
            if (id == 0)
                bar->addSeparator();
            else
                bar->addAction(m_actions.at(id));
        }
        // Qt keeps this action's check mark in step with the toolbar, also when the user closes
        // the bar in another way, so it needs no place in the command table.
        m_toolbarsMenu->addAction(bar->toggleViewAction());
    };
    m_mainToolbar = addToolBar(tr("Standard"));
    m_mainToolbar->setObjectName(QStringLiteral("mainToolbar"));
    fill(m_mainToolbar, MainToolbarCommands());
    m_transportToolbar = addToolBar(tr("Transport"));
    m_transportToolbar->setObjectName(QStringLiteral("transportToolbar"));
    fill(m_transportToolbar, TransportToolbarCommands());
}

void CMainFrame::CreatePlayback()
{
    // Only the suite's sound engine plays; the composer can also run on one that merely records calls.
    auto* soundEngine = dynamic_cast<VLAudioEngine*>(&m_app.Engine());
    // Null when the engine is of another type. Both the playback controller and the transport bar
    // receive this pointer, so both have to cope with null.
    CVLAudio* audio = soundEngine ? &soundEngine->Audio() : nullptr;
    m_playback = std::make_unique<CPlaybackController>(*this, audio);
    connect(m_playback.get(), &CPlaybackController::stateChanged, this, &CMainFrame::UpdateCommands);
    // Starts a new row, so the transport bar does not share one with the two button toolbars.
    addToolBarBreak();
    QToolBar* bar = addToolBar(tr("Transport Bar"));
    bar->setObjectName(QStringLiteral("transportBarDock"));
    m_transportBar = new CTransportBar(*this, audio, m_app.Playback(), bar);
    bar->addWidget(m_transportBar);
    m_toolbarsMenu->addAction(bar->toggleViewAction());
}

void CMainFrame::BindCommands()
{
    using namespace cmd;
    Bind(kFileNew, [this] { m_app.OnFileNew(); });
    Bind(kFileOpen, [this] { m_app.OnFileOpen(); });
    Bind(kFileClose, [this] { m_app.CloseDocument(true); });
    Bind(kFileSave, [this] { m_app.OnFileSave(); });
    Bind(kFileSaveAs, [this] { m_app.OnFileSaveAs(); });
    Bind(kAppExit, [this] { close(); });

    Bind(kViewFileInfo, [this] { ActivateWindowKind(WindowKind::FileInfo); });
    Bind(kViewSequencer, [this] { ActivateWindowKind(WindowKind::Sequencer); });
    Bind(kViewPianoRoll, [this] { ActivateWindowKind(WindowKind::PianoRoll); });
    Bind(kViewComposer, [this] { ActivateWindowKind(WindowKind::Composer); });

    Bind(kTrackNew, [this] { OnTrackNew(); });
    Bind(kTrackDelete, [this] { OnTrackDelete(); });
    Bind(kTrackClone, [this] { OnTrackClone(); });
    Bind(kTrackTranspose, [this] { OnTrackTranspose(); });
    Bind(kTrackSlide, [this] { OnTrackSlide(); });
    Bind(kTrackVelocity, [this] { OnTrackVelocity(); });
    Bind(kTrackTimeStretch, [this] { OnTrackTimeStretch(); });
    Bind(kTrackProperties, [this] { OnTrackProperties(); });
    Bind(kEditClear, [this] {
        CVLDoc* doc = ActiveDocument();
        doc->ClearTrack(-1);
        doc->RedrawAllViews();
    });
    Bind(kEditClearAll, [this] { OnTrackClearAll(); });
    // Turns a rule for picking a track into a command handler. The rule is evaluated when the
    // command runs, so it sees the track count and selection of that moment.
    const auto select = [this](auto index) {
        return [this, index] {
            if (CVLDoc* doc = ActiveDocument())
                doc->SetCurrentTrack(index(*doc));
        };
    };
    Bind(kTrackFirst, select([](CVLDoc&) { return 0; }));
    Bind(kTrackLast, select([](CVLDoc& doc) { return doc.GetNumTracks() - 1; }));
    // Next and previous wrap around. With 4 tracks, next from index 3 gives (3 + 1) % 4 = 0. There
    // must be at least one track, as the remainder by zero is undefined.
    Bind(kTrackNext, select([](CVLDoc& doc) { return (doc.GetCurrentTrackIndex() + 1) % doc.GetNumTracks(); }));
    Bind(kTrackPrevious, select([](CVLDoc& doc) {
        const int n = doc.GetNumTracks();
        // In C++ the remainder of a negative number is negative or zero, so n is added and the
        // remainder taken again. With 4 tracks, previous from index 0 gives -1 % 4 = -1, then (-1
        // + 4) % 4 = 3.
        return ((doc.GetCurrentTrackIndex() - 1) % n + n) % n;
    }));
    Bind(kTrackImportFromFile, [this] { OnTrackImportFromFile(); });

    // These three helpers read the document on each call, so a changed taal or beat resolution
    // takes effect at once. They dereference ActiveDocument() directly and may run only while a
    // document is active.
    const auto beat = [this] { return ActiveDocument()->GetInfo().m_ticksPerBeat; };
    // The length of one measure in ticks: 16 beats of 480 ticks give 7680.
    const auto measure = [this, beat] { return ActiveDocument()->GetInfo().m_beatsPerCycle * beat(); };
    const auto cursor = [this] { return ActiveDocument()->GetCursorPos(); };
    Bind(kGoStart, [this] { MoveCursorTo(0); });
    Bind(kGoEnd, [this] { MoveCursorTo(ActiveDocument()->Core().GetCompositionLength()); });
    Bind(kGoToTime, [this] { OnGoToTime(); });
    // The helpers are captured by value because they are locals of this function, while the
    // handlers live on in m_handlers.
    Bind(kGoNearestBeat, [=, this] { MoveCursorTo(NearestBoundary(cursor(), beat())); });
    Bind(kGoNextBeat, [=, this] { MoveCursorTo(NextBoundary(cursor(), beat())); });
    Bind(kGoPreviousBeat, [=, this] { MoveCursorTo(PreviousBoundary(cursor(), beat())); });
    Bind(kGoNearestMeasure, [=, this] { MoveCursorTo(NearestBoundary(cursor(), measure())); });
    Bind(kGoNextMeasure, [=, this] { MoveCursorTo(NextBoundary(cursor(), measure())); });
    Bind(kGoPreviousMeasure, [=, this] { MoveCursorTo(PreviousBoundary(cursor(), measure())); });
    Bind(kGoLeftSlower, [this] { MoveCursorBy(-m_app.Options().m_cursorStepSlow); });
    Bind(kGoLeftFaster, [this] { MoveCursorBy(-m_app.Options().m_cursorStepFast); });
    Bind(kGoRightSlower, [this] { MoveCursorBy(m_app.Options().m_cursorStepSlow); });
    Bind(kGoRightFaster, [this] { MoveCursorBy(m_app.Options().m_cursorStepFast); });
    Bind(kGoNextMarker, [=, this] {
        // The result is empty when there is no marker to go to, and the cursor then stays where it
        // is.
        if (const auto marker = NextMarker(ActiveDocument()->Core().GetMarkerTimes(), cursor()))
            MoveCursorTo(*marker);
    });
    Bind(kGoPreviousMarker, [=, this] {
        if (const auto marker = PreviousMarker(ActiveDocument()->Core().GetMarkerTimes(), cursor()))
            MoveCursorTo(*marker);
    });
    Bind(kInsertMarker, [this] {
        if (CVLDoc* doc = ActiveDocument())
            doc->InsertMarker(-1);
    });
    Bind(kDeleteMarker, [this] { ActiveDocument()->DeleteMarker(-1); });

    Bind(kGeneralOptions, [this] { OnGeneralOptions(); });
    Bind(kHelpTopics, [this] { OnHelpTopics(); });
    Bind(kAppAbout, [this] { OnAppAbout(); });
    Bind(kWindowCascade, [this] { m_mdiArea->cascadeSubWindows(); });
    Bind(kWindowTile, [this] { m_mdiArea->tileSubWindows(); });
    // Lets the playback controller and the transport bar register their handlers in the same table
    // as the commands above. A command bound by nobody stays disabled, whatever its rule says.
    const auto bind = [this](int id, std::function<void()> handler) { Bind(id, std::move(handler)); };
    m_playback->BindCommands(bind);
    m_transportBar->BindCommands(bind);
    // Present in the menus and toolbars, and allowed by their rules, but with nothing to do yet.
    for (const int id : {kRewind, kFastForward, kAddInstrument})
        Bind(id, [] {});
}

// Returns null for an unknown id instead of throwing; RunCommand relies on this to ignore such an
// id.
QAction* CMainFrame::Action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

CChildFrame* CMainFrame::ActiveChild() const
{
    // The cast yields null both when no window is active and when the active one is not a
    // CChildFrame.
    return qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow());
}

CChildFrame* CMainFrame::FindChild(WindowKind kind) const
{
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* child = qobject_cast<CChildFrame*>(window); child && child->Kind() == kind)
            return child;
    return nullptr;
}

// Gives null when no child window is open, even if the application still holds a document.
// ActivateWindowKind makes up for this by asking the application directly.
CVLDoc* CMainFrame::ActiveDocument() const
{
    return m_mdiArea->subWindowList().isEmpty() ? nullptr : m_app.Document();
}

CommandState CMainFrame::CurrentState() const
{
    CommandState state;
    state.engineExists = true;
    m_playback->FillState(state);
    if (const CChildFrame* child = ActiveChild())
        state.activeWindow = child->Kind();
    const CVLDoc* doc = ActiveDocument();
    // Without an active document the remaining fields keep their defaults, and the command rules
    // work from those.
    if (!doc)
        return state;
    const CompositionDocument& core = doc->Core();
    state.documentActive = true;
    state.numTracks = core.GetNumTracks();
    state.currentTrack = core.GetCurrentTrackIndex();
    const CTrack* current = core.GetCurrentTrack();
    // Having no current track counts as having an empty one, so a rule that needs notes need not
    // test for both.
    state.currentTrackEmpty = !current || current->IsEmpty();
    state.someTrackNotEmpty = !core.IsCompositionEmpty();
    state.cursor = core.GetCursorPos();
    state.markers = core.GetMarkerTimes();
    state.fileInfoOpen = doc->FindView<CInfoView>() != nullptr;
    state.sequencerOpen = doc->FindView<CGridView>() != nullptr;
    return state;
}

void CMainFrame::UpdateCommands()
{
    const CommandState state = CurrentState();
    const CChildFrame* child = ActiveChild();
    for (const auto& [id, action] : m_actions) {
        const CommandHandler* own = child ? child->FindCommand(id) : nullptr;
        const bool bound = m_handlers.count(id) != 0;
        // A child window that handles the command decides alone whether it is enabled; neither the
        // shared rule nor a handler bound here is consulted. Otherwise the command needs both a
        // bound handler and a rule that allows it. RunCommand picks the handler in the same order,
        // and the two must stay alike.
        action->setEnabled(own ? own->enabled() : bound && IsCommandEnabled(id, state));
        // Check marks follow the shared state even for a command that the child window handles
        // itself.
        if (action->isCheckable())
            action->setChecked(IsCommandChecked(id, state));
    }
}

void CMainFrame::RunCommand(int id)
{
    // The enabled flags may be out of date when a shortcut or a direct call arrives, so they are
    // refreshed before the test below. That test is what protects the handlers that expect a
    // document.
    UpdateCommands();
    QAction* action = Action(id);
    if (!action || !action->isEnabled())
        return;
    const CChildFrame* child = ActiveChild();
    if (const CommandHandler* own = child ? child->FindCommand(id) : nullptr)
        own->run();
    else if (const auto handler = m_handlers.find(id); handler != m_handlers.end())
        handler->second();
    // The command may have changed the document, the selection or the open windows. It may also
    // have closed the active child, so neither child nor own is used after the handler has run.
    UpdateCommands();
}

// Takes null when there is no document any more; the title and the commands are then updated
// without connecting anything. Connections to an earlier document need no undoing, as Qt drops
// them when that object is destroyed.
void CMainFrame::OnDocumentChanged(CVLDoc* document)
{
    if (document) {
        connect(document, &CVLDoc::stateChanged, this, &CMainFrame::UpdateCommands);
        connect(document, &CVLDoc::titleChanged, this, &CMainFrame::UpdateTitle);
    }
    UpdateTitle();
    UpdateCommands();
}

void CMainFrame::UpdateTitle()
{
    // Asks the application rather than ActiveDocument(), so the name stays in the title while a
    // document exists with no window open.
    const CVLDoc* doc = m_app.Document();
    if (!doc) {
        setWindowTitle(QStringLiteral("Velora"));
        return;
    }
    // A modified composition titled "Song" shows as "Song* - Velora". Both values go into a single
    // arg() call, so a percent sign followed by a digit in the title is not taken for a
    // placeholder.
    setWindowTitle(QStringLiteral("%1%2 - Velora").arg(doc->GetTitle(), doc->IsModified() ? QStringLiteral("*") : QString()));
}

void CMainFrame::UpdateRecentFilesMenu()
{
    m_recentFilesMenu->clear();
    const QStringList files = m_app.RecentFiles();
    int number = 1;
    for (const QString& path : files) {
        // Numbers from 1 with the digit as the access key: the first file "/a/b.vlc" becomes "&1
        // /a/b.vlc". The path is inserted last, so placeholders that happen to occur in it are
        // left alone.
        QAction* item = m_recentFilesMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(path));
        connect(item, &QAction::triggered, this, [this, path] { m_app.OpenDocumentFile(path); });
    }
    m_recentFilesMenu->setEnabled(!files.isEmpty());
}

// Creates, places and shows a window of the given kind. Returns null for a kind that has no window
// made here, so callers must test the result.
CChildFrame* CMainFrame::CreateChildWindow(WindowKind kind, CVLDoc& document)
{
    CChildFrame* child = nullptr;
    switch (kind) {
    case WindowKind::FileInfo:
        child = new CInfoViewFrame(*this, document);
        break;
    case WindowKind::Sequencer:
        child = new CGridViewFrame(*this, document, m_app.Options());
        break;
    case WindowKind::PianoRoll:
    case WindowKind::Composer:
    case WindowKind::None:
        return nullptr;
    }
    // The frame must be in the window area before it is placed and shown. From here on the area
    // owns it.
    m_mdiArea->addSubWindow(child);
    PlaceChild(*child);
    child->show();
    UpdateCommands();
    return child;
}

void CMainFrame::PlaceChild(CChildFrame& child)
{
    // The information window keeps the top left corner; the others open below it, as wide as the
    // area allows.
    const QSize area = m_mdiArea->viewport()->size();
    if (child.Kind() == WindowKind::FileInfo) {
        child.move(0, 0);
        return;
    }
    int top = 0;
    // QRect::bottom() is the last row inside the rectangle, hence the added 1: an information
    // window at 0 with a height of 200 has its bottom at 199, and the next window starts at 200.
    if (const CChildFrame* info = FindChild(WindowKind::FileInfo); info && info != &child)
        top = info->geometry().bottom() + 1;
    int width = child.width();
    // Before the main window is first shown its area has no size yet: nothing to fit into.
    if (isVisible()) {
        // A window that would stick out at the bottom is moved up, even over the information
        // window. In an area 600 high, a window of 450 starting at 200 moves to 150; one taller
        // than the area starts at 0.
        if (top + child.height() > area.height())
            top = std::max(0, area.height() - child.height());
        // The width shrinks to the area but not below the window's minimum, which wins. A window
        // 800 wide with a minimum of 600 becomes 600 in an area of 500 and reaches past its edge.
        width = std::max(std::min(width, area.width()), child.minimumWidth());
    }
    child.setGeometry(0, top, width, child.height());
}

// An open window of this kind is reused, so the view commands do not open a second one.
void CMainFrame::ActivateWindowKind(WindowKind kind)
{
    if (CChildFrame* open = FindChild(kind)) {
        m_mdiArea->setActiveSubWindow(open);
        return;
    }
    // The application's document is the fallback for when all child windows are closed and
    // ActiveDocument() is therefore null. This is how a window can be opened again for a document
    // that has none.
    if (CVLDoc* doc = ActiveDocument() ? ActiveDocument() : m_app.Document())
        if (CChildFrame* child = CreateChildWindow(kind, *doc))
            m_mdiArea->setActiveSubWindow(child);
}

void CMainFrame::CloseChildWindows()
{
    // While this is set, CanCloseFrame agrees to each window without asking about unsaved changes.
    // A caller that wants the question asked has to do so before coming here.
    m_closingChildren = true;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        // Closing first delivers the close event that CInfoViewFrame overrides; deletion alone
        // would skip it. The loop runs over a copy of the window list, so deleting windows does
        // not disturb it.
        window->close();
        delete window; // the views leave their composition now, not at the next event
    }
    m_closingChildren = false;
    UpdateCommands();
}

bool CMainFrame::CanCloseFrame(CChildFrame& frame)
{
    if (m_closingChildren)
        return true;
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    // Only visible windows count, because one that has been closed but not yet deleted is hidden
    // and may still be in the list.
    const bool anotherOpen = std::any_of(windows.begin(), windows.end(), [&frame](QMdiSubWindow* window) {
        return window != &frame && window->isVisible();
    });
    // Only closing the last visible window can leave the composition without a view, so only then
    // is SaveModified called. Its result decides whether that window may close.
    return anotherOpen || m_app.SaveModified();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // When the document refuses to close, ignoring the event keeps the main window open.
    if (!m_app.CloseDocument(true)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first item of a drag is looked at, here and in dropEvent. Anything but a local file
    // is left unaccepted, and Qt then sends no drop for it.
    if (!urls.isEmpty() && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    // The path is copied out now because the mime data belongs to the event and cannot be used by
    // the queued call.
    const QString path = urls.front().toLocalFile();
    // Open once the drop is over, so that the source is not held by the questions on the way.
    QMetaObject::invokeMethod(this, [this, path] { m_app.OpenDocumentFile(path); }, Qt::QueuedConnection);
}

void CMainFrame::OnTrackNew()
{
    // Opening the sequencer first also makes sure that a child window exists, which
    // ActiveDocument() needs in order to return the document.
    ActivateWindowKind(WindowKind::Sequencer);
    CVLDoc* doc = ActiveDocument();
    // A null source asks for a new track, where OnTrackClone passes the track to copy. A negative
    // index means that no track was added, so the composition is not marked as modified.
    const int index = doc->AddTrack(nullptr, -1);
    if (index < 0)
        return;
    doc->SetModifiedFlag();
    const CTrack* track = doc->GetTrack(index);
    // The instrument is downloaded before the program change that selects it on the track's
    // channel.
    doc->Engine().DownloadInstrument(track->m_instrument, track->m_channel);
    doc->Engine().SendProgChange(track->m_instrument, track->m_channel);
    doc->RedrawAllViews();
}

void CMainFrame::OnTrackClone()
{
    CVLDoc* doc = ActiveDocument();
    const int index = doc->AddTrack(doc->GetCurrentTrack(), -1);
    if (index < 0)
        return;
    // A copy is stored data like any other track: the composition must be saved to keep it.
    doc->SetModifiedFlag();
    const CTrack* track = doc->GetTrack(index);
    doc->Engine().SendProgChange(track->m_instrument, track->m_channel);
    doc->RedrawAllViews();
}

void CMainFrame::OnTrackDelete()
{
    CVLDoc* doc = ActiveDocument();
    CTrack* track = doc->GetCurrentTrack();
    // A copy of the name, for whichever of the two questions below is shown.
    const std::string name = track->m_name;
    if (doc->GetNumTracks() > 1) {
        if (ShowMessage(kDeleteTrackString, MessageIcon::Question, MessageButtons::YesNo, {name}) !=
            MessageAnswer::Yes)
            return;
        // The instrument is read from the track, so this has to come before RemoveTrack. The track
        // pointer must not be used after that call.
        doc->Engine().UnloadInstrument(track->m_instrument);
        doc->RemoveTrack(doc->GetCurrentTrackIndex(), true);
    } else {
        if (ShowMessage(kClearOnlyTrackString, MessageIcon::Question, MessageButtons::YesNo, {name}) !=
            MessageAnswer::Yes)
            return;
        // The last track is cleared instead of removed, so this command does not leave a
        // composition without tracks.
        doc->ClearTrack(-1);
    }
    doc->RedrawAllViews();
}

// The common ending of the four commands that change the current track directly through its
// pointer. The document takes no part in such a change, so it has to be told: the modified flag is
// set, the views learn which track changed, and the extents are updated before the redraw because
// sliding or stretching can move the end of the music.
void CMainFrame::SelectedTrackEdited()
{
    CVLDoc* doc = ActiveDocument();
    doc->SetModifiedFlag();
    doc->TrackChanged(doc->GetCurrentTrackIndex());
    doc->UpdateViewExtents();
    doc->RedrawAllViews();
}

void CMainFrame::OnTrackTranspose()
{
    CTrackTransposeDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ActiveDocument()->GetCurrentTrack()->Transpose(dialog.Semitones());
    SelectedTrackEdited();
}

void CMainFrame::OnTrackSlide()
{
    const CVLFileInfo& info = ActiveDocument()->GetInfo();
    // The dialog is given the length of one measure in ticks.
    CSlideDlg dialog(this, info.m_beatsPerCycle * info.m_ticksPerBeat);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ActiveDocument()->GetCurrentTrack()->Slide(dialog.Shift());
    SelectedTrackEdited();
}

void CMainFrame::OnTrackVelocity()
{
    CChangeVelocityDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ActiveDocument()->GetCurrentTrack()->ChangeVelocity(dialog.Factor());
    SelectedTrackEdited();
}

void CMainFrame::OnTrackTimeStretch()
{
    CTimeStretchDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog works in percent and Stretch takes a factor: 150 becomes 1.5, and 100 keeps the
    // lengths.
    ActiveDocument()->GetCurrentTrack()->Stretch(dialog.Percentage() * 0.01f);
    SelectedTrackEdited();
}

void CMainFrame::OnTrackProperties()
{
    CVLDoc* doc = ActiveDocument();
    CTrackPropertiesDlg dialog(this, *doc->GetCurrentTrack(), *doc);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Accepting the dialog without having changed anything does not mark the composition as
    // modified.
    if (accepted && dialog.m_changed)
        doc->SetModifiedFlag();
    // Cancel has restored the track, which the views may have shown changed meanwhile.
    doc->TrackChanged(doc->GetCurrentTrackIndex());
}

void CMainFrame::OnTrackClearAll()
{
    CVLDoc* doc = ActiveDocument();
    for (int i = 0; i < doc->GetNumTracks(); ++i)
        doc->ClearTrack(i);
    // One redraw after the loop is enough for all the tracks.
    doc->RedrawAllViews();
}

void CMainFrame::OnTrackImportFromFile()
{
    CVLDoc* doc = ActiveDocument();
    if (!doc || !doc->GetCurrentTrack())
        return;
    QFileDialog dialog(this, Text(kInsertTrackTitleString));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("vlp"));
    dialog.setNameFilters({QStringLiteral("Velora Music Parts (*.vlp *.vlc *.tal)"), QStringLiteral("All Files (*)")});
    // The list is also tested for being empty because front() on an empty list is undefined.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    doc->ImportTrackFromFile(dialog.selectedFiles().front());
}

// Does nothing without an active document. MoveCursorBy differs only in passing a relative
// distance, where a negative value moves left.
void CMainFrame::MoveCursorTo(int time)
{
    if (CVLDoc* doc = ActiveDocument())
        doc->SetCursorPos(time, CompositionDocument::kAbsolute, true);
}

void CMainFrame::MoveCursorBy(int ticks)
{
    if (CVLDoc* doc = ActiveDocument())
        doc->SetCursorPos(ticks, CompositionDocument::kRelative, true);
}

void CMainFrame::OnGoToTime()
{
    CVLDoc* doc = ActiveDocument();
    if (!doc)
        return;
    const CVLFileInfo& info = doc->GetInfo();
    // The dialog gets the length of a measure and starts from the present cursor position.
    CGoToTimeDlg dialog(this, info.m_beatsPerCycle * info.m_ticksPerBeat, doc->GetCursorPos());
    if (dialog.exec() == QDialog::Accepted)
        MoveCursorTo(dialog.Time());
}

void CMainFrame::OnGeneralOptions()
{
    CGeneralOptionsDlg dialog(this, m_app.Options());
    // Without an active document the dialog keeps its own time scale, as the ticks and beats come
    // from the composition.
    if (const CVLDoc* doc = ActiveDocument())
        dialog.SetTimeScale(doc->Core().GetInfo().m_ticksPerBeat,
                            doc->Core().GetInfo().m_ticksPerBeat * doc->Core().GetInfo().m_beatsPerCycle);
    if (dialog.exec() != QDialog::Accepted || !dialog.m_changed)
        return;
    if (CVLDoc* doc = ActiveDocument()) {
        // The zoom is read back from the application's options, so the dialog must have stored its
        // values there by the time it is accepted. With no document open there is nothing to apply
        // them to.
        doc->SetZoom(m_app.Options().m_horizontalZoom, m_app.Options().m_verticalZoom);
        doc->RedrawAllViews();
    }
}

void CMainFrame::OnHelpTopics()
{
    const QString path = QString::fromStdString(HelpIndexPage());
    if (!QFileInfo::exists(path)) {
        ShowMessage(kHelpMissingString, MessageIcon::Warning, MessageButtons::Ok, {path.toStdString()});
        return;
    }
    // fromLocalFile turns the path into a proper file URL, which a plain QUrl made from the string
    // would not do for drive letters or special characters.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::ShowSplash()
{
    // Created on the heap because the splash has to outlive this function, with the main window as
    // its parent. OnAppAbout can keep its dialog on the stack, since exec() returns only once it
    // is closed.
    auto* splash = new CAboutDlg(this);
    splash->ShowAsSplash(4000);
}
