// Rendering allocates nothing: every allocation in this program is counted (operator new and, where
// no sanitizer owns malloc, the C allocator that FluidSynth uses) while the engine renders a busy
// playback with requests flowing in.

#include "EngineTestSupport.h"

#include "scorekit/model/Note.h"
#include "soundeng/Audition.h"
#include "soundeng/VLAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELORA_COUNT_MALLOC 0
#else
#define VELORA_COUNT_MALLOC 1
#endif

namespace {
// Thread-local, so only allocations made by the thread that is inside a render callback count. It
// is constant-initialised, so malloc can read it at any moment, even before main.
thread_local bool t_counting = false;
std::atomic<long> g_allocations{0};
// Called from inside malloc itself, so it must not allocate: that would come straight back here.
void Count()
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#if VELORA_COUNT_MALLOC
extern "C" {
// glibc's own entry points. The replacements below forward to them, because calling malloc from
// malloc would never end. free is not replaced, as the memory still comes from glibc's heap.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
// A definition in the executable takes precedence over the C library's, so calls from shared
// libraries land here too.
void* malloc(std::size_t size)
{
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size)
{
    Count();
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}
// Reports failure through its return value and hands the memory back through `out`, unlike the
// other functions here.
int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    Count();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;
}
}
#endif

// Where malloc is counted as well, one new adds two to the counter. The test only compares with
// zero, so the doubling does no harm.
void* operator new(std::size_t size)
{
    Count();
    // A request for zero bytes must still give a non-null pointer, so it asks for one byte.
    if (void* pointer = std::malloc(size ? size : 1))
        return pointer;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Every operator new above takes its memory from malloc, so every delete has to give it back with
// free.
void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete[](void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { std::free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { std::free(pointer); }

using namespace enginetest;

namespace {

// The renderer with counting switched on around every callback.
struct CountingRenderer {
    CVLAudio& audio;
    // The flag is on only during the callback, so the buffers RenderFrames creates and the
    // requests the test makes between callbacks stay out of the count.
    void Render(float* left, float* right, int frames)
    {
        t_counting = true;
        audio.Render(left, right, frames);
        t_counting = false;
    }
};

} // namespace

TEST(AllocationTest, RenderingAllocatesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    if (FindGeneralMidiSoundFont().empty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    TempFolder folder;
    CVLAudio audio(1, OfflineSettings()); // with the reverb
    // 16 channels with 8 notes each, looping, with bends and controllers to chase at every wrap.
    TestSong song;
    // Note starts run from tick 0 to 630 and each lasts 1200 ticks, so voices 4 to 7 are still
    // sounding at the loop end, 1536: voice 4 runs from 360 to 1560.
    for (std::uint8_t channel = 0; channel < 16; ++channel)
        for (std::uint8_t voice = 0; voice < 8; ++voice)
            song.notes.push_back({voice * 90u, 1200, static_cast<std::uint8_t>(40 + voice * 5 + channel), 90, channel});
    const std::string path = folder.File("busy.mid");
    WriteTestSong(path, song);
    MIDI_SEGMENT segment;
    segment.path = path;
    segment.loopEnd = 1536;
    CVLPerformance& main = *audio.GetPerformance(kMainPerformance);
    ASSERT_EQ(main.LoadSegments(&segment, 1), 0);
    main.AddNotificationType(kNotifyMeasureAndBeat);
    main.Play(1, 0);

    CountingRenderer renderer{audio};
    CNote bent(64, 0, 768, 100);
    bent.m_hasBend = 1;
    g_allocations = 0;
    // 40 rounds of 11025 frames make ten seconds at 44100. The tempo climbs from 80 to 353, and a
    // pause set in round 5 covers rounds 5 and 6 before round 7 resumes.
    for (int round = 0; round < 40; ++round) {
        main.SetTempo(static_cast<float>(80 + round * 7));
        audio.SetTrackVolume(0, 127 - round);
        PlayNote(bent, nullptr, round % 16, audio.GetPerformance(kLivePerformance), 4);
        if (round % 10 == 5)
            audio.PauseAll();
        if (round % 10 == 7)
            audio.ResumeAll();
        RenderFrames(renderer, 11025, 256);
        EngineNotification notification;
        while (main.GetNotification(notification)) {
        }
    }
    EXPECT_EQ(g_allocations.load(), 0);
    // Guards against an empty pass: an engine that played nothing would also allocate nothing.
    EXPECT_GT(audio.Engine().Core().ActiveVoices(), 0);
}
