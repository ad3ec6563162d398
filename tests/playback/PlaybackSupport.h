#pragma once
// A running composer on the suite's audio engine with its offline clock: nothing sounds and nothing
// waits on the wall clock; a test lets time pass by rendering it, and the play timer ticks every
// 100 ms of rendered time, as it would while the program runs.

#include "tests/composer/TestFolders.h"
#include "tests/support/RecordingMessageSink.h"

#include "composer/document/VLApp.h"
#include "composer/document/VLDoc.h"
#include "composer/engine/VLAudioEngine.h"
#include "composer/frame/MainFrame.h"
#include "composer/playback/PlaybackController.h"
#include "scorekit/model/Note.h"
#include "scorekit/model/TimedMusPart.h"
#include "scorekit/model/Track.h"
#include "soundeng/VLAudio.h"

#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace playtest {

// An offline engine without instruments: positions, tempos and notifications as with sound.
inline EngineSettings OfflineEngineSettings()
{
    EngineSettings settings;
    settings.output = "offline";
    settings.reverb = false;
    settings.instruments.sampleFolder = "/nonexistent/";
    settings.instruments.fallbackSoundFonts = {};
    settings.defaultInstrument = -1;
    return settings;
}

// Runs the program's main loop until the events queued so far are handled (messages that wait for
// the running program are said then).
inline void RunMainLoopBriefly()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

constexpr int kSampleRate = 44100;

struct Player {
    RecordingMessageSink messages;
    std::function<void(CVLAudio&)> prepare;
    CVLApp app;
    std::vector<int> startupMessages; // the string-table messages said as the composer started

    explicit Player(std::function<void(CVLAudio&)> prepareEngine = {})
        : prepare(std::move(prepareEngine)), app([this](bool) {
              auto audio = std::make_unique<CVLAudio>(0, OfflineEngineSettings());
              if (prepare)
                  prepare(*audio);
              return std::make_unique<VLAudioEngine>(std::move(audio));
          })
    {
        if (!app.InitInstance({}, false))
            qFatal("the composer did not start");
        RunMainLoopBriefly();
        // The engine's own notes that it has no sample set here are no concern of these tests.
        for (const int id : messages.Ids())
            if (id != 0)
                startupMessages.push_back(id);
        messages.Clear();
    }
    ~Player()
    {
        if (app.Document())
            app.Document()->SetModifiedFlag(false);
        app.ExitInstance();
    }

    CMainFrame& Frame() { return *app.MainFrame(); }
    CVLDoc& Doc() { return *app.Document(); }
    CVLAudio& Audio() { return static_cast<VLAudioEngine&>(app.Engine()).Audio(); }
    CPlaybackController& Playback() { return Frame().Playback(); }
    int Cursor() { return Doc().GetCursorPos(); }
    bool Enabled(int id)
    {
        Frame().UpdateCommands();
        return Frame().Action(id)->isEnabled();
    }

    // Lets `seconds` of rendered time pass, the play timer ticking every 100 ms while it runs.
    void Advance(double seconds)
    {
        const int tickFrames = kSampleRate / 10;
        std::vector<float> left(static_cast<std::size_t>(tickFrames));
        std::vector<float> right(static_cast<std::size_t>(tickFrames));
        for (long long frames = std::llround(seconds * kSampleRate); frames > 0; frames -= tickFrames) {
            Audio().Render(left.data(), right.data(), static_cast<int>(std::min<long long>(frames, tickFrames)));
            if (Playback().IsTimerRunning())
                Playback().OnPlayTimer();
        }
    }

    // Gives track `index` notes of a beat each on beats `first`..`last` - 1.
    void AddBeats(int index, int first, int last, int pitch = 60)
    {
        CTrack& track = *Doc().GetTrack(index);
        auto part = std::make_unique<CTimedMusPart>(0, 1, track.m_instrument);
        for (int beat = first; beat < last; ++beat)
            part->AddNote(std::make_unique<CNote>(pitch, beat * 768, 700, 100));
        track.AddMusPart(std::move(part));
    }
    // A composition of `count` tracks, each with `beats` one-beat notes (none: the tracks stay empty).
    void Tracks(int count, int beats)
    {
        while (Doc().GetNumTracks() < count)
            Doc().AddTrack(nullptr, -1);
        for (int i = 0; beats > 0 && i < count; ++i)
            AddBeats(i, 0, beats);
    }
};

} // namespace playtest
