/*
 * Starts and ends the player and carries out its file commands. InitInstance must succeed before
 * the commands are used, because they reach the document and the window through pointers it fills.
 * New and open follow one path: SaveModified may stop the command, then playback stops, the
 * document is replaced, the view shows it and DocumentChanged renews the title. The list of recent
 * files is held in the settings file and not in a member, so each change reads it, edits it,
 * writes it back and passes it to the window.
 */
#include "SangatApp.h"

#include "AboutDialog.h"
#include "MainFrame.h"
#include "SangatView.h"
#include "accompaniment/core/PlayerEngine.h"
#include "accompaniment/core/PlayerFolders.h"
#include "interfaces/framework/PrivateTempFolder.h"
#include "accompaniment/core/SangatDoc.h"
#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/framework/UserLibrary.h"
#include "interfaces/sharedtab/Instruments.h"
#include "widgets/SaveQuestion.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

constexpr int kMissingHelpString = 42125;
const QString kFileFilter = QStringLiteral("Velora Accompaniment (*.vla)");

// Each call builds a new object on the same file; a value set through the temporary is written out
// when that temporary is destroyed at the end of the statement.
QSettings UserSettings()
{
    return QSettings(QString::fromStdString(UserConfigDir()) + QStringLiteral("Sangat.conf"), QSettings::IniFormat);
}

} // namespace

CSangatApp::CSangatApp(EngineFactory engineFactory)
    : m_engineFactory(std::move(engineFactory)), m_options(std::string())
{
}

CSangatApp::~CSangatApp()
{
    // The window goes before the accompaniment it shows, the engine after both, the temporary files last.
    m_mainFrame.reset();
    m_document.reset();
    m_engine.reset();
    m_tempFolder.reset();
}

CSangatView& CSangatApp::View() const { return m_mainFrame->View(); }

bool CSangatApp::InitInstance(const QString& path)
{
    // The order follows the dependencies: the view takes references to the document and the engine
    // and the path of the temporary folder, so all three exist before it. The options come before
    // the document, whose root folder is taken from them.
    m_engine = m_engineFactory();
    if (!m_engine)
        return false;
    m_tempFolder = std::make_unique<PrivateTempFolder>("sangat-");
    if (m_tempFolder->Path().empty())
        return false;
    LoadInstruments();
    m_options = LoadPlayerOptions(PlayerOptionsPath(), DefaultRootFolder());
    m_document = std::make_unique<CSangatDoc>(m_options.m_defaultRootFolder);
    auto* view = new CSangatView(*m_document, *m_engine, m_tempFolder->Path(),
                                 [this](const std::string& folder) { SetDefaultRootFolder(folder); });
    m_mainFrame = std::make_unique<CMainFrame>(*this, view);
    // Connected before the first document is loaded, so a change the view reports from then on
    // reaches the title.
    connect(view, &CSangatView::documentModified, this, &CSangatApp::DocumentChanged);
    m_mainFrame->UpdateRecentFiles(RecentFiles());
    // A file that cannot be opened leaves the new accompaniment in the window.
    if (path.isEmpty() || !OpenDocumentFile(path))
        OnFileNew();
    m_mainFrame->show();
    return true;
}

void CSangatApp::ExitInstance()
{
    // Playback ends while view, document and engine all still exist. The check covers an
    // InitInstance that returned false before it made the window. The pointers are null
    // afterwards, so the destructor finds nothing left to release.
    if (m_mainFrame)
        View().StopPlayback();
    m_mainFrame.reset();
    m_document.reset();
    m_engine.reset();
    m_tempFolder.reset();
    SavePlayerOptions(PlayerOptionsPath(), m_options);
}

bool CSangatApp::OnFileNew()
{
    if (!SaveModified())
        return false;
    View().StopPlayback();
    m_document->OnNewDocument(m_options.m_defaultRootFolder);
    View().ShowDocument();
    DocumentChanged();
    return true;
}

