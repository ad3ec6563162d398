/*
 * Checks the MIDI file writer against bytes typed out by hand and the reader against hand-made
 * files, good and bad, before the two meet in round trips. FileBytes assembles a file through
 * chained calls and takes chunk lengths from the bodies, so a file with a false length is pieced
 * together from text, be32 and raw instead. Event times are absolute ticks in memory and deltas in
 * the file, so expected bytes often follow from the gap between two events. The writer throws
 * std::invalid_argument on content it cannot encode, while the reader returns an empty result and
 * can fill an error string.
 */
#include "scorekit/midi/SmfReader.h"
#include "scorekit/midi/SmfWriter.h"
#include "scorekit/midi/VariableLength.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Big-endian file bytes written by hand.
class FileBytes {
public:
    // Returns the object itself, as the other building calls do, so one expression can lay down a
    // file from front to back; the order of the calls is the order of the bytes.
    FileBytes& raw(std::initializer_list<std::uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    // Appends the characters alone, without a terminator or a length, which is the form a chunk
    // identifier has.
    FileBytes& text(std::string_view s)
    {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Each shift brings one byte to the bottom and the cast drops whatever lies above it, so 100
    // becomes 00 00 00 64 in hex.
    FileBytes& be32(std::uint32_t v)
    {
        return raw({static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                    static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    }
    // Format and track count get one byte each below a zero high byte, so they must stay within
    // 255. The division is split over both of its bytes: 768 becomes 0x03 0x00. The track count is
    // not compared with the tracks added later, which the rejection cases depend on.
    FileBytes& header(int format, int tracks, int division)
    {
        text("MThd").be32(6);
        return raw({0, static_cast<std::uint8_t>(format), 0, static_cast<std::uint8_t>(tracks),
                    static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division)});
    }
    // The length is the real size of the body, so the chunk boundary is right even when the
    // contents are malformed.
    FileBytes& chunk(std::string_view id, const std::vector<std::uint8_t>& body)
    {
        text(id).be32(static_cast<std::uint32_t>(body.size()));
        m_bytes.insert(m_bytes.end(), body.begin(), body.end());
        return *this;
    }
    FileBytes& track(std::initializer_list<std::uint8_t> body) { return chunk("MTrk", body); }

    // Refers into this object. On a temporary FileBytes the reference lasts until the end of the
    // full expression, so the bytes must be used or copied before that.
    const std::vector<std::uint8_t>& get() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

std::vector<std::uint8_t> Vlq(std::uint32_t value)
{
    std::vector<std::uint8_t> out;
    AppendVariableLength(out, value);
    return out;
}

TEST(Smf, VariableLengthQuantities)
{
    EXPECT_EQ(Vlq(0), (std::vector<std::uint8_t>{0x00}));
    EXPECT_EQ(Vlq(127), (std::vector<std::uint8_t>{0x7F}));
    // Each byte holds seven bits, highest group first, with bit 7 set on all but the last byte.
    // 128 is 1 * 128 + 0 and gives 0x81 0x00; 768 is 6 * 128 + 0 and gives 0x86 0x00.
    EXPECT_EQ(Vlq(128), (std::vector<std::uint8_t>{0x81, 0x00}));
    EXPECT_EQ(Vlq(768), (std::vector<std::uint8_t>{0x86, 0x00}));
    EXPECT_EQ(Vlq(0x3FFF), (std::vector<std::uint8_t>{0xFF, 0x7F}));
    // One more than the largest two-byte value, so a third byte appears. The line after it has the
    // largest value four bytes can carry, 28 one bits.
    EXPECT_EQ(Vlq(0x4000), (std::vector<std::uint8_t>{0x81, 0x80, 0x00}));
    EXPECT_EQ(Vlq(0x0FFFFFFF), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(Smf, WriterTurnsAbsoluteTimesIntoDeltasWithMetasFirst)
{
    const MidiEvent events[] = {{0, 0x90, 60, 100, 0}, {768, 0x80, 60, 0, 0}, {768, 0xC1, 5, 0, 0}};
    // The text shares tick 768 with two channel events and must come out ahead of them, so it
    // carries the whole delta (0x86 0x00) and they get 0. The tempo is stored in three bytes,
    // 500000 being 0x07A120, and the two UTF-8 bytes of the letter shrink to one in the file,
    // hence the text length of 1.
    const SmfTrackContent track{{SmfMetaEvent::Tempo(0, 500000), SmfMetaEvent::Text(768, kMetaText, "é")}, events};
    FileBytes expected;
    expected.header(0, 1, 768).track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, //
                                      0x00, 0x90, 0x3C, 0x64,                   //
                                      0x86, 0x00, 0xFF, 0x01, 0x01, 0xE9,       // Windows-1252 e-acute
                                      0x00, 0x80, 0x3C, 0x00,                   //
                                      0x00, 0xC1, 0x05,                         //
                                      0x00, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(EncodeSmf({&track, 1}, {.format = 0}), expected.get());
}

TEST(Smf, RunningStatusLeavesOutRepeatsButNotAfterAMeta)
{
    // The second note-on drops its 0x90 because the status repeats. At tick 10 the meta event
    // takes the delta and ends running status, so the third note-on must write 0x90 again; without
    // it a reader would find data bytes with no status to apply.
    const MidiEvent events[] = {{0, 0x90, 60, 100, 0}, {0, 0x90, 64, 100, 0}, {10, 0x90, 67, 100, 0}};
    const SmfTrackContent track{{SmfMetaEvent::Text(10, kMetaText, "x")}, events};
    FileBytes expected;
    expected.header(1, 1, 96).track({0x00, 0x90, 0x3C, 0x64, 0x00, 0x40, 0x64, //
                                     0x0A, 0xFF, 0x01, 0x01, 'x',               //
                                     0x00, 0x90, 0x43, 0x64, 0x00, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(EncodeSmf({&track, 1}, {.division = 96, .runningStatus = true}), expected.get());
}

TEST(Smf, WriterRefusesWhatAFileCannotHold)
{
    // Puts the events in the first track and leaves further tracks empty. The events parameter is
    // held by value, so it is still alive while EncodeSmf runs. A track count of 0 leaves content
    // empty, and the check before content[0] keeps that case from indexing into nothing.
    const auto encode = [](std::vector<MidiEvent> events, SmfWriteOptions options = {}, int tracks = 1) {
        std::vector<SmfTrackContent> content(static_cast<std::size_t>(tracks));
        if (!content.empty())
            content[0].events = events;
        return EncodeSmf(content, options);
    };
    // Tick 5 after tick 10 would need a negative delta, which the format cannot express.
    EXPECT_THROW(encode({{10, 0x90, 1, 1, 0}, {5, 0x80, 1, 0, 0}}), std::invalid_argument);
    // A channel status lies between 0x80 and 0xEF, so 0x70 is too low and 0xF0 in the next case
    // too high.
    EXPECT_THROW(encode({{0, 0x70, 1, 1, 0}}), std::invalid_argument);
    EXPECT_THROW(encode({{0, 0xF0, 1, 1, 0}}), std::invalid_argument);
    EXPECT_THROW(encode({{0, 0x90, 0x80, 1, 0}}), std::invalid_argument);
    EXPECT_THROW(encode({{0, 0x90, 1, 0x80, 0}}), std::invalid_argument);
    EXPECT_NO_THROW(encode({{0, 0xC0, 1, 0x80, 0}})); // a program change has no second data byte
    // The gap of 0x10000000 ticks is one more than four length bytes can hold.
    EXPECT_THROW(encode({{0, 0x90, 1, 1, 0}, {0x10000000, 0x80, 1, 0, 0}}), std::invalid_argument);
    EXPECT_THROW(encode({}, {.division = 0}), std::invalid_argument);
    // Bit 15 of the division marks SMPTE timing, so the writer takes 0x7FFF at the very most as
    // ticks per quarter note.
    EXPECT_THROW(encode({}, {.division = 0x8000}), std::invalid_argument);
    EXPECT_THROW(encode({}, {.format = 2}), std::invalid_argument);
    EXPECT_THROW(encode({}, {.format = 0}, 2), std::invalid_argument);
    EXPECT_THROW(encode({}, {}, 0), std::invalid_argument);
    // The tempo field is 24 bits wide and 0x1000000 needs 25. The factory itself throws, before
    // any encoding starts.
    EXPECT_THROW(SmfMetaEvent::Tempo(0, 0x1000000), std::invalid_argument);
}

TEST(Smf, ReaderGivesAbsoluteEventsTempoMapSignaturesAndTheLoopMarker)
{
    FileBytes file;
    file.header(1, 2, 480);
    // The delta 0x83 0x60 is 3 * 128 + 96 = 480, and it occurs twice, which puts the second tempo
    // at 480 and the marker text at 960.
    file.track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // 120 bpm
                0x00, 0xFF, 0x58, 0x04, 0x07, 0x03, 0x18, 0x08, // 7/8
                0x00, 0xFF, 0x59, 0x02, 0xFE, 0x01,             // two flats, minor
                0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, // at 480: 60 bpm
                0x83, 0x60, 0xFF, 0x01, 0x03, 'E', 'O', 'T',    // at 960
                0x00, 0xFF, 0x2F, 0x00});
    file.chunk("XFIH", {1, 2, 3}); // an unknown chunk is skipped
    file.track({0x00, 0xFF, 0x03, 0x05, 0xA9, '2', '0', '0', '5', // name in Windows-1252
                0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7,                // system exclusive, skipped
                0x00, 0xC3, 0x0C,                                  //
                0x0A, 0x93, 0x3C, 0x64,                            //
                0x0A, 0x3E, 0x64,                                  // running status
                0x81, 0x00, 0x83, 0x3C, 0x00,                      //
                0x00, 0xE3, 0x00, 0x40,                            //
                0x05, 0xFF, 0x2F, 0x00,                            //
                0x12, 0x34});                                      // after the end: ignored
    std::string error;
    const auto song = ReadSmf(file.get(), &error);
    ASSERT_TRUE(song) << error;
    EXPECT_EQ(song->format, 1);
    EXPECT_EQ(song->division, 480);
    EXPECT_FALSE(song->IsSmpte());
    // The header's count of 2 covers the MTrk chunks, so the unknown chunk between them does not
    // use up a place.
    ASSERT_EQ(song->tracks.size(), 2u);
    ASSERT_EQ(song->tempos.size(), 2u);
    EXPECT_EQ(song->tempos[1].tick, 480u);
    EXPECT_EQ(song->tempos[1].microsecondsPerQuarter, 1000000u);
    ASSERT_EQ(song->timeSignatures.size(), 1u);
    EXPECT_EQ(song->timeSignatures[0].numerator, 7);
    // The denominator is kept as a power of two: 3 stands for 2^3 = 8.
    EXPECT_EQ(song->timeSignatures[0].denominatorPower, 3);
    ASSERT_EQ(song->keySignatures.size(), 1u);
    // The byte 0xFE has to be read as signed, or two flats would turn into 254 sharps.
    EXPECT_EQ(song->keySignatures[0].sharpsOrFlats, -2);
    EXPECT_TRUE(song->keySignatures[0].minor);
    EXPECT_EQ(song->eotMarkerTime, 960u);
    EXPECT_EQ(song->tracks[0].endTick, 960u);

    const SmfTrack& notes = song->tracks[1];
    EXPECT_EQ(notes.name, "©2005");
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> expected = {
        {0, 0xC3}, {10, 0x93}, {20, 0x93}, {148, 0x83}, {148, 0xE3}};
    ASSERT_EQ(notes.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(notes.events[i].time, expected[i].first) << i;
        EXPECT_EQ(notes.events[i].status, expected[i].second) << i;
    }
    EXPECT_EQ(notes.events[0].data1, 12);
    // A program change has one data byte, so the second must read as 0 instead of a leftover
    // value.
    EXPECT_EQ(notes.events[0].data2, 0);
    EXPECT_EQ(notes.events[2].data1, 0x3E);
    EXPECT_EQ(notes.events[4].data2, 0x40);
    EXPECT_EQ(notes.endTick, 153u);
    // The song is as long as its longest track: 960 from the first against 153 from the second.
    EXPECT_EQ(song->lengthTicks, 960u);
}

TEST(Smf, ReaderAcceptsSmpteDivisionAndATrackWithoutEnd)
{
    FileBytes file;
    // The high byte 0xE7 is -25 as a signed value, meaning 25 frames per second, and 0x28 is 40
    // ticks per frame. With no end-of-track event, the end tick falls back on the last event, 0x10
    // = 16.
    file.header(0, 1, 0xE728).track({0x00, 0x90, 0x3C, 0x64, 0x10, 0x80, 0x3C, 0x00});
    const auto song = ReadSmf(file.get());
    ASSERT_TRUE(song);
    EXPECT_TRUE(song->IsSmpte());
    EXPECT_EQ(song->tracks[0].events.size(), 2u);
    EXPECT_EQ(song->tracks[0].endTick, 16u);
}

TEST(Smf, ReaderRejectsMalformedFiles)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The return type is deduced as a plain vector, so the bytes are copied out before f is
    // destroyed.
    const auto oneTrack = [](std::initializer_list<std::uint8_t> body) {
        FileBytes f;
        f.header(1, 1, 768).track(body);
        return f.get();
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not a MIDI file", FileBytes().text("RIFF").be32(6).raw({0, 1, 0, 1, 3, 0}).get()},
        {"short header", FileBytes().text("MThd").be32(4).raw({0, 1, 0, 1}).get()},
        {"truncated header", FileBytes().text("MThd").be32(6).raw({0, 1, 0}).get()},
        {"format 2", FileBytes().header(2, 1, 768).track({0x00, 0xFF, 0x2F, 0x00}).get()},
        {"no tracks", FileBytes().header(1, 0, 768).get()},
        {"format 0 with two tracks", FileBytes().header(0, 2, 768).track({0, 0xFF, 0x2F, 0}).track({0, 0xFF, 0x2F, 0}).get()},
        {"division 0", FileBytes().header(1, 1, 0).track({0x00, 0xFF, 0x2F, 0x00}).get()},
        {"fewer tracks than said", FileBytes().header(1, 2, 768).track({0x00, 0xFF, 0x2F, 0x00}).get()},
        {"chunk longer than the file", FileBytes().header(1, 1, 768).text("MTrk").be32(100).raw({0, 0xFF, 0x2F, 0}).get()},
        {"data byte without status", oneTrack({0x00, 0x3C, 0x64})},
        {"running status after a meta", oneTrack({0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x00})},
        {"five-byte delta", oneTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64})},
        {"delta cut off", oneTrack({0x81})},
        {"meta longer than its track", oneTrack({0x00, 0xFF, 0x01, 0x10, 'a'})},
        {"meta length cut off", oneTrack({0x00, 0xFF, 0x01, 0x81})},
        {"meta type cut off", oneTrack({0x00, 0xFF})},
        {"sysex longer than its track", oneTrack({0x00, 0xF0, 0x7F, 0x01})},
        {"channel message cut off", oneTrack({0x00, 0x90, 0x3C})},
        {"status inside a message", oneTrack({0x00, 0x90, 0x3C, 0x90, 0x3C, 0x64})},
        {"system message in a track", oneTrack({0x00, 0xF1, 0x00})},
    };
    // Seventeen of the longest deltas pass 2^32 ticks.
    std::vector<std::uint8_t> longTrack = {0x00, 0x90, 0x3C, 0x64};
    // Each delta is 0x0FFFFFFF = 268435455. Sixteen of them reach 4294967280, which still fits in
    // 32 bits, so it takes the seventeenth to overflow. The note data after each delta relies on
    // running status from the first event.
    for (int i = 0; i < 17; ++i)
        longTrack.insert(longTrack.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x3C, 0x00});
    cases.push_back({"time beyond 32 bits", FileBytes().header(1, 1, 768).chunk("MTrk", longTrack).get()});
    // A rejected file must both give no song and leave a message; the label shows which case
    // failed.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadSmf(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Smf, EveryTruncationOfAFileFails)
{
    const MidiEvent events[] = {{0, 0x90, 60, 100, 0}, {300, 0x80, 60, 0, 0}};
    const SmfTrackContent tracks[] = {{{SmfMetaEvent::Tempo(0, 600000)}, {}}, {{}, events}};
    const std::vector<std::uint8_t> bytes = EncodeSmf(tracks);
    ASSERT_TRUE(ReadSmf(bytes));
    // Any cut breaks a promise made earlier in the file, either a chunk length or the header's
    // track count. That is why a prefix fails even though a whole chunk without an end event is
    // accepted.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(ReadSmf(std::span(bytes.data(), size))) << size;
}

TEST(Smf, WrittenFilesReadBack)
{
    std::vector<MidiEvent> events;
    for (std::uint32_t i = 0; i < 500; ++i)
        events.push_back({i * 7, static_cast<std::uint8_t>(0x90 | (i % 16)), static_cast<std::uint8_t>(i % 128), 64, 0});
    const SmfTrackContent tracks[] = {{{SmfMetaEvent::KeySignature(0, 3, false), SmfMetaEvent::Text(0, kMetaTrackName, "Ālāp")},
                                       events}};
    // Both passes write to the same path, so the second must replace the first file completely for
    // the counts to match.
    for (const bool running : {false, true}) {
        const std::string path = ::testing::TempDir() + "/smf-roundtrip.mid";
        ASSERT_TRUE(WriteSmfFile(path, tracks, {.division = 384, .runningStatus = running}));
        const auto song = ReadSmfFile(path);
        ASSERT_TRUE(song);
        EXPECT_EQ(song->division, 384);
        EXPECT_EQ(song->tracks[0].name, "Ālāp"); // no Windows-1252 form, so UTF-8
        EXPECT_EQ(song->keySignatures[0].sharpsOrFlats, 3);
        ASSERT_EQ(song->tracks[0].events.size(), events.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(song->tracks[0].events[i].time, events[i].time);
            EXPECT_EQ(song->tracks[0].events[i].status, events[i].status);
            EXPECT_EQ(song->tracks[0].events[i].data1, events[i].data1);
        }
    }
    // A path that cannot be opened is reported through the return value, not by an exception.
    EXPECT_FALSE(WriteSmfFile(::testing::TempDir() + "/no/such/folder/x.mid", tracks));
    EXPECT_FALSE(ReadSmfFile(::testing::TempDir() + "/no/such/file.mid"));
}

} // namespace
