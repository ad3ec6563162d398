#pragma once
// Playback of the active composition, as the main window runs it: every audible track written to a
// temporary MIDI file, ordinary tracks loaded on performance 0 at the main tempo and tanpura tracks on
// performance 1 at the tanpura tempo, both started together; a 100 ms timer that reads the position
// into the cursor and watches the engine's notifications for the end of a playback; pause, resume
// and stop; the loop points as the Set Loop Points dialog and the views change them; and the Now
// Playing window.
//
// The engine queues its notifications without locks; they are taken here, on the window thread, at
// each tick of the play timer, so no thread of our own is needed.

#include "soundeng/EngineTypes.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class CMainFrame;
class CNowPlayingWnd;
class CSetLoopPointsDlg;
class CVLAudio;
class CVLDoc;
class CVLPerformance;
class PrivateTempFolder;
struct CommandState;

class CPlaybackController : public QObject {
    Q_OBJECT

public:
    enum class PlayState { Idle, Paused, Recording, PlayRecording };
    static constexpr int kPlayTimerPeriod = 100; // milliseconds
    static constexpr int kMinLoopLength = 48;    // ticks; closer loop points loop the whole composition

    // `audio` is the engine that plays; null when the composer runs without one (nothing plays).
    CPlaybackController(CMainFrame& frame, CVLAudio* audio);
    ~CPlaybackController() override;

    // Gives the playback commands their actions through the main window's `bind`.
    using Binder = std::function<void(int id, std::function<void()> handler)>;
    void BindCommands(const Binder& bind);
    // What the playback commands' rules look at.
    void FillState(CommandState& state) const;

    // Starts the composition at `start` (ticks), looping between its loop points when `loop`.
    void Start(bool loop, int start);
    // Play and Loop: from the cursor, or from 0 when the cursor is at or past the end.
    void PlayFromCursor(bool loop);
    void PauseResume();
    void Stop();
    // Space: Stop while the engine plays, otherwise Play.
    void TogglePlayStop();

    // New loop points from a view (`fromView`) or from the Set Loop Points dialog.
    void OnLoopPointsChanged(int begin, int end, bool fromView);
    void ShowLoopPointsDialog();
    void ShowNowPlaying();

    // One tick of the play timer: the engine's notifications, then the position into the cursor.
    void OnPlayTimer();
    // The end of a playback: the notifications are no longer watched and the tracks' instruments
    // sound again on the live performance.
    void PlaybackEnded();

    PlayState State() const { return m_playState; }
    bool IsTimerRunning() const { return m_playTimer.isActive(); }
    bool IsWatching() const { return m_watching; }
    CVLAudio* Audio() const { return m_audio; }
    // The folder of the temporary MIDI files; empty before the first start.
    std::string TempFolderPath() const;
    CSetLoopPointsDlg* LoopDialog() const { return m_loopDialog; }
    CNowPlayingWnd* NowPlaying() const { return m_nowPlaying; }

signals:
    // Something the playback commands' rules look at changed.
    void stateChanged();

private:
    // Writes the audible tracks and loads them; false when the start is abandoned.
    bool LoadTracks(CVLDoc& doc, bool loop, int& ordinaryCount, int& tanpuraCount);
    CVLPerformance* WatchedPerformance() const;
    void DrainNotifications();
    void RestartPlayTimer();

    CMainFrame& m_frame;
    CVLAudio* m_audio;
    PlayState m_playState = PlayState::Idle;
    bool m_mainStarted = false;
    bool m_tanpuraStarted = false;
    bool m_timeFromTanpura = false;
    bool m_looping = false;
    bool m_watching = false; // a start's notifications are watched until the playback ends
    int m_watched = kMainPerformance;
    QTimer m_playTimer;
    std::unique_ptr<PrivateTempFolder> m_tempFolder;
    CSetLoopPointsDlg* m_loopDialog = nullptr;
    CNowPlayingWnd* m_nowPlaying = nullptr;
};