bool CSangatApp::OnFileOpen()
{
    const QString path = QFileDialog::getOpenFileName(m_mainFrame.get(), QString(), QString(), kFileFilter);
    return !path.isEmpty() && OpenDocumentFile(path);
}

bool CSangatApp::OpenDocumentFile(const QString& path)
{
    if (!SaveModified())
        return false;
    // Playback stops before the file is read, so it stays stopped even when the file is then
    // refused.
    View().StopPlayback();
    // A refused file leaves the accompaniment shown before, still working.
    if (!m_document->OnOpenDocument(path.toStdString(), DefaultRootFolder())) {
        RemoveFromRecentFiles(path);
        return false;
    }
    AddToRecentFiles(path);
    View().ShowDocument();
    DocumentChanged();
    return true;
}

bool CSangatApp::OnFileSave()
{
    // An accompaniment that has never had a path cannot be saved in place, so plain Save asks for
    // one.
    if (m_document->GetPathName().empty())
        return OnFileSaveAs();
    return SaveTo(QString::fromStdString(m_document->GetPathName()));
}

bool CSangatApp::OnFileSaveAs()
{
    QFileDialog dialog(m_mainFrame.get(), QString(), QString(), kFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("vla"));
    dialog.selectFile(QString::fromStdString(m_document->GetPathName().empty() ? m_document->GetTitle()
                                                                               : m_document->GetPathName()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return SaveTo(dialog.selectedFiles().front());
}

bool CSangatApp::SaveTo(const QString& path)
{
    // A failed save returns before the recent files and the title are touched, and the false
    // travels up through OnFileSave to SaveModified, so the document is not replaced.
    if (!m_document->OnSaveDocument(path.toStdString()))
        return false;
    AddToRecentFiles(path);
    DocumentChanged();
    return true;
}

bool CSangatApp::SaveModified()
{
    // No document, or one without changes, counts as settled and no question is asked. Otherwise
    // the answer to save runs OnFileSave, which may itself open the Save As dialog.
    return !m_document || !m_document->IsModified() ||
           OfferToSaveChanges(m_document->GetTitle(), [this] { return OnFileSave(); });
}

void CSangatApp::ShowHelp()
{
    const QString page = QString::fromStdString(HelpIndexPage());
    if (!QFileInfo::exists(page)) {
        ShowMessage(kMissingHelpString, MessageIcon::Warning, MessageButtons::Ok, {page.toStdString()});
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void CSangatApp::ShowAbout()
{
    CAboutDialog about(m_mainFrame.get());
    about.exec();
}

QStringList CSangatApp::RecentFiles() const
{
    return UserSettings().value(QStringLiteral("RecentFiles")).toStringList().mid(0, CMainFrame::kRecentFiles);
}

void CSangatApp::AddToRecentFiles(const QString& path)
{
    QStringList files = RecentFiles();
    // Paths are compared in absolute form, so a file opened by a relative path does not get a
    // second entry. With a, b, c, d stored, opening c gives c, a, b, d, while opening e gives e,
    // a, b, c and drops d.
    const QString full = QFileInfo(path).absoluteFilePath();
    files.removeAll(full);
    files.prepend(full);
    StoreRecentFiles(files.mid(0, CMainFrame::kRecentFiles));
}

void CSangatApp::RemoveFromRecentFiles(const QString& path)
{
    QStringList files = RecentFiles();
    // The settings and the menu are left alone when the refused file was not listed.
    if (files.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        StoreRecentFiles(files);
}

void CSangatApp::StoreRecentFiles(const QStringList& paths)
{
    UserSettings().setValue(QStringLiteral("RecentFiles"), paths);
    m_mainFrame->UpdateRecentFiles(paths);
}

void CSangatApp::DocumentChanged()
{
    m_mainFrame->UpdateTitle(QString::fromStdString(m_document->GetTitle()), m_document->IsModified());
}
