/*
 * Runs playback from a command to its end. A start passes through LoadTracks, which writes the
 * audible tracks to files and hands them to two performances, then plays them and starts the
 * timer; each timer tick reads the engine's notifications and copies the position into the cursor.
 * Stop, the natural end and the destructor all meet in PlaybackEnded, which acts only while
 * m_watching is set. The engine may be null, so the methods that reach it first check m_audio or
 * rely on a caller that did.
 */
#include "PlaybackController.h"

#include "composer/document/VLApp.h"
#include "composer/document/VLDoc.h"
#include "composer/frame/CommandIds.h"
#include "composer/frame/CommandState.h"
#include "composer/frame/MainFrame.h"
#include "composer/playback/NowPlayingWnd.h"
#include "composer/playback/SetLoopPointsDlg.h"
#include "interfaces/fieldkit/TimeText.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/framework/PrivateTempFolder.h"
#include "interfaces/framework/StringTable.h"
#include "scorekit/model/Track.h"
#include "soundeng/VLAudio.h"

#include <new>
#include <vector>

namespace {

constexpr int kOutOfMemoryString = 42055;
constexpr int kTempFilePrefixString = 42077;
constexpr int kLoopTooCloseString = 42098;
constexpr int kTrackFilesFailedString = 42099;

} // namespace

CPlaybackController::CPlaybackController(CMainFrame& frame, CVLAudio* audio) : m_frame(frame), m_audio(audio)
{
    m_playTimer.setInterval(kPlayTimerPeriod);
    connect(&m_playTimer, &QTimer::timeout, this, &CPlaybackController::OnPlayTimer);
    // A composition that closes (or gives way to another) stops sounding.
    connect(&frame.App(), &CVLApp::documentChanged, this, &CPlaybackController::Stop);
}

// The engine is silenced before PlaybackEnded puts the live instruments back. That call still asks
// m_frame for its document, so the frame has to be usable until this destructor is done.
CPlaybackController::~CPlaybackController()
{
    m_playTimer.stop();
    if (m_audio)
        m_audio->StopAll();
    PlaybackEnded();
}

void CPlaybackController::BindCommands(const Binder& bind)
{
    bind(cmd::kPlay, [this] { PlayFromCursor(false); });
    bind(cmd::kLoop, [this] { PlayFromCursor(true); });
    bind(cmd::kPlayFromBeginning, [this] { Start(false, 0); });
    bind(cmd::kLoopFromBeginning, [this] { Start(true, 0); });
    bind(cmd::kPauseResume, [this] { PauseResume(); });
    bind(cmd::kStop, [this] { Stop(); });
    bind(cmd::kPlayStopToggle, [this] { TogglePlayStop(); });
    bind(cmd::kSetLoopPoints, [this] { ShowLoopPointsDialog(); });
    bind(cmd::kPlayPosition, [this] { ShowNowPlaying(); });
}

void CPlaybackController::FillState(CommandState& state) const
{
    state.soundEngine = m_audio != nullptr;
    // The engine is asked, because m_playState is Idle both while playing and when stopped.
    state.enginePlaying = m_audio && m_audio->IsPlaying() != 0;
    state.playPaused = m_playState == PlayState::Paused;
    state.recording = m_playState == PlayState::Recording || m_playState == PlayState::PlayRecording;
    state.nowPlayingVisible = m_nowPlaying && m_nowPlaying->isVisible();
}

std::string CPlaybackController::TempFolderPath() const { return m_tempFolder ? m_tempFolder->Path() : std::string(); }

void CPlaybackController::PlayFromCursor(bool loop)
{
    CVLDoc* doc = m_frame.ActiveDocument();
    if (!doc)
        return;
    // At or past the end nothing would sound: play from the beginning. The transport bar shows the
    // position at the first tick of the play timer.
    if (doc->GetCursorPos() >= doc->Core().GetCompositionLength())
        doc->SetCursorPos(0, CompositionDocument::kAbsolute, false);
    Start(loop, doc->GetCursorPos());
}

