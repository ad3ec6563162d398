/*
 * Turns queued requests and sequencer events into synthesizer calls and sound, in chunks of whole
 * 64-frame blocks. Send puts requests in a queue; on the clock's thread, Render hands out finished
 * frames and calls RenderChunk for more, which applies requests, advances the sequencers, renders,
 * and then publishes snapshots and notifications. The sequencers answer through the private
 * EventOutput methods, which also run on the clock's thread. The volume layers meet in
 * UpdateExpression, which folds them into one controller value per channel.
 */
#include "soundeng/EngineCore.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr std::size_t kCommandCapacity = 4096;
constexpr std::size_t kNotificationCapacity = 4096;
// Requests taken per block at most, so that a flood of them cannot make one block late.
constexpr int kCommandsPerBlock = 256;
// At or below this level a channel's expression becomes 0. It also stands in for a file expression
// of 0, whose logarithm would be minus infinity.
constexpr double kSilentDecibels = -96.0;

} // namespace

EngineCore::EngineCore(Synthesizer& synth, const ProgramMap& programs, EngineLayout layout, bool reverb)
    : m_synth(synth), m_programs(programs), m_layout(layout), m_sampleRate(synth.SampleRate()),
      m_commands(kCommandCapacity), m_reverb(reverb ? std::make_unique<Reverb>(synth.SampleRate()) : nullptr)
{
    // The performance limit is the size of the fixed sequencer and master volume arrays. Three
    // performances with one path each need 3 * 16 = 48 synthesizer channels.
    if (layout.performances < 1 || layout.performances > kMaxPerformances || layout.pathsPerPerformance < 1 ||
        layout.Blocks() * kChannelsPerBlock > synth.Channels())
        throw std::invalid_argument("the engine layout does not fit the synthesizer");
    const auto channels = static_cast<std::size_t>(synth.Channels());
    m_trackDecibels.assign(channels, 0.0);
    m_fileExpression.assign(channels, 127);
    // -1 lies outside 0..127, so the first UpdateExpression of a channel differs from it and is
    // sent.
    m_sentExpression.assign(channels, -1);
    m_pathDecibels.assign(static_cast<std::size_t>(layout.Blocks()), 0.0);
    for (int p = 0; p < layout.performances; ++p) {
        m_sequencers[static_cast<std::size_t>(p)].Init(p, m_sampleRate, BlockOf(p, 0), *this);
        m_notifications.push_back(
            std::make_unique<moodycamel::ReaderWriterQueue<EngineNotification>>(kNotificationCapacity));
        m_snapshots.push_back(std::make_unique<SeqLock<PerformanceSnapshot>>());
    }
    // No clock runs yet: the channels' volume starts out explicit too.
    for (int channel = 0; channel < synth.Channels(); ++channel)
        UpdateExpression(channel);
}

EngineCore::~EngineCore() = default;

bool EngineCore::Send(Command command)
{
    // The number counts as used only once the request is queued, so a full queue leaves no gap and
    // LastSent() names a request that was accepted. A snapshot whose processedSequence has reached
    // that number was published after the request was applied.
    command.sequence = m_lastSent + 1;
    if (!m_commands.try_enqueue(command))
        return false;
    ++m_lastSent;
    return true;
}

PerformanceSnapshot EngineCore::Snapshot(int performance) const
{
    return m_snapshots[static_cast<std::size_t>(performance)]->Load();
}

bool EngineCore::PollNotification(int performance, EngineNotification& notification)
{
    return m_notifications[static_cast<std::size_t>(performance)]->try_dequeue(notification);
}

// The caller may ask for any number of frames, while chunks are whole blocks, so the rest of a
// chunk is kept for the next call. With no frames left over and nothing due, a request for 100
// frames renders 128, copies 100 and leaves 28 to open the next buffer.
void EngineCore::Render(float* left, float* right, int frames)
{
    Synthesizer::SetRendering(true);
    if (!m_synth.EnterAudio()) {
        // The control thread is loading or freeing a sample set: a moment of silence, time held.
        std::fill(left, left + frames, 0.0f);
        std::fill(right, right + frames, 0.0f);
        Synthesizer::SetRendering(false);
        return;
    }
    int done = 0;
    while (done < frames) {
        if (m_chunkUsed == m_chunkFrames) {
            m_chunkFrames = RenderChunk(frames - done);
            m_chunkUsed = 0;
        }
        const int n = std::min(m_chunkFrames - m_chunkUsed, frames - done);
        std::copy_n(m_chunkLeft.data() + m_chunkUsed, n, left + done);
        std::copy_n(m_chunkRight.data() + m_chunkUsed, n, right + done);
        m_chunkUsed += n;
        done += n;
    }
    m_synth.LeaveAudio();
    Synthesizer::SetRendering(false);
}

