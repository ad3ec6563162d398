// Painting the sequencer timeline of a 16-track composition of 100,000 notes, fully zoomed out (10
// pixels per beat), on a 1920 × 1080 view: a whole frame must take at most 16 ms. Measured with the
// notes spread over the composition (the view in its middle) and with all of them crowded into the
// visible span, and for the two one-pixel strips that a moving cursor line repaints.
//
// Runs on Qt's offscreen platform with user folders of its own.

#include "composer/document/VLApp.h"
#include "composer/document/VLDoc.h"
#include "composer/engine/ComposerEngine.h"
#include "composer/frame/MainFrame.h"
#include "composer/sequencer/SeqView.h"
#include "scorekit/model/Note.h"
#include "scorekit/model/TimedMusPart.h"
#include "scorekit/model/Track.h"
#include "scorekit/options/ComposerOptions.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>
#include <random>

namespace {

constexpr int kTracks = 16;
constexpr int kNotes = 100000;
constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// The composer needs an engine; nothing here sounds.
class QuietEngine final : public ComposerEngine {
public:
    void DownloadInstrument(instrumentID, BYTE) override {}
    void SendProgChange(instrumentID, BYTE) override {}
    void UnloadInstrument(instrumentID) override {}
    void UnloadAll() override {}
    void StopAll() override {}
    bool IsPlaying() const override { return false; }
    void SetTrackVolume(int, int) override {}
};

struct Timeline {
    CVLApp app{[](bool) { return std::make_unique<QuietEngine>(); }};
    CSeqView* lanes = nullptr;

    // `spanBeats`: the notes of each track lie within this many beats.
    explicit Timeline(int spanBeats)
    {
        app.InitInstance({}, false);
        app.Options().m_horizontalZoom = ComposerOptions::kMinHorizontalZoom;
        CVLDoc& doc = *app.Document();
        while (doc.GetNumTracks() < kTracks)
            doc.AddTrack(nullptr, -1);
        std::mt19937 random(7);
        const int perTrack = kNotes / kTracks;
        const int step = std::max(spanBeats * 768 / perTrack, 1);
        for (int t = 0; t < kTracks; ++t) {
            CTrack& track = *doc.GetTrack(t);
            auto part = std::make_unique<CTimedMusPart>(0, 1, track.m_instrument);
            for (int n = 0; n < perTrack; ++n)
                part->AddNote(std::make_unique<CNote>(static_cast<MidiNote>(36 + random() % 60), n * step,
                                                      std::max(step, 96), 100));
            track.AddMusPart(std::move(part));
        }
        doc.SetZoom(ComposerOptions::kMinHorizontalZoom, 16);
        lanes = doc.FindView<CSeqView>();
        QMdiSubWindow* window = nullptr;
        for (QMdiSubWindow* child : app.MainFrame()->MdiArea()->subWindowList())
            if (child->isAncestorOf(lanes))
                window = child;
        app.MainFrame()->resize(kViewWidth + 1200, kViewHeight + 400);
        window->resize(window->width() + kViewWidth - lanes->viewport()->width(),
                       window->height() + kViewHeight - lanes->viewport()->height());
        doc.UpdateViewExtents();
    }
    ~Timeline()
    {
        app.Document()->SetModifiedFlag(false);
        app.ExitInstance();
    }
};

void Paint(benchmark::State& state, int spanBeats, bool strips)
{
    Timeline timeline(spanBeats);
    CSeqView& lanes = *timeline.lanes;
    QWidget* viewport = lanes.viewport();
    QScrollBar* bar = lanes.horizontalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QImage image(viewport->size(), QImage::Format_RGB32);
    const int x = viewport->width() / 2;
    const QRegion cursorStrips = QRegion(x, 0, 1, viewport->height()) + QRegion(x + 1, 0, 1, viewport->height());
    for (auto _ : state) {
        if (strips)
            viewport->render(&image, QPoint(), cursorStrips);
        else
            viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["view_width"] = viewport->width();
    state.counters["view_height"] = viewport->height();
}

void BM_TimelineFrame_NotesSpread(benchmark::State& state) { Paint(state, 16000, false); }
void BM_TimelineFrame_NotesCrowdedIntoView(benchmark::State& state) { Paint(state, 180, false); }
void BM_TimelineCursorStrips_NotesSpread(benchmark::State& state) { Paint(state, 16000, true); }

BENCHMARK(BM_TimelineFrame_NotesSpread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineFrame_NotesCrowdedIntoView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineCursorStrips_NotesSpread)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
