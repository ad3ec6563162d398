/*
 * Runs the program around one composition at a time. New and open follow the same path: close the
 * old composition, make an empty document, fill it, announce it with documentChanged and only then
 * create its File Info and All Tracks windows. Saving picks a path first and writes second, and an
 * empty path means that nothing is to be written. The document refers to the engine, and the
 * windows show the document, so start-up builds engine, main window and document in that order and
 * exit takes apart windows, document and engine.
 */
#include "VLApp.h"

#include "composer/document/DocTemplate.h"
#include "composer/document/VLDoc.h"
#include "composer/engine/ComposerEngine.h"
#include "composer/frame/MainFrame.h"
#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/sharedtab/Instruments.h"
#include "widgets/SaveQuestion.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>

namespace {

constexpr int kNotValidFileString = 42038;
constexpr int kTaalFormatString = 42119;
const char* const kClipboardFormats[] = {"VL note 1", "VL music part 1", "VL track 1"};

// Each call makes a fresh settings object on the same file. A temporary one writes its changes out
// when it is destroyed, at the end of the statement that uses it.
QSettings UserSettings()
{
    return QSettings(QString::fromStdString(UserConfigDir()) + QStringLiteral("Velora.conf"), QSettings::IniFormat);
}

} // namespace

CVLApp::CVLApp(EngineFactory engineFactory)
    : m_engineFactory(std::move(engineFactory)), m_options(DefaultPartsFolder().toStdString())
{
}

// Left to themselves, the members would go in reverse order of declaration, the document before
// the main window. The engine goes after both, as the document holds a reference to it.
CVLApp::~CVLApp()
{
    // The windows go before the composition they show.
    m_mainFrame.reset();
    m_document.reset();
}

QString CVLApp::OptionsPath() { return QString::fromStdString(UserConfigDir()) + QStringLiteral("VLOpt.opt"); }

QString CVLApp::DefaultPartsFolder()
{
    return QString::fromStdString(UserDataDir()) + QStringLiteral("Pre-composed Tracks/");
}

bool CVLApp::InitInstance(const QStringList& paths, bool showSplash)
{
    m_options = LoadComposerOptions(OptionsPath().toStdString(), DefaultPartsFolder().toStdString());
    // The options must be loaded by now, because the reverb setting is handed over when the engine
    // is made.
    m_engine = m_engineFactory(m_options.m_useReverb != 0);
    if (!m_engine)
        return false;
    LoadInstruments();
    m_playback = PlaybackSettings();
    m_mainFrame = std::make_unique<CMainFrame>(*this, showSplash);
    connect(this, &CVLApp::documentChanged, m_mainFrame.get(), &CMainFrame::OnDocumentChanged);
    connect(this, &CVLApp::recentFilesChanged, m_mainFrame.get(), &CMainFrame::UpdateRecentFilesMenu);
    m_mainFrame->UpdateRecentFilesMenu();

    // The main window must exist before this, since both branches create child windows in it. Only
    // the first path is used.
    if (paths.isEmpty())
        OnFileNew();
    else
        OpenDocumentFile(paths.front());
    m_mainFrame->showMaximized();
    return true;
}

void CVLApp::ExitInstance()
{
    if (m_engine)
        m_engine->StopAll();
    SaveInstruments();
    // No composition objects stay on the clipboard once the program that understands them is gone.
    if (QClipboard* clipboard = QApplication::clipboard()) {
        const QMimeData* data = clipboard->mimeData();
        for (const char* format : kClipboardFormats)
            if (data && data->hasFormat(QString::fromLatin1(format))) {
                // Clearing the clipboard can invalidate `data`, so the loop must not test another
                // format afterwards.
                clipboard->clear();
                break;
            }
    }
    m_mainFrame.reset();
    m_document.reset();
    m_engine.reset();
    SaveComposerOptions(OptionsPath().toStdString(), m_options);
}

void CVLApp::CreateDocument()
{
    CompositionDocument::NewCompositionDefaults defaults;
    defaults.author = m_options.m_defaultAuthor;
    defaults.company = m_options.m_defaultCompany;
    defaults.copyright = m_options.m_defaultCopyright;
    m_document = std::make_unique<CVLDoc>(*m_engine, std::move(defaults));
    // Closing the last window closes the composition (the window asked to save it before), once the
    // window is gone.
    connect(
        m_document.get(), &CVLDoc::viewsChanged, this,
        [this](bool lastViewGone) {
            // The call is queued, so the document that sent it may be gone or replaced when it
            // arrives. The state is therefore looked up again: a null document, or one that has
            // views, is left alone. It passes false because the save question has already been
            // put.
            if (lastViewGone && m_document && m_document->Views().empty() && !m_closingDocument)
                CloseDocument(false);
        },
        Qt::QueuedConnection);
}

bool CVLApp::OnFileNew()
{
    if (!CloseDocument(true))
        return false;
    CreateDocument();
    m_document->OnNewDocument();
    // The document is already filled here, so receivers can read the composition from the pointer.
    emit documentChanged(m_document.get());
    m_mainFrame->CreateChildWindow(WindowKind::FileInfo, *m_document);
    m_mainFrame->CreateChildWindow(WindowKind::Sequencer, *m_document);
    return true;
}

