/*
 * Parses a Standard MIDI File, from disk or from memory, into an SmfSong. ReadSmf checks the
 * header and hands each track chunk to ReadTrack, which turns delta times into absolute ticks,
 * keeps the channel messages and passes meta events to ReadMeta. Tempos, signatures and the
 * loop-end marker go to the song whichever track holds them, so the tempo and signature lists are
 * sorted once the tracks are in. Bytes are read through ByteReader, whose MalformedFile exception
 * unwinds to ReadSmf and becomes an empty result with a reason.
 */
#include "scorekit/midi/SmfReader.h"

#include "interfaces/framework/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

// Abandons the parse; caught at the top.
struct MalformedFile {
    // Points at a string literal in the throws here, so it stays valid after the stack unwinds.
    const char* reason;
};

// Reads big-endian values and variable-length quantities from a byte range, never past its end.
class ByteReader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader and the spans that Take returns.
    ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

    void Require(std::size_t count, const char* what) const
    {
        // Compares with what is left instead of adding to m_pos, so a huge length from the file
        // cannot overflow the check.
        if (count > Remaining())
            throw MalformedFile{what};
    }
    std::uint8_t Peek(const char* what) const
    {
        Require(1, what);
        return m_bytes[m_pos];
    }
    std::uint8_t Byte(const char* what)
    {
        Require(1, what);
        return m_bytes[m_pos++];
    }
    std::uint32_t BigEndian(int count, const char* what)
    {
        Require(static_cast<std::size_t>(count), what);
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | m_bytes[m_pos++];
        return value;
    }
    // Each byte adds seven bits and a clear top bit ends the value: 0x81 0x48 gives (1 << 7) |
    // 0x48 = 200. A fourth byte with its top bit set is an error, so a result has at most 28 bits.
    std::uint32_t VariableLength(const char* what)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t byte = Byte(what);
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return value;
        }
        throw MalformedFile{"variable-length quantity longer than four bytes"};
    }
    std::span<const std::uint8_t> Take(std::size_t count, const char* what)
    {
        Require(count, what);
        const auto taken = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return taken;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

std::string_view AsText(std::span<const std::uint8_t> data)
{
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// The lead byte sets the sequence length, and each byte after it must look like 10xxxxxx. A
// Windows-1252 0xE9 followed by a space fails, which sends DecodeText to the other decoding; ASCII
// and empty text pass.
bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Text events are written in Windows-1252 by the suite; other writers may use UTF-8.
std::string DecodeText(std::span<const std::uint8_t> data)
{
    const std::string_view text = AsText(data);
    return IsValidUtf8(text) ? std::string(text) : TextCodec::Windows1252ToUtf8(text);
}

void ReadMeta(ByteReader& in, std::uint32_t time, SmfTrack& track, bool& named, SmfSong& song, bool& ended)
{
    const std::uint8_t type = in.Byte("truncated meta event");
    if (type > 0x7F)
        throw MalformedFile{"meta event type above 127"};
    const std::uint32_t length = in.VariableLength("truncated meta event length");
    // The payload is taken whole before its type is looked at, so unknown types still leave the
    // reader at the next delta time.
    const std::span<const std::uint8_t> data = in.Take(length, "meta event longer than its track");
    switch (type) {
    case 0x2F:
        ended = true;
        break;
    case 0x51:
        // Shorter payloads are ignored, not treated as errors. The bytes 07 A1 20 give 500000.
        if (data.size() >= 3)
            song.tempos.push_back({time, (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2]});
        break;
    case 0x58:
        if (data.size() >= 4)
            song.timeSignatures.push_back({time, data[0], data[1], data[2], data[3]});
        break;
    case 0x59:
        if (data.size() >= 2)
            song.keySignatures.push_back({time, static_cast<std::int8_t>(data[0]), data[1] != 0});
        break;
    case 0x03:
        if (!named) {
            track.name = DecodeText(data);
            named = true;
        }
        break;
    case 0x01:
        // Compares raw bytes, so case matters. Tracks are read in turn, so the first marker in
        // file order wins, even over an earlier time in a later track.
        if (!song.eotMarkerTime && AsText(data) == "EOT")
            song.eotMarkerTime = time;
        break;
    default:
        break;
    }
}

SmfTrack ReadTrack(std::span<const std::uint8_t> chunk, SmfSong& song)
{
    ByteReader in(chunk);
    SmfTrack track;
    // Every event takes at least two bytes, so this never reserves more than the chunk allows.
    track.events.reserve(chunk.size() / 3);
    // 64 bits wide, so the sum can pass the 32-bit limit and be caught below instead of wrapping.
    std::uint64_t time = 0;
    std::uint8_t runningStatus = 0;
    bool named = false;
    bool ended = false;
    // Bytes behind the end-of-track event are ignored, and a chunk that ends without one is
    // accepted.
    while (!ended && !in.AtEnd()) {
        time += in.VariableLength("truncated delta time");
        if (time > 0xFFFFFFFFu)
            throw MalformedFile{"event time beyond 32 bits"};
        const auto now = static_cast<std::uint32_t>(time);

        // Peeks because under running status this byte is already data1 and must stay in place.
        // After 00 90 3C 40, the bytes 60 3C 00 are another 0x90 message 96 ticks later.
        std::uint8_t status = in.Peek("missing event");
        if (status & 0x80)
            in.Byte("missing event");
        else if (runningStatus == 0)
            throw MalformedFile{"data byte without a status"};
        else
            status = runningStatus;

        if (status == 0xFF) {
            // Zero means there is no status to repeat. Meta and system-exclusive events cancel it,
            // so a data byte right after them is an error.
            runningStatus = 0;
            ReadMeta(in, now, track, named, song, ended);
        } else if (status == 0xF0 || status == 0xF7) {
            runningStatus = 0;
            in.Take(in.VariableLength("truncated system-exclusive length"), "system-exclusive event longer than its track");
        } else if (status > 0xF0) {
            throw MalformedFile{"system message inside a track"};
        } else {
            runningStatus = status;
            const std::uint8_t kind = status & 0xF0;
            const std::uint8_t data1 = in.Byte("truncated channel message");
            // Program change and channel pressure carry one data byte; reading a second would
            // swallow the next delta time.
            const std::uint8_t data2 = kind == 0xC0 || kind == 0xD0 ? 0 : in.Byte("truncated channel message");
            if ((data1 | data2) & 0x80)
                throw MalformedFile{"status byte inside a channel message"};
            track.events.push_back({now, status, data1, data2, 0});
        }
    }
    track.endTick = static_cast<std::uint32_t>(time);
    return track;
}

} // namespace

std::optional<SmfSong> ReadSmf(std::span<const std::uint8_t> bytes, std::string* error)
{
    try {
        ByteReader in(bytes);
        if (AsText(in.Take(4, "not a MIDI file")) != "MThd")
            throw MalformedFile{"not a MIDI file"};
        const std::uint32_t headerLength = in.BigEndian(4, "truncated header");
        if (headerLength < 6)
            throw MalformedFile{"header too short"};
        // A separate reader over the declared length, so the extra bytes of a header longer than
        // six are skipped.
        ByteReader header(in.Take(headerLength, "truncated header"));
        SmfSong song;
        song.format = static_cast<int>(header.BigEndian(2, "truncated header"));
        const std::uint32_t trackCount = header.BigEndian(2, "truncated header");
        song.division = static_cast<std::uint16_t>(header.BigEndian(2, "truncated header"));
        if (song.format != 0 && song.format != 1)
            throw MalformedFile{"only formats 0 and 1 are read"};
        if (trackCount == 0 || (song.format == 0 && trackCount != 1))
            throw MalformedFile{"track count does not fit the format"};
        if (song.division == 0)
            throw MalformedFile{"division 0"};

        // Counts track chunks, so other chunks do not use up the header's number. Bytes after the
        // last expected track are not read.
        while (song.tracks.size() < trackCount) {
            const std::span<const std::uint8_t> id = in.Take(4, "fewer tracks than the header says");
            const std::uint32_t length = in.BigEndian(4, "truncated chunk header");
            const std::span<const std::uint8_t> body = in.Take(length, "chunk longer than the file");
            if (AsText(id) == "MTrk") // other chunk kinds are skipped, as the format asks
                song.tracks.push_back(ReadTrack(body, song));
        }

        // Tracks append one after another, so a list can jump back in time between tracks. The
        // stable sort keeps file order at equal ticks.
        const auto byTick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
        std::stable_sort(song.tempos.begin(), song.tempos.end(), byTick);
        std::stable_sort(song.timeSignatures.begin(), song.timeSignatures.end(), byTick);
        std::stable_sort(song.keySignatures.begin(), song.keySignatures.end(), byTick);
        for (const SmfTrack& track : song.tracks)
            song.lengthTicks = std::max(song.lengthTicks, track.endTick);
        return song;
    } catch (const MalformedFile& malformed) {
        if (error)
            *error = malformed.reason;
        return std::nullopt;
    }
}

std::optional<SmfSong> ReadSmfFile(const std::string& path, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    return ReadSmf(bytes, error);
}