// Each track that is not muted gets one file and one record, counted by `written`. A false return
// means that nothing is to be played: memory ran out, the user declined, a file could not be
// written, or no track was audible.
bool CPlaybackController::LoadTracks(CVLDoc& doc, bool loop, int& ordinaryCount, int& tanpuraCount)
{
    if (!m_tempFolder)
        m_tempFolder = std::make_unique<PrivateTempFolder>("velora-");
    const std::string base = m_tempFolder->Path() + std::string(LoadString(kTempFilePrefixString));
    const CVLFileInfo& info = doc.GetInfo();
    const int numTracks = doc.GetNumTracks();
    // Ordinary tracks fill the records from the front, tanpura tracks from the back.
    std::vector<MIDI_SEGMENT> records;
    try {
        records.resize(static_cast<std::size_t>(numTracks));
    } catch (const std::bad_alloc&) {
        ShowMessage(kOutOfMemoryString, MessageIcon::Stop);
        return false;
    }
    ordinaryCount = 0;
    tanpuraCount = 0;
    int written = 0;
    bool tooClose = false;
    bool warned = false;
    for (const auto& track : doc.Core().GetTracks()) {
        if (track->m_mute)
            continue;
        const bool tanpura = track->m_mode == kModeTanpura;
        // With five records, three ordinary tracks take 0, 1 and 2, and two tanpura tracks take 4,
        // then 3. The two ends cannot meet, as each track uses at most one record.
        MIDI_SEGMENT& record = tanpura ? records[static_cast<std::size_t>(numTracks - 1 - tanpuraCount)]
                                       : records[static_cast<std::size_t>(ordinaryCount)];
        record.path = base + std::to_string(written) + ".tmp";
        record.instrumentID = track->m_instrument;
        record.loopBegin = info.m_loopStart;
        record.loopEnd = info.m_loopEnd;
        record.ordinal = written;
        record.volume = track->m_volume;
        // A loop end of 0 is taken as no loop and is not measured. Points at 100 and 147 are 47
        // ticks apart, below kMinLoopLength, so the record falls back to 0 and 0; 100 and 148 are
        // kept. The subtraction is done in long long so that it cannot overflow an int.
        if (info.m_loopEnd != 0 &&
            static_cast<long long>(info.m_loopEnd) - info.m_loopStart < kMinLoopLength) {
            record.loopBegin = 0;
            record.loopEnd = 0;
            tooClose = true;
        }
        // The question matters only for a looped start, and one answer covers the remaining
        // tracks, which share the same points.
        if (tooClose && loop && !warned) {
            warned = true;
            const int beat = info.m_ticksPerBeat;
            const int measure = info.m_beatsPerCycle * beat;
            const std::string begin = Time2Str(info.m_loopStart, measure, beat, 1);
            const std::string end = Time2Str(info.m_loopEnd, measure, beat, 1);
            if (ShowMessage(kLoopTooCloseString, MessageIcon::Information, MessageButtons::YesNo, {begin, end}) !=
                MessageAnswer::Yes)
                return false;
        }
        // Without its private folder the composer writes no file anywhere else.
        if (m_tempFolder->Path().empty() || !track->SaveAsMidi(record.path, info, m_audio->GetPBRange())) {
            ShowMessage(kTrackFilesFailedString, MessageIcon::Warning);
            return false;
        }
        ++(tanpura ? tanpuraCount : ordinaryCount);
        ++written;
        // A solo track ends the collecting. Tracks before it are left out only by their mute
        // flags, which CGridView::ToggleSolo sets.
        if (track->m_solo)
            break;
    }
    if (written == 0)
        return false;
    const PlaybackSettings& settings = m_frame.App().Playback();
    CVLPerformance* main = m_audio->GetPerformance(kMainPerformance);
    main->LoadSegments(records.data(), ordinaryCount);
    main->SetTempo(settings.mainTempo);
    CVLPerformance* tanpura = m_audio->GetPerformance(kTanpuraPerformance);
    // The tanpura records lie together at the back, last one first: with five records and two
    // tanpura tracks this starts at record 3.
    tanpura->LoadSegments(records.data() + (numTracks - tanpuraCount), tanpuraCount);
    tanpura->SetTempo(settings.tanpuraTempo);
    return true;
}

// Nothing of the playback state changes until LoadTracks has succeeded, so an abandoned start
// leaves the flags and the timer as they were.
void CPlaybackController::Start(bool loop, int start)
{
    CVLDoc* doc = m_frame.ActiveDocument();
    if (!doc || !m_audio)
        return;
    int ordinaryCount = 0;
    int tanpuraCount = 0;
    if (!LoadTracks(*doc, loop, ordinaryCount, tanpuraCount))
        return;
    // The end is watched on the main performance whenever it plays, and on the tanpura one only if
    // that plays alone.
    m_watched = tanpuraCount > 0 && ordinaryCount == 0 ? kTanpuraPerformance : kMainPerformance;
    DrainNotifications(); // what an earlier playback reported is no news of this one
    m_watching = true;
    m_looping = loop;
    if (ordinaryCount > 0) {
        m_audio->GetPerformance(kMainPerformance)->Play(loop ? 1 : 0, start, 0, nullptr);
        m_mainStarted = true;
        m_timeFromTanpura = false;
    } else {
        m_mainStarted = false;
        m_timeFromTanpura = true;
    }
    if (tanpuraCount > 0) {
        m_audio->GetPerformance(kTanpuraPerformance)->Play(loop ? 1 : 0, start, 0, nullptr);
        m_tanpuraStarted = true;
    } else {
        m_tanpuraStarted = false;
    }
    // Idle also stands for normal playing. OnPlayTimer accepts an end only in this state, so a
    // start during a pause must reset it.
    m_playState = PlayState::Idle;
    RestartPlayTimer();
    emit stateChanged();
}

// Pausing stops the timer but leaves m_watching set, so the same playback is watched again after
// resuming. With nothing playing and nothing paused, only the signal is sent.
void CPlaybackController::PauseResume()
{
    if (!m_audio)
        return;
    if (m_playState == PlayState::Paused) {
        m_audio->ResumeAll();
        m_playState = PlayState::Idle;
        RestartPlayTimer();
    } else if (m_audio->IsPlaying()) {
        m_audio->PauseAll();
        m_playState = PlayState::Paused;
        m_playTimer.stop();
    }
    emit stateChanged();
}

