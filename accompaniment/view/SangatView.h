#pragma once
// The player's window content: the form that shows an accompaniment as three channel panels with
// their information panels, the transport, tempo, key, volume and tempo-step settings, the root
// folder and the beat panel. It lists each channel's compositions by instrument from the root folder,
// reads the chosen ones into the channels and plays them through the transport.

#include "accompaniment/core/PlayerTransport.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class CChannelPanel;
class CDisplay;
class CNumEdit;
class CPathBox;
class CSangatDoc;
class PlayerEngine;
class QComboBox;
class QPushButton;
class QSlider;
class QToolButton;

class CSangatView : public QWidget, private PlayerTransport::Listener {
    Q_OBJECT

public:
    // `setDefaultRootFolder` stores a root folder chosen with "Browse" as the program's default.
    CSangatView(CSangatDoc& document, PlayerEngine& engine, const std::string& tempFolder,
                std::function<void(const std::string&)> setDefaultRootFolder, QWidget* parent = nullptr);
    ~CSangatView() override;

    // Shows the document as it now is (at start and after New and Open): refreshes every channel
    // from the root folder and shows the shared settings. Showing marks nothing modified.
    void ShowDocument();

    PlayerTransport& Transport() { return m_transport; }
    // The Play/Stop command of the space bar.
    void PlayStopCommand();
    void StopPlayback() { m_transport.StopPlayback(); }

    // The controls, for the frame's keyboard handling and for tests.
    CChannelPanel& Channel(int index) const { return *m_channels[static_cast<std::size_t>(index)]; }
    QToolButton* PlayButton() const { return m_play; }
    QToolButton* StopButton() const { return m_stop; }
    QToolButton* RewindButton() const { return m_rewind; }
    QToolButton* ForwardButton() const { return m_forward; }
    QSlider* MasterVolume() const { return m_masterVolume; }
    CNumEdit* TempoEdit() const { return m_tempo; }
    CNumEdit* TempoStepEdit() const { return m_tempoStep; }
    CNumEdit* StepIntervalEdit() const { return m_stepInterval; }
    CNumEdit* StopAfterEdit() const { return m_stopAfter; }
    QComboBox* KeyList() const { return m_key; }
    CPathBox* RootFolderBox() const { return m_rootFolder; }
    QPushButton* RootBrowseButton() const { return m_rootBrowse; }
    CDisplay* BeatPanel() const { return m_beatPanel; }
    const QTimer& PollTimer() const { return m_timer; }

signals:
    // A change of the user's marked the document modified.
    void documentModified();

private:
    // PlayerTransport::Listener
    void OnPlayStateChanged(PlayerTransport::PlayState state) override;
    void OnTimerNeeded(bool run) override;
    void OnBeatPanelChanged() override;
    void PostTempoStep() override;
    void OnTempoStepped(float tempo) override;

    QWidget* BuildSettings();
    void ConnectChannel(int index);

    void RefreshChannel(int index);
    void RefreshAllChannels();
    // Fills the composition list of a channel from the instrument's folder; false when it is empty
    // (the list then shows "No Compositions").
    bool ListCompositions(int index, int instrument);
    // Takes the selected composition; one that does not load is dropped and the first one left is
    // tried, until one loads or none is left.
    void TakeSelectedComposition(int index);
    bool SetChannelFile(int index, const std::string& path);
    void ChooseInstrument(int index);
    void ToggleSelectFile(int index, bool ticked);
    void OnFileChosen(int index, const QString& text);
    void BrowseForComposition(int index);
    void BrowseRootFolder();
    void ChooseRootFolderText(const QString& text);
    void OnRootFolderChosen(const QString& text, bool typed);
    void ShowInstrumentImage(int index, int instrument);
    void ShowChannelInfo(int index);
    void DrawBeatPanel();
    void UpdateButtons();
    void UpdateChannelControls(int index);
    void MarkModified();
    void OnPlayClicked();

    CSangatDoc& m_document;
    PlayerTransport m_transport;
    std::function<void(const std::string&)> m_setDefaultRootFolder;
    QTimer m_timer;
    bool m_initialised = false;

    QToolButton* m_play;
    QToolButton* m_stop;
    QToolButton* m_rewind;
    QToolButton* m_forward;
    QSlider* m_masterVolume;
    CNumEdit* m_tempo;
    CNumEdit* m_tempoStep;
    CNumEdit* m_stepInterval;
    CNumEdit* m_stopAfter;
    QComboBox* m_key;
    CPathBox* m_rootFolder;
    QPushButton* m_rootBrowse;
    CDisplay* m_beatPanel;
    std::array<CChannelPanel*, 3> m_channels{};
    std::array<std::vector<std::string>, 3> m_compositions;
};
