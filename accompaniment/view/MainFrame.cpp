/*
 * Sets up the main window around the view: menus, toolbar, status bar, the recent files and the
 * space bar shortcut. Menu commands go to the application object, while Play/Stop goes straight to
 * the view. Closing by any route passes through closeEvent, where the application can refuse. The
 * frame keeps no document state; title and recent files are handed to it through the Update
 * methods.
 */
#include "MainFrame.h"

#include "SangatApp.h"
#include "SangatView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// The parent owns the action. An empty icon or shortcut is allowed and leaves the command without
// one.
QAction* Command(QObject* parent, const QString& text, const QString& icon, const QKeySequence& shortcut,
                 const QString& statusTip)
{
    auto* action = new QAction(text, parent);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    action->setShortcut(shortcut);
    action->setStatusTip(statusTip);
    return action;
}

} // namespace

CMainFrame::CMainFrame(CSangatApp& app, CSangatView* view) : m_app(app), m_view(view), m_toolBar(new QToolBar(tr("Toolbar"), this))
{
    setWindowIcon(QIcon(QStringLiteral(":/sangat/sangat.svg")));
    setCentralWidget(view);
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setIconSize(QSize(22, 22));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    statusBar()->setSizeGripEnabled(false); // the window is as large as its form
    statusBar()->showMessage(tr("Ready"));
    BuildMenus();

    m_playStop = Command(this, tr("Play/Stop"), QString(), QKeySequence(Qt::Key_Space), tr("Play or stop the accompaniment"));
    m_playStop->setShortcutContext(Qt::WindowShortcut);
    connect(m_playStop, &QAction::triggered, view, &CSangatView::PlayStopCommand);
    // Play/Stop is in no menu or toolbar, and a shortcut works only when its action belongs to a
    // widget, so it is added to the window itself.
    addAction(m_playStop);
    // Installed on the application, the filter sees the events of every object in the main thread,
    // so eventFilter has to check which window a widget belongs to.
    qApp->installEventFilter(this);

    // The window fits the form: no sizing border, no maximise box.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowMaximizeButtonHint);
    // Ties the window to its layout's preferred size, so it shrinks or grows when the toolbar or
    // status bar is hidden or shown.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void CMainFrame::BuildMenus()
{
    QAction* newSettings = Command(this, tr("&New Settings"), QStringLiteral(":/sangat/new.svg"), QKeySequence(tr("Ctrl+N")),
                                   tr("Start new accompaniment settings"));
    QAction* loadSettings = Command(this, tr("&Load Settings"), QStringLiteral(":/sangat/open.svg"), QKeySequence(tr("Ctrl+O")),
                                    tr("Load accompaniment settings from a file"));
    QAction* saveSettings = Command(this, tr("&Save Settings"), QStringLiteral(":/sangat/save.svg"), QKeySequence(tr("Ctrl+S")),
                                    tr("Save the accompaniment settings"));
    QAction* saveAs = Command(this, tr("Save Settings &As..."), QString(), QKeySequence(),
                              tr("Save the accompaniment settings under a new name"));
    QAction* exit = Command(this, tr("E&xit"), QString(), QKeySequence(tr("Ctrl+Q")), tr("Quit the program"));
    QAction* contents = Command(this, tr("&Contents"), QStringLiteral(":/sangat/help.svg"), QKeySequence(Qt::Key_F1),
                                tr("Show the help pages"));
    QAction* about = Command(this, tr("&About Velora Accompaniment..."), QStringLiteral(":/sangat/about.svg"),
                             QKeySequence(), tr("Show the program's version"));
    connect(newSettings, &QAction::triggered, &m_app, &CSangatApp::OnFileNew);
    connect(loadSettings, &QAction::triggered, &m_app, &CSangatApp::OnFileOpen);
    connect(saveSettings, &QAction::triggered, &m_app, &CSangatApp::OnFileSave);
    connect(saveAs, &QAction::triggered, &m_app, &CSangatApp::OnFileSaveAs);
    // Exit closes the window instead of quitting directly, so closeEvent still gets its chance to
    // refuse.
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(contents, &QAction::triggered, &m_app, &CSangatApp::ShowHelp);
    connect(about, &QAction::triggered, &m_app, &CSangatApp::ShowAbout);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addActions({newSettings, loadSettings, saveSettings, saveAs});
    m_recentSeparator = file->addSeparator();
    // All recent entries are created once and hidden; UpdateRecentFiles fills and shows them.
    // Their place in the menu therefore never changes.
    for (int i = 0; i < kRecentFiles; ++i) {
        auto* recent = new QAction(this);
        recent->setVisible(false);
        // The path is read from the action when it is chosen, so the connection stays right after
        // the list is updated.
        connect(recent, &QAction::triggered, this, [this, recent] { m_app.OpenDocumentFile(recent->data().toString()); });
        m_recent.push_back(recent);
        file->addAction(recent);
    }
    file->addSeparator();
    file->addAction(exit);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Qt keeps this action's check mark in step with the toolbar's visibility, so it needs no
    // connection of its own.
    QAction* toolBar = m_toolBar->toggleViewAction();
    toolBar->setText(tr("&Toolbar"));
    toolBar->setStatusTip(tr("Show or hide the toolbar"));
    QAction* status = view->addAction(tr("&Status Bar"));
    status->setCheckable(true);
    status->setChecked(true);
    status->setStatusTip(tr("Show or hide the status bar"));
    connect(status, &QAction::toggled, statusBar(), &QWidget::setVisible);
    // Inserted before the status bar entry, which was added first, so Toolbar heads the menu.
    view->insertAction(status, toolBar);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addActions({contents, about});

    m_toolBar->addActions({newSettings, loadSettings, saveSettings});
    m_toolBar->addSeparator();
    m_toolBar->addActions({contents, about});
}

void CMainFrame::UpdateTitle(const QString& documentTitle, bool modified)
{
    // Qt replaces [*] with an asterisk while the window is marked modified: "Untitled[*]" shows as
    // "Untitled*", or as "Untitled" when unmodified. The placeholder must be in the title for
    // setWindowModified to show anything.
    setWindowTitle(documentTitle + QStringLiteral("[*] - ") + tr("Velora Accompaniment"));
    setWindowModified(modified);
}

void CMainFrame::UpdateRecentFiles(const QStringList& paths)
{
    // Goes over every slot, not every path: surplus slots are hidden again and paths beyond
    // kRecentFiles are ignored.
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction* recent = m_recent[static_cast<std::size_t>(i)];
        const bool shown = i < paths.size();
        recent->setVisible(shown);
        if (!shown)
            continue;
        // The first entry reads "&1 name.vla", which makes 1 its access key. The menu shows the
        // bare file name, the status tip the full path.
        recent->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(paths[i]).fileName()));
        recent->setStatusTip(paths[i]);
        recent->setData(paths[i]);
    }
    m_recentSeparator->setVisible(!paths.isEmpty());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A false result keeps the window open and the program running.
    if (m_app.SaveModified())
        event->accept();
    else
        event->ignore();
}

// Qt sends ShortcutOverride to the focused widget before it tries shortcuts. Accepting it makes Qt
// deliver the key as an ordinary press, so the button gets the space and Play/Stop does not fire.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The space bar plays and stops everywhere in the window except on a button or check box with
    // the keyboard focus, which the space bar presses as usual.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QAbstractButton*>(watched);
        // With a modifier held, or for a button in another window such as a dialog, the event
        // takes its normal course.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && widget && widget->window() == this) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