void CPlaybackController::Stop()
{
    m_playTimer.stop();
    m_mainStarted = false;
    m_tanpuraStarted = false;
    m_timeFromTanpura = false;
    if (m_audio)
        m_audio->StopAll();
    m_playState = PlayState::Idle;
    // Does nothing when no playback was watched, so Stop can be called at any time; the signal
    // below is sent in either case.
    PlaybackEnded();
    emit stateChanged();
}

void CPlaybackController::TogglePlayStop()
{
    if (m_audio && m_audio->IsPlaying())
        Stop();
    else
        PlayFromCursor(false);
}

CVLPerformance* CPlaybackController::WatchedPerformance() const { return m_audio->GetPerformance(m_watched); }

void CPlaybackController::DrainNotifications()
{
    EngineNotification notification;
    for (const int performance : {kMainPerformance, kTanpuraPerformance})
        while (m_audio->GetPerformance(performance)->GetNotification(notification)) {
        }
}

void CPlaybackController::OnPlayTimer()
{
    if (!m_audio)
        return;
    if (m_watching) {
        CVLPerformance* watched = WatchedPerformance();
        EngineNotification notification;
        bool ended = false;
        while (watched->GetNotification(notification)) {
            // Only the end of the primary segment's present start counts, and only when it was not
            // asked to loop endlessly.
            if (notification.type != NotificationType::SegmentEnd || m_playState != PlayState::Idle || m_looping)
                continue;
            // Both ids have to match: the segment id alone would also fit a report from an earlier
            // start of the same segment.
            CMusicSegment* primary = watched->GetPrimaryTrack()->GetMusicSegment();
            if (primary && notification.segmentId == primary->Id() &&
                notification.stateId == primary->GetSegmentState()->Id())
                ended = true;
        }
        // The other performance reports too; its news matter to nobody.
        EngineNotification ignored;
        while (m_audio->GetPerformance(m_watched == kMainPerformance ? kTanpuraPerformance : kMainPerformance)
                   ->GetNotification(ignored)) {
        }
        if (ended) {
            m_playTimer.stop();
            m_mainStarted = false;
            m_tanpuraStarted = false;
            m_timeFromTanpura = false;
            PlaybackEnded();
            return;
        }
    }
    const int position = m_audio->GetPerformance(m_timeFromTanpura ? kTanpuraPerformance : kMainPerformance)->GetTime();
    CVLDoc* doc = m_frame.ActiveDocument();
    if (m_nowPlaying && doc) {
        const CVLFileInfo& info = doc->GetInfo();
        m_nowPlaying->ShowPosition(position, info.m_beatsPerCycle * info.m_ticksPerBeat, info.m_ticksPerBeat);
    }
    if (doc)
        doc->SetCursorPos(position, CompositionDocument::kAbsolute, true);
}

void CPlaybackController::PlaybackEnded()
{
    if (!m_watching)
        return;
    // Cleared before the calls below, so that a nested call returns at once.
    m_watching = false;
    if (CVLDoc* doc = m_frame.ActiveDocument())
        doc->LoadTrackInstruments();
    m_playTimer.stop();
    emit stateChanged();
}

void CPlaybackController::RestartPlayTimer()
{
    m_playTimer.stop();
    m_playTimer.start();
}

void CPlaybackController::OnLoopPointsChanged(int begin, int end, bool fromView)
{
    if (CVLDoc* doc = m_frame.ActiveDocument())
        doc->SetLoopPoints(begin, end);
    // Only a change from a view is written into the dialog; one that came from the dialog is
    // already in its fields.
    if (fromView && m_loopDialog)
        m_loopDialog->SetLoopFields(begin, end);
}

void CPlaybackController::ShowLoopPointsDialog()
{
    if (!m_loopDialog) {
        // Created on first use and then kept. The dialog gets a function instead of a document
        // because the active one can change while it is open.
        m_loopDialog = new CSetLoopPointsDlg(&m_frame, [this] { return m_frame.ActiveDocument(); });
        connect(m_loopDialog, &CSetLoopPointsDlg::loopPointsChanged, this,
                [this](int begin, int end) { OnLoopPointsChanged(begin, end, false); });
    }
    if (const CVLDoc* doc = m_frame.ActiveDocument())
        m_loopDialog->ShowFor(*doc);
}

void CPlaybackController::ShowNowPlaying()
{
    if (!m_nowPlaying) {
        m_nowPlaying = new CNowPlayingWnd(&m_frame);
        connect(m_nowPlaying, &CNowPlayingWnd::visibilityChanged, this, &CPlaybackController::stateChanged);
        // The frame owns the window as its parent; clearing the pointer keeps FillState and
        // OnPlayTimer from using it after it is destroyed.
        connect(m_nowPlaying, &QObject::destroyed, this, [this] { m_nowPlaying = nullptr; });
    }
    m_nowPlaying->show();
    m_nowPlaying->raise();
}