int EngineCore::RenderChunk(int wanted)
{
    Command command;
    // The count is tested before the dequeue; the other way round, a request taken at the limit
    // would be lost.
    for (int i = 0; i < kCommandsPerBlock && m_commands.try_dequeue(command); ++i) {
        Apply(command, m_blockStart);
        m_processed.store(command.sequence, std::memory_order_release);
    }
    std::int64_t end = m_blockStart + std::clamp((wanted + kFramesPerBlock - 1) / kFramesPerBlock * kFramesPerBlock,
                                                 kFramesPerBlock, kMaxChunkFrames);
    for (int p = 0; p < m_layout.performances; ++p) {
        PerformanceSequencer& sequencer = m_sequencers[static_cast<std::size_t>(p)];
        // Events due now must reach the synthesizer before it renders, and the next due block then
        // shortens the chunk. If 256 frames are wanted from sample 0 and something is due at 128,
        // this chunk ends at 128 and Render asks for another. The due block has to lie after
        // m_blockStart: a chunk of 0 frames would keep Render's loop from moving on.
        sequencer.Advance(m_blockStart);
        end = std::min(end, sequencer.NextDueBlock(m_blockStart));
    }
    // Requests that arrive meanwhile wait for the next chunk, which starts at most a callback later.
    const auto frames = static_cast<int>(end - m_blockStart);
    float* left = m_chunkLeft.data();
    float* right = m_chunkRight.data();
    m_synth.Render(left, right, frames);
    if (m_reverb)
        m_reverb->Process(left, right, frames);
    // Read once, so the whole chunk gets the same gain, applied after the reverb.
    const float gain = m_outputGain.load(std::memory_order_relaxed);
    if (gain != 1.0f) {
        for (int i = 0; i < frames; ++i) {
            left[i] *= gain;
            right[i] *= gain;
        }
    }
    m_blockStart = end;
    m_activeVoices.store(m_synth.ActiveVoices(), std::memory_order_relaxed);
    Publish(m_blockStart);
    FlushNotifications();
    // Stored last with release order, so a thread that reads this count with acquire also sees
    // what was published before it.
    m_framesRendered.store(m_blockStart, std::memory_order_release);
    return frames;
}

void EngineCore::Apply(const Command& command, std::int64_t blockStart)
{
    switch (command.type) {
    case CommandType::ChannelMessage: {
        // The block picks a group of 16 channels and the low four bits of the status one within
        // it: block 1 with status 0x93 is channel 19.
        const int synthChannel = command.block * kChannelsPerBlock + (command.status & 0x0F);
        Channel(synthChannel, command.status, command.data1, command.data2, static_cast<double>(blockStart));
        return;
    }
    case CommandType::SetPathVolume: {
        if (command.block < 0 || command.block >= m_layout.Blocks())
            return;
        m_pathDecibels[static_cast<std::size_t>(command.block)] = command.value;
        for (int channel = 0; channel < kChannelsPerBlock; ++channel)
            UpdateExpression(command.block * kChannelsPerBlock + channel);
        return;
    }
    default:
        // Requests for a performance beyond the layout are dropped here; its sequencer was not
        // initialized.
        if (command.performance < m_layout.performances)
            m_sequencers[command.performance].Apply(command, blockStart);
        return;
    }
}

void EngineCore::Publish(std::int64_t blockEnd)
{
    const std::int64_t origin = m_referenceOrigin.load(std::memory_order_relaxed);
    // Sample time becomes reference time by adding the origin: at 48000 Hz, sample 48000 lies
    // 10,000,000 units after it.
    const auto reference = origin + static_cast<std::int64_t>(std::llround(
                                        static_cast<double>(blockEnd) * kReferenceTimePerSecond / m_sampleRate));
    // Relaxed order is enough, as this same thread stored the value in RenderChunk.
    const std::uint64_t processed = m_processed.load(std::memory_order_relaxed);
    for (int p = 0; p < m_layout.performances; ++p) {
        PerformanceSnapshot snapshot;
        snapshot.sampleClock = blockEnd;
        snapshot.referenceTime = reference;
        snapshot.processedSequence = processed;
        m_sequencers[static_cast<std::size_t>(p)].Fill(snapshot, blockEnd);
        m_snapshots[static_cast<std::size_t>(p)]->Store(snapshot);
    }
}

