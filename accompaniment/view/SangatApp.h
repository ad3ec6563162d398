#pragma once
// The player program: its options, its engine, its private folder for temporary files, the one
// accompaniment it shows and the window that shows it, and the file, help and about commands.

#include "scorekit/options/PlayerOptions.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class CMainFrame;
class CSangatDoc;
class CSangatView;
class PlayerEngine;
class PrivateTempFolder;

class CSangatApp : public QObject {
    Q_OBJECT

public:
    // Makes the engine; null when it cannot be started.
    using EngineFactory = std::function<std::unique_ptr<PlayerEngine>()>;

    explicit CSangatApp(EngineFactory engineFactory);
    ~CSangatApp() override;

    // Starts the engine, reads the options, shows the window and opens the accompaniment at `path`
    // (a new one when it is empty or refused). False when the engine or the temporary folder cannot
    // be had: the program then ends.
    bool InitInstance(const QString& path);
    // Stops all sound, lets the engine and the temporary files go and writes the options.
    void ExitInstance();

    CMainFrame& MainFrame() const { return *m_mainFrame; }
    CSangatView& View() const;
    CSangatDoc& Document() const { return *m_document; }
    const PlayerOptions& Options() const { return m_options; }
    void SetDefaultRootFolder(const std::string& folder) { m_options.m_defaultRootFolder = folder; }

    // The framework's commands.
    bool OnFileNew();
    bool OnFileOpen();
    bool OpenDocumentFile(const QString& path);
    bool OnFileSave();
    bool OnFileSaveAs();
    // Asks whether to save a modified accompaniment; false when the user cancels (or saving fails).
    bool SaveModified();
    void ShowHelp();
    void ShowAbout();

    QStringList RecentFiles() const;

private:
    bool SaveTo(const QString& path);
    void AddToRecentFiles(const QString& path);
    void RemoveFromRecentFiles(const QString& path);
    void StoreRecentFiles(const QStringList& paths);
    void DocumentChanged();

    EngineFactory m_engineFactory;
    PlayerOptions m_options;
    std::unique_ptr<PlayerEngine> m_engine;
    std::unique_ptr<PrivateTempFolder> m_tempFolder;
    std::unique_ptr<CSangatDoc> m_document;
    std::unique_ptr<CMainFrame> m_mainFrame;
};
