/*
 * Encodes event lists with absolute ticks as a Standard MIDI File, in memory first and then to
 * disk. EncodeSmf checks the options, writes the header and runs a TrackEncoder over each track,
 * which merges meta events with channel messages and fills in the chunk length afterwards. Both
 * kinds of event go through WriteDelta, which turns absolute times into gaps and rejects a step
 * backwards. Bad input throws std::invalid_argument, while a file that cannot be written gives
 * false.
 */
#include "scorekit/midi/SmfWriter.h"

#include "interfaces/framework/TextCodec.h"
#include "scorekit/midi/VariableLength.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Starts at the highest of the requested bytes: 480 in two bytes becomes 01 E0.
void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PatchBigEndian32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

int DataBytesOf(std::uint8_t status)
{
    const std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Appends one track chunk, merging the meta events and channel messages by time.
class TrackEncoder {
public:
    TrackEncoder(std::vector<std::uint8_t>& out, bool runningStatus) : m_out(out), m_runningStatus(runningStatus) {}

    void Encode(const SmfTrackContent& track)
    {
        m_out.insert(m_out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
        // An index, not a pointer, since growing the vector may move its storage. The zero length
        // is patched once the body's size is known.
        const std::size_t lengthAt = m_out.size() - 4;
        const std::size_t bodyStart = m_out.size();

        std::size_t meta = 0;
        std::size_t event = 0;
        while (meta < track.metas.size() || event < track.events.size()) {
            // Meta events win ties, so a tempo at tick 0 comes before a note at tick 0. The first
            // test also keeps the event index in range once the messages have run out.
            if (event == track.events.size() ||
                (meta < track.metas.size() && track.metas[meta].time <= track.events[event].time))
                WriteMeta(track.metas[meta++]);
            else
                WriteChannelMessage(track.events[event++]);
        }
        // m_time is the time of the last event written, so the end mark follows with a gap of 0;
        // an empty track has it at tick 0.
        WriteMeta({m_time, kMetaEndOfTrack, {}});

        const std::size_t length = m_out.size() - bodyStart;
        if (length > 0xFFFFFFFFu)
            throw std::invalid_argument("track chunk too long");
        PatchBigEndian32(m_out, lengthAt, static_cast<std::uint32_t>(length));
    }

private:
    std::vector<std::uint8_t>& m_out;
    bool m_runningStatus;
    std::uint32_t m_time = 0;
    std::uint8_t m_lastStatus = 0;

    void WriteDelta(std::uint32_t time)
    {
        // Checked first, because the unsigned subtraction below would turn a step backwards into a
        // huge gap.
        if (time < m_time)
            throw std::invalid_argument("events out of time order");
        // AppendVariableLength stops after four bytes and would lose the bits above 28.
        if (time - m_time > kMaxVariableLength)
            throw std::invalid_argument("gap between events too long for a delta time");
        AppendVariableLength(m_out, time - m_time);
        m_time = time;
    }

    void WriteMeta(const SmfMetaEvent& meta)
    {
        if (meta.type > 0x7F)
            throw std::invalid_argument("meta event type above 127");
        if (meta.data.size() > kMaxVariableLength)
            throw std::invalid_argument("meta event too long");
        WriteDelta(meta.time);
        m_out.push_back(0xFF);
        m_out.push_back(meta.type);
        AppendVariableLength(m_out, static_cast<std::uint32_t>(meta.data.size()));
        m_out.insert(m_out.end(), meta.data.begin(), meta.data.end());
        m_lastStatus = 0; // readers drop running status at a meta event
    }

    void WriteChannelMessage(const MidiEvent& event)
    {
        if (event.status < 0x80 || event.status >= 0xF0)
            throw std::invalid_argument("not a channel message");
        // For messages with one data byte, data2 is neither checked nor written.
        const int dataBytes = DataBytesOf(event.status);
        if (event.data1 > 0x7F || (dataBytes == 2 && event.data2 > 0x7F))
            throw std::invalid_argument("data byte above 127");
        WriteDelta(event.time);
        // With running status on, two 0x90 messages in a row share one status byte. An
        // m_lastStatus of 0 matches no channel message, so the first one in a track or after a
        // meta event has its status written.
        if (!m_runningStatus || event.status != m_lastStatus)
            m_out.push_back(event.status);
        m_lastStatus = event.status;
        m_out.push_back(event.data1);
        if (dataBytes == 2)
            m_out.push_back(event.data2);
    }
};

} // namespace

SmfMetaEvent SmfMetaEvent::Text(std::uint32_t time, std::uint8_t type, std::string_view utf8)
{
    std::optional<std::string> ansi = TextCodec::Utf8ToWindows1252(utf8);
    return {time, type, ansi ? std::move(*ansi) : std::string(utf8)};
}

SmfMetaEvent SmfMetaEvent::Tempo(std::uint32_t time, std::uint32_t microsecondsPerQuarter)
{
    if (microsecondsPerQuarter == 0 || microsecondsPerQuarter > kMaxMicrosecondsPerQuarter)
        throw std::invalid_argument("tempo outside the three-byte range");
    std::string data;
    // Most significant byte first: 500000 is 0x07A120 and becomes 07 A1 20.
    data += static_cast<char>(microsecondsPerQuarter >> 16);
    data += static_cast<char>(microsecondsPerQuarter >> 8);
    data += static_cast<char>(microsecondsPerQuarter);
    return {time, kMetaTempo, std::move(data)};
}

SmfMetaEvent SmfMetaEvent::TimeSignature(std::uint32_t time, std::uint8_t numerator, std::uint8_t denominatorPower,
                                         std::uint8_t clocksPerClick, std::uint8_t thirtySecondsPerQuarter)
{
    const char data[4] = {static_cast<char>(numerator), static_cast<char>(denominatorPower),
                          static_cast<char>(clocksPerClick), static_cast<char>(thirtySecondsPerQuarter)};
    // The explicit length keeps zero bytes, such as a denominator power of 0, which would
    // otherwise end the string.
    return {time, kMetaTimeSignature, std::string(data, 4)};
}

SmfMetaEvent SmfMetaEvent::KeySignature(std::uint32_t time, std::int8_t sharpsOrFlats, bool minor)
{
    const char data[2] = {static_cast<char>(sharpsOrFlats), static_cast<char>(minor ? 1 : 0)};
    return {time, kMetaKeySignature, std::string(data, 2)};
}

std::vector<std::uint8_t> EncodeSmf(std::span<const SmfTrackContent> tracks, const SmfWriteOptions& options)
{
    if (options.format != 0 && options.format != 1)
        throw std::invalid_argument("only formats 0 and 1 are written");
    if (tracks.empty() || tracks.size() > 0xFFFF || (options.format == 0 && tracks.size() != 1))
        throw std::invalid_argument("track count does not fit the format");
    // A set top bit would mark the division as SMPTE instead of ticks per quarter note.
    if (options.division < 1 || options.division > 0x7FFF)
        throw std::invalid_argument("division outside 1..32767");

    // An estimate for the reserve, not a limit: 14 header bytes, then per track 8 for the chunk
    // header and 4 for the end mark. Long texts or gaps just make the vector grow.
    std::size_t expected = 14;
    for (const SmfTrackContent& track : tracks)
        expected += 12 + 4 * track.events.size() + 8 * track.metas.size();
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    out.reserve(expected);
    AppendBigEndian(out, static_cast<std::uint32_t>(options.format), 2);
    AppendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    AppendBigEndian(out, static_cast<std::uint32_t>(options.division), 2);
    // A new encoder per track restarts time at 0 and forgets the last status, so neither carries
    // over between chunks.
    for (const SmfTrackContent& track : tracks)
        TrackEncoder(out, options.runningStatus).Encode(track);
    return out;
}

bool WriteSmfFile(const std::string& path, std::span<const SmfTrackContent> tracks, const SmfWriteOptions& options)
{
    // Encoding comes before the open, so input that throws leaves an existing file at this path
    // untouched.
    const std::vector<std::uint8_t> bytes = EncodeSmf(tracks, options);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Closing flushes buffered bytes and can fail, so its result counts. It stands first in the
    // condition so that the file is closed after a short write too.
    return std::fclose(file.release()) == 0 && written;
}