void EngineCore::Channel(int synthChannel, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                         double idealSample)
{
    if (synthChannel < 0 || synthChannel >= m_synth.Channels())
        return;
    data1 &= 0x7F;
    data2 &= 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        m_synth.NoteOff(synthChannel, data1);
        break;
    case 0x90:
        // In MIDI a note-on with velocity 0 is a note-off.
        if (data2 == 0)
            m_synth.NoteOff(synthChannel, data1);
        else
            m_synth.NoteOn(synthChannel, data1, data2);
        break;
    case 0xA0:
        m_synth.KeyPressure(synthChannel, data1, data2);
        break;
    case 0xB0:
        if (data1 == 0 || data1 == 32)
            return; // bank selects name the suite's instruments; the program change resolves them
        // The file's expression is stored, not forwarded as it stands: the same controller carries
        // the engine's volume, and the raw value would overwrite it.
        if (data1 == 11) {
            m_fileExpression[static_cast<std::size_t>(synthChannel)] = data2;
            UpdateExpression(synthChannel);
        } else {
            m_synth.ControlChange(synthChannel, data1, data2);
            if (data1 == 121) { // resetting the controllers resets the expression that carries our volume
                m_fileExpression[static_cast<std::size_t>(synthChannel)] = 127;
                m_sentExpression[static_cast<std::size_t>(synthChannel)] = -1;
                UpdateExpression(synthChannel);
            }
        }
        break;
    case 0xC0:
        m_synth.SelectPreset(synthChannel, m_programs.Get(data1));
        break;
    case 0xD0:
        m_synth.ChannelPressure(synthChannel, data1);
        break;
    case 0xE0:
        // Two 7-bit halves, low one first: 0 and 64 give 8192, the centre.
        m_synth.PitchBend(synthChannel, data1 | (data2 << 7));
        break;
    default:
        return;
    }
    if (m_tap)
        m_tap->OnChannelMessage(m_blockStart, idealSample, synthChannel, status, data1, data2);
}

// Adds the track, path and master decibels to the file's expression, then converts the sum back to
// a controller value. Both directions use 40 * log10(value / 127), so a file value of 64 is about
// -11.9 dB and returns as 64 when the other volumes are 0. A path volume of -6 dB makes it 45.
void EngineCore::UpdateExpression(int synthChannel)
{
    const auto channel = static_cast<std::size_t>(synthChannel);
    const int block = synthChannel / kChannelsPerBlock;
    const int file = m_fileExpression[channel];
    double decibels = m_trackDecibels[channel] + m_pathDecibels[static_cast<std::size_t>(block)] +
                      m_masterDecibels[static_cast<std::size_t>(PerformanceOfChannel(synthChannel))] +
                      (file > 0 ? 40.0 * std::log10(file / 127.0) : kSilentDecibels);
    // Expression only attenuates: louder than full stays full.
    decibels = std::min(decibels, 0.0);
    const int value =
        decibels <= kSilentDecibels ? 0 : std::clamp(static_cast<int>(std::lround(127.0 * std::pow(10.0, decibels / 40.0))), 0, 127);
    // Different decibels often round to the same controller value; repeats are not sent.
    if (value == m_sentExpression[channel])
        return;
    m_sentExpression[channel] = value;
    m_synth.ControlChange(synthChannel, 11, value);
    if (m_tap)
        m_tap->OnChannelMessage(m_blockStart, static_cast<double>(m_blockStart), synthChannel, 0xB0, 11,
                                static_cast<std::uint8_t>(value));
}

void EngineCore::TrackGain(int synthChannel, double decibels)
{
    if (synthChannel < 0 || synthChannel >= m_synth.Channels())
        return;
    m_trackDecibels[static_cast<std::size_t>(synthChannel)] = decibels;
    UpdateExpression(synthChannel);
}

void EngineCore::MasterGain(int performance, double decibels)
{
    m_masterDecibels[static_cast<std::size_t>(performance)] = decibels;
    // A performance's paths lie side by side, so one run of channels covers them: performance 2
    // with one path per performance has channels 32 to 47.
    const int first = BlockOf(performance, 0) * kChannelsPerBlock;
    for (int channel = 0; channel < m_layout.pathsPerPerformance * kChannelsPerBlock; ++channel)
        UpdateExpression(first + channel);
}

void EngineCore::Notify(const EngineNotification& notification)
{
    // Emptying the full array first makes room without allocating and keeps the notifications in
    // order.
    if (m_pendingCount == m_pending.size())
        FlushNotifications();
    m_pending[m_pendingCount++] = notification;
}

// Each notification goes to its own performance's queue, so one that is left unread does not take
// room from the others.
void EngineCore::FlushNotifications()
{
    // A full queue means nobody reads; the newest notifications are dropped rather than waited for.
    for (std::size_t i = 0; i < m_pendingCount; ++i)
        m_notifications[m_pending[i].performance]->try_enqueue(m_pending[i]);
    m_pendingCount = 0;
}
