#pragma once
// The composer's application object: its settings and options file, the audio engine, the instrument
// table, the main window and the one composition that is open at a time.

#include "composer/document/PlaybackSettings.h"
#include "scorekit/options/ComposerOptions.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CMainFrame;
class CVLDoc;
class ComposerEngine;

class CVLApp : public QObject {
    Q_OBJECT

public:
    // Makes the audio engine with the reverb setting; null when it cannot be made.
    using EngineFactory = std::function<std::unique_ptr<ComposerEngine>(bool useReverb)>;
    static constexpr int kMaxRecentFiles = 4;

    explicit CVLApp(EngineFactory engineFactory);
    ~CVLApp() override;

    // Start-up: options, engine, instrument table, main window, then the command line's file or a
    // new composition. False when the program must end.
    bool InitInstance(const QStringList& paths, bool showSplash = true);
    // Exit: sound stopped, instrument table saved, our clipboard data cleared, engine gone, options
    // written.
    void ExitInstance();

    ComposerOptions& Options() { return m_options; }
    ComposerEngine& Engine() { return *m_engine; }
    CMainFrame* MainFrame() { return m_mainFrame.get(); }
    // The open composition, or null.
    CVLDoc* Document() { return m_document.get(); }

    // File commands. Each returns false when it did not happen (cancelled, or the file unreadable).
    bool OnFileNew();
    bool OnFileOpen();
    bool OpenDocumentFile(const QString& path);
    // Closes the open composition, first offering to save it when `askToSave`.
    bool CloseDocument(bool askToSave);
    bool OnFileSave();
    bool OnFileSaveAs();
    // Asks whether to save a modified composition and saves it when told to; false on Cancel or a
    // failed save.
    bool SaveModified();

    QStringList RecentFiles() const;

    PlaybackSettings& Playback() { return m_playback; }

    // Where the options file lives: the user's config folder.
    static QString OptionsPath();
    static QString DefaultPartsFolder();

signals:
    // A composition was opened or created (the pointer) or closed (null).
    void documentChanged(CVLDoc* document);
    void recentFilesChanged();

private:
    void CreateDocument();
    void AddToRecentFiles(const QString& path);
    bool SaveTo(const QString& path);
    // The path a save should go to, asking where needed; empty when the user cancelled.
    QString ChooseSavePath(bool alwaysAsk);

    EngineFactory m_engineFactory;
    ComposerOptions m_options;
    PlaybackSettings m_playback;
    std::unique_ptr<ComposerEngine> m_engine;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CVLDoc> m_document;
    bool m_closingDocument = false;
};