bool CVLApp::OnFileOpen()
{
    const QString path = QFileDialog::getOpenFileName(m_mainFrame.get(), QString(), QString(),
                                                      OpenFileFilters().join(QStringLiteral(";;")));
    return !path.isEmpty() && OpenDocumentFile(path);
}

bool CVLApp::OpenDocumentFile(const QString& path)
{
    // The path is checked before anything is closed, so an unsuitable file leaves the open
    // composition untouched.
    switch (MatchDocType(path, m_document.get())) {
    case DocMatch::kAlreadyOpen:
        m_mainFrame->ActivateWindowKind(WindowKind::FileInfo);
        return true;
    case DocMatch::kNoMatch:
        ShowMessage(kNotValidFileString, MessageIcon::Warning, MessageButtons::Ok, {path.toStdString()});
        return false;
    case DocMatch::kNative:
        break;
    }
    if (!CloseDocument(true))
        return false;
    CreateDocument();
    if (!m_document->OnOpenDocument(path)) {
        // CloseDocument() has already announced null if a composition was open, so dropping the
        // half-made document needs no further signal.
        m_document.reset();
        return false;
    }
    // The path is empty when the file could not be kept as the document's own; there is then
    // nothing to list.
    if (!m_document->GetPathName().isEmpty())
        AddToRecentFiles(m_document->GetPathName());
    emit documentChanged(m_document.get());
    m_mainFrame->CreateChildWindow(WindowKind::FileInfo, *m_document);
    m_mainFrame->CreateChildWindow(WindowKind::Sequencer, *m_document);
    return true;
}

bool CVLApp::CloseDocument(bool askToSave)
{
    if (!m_document)
        return true;
    if (askToSave && !SaveModified())
        return false;
    // The flag keeps the viewsChanged handler from starting a second close if it runs while the
    // windows are being closed.
    m_closingDocument = true;
    m_document->OnCloseDocument();
    m_mainFrame->CloseChildWindows();
    m_document.reset();
    m_closingDocument = false;
    // Sent after the reset, so a receiver that asks Document() also gets null.
    emit documentChanged(nullptr);
    return true;
}

bool CVLApp::SaveModified()
{
    return !m_document || !m_document->IsModified() ||
           OfferToSaveChanges(m_document->GetTitle().toStdString(), [this] { return OnFileSave(); });
}

bool CVLApp::OnFileSave()
{
    const QString path = ChooseSavePath(false);
    return !path.isEmpty() && SaveTo(path);
}

bool CVLApp::OnFileSaveAs()
{
    const QString path = ChooseSavePath(true);
    return !path.isEmpty() && SaveTo(path);
}

QString CVLApp::ChooseSavePath(bool alwaysAsk)
{
    if (!m_document)
        return {};
    QString suggestion = m_document->GetPathName();
    if (m_document->IsFromTaalFile()) {
        // A taal file is only ever read: its composition is written as a composition file beside it.
        suggestion = QFileInfo(suggestion).path() + QLatin1Char('/') + QFileInfo(suggestion).completeBaseName() +
                     QStringLiteral(".vlc");
        if (!alwaysAsk &&
            ShowMessage(kTaalFormatString, MessageIcon::Warning, MessageButtons::YesNo,
                        {m_document->GetPathName().toStdString(), suggestion.toStdString()}) != MessageAnswer::Yes)
            return {};
        // Agreeing to the conversion does not settle the name: "raga.tal" only suggests
        // "raga.vlc", and the dialog still opens. Save As skips the question and comes here
        // directly.
        alwaysAsk = true;
    }
    if (!alwaysAsk && !suggestion.isEmpty())
        return suggestion;
    if (suggestion.isEmpty())
        suggestion = QStringLiteral("New composition.vlc");
    QString filter = SaveFileFilters().front();
    QString path = QFileDialog::getSaveFileName(m_mainFrame.get(), QString(), suggestion,
                                                SaveFileFilters().join(QStringLiteral(";;")), &filter);
    // The dialog stores the chosen filter in `filter`. "Dawn" becomes "Dawn.vlp" under the music
    // part filter and "Dawn.vlc" otherwise; a name that already has a suffix is kept.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += filter == SaveFileFilters().back() ? QStringLiteral(".vlp") : QStringLiteral(".vlc");
    return path;
}

// Needs an open document. Both callers ensure it, because ChooseSavePath() returns an empty path
// without one. A path joins the recent files only after a successful write.
bool CVLApp::SaveTo(const QString& path)
{
    if (!m_document->OnSaveDocument(path))
        return false;
    AddToRecentFiles(path);
    return true;
}

QStringList CVLApp::RecentFiles() const { return UserSettings().value(QStringLiteral("RecentFiles")).toStringList(); }

void CVLApp::AddToRecentFiles(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    // Removing before prepending moves a known file to the front instead of listing it twice. With
    // A, B, C, D stored, C gives C, A, B, D, while a new E gives E, A, B, C.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    UserSettings().setValue(QStringLiteral("RecentFiles"), files);
    emit recentFilesChanged();
}
