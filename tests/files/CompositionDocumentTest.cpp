// The composition document core: new and opened compositions, saving, tracks, markers, cursor and
// loop points.

#include "FileTestSupport.h"
#include "RecordingListener.h"
#include "scorekit/document/CompositionDocument.h"

namespace {

// Exercises the composition document through its public calls: creating, opening and saving, then
// tracks, selection, markers, cursor and loop points. The fixture connects a recording listener
// before each test, so tests can check both the document's state and the exact sequence of events
// it reported. Several tests clear the modified flag or the listener halfway, to show that the
// next call alone sets or reports something. Files are made in a temporary folder, either by the
// document itself or byte by byte to hold faults.
class DocumentTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        doc.SetListener(&listener);
    }

    // A composition of `channels.size()` tracks on those channels, named after their index.
    void MakeTracks(std::initializer_list<int> channels)
    {
        // Emptied first so that the indexes, and with them the names T0, T1 and so on, start at 0.
        doc.DeleteContents();
        for (const int channel : channels) {
            CTrack track(static_cast<BYTE>(channel), 12, "T" + std::to_string(doc.GetNumTracks()));
            // The document keeps a copy, so passing the address of a local is fine. Giving the
            // current count as index appends the track and leaves its channel as requested, and
            // the track added last ends up selected.
            doc.AddTrack(&track, doc.GetNumTracks());
        }
    }

    std::vector<std::string> TrackNames() const
    {
        std::vector<std::string> names;
        for (const auto& track : doc.GetTracks())
            names.push_back(track->m_name);
        return names;
    }

    CompositionDocument doc;
    RecordingListener listener;
    TempDir dir;
};

// Used after creating and after a failed opening, which must end in the same state. A failed
// ASSERT leaves only this function, which must be void for that; the calling test goes on.
void ExpectNewComposition(const CompositionDocument& doc)
{
    ASSERT_EQ(doc.GetNumTracks(), 1);
    const CTrack& track = *doc.GetTrack(0);
    EXPECT_EQ(track.m_name, "Harmonium");
    EXPECT_EQ(track.m_channel, 0);
    EXPECT_EQ(track.m_instrument, 12);
    EXPECT_TRUE(track.IsEmpty());
    EXPECT_EQ(doc.GetCurrentTrackIndex(), 0);
    EXPECT_EQ(doc.GetInfo().m_numTracks, 1);
    EXPECT_EQ(doc.GetInfo().m_title, "New composition");
    EXPECT_EQ(doc.GetInfo().m_loopStart, 0);
    EXPECT_EQ(doc.GetInfo().m_loopEnd, 0);
}

} // namespace

TEST_F(DocumentTest, NewCompositionHasOneSelectedHarmoniumTrack)
{
    // The defaults have to be set before NewComposition, which copies them into the information.
    doc.SetNewCompositionDefaults({"Author A", "Company C", "Copyright X"});
    doc.NewComposition();
    ExpectNewComposition(doc);
    EXPECT_EQ(doc.GetInfo().m_author, "Author A");
    EXPECT_EQ(doc.GetInfo().m_company, "Company C");
    EXPECT_EQ(doc.GetInfo().m_copyright, "Copyright X");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentTest, ResetInfoKeepsCommentsKeyTaalNameAndTanpuraTempo)
{
    // A reference into the document, so the checks after ResetInfo see the reset values. The
    // fields get values other than their defaults, so that both keeping and resetting are visible.
    CVLFileInfo& info = doc.GetInfo();
    info.m_comments = "notes";
    info.m_key = 70;
    info.m_taalName = "Ektaal (12)";
    info.m_tanpuraTempo = 60.0f;
    info.m_tempo = 200.0f;
    info.m_ticksPerBeat = 96;
    info.m_beatsPerCycle = 12;
    info.m_reserved.fill(3);
    doc.ResetInfo();
    EXPECT_EQ(info.m_comments, "notes");
    EXPECT_EQ(info.m_key, 70);
    EXPECT_EQ(info.m_taalName, "Ektaal (12)");
    EXPECT_EQ(info.m_tanpuraTempo, 60.0f);
    EXPECT_EQ(info.m_tempo, 120.0f);
    EXPECT_EQ(info.m_ticksPerBeat, 768);
    EXPECT_EQ(info.m_beatsPerCycle, 4);
    EXPECT_EQ(info.m_reserved[127], 0);
}

TEST_F(DocumentTest, StoredAndReadBackKeepsTracksPartsNotesAndInformation)
{
    doc.NewComposition();
    CTrack* track = doc.GetTrack(0);
    auto part = std::make_unique<CTimedMusPart>(0u, 0u, 12);
    part->AddNote(std::make_unique<CNote>(60, 0, 768, 100));
    // Arguments are note, start, length and velocity. This one ends at 768 + 384 = 1152, which is
    // checked after reopening.
    part->AddNote(std::make_unique<CNote>(67, 768, 384, 80));
    track->AddMusPart(std::move(part));
    // Transpose, mute and solo are set to show that the file does not carry them: the reopened
    // track has 0 in all three. The marker inserted below is lost in the same way.
    track->m_transpose = 5;
    track->m_mute = 1;
    track->m_solo = 1;
    doc.GetInfo().m_comments = "kept";
    doc.SetLoopPoints(0, 1536);
    doc.InsertMarker(100);
    ASSERT_TRUE(doc.Save(dir / "song.vlc"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"song.vlc"}); // no temporary file left

    CompositionDocument reopened;
    ASSERT_EQ(reopened.Open(dir / "song.vlc"), CompositionDocument::OpenResult::kLoaded);
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_EQ(reopened.GetNumTracks(), 1);
    const CTrack& loaded = *reopened.GetTrack(0);
    EXPECT_EQ(loaded.GetNumNotes(), 2);
    EXPECT_EQ(loaded.m_parts[0]->m_notes[1]->m_note, 67);
    EXPECT_EQ(loaded.m_parts[0]->m_notes[1]->m_end, 1152);
    EXPECT_EQ(loaded.m_transpose, 0);
    EXPECT_EQ(loaded.m_mute, 0);
    EXPECT_EQ(loaded.m_solo, 0);
    EXPECT_EQ(reopened.GetInfo().m_comments, "kept");
    EXPECT_EQ(reopened.GetInfo().m_loopEnd, 1536);
    EXPECT_TRUE(reopened.GetMarkerTimes().empty());
    EXPECT_EQ(reopened.GetCurrentTrackIndex(), 0);
    // Writing the reopened composition gives the saved bytes again, so what was read is everything
    // that the file holds.
    EXPECT_EQ(ReadFile(dir / "song.vlc"), WriteComposition(reopened.GetInfo(), reopened.GetTracks()));
}

TEST_F(DocumentTest, DamagedOrForeignFileLeavesANewCompositionAndTheMessage)
{
    // The magic is the sole fault here; information and track count follow it normally.
    StoredBytes wrongMagic;
    wrongMagic.header(100, 0x1234);
    AppendInfo(wrongMagic, InfoValues{});
    wrongMagic.u16(0);
    StoredBytes truncated;
    truncated.header(100);
    // The lambda is called on the spot to fill in the values. The comment and key are read before
    // the file breaks off inside its first track, so they would show if half-read data stayed
    // behind.
    AppendInfo(truncated, [] {
        InfoValues v;
        v.comments = "half read";
        v.key = 70;
        return v;
    }());
    truncated.u16(1).newClass("CTrack");
    StoredBytes foreign;
    // Version 103 belongs to the accompaniment file, not to a composition.
    foreign.header(103).zeros(32);

    for (const StoredBytes* bytes : {&wrongMagic, &truncated, &foreign}) {
        messages.Clear();
        doc.NewComposition();
        // Leaves a marker in the old composition, which the failed opening must remove too.
        doc.InsertMarker(10);
        WriteFile(dir / "bad.vlc", bytes->get());
        // kReplaced means that the old composition is gone and a new one stands in its place, in
        // contrast to kCannotRead, which leaves the document alone.
        EXPECT_EQ(doc.Open(dir / "bad.vlc"), CompositionDocument::OpenResult::kReplaced);
        // Asserted because the next lines read the first message.
        ASSERT_EQ(messages.Ids(), std::vector<int>{42038});
        EXPECT_NE(messages.Messages()[0].text.find(dir / "bad.vlc"), std::string::npos);
        EXPECT_EQ(messages.Messages()[0].icon, MessageIcon::Warning);
        ExpectNewComposition(doc);
        // Nothing of the damaged file survives, not even the values read before the fault.
        EXPECT_EQ(doc.GetInfo().m_comments, "");
        EXPECT_EQ(doc.GetInfo().m_key, 61);
        // The version of the refused file, 103 for the foreign one, must not stay in the header.
        EXPECT_EQ(doc.GetHeader().version, 100u);
        EXPECT_TRUE(doc.GetMarkerTimes().empty());
    }
}

TEST_F(DocumentTest, TaalFileOpensAsOneTrackAndSavesAsAComposition)
{
    WriteFile(dir / "tritaal.tal", TaalFile("Tritaal", 16.0f, {BolValues{}, BolValues{}, BolValues{}}));
    ASSERT_EQ(doc.Open(dir / "tritaal.tal"), CompositionDocument::OpenResult::kLoaded);
    // The header keeps the taal file's version 3 until the document is saved as a composition,
    // which makes it 100.
    EXPECT_EQ(doc.GetHeader().version, 3u);
    EXPECT_EQ(doc.GetInfo().m_title, "Tritaal");
    EXPECT_EQ(doc.GetInfo().m_author, "Pulsaro");
    // The beats of the cycle, 16.0, appear as a whole number both in the name and in
    // m_beatsPerCycle.
    EXPECT_EQ(doc.GetInfo().m_taalName, "Tritaal (16)");
    EXPECT_EQ(doc.GetInfo().m_beatsPerCycle, 16);
    EXPECT_EQ(doc.GetInfo().m_key, 61);
    ASSERT_EQ(doc.GetNumTracks(), 1);
    EXPECT_EQ(doc.GetCurrentTrackIndex(), 0);
    EXPECT_EQ(doc.GetTrack(0)->m_mode, kModePercussion);

    ASSERT_TRUE(doc.Save(dir / "tritaal.vlc"));
    const std::vector<std::uint8_t> saved = ReadFile(dir / "tritaal.vlc");
    ASSERT_GE(saved.size(), 6u);
    // The version follows the two magic bytes, low byte first.
    EXPECT_EQ(saved[2], 100); // the header's version
    EXPECT_EQ(doc.GetHeader().version, 100u);
}

TEST_F(DocumentTest, UnreadableFileShowsTheSystemTextAndChangesNothing)
{
    doc.NewComposition();
    doc.GetInfo().m_title = "Mine";
    // A file that cannot be read at all is told apart from a damaged one: the message is the
    // system's own text, and the title set above survives.
    EXPECT_EQ(doc.Open(dir / "missing.vlc"), CompositionDocument::OpenResult::kCannotRead);
    ASSERT_EQ(messages.Ids(), std::vector<int>{0});
    EXPECT_EQ(messages.Messages()[0].text, "No such file or directory");
    // A folder exists but cannot be read as a file, which gives a different system text.
    EXPECT_EQ(doc.Open(dir.path().string()), CompositionDocument::OpenResult::kCannotRead);
    EXPECT_EQ(messages.Messages().back().text, "Is a directory");
    EXPECT_EQ(doc.GetInfo().m_title, "Mine");
}

TEST_F(DocumentTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    doc.NewComposition();
    ASSERT_TRUE(doc.Save(dir / "song.vlc"));
    const std::vector<std::uint8_t> before = ReadFile(dir / "song.vlc");
    // Saving has to clear this flag only on success; after the failure the changes still count as
    // unsaved.
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.Save(dir / "no-such-folder/song.vlc"));
    EXPECT_EQ(messages.Ids(), std::vector<int>{42075});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadFile(dir / "song.vlc"), before);
}

TEST_F(DocumentTest, AddTrackPlacesByIndexOrByChannel)
{
    // Channel 2 is left free, so a track added with index -1 has a gap to fill before the one on
    // channel 3.
    MakeTracks({0, 1, 3});
    // Index -1: the lowest free channel, before the first track on a higher channel.
    EXPECT_EQ(doc.AddTrack(nullptr, -1), 2);
    EXPECT_EQ(doc.GetTrack(2)->m_channel, 2);
    EXPECT_EQ(doc.GetTrack(2)->m_name, "Harmonium");
    EXPECT_EQ(doc.GetCurrentTrackIndex(), 2);
    // A clone of a track takes a channel of its own too, and keeps everything else.
    CTrack source(1, 20, "Tabla");
    // The source asks for channel 1, but 0 to 3 are taken by now, so the copy gets 4 and goes to
    // the end.
    EXPECT_EQ(doc.AddTrack(&source, -1), 4);
    EXPECT_EQ(doc.GetTrack(4)->m_channel, 4);
    EXPECT_EQ(doc.GetTrack(4)->m_instrument, 20);
    // An index inserts before that track; an index past the end appends.
    EXPECT_EQ(doc.AddTrack(nullptr, 1), 1);
    // With an explicit index no free channel is sought: the default track keeps channel 0 although
    // another track has it.
    EXPECT_EQ(doc.GetTrack(1)->m_channel, 0);
    // Six tracks exist by now, so index 99 becomes 6.
    EXPECT_EQ(doc.AddTrack(nullptr, 99), 6);
    EXPECT_EQ(doc.GetInfo().m_numTracks, 7);
    EXPECT_EQ(doc.GetNumTracks(), 7);

    // The first track of an empty composition keeps its channel.
    doc.DeleteContents();
    CTrack onNine(9, 12, "Nine");
    // Nothing is on channel 0, yet the track stays on 9 and is not moved to the lowest free
    // channel.
    EXPECT_EQ(doc.AddTrack(&onNine, -1), 0);
    EXPECT_EQ(doc.GetTrack(0)->m_channel, 9);
}

TEST_F(DocumentTest, AddTrackStopsAtSixteenTracks)
{
    // Emptied so that the sixteen additions return 0 to 15, one track for each MIDI channel.
    doc.DeleteContents();
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(doc.AddTrack(nullptr, -1), i);
    EXPECT_EQ(doc.GetTrack(15)->m_channel, 15);
    // The limit holds both when a free channel is sought and when an index is given. A refused
    // track changes neither the count nor the selection.
    EXPECT_EQ(doc.AddTrack(nullptr, -1), -1);
    EXPECT_EQ(doc.AddTrack(nullptr, 0), -1);
    EXPECT_EQ(doc.GetNumTracks(), 16);
    EXPECT_EQ(doc.GetCurrentTrackIndex(), 15);
    // Sixteen tracks still save into a file that loads.
    ASSERT_TRUE(doc.Save(dir / "full.vlc"));
    CompositionDocument reopened;
    EXPECT_EQ(reopened.Open(dir / "full.vlc"), CompositionDocument::OpenResult::kLoaded);
}

TEST_F(DocumentTest, RemoveTrackKeepsTheSelectionOnItsTrack)
{
    MakeTracks({0, 1, 2});
    ASSERT_EQ(doc.GetCurrentTrackIndex(), 2);
    // The selected last track of three: the second is selected.
    EXPECT_EQ(doc.RemoveTrack(2, true), nullptr);
    EXPECT_EQ(doc.GetCurrentTrackIndex(), 1);
    EXPECT_EQ(doc.GetInfo().m_numTracks, 2);
    EXPECT_TRUE(doc.IsModified());

    // A track before the selected one: the selection follows its track.
    MakeTracks({0, 1, 2});
    doc.SetCurrentTrack(2);
    std::unique_ptr<CTrack> removed = doc.RemoveTrack(0, false);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->m_name, "T0");
    // T2 has moved from index 2 to 1, so the selection is compared by name.
    EXPECT_EQ(doc.GetCurrentTrack()->m_name, "T2");

    // The selected track in the middle: the next one takes its place.
    MakeTracks({0, 1, 2});
    doc.SetCurrentTrack(1);
    doc.RemoveTrack(1, true);
    EXPECT_EQ(doc.GetCurrentTrack()->m_name, "T2");

    // The only track: nothing stays selected. Invalid indexes change nothing.
    MakeTracks({0});
    // Cleared because MakeTracks has changed the composition; otherwise the flag could not show
    // that invalid indexes do nothing.
    doc.SetModifiedFlag(false);
    EXPECT_EQ(doc.RemoveTrack(5, true), nullptr);
    EXPECT_EQ(doc.RemoveTrack(-1, true), nullptr);
    EXPECT_FALSE(doc.IsModified());
    doc.RemoveTrack(0, true);
    // -1 stands for no selection, and GetCurrentTrack then returns null.
    EXPECT_EQ(doc.GetCurrentTrackIndex(), -1);
    EXPECT_EQ(doc.GetCurrentTrack(), nullptr);
    EXPECT_EQ(doc.GetInfo().m_numTracks, 0);
}

TEST_F(DocumentTest, SelectionClearingAndLengths)
{
    MakeTracks({0, 1});
    EXPECT_TRUE(doc.IsCompositionEmpty());
    EXPECT_EQ(doc.GetCompositionLength(), 0);
    auto part = std::make_unique<CTimedMusPart>(0u, 1u, 12);
    // Starts at 1000 and lasts 500, so the composition is 1500 ticks long.
    part->AddNote(std::make_unique<CNote>(60, 1000, 500, 100));
    doc.GetTrack(0)->AddMusPart(std::move(part));
    EXPECT_FALSE(doc.IsCompositionEmpty());
    EXPECT_EQ(doc.GetCompositionLength(), 1500);

    // MakeTracks left track 1 selected, and its events are dropped here. Of the four calls below
    // just the first reports: the second selects the same track again, and 2 and -2 are not valid
    // indexes.
    listener.Clear();
    doc.SetCurrentTrack(0);
    doc.SetCurrentTrack(0);
    doc.SetCurrentTrack(2);
    doc.SetCurrentTrack(-2);
    EXPECT_EQ(listener.events, std::vector<std::string>{"track 1->0"});
    doc.SetModifiedFlag(false);
    // -1 stands for the selected track, here track 0. In SetCurrentTrack below, -1 instead clears
    // the selection.
    doc.ClearTrack(-1);
    EXPECT_TRUE(doc.GetTrack(0)->IsEmpty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsCompositionEmpty());
    doc.SetCurrentTrack(-1);
    EXPECT_EQ(doc.GetCurrentTrack(), nullptr);

    doc.DeleteContents();
    EXPECT_TRUE(doc.IsCompositionEmpty());
    EXPECT_EQ(doc.GetCompositionLength(), 0);
}

TEST_F(DocumentTest, MarkersKeepEqualTimesAndDeleteOneAtATime)
{
    doc.NewComposition();
    doc.InsertMarker(500);
    doc.InsertMarker(200);
    doc.InsertMarker(500);
    // Markers are kept sorted by time, whatever the order of insertion, and equal times are not
    // merged.
    EXPECT_EQ(doc.GetMarkerTimes(), (std::vector<int>{200, 500, 500}));
    EXPECT_TRUE(doc.IsModified());
    doc.DeleteMarker(500);
    EXPECT_EQ(doc.GetMarkerTimes(), (std::vector<int>{200, 500}));
    doc.SetModifiedFlag(false);
    listener.Clear();
    // No marker stands at 300, so neither the modified flag nor the listener may react.
    doc.DeleteMarker(300);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(listener.events.empty());
    // -1 stands for the cursor.
    doc.SetCursorPos(700, CompositionDocument::kAbsolute, false);
    // The cursor was just moved to 700, so the marker lands there.
    doc.InsertMarker(-1);
    doc.DeleteMarker(200);
    EXPECT_EQ(doc.GetMarkerTimes(), (std::vector<int>{500, 700}));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"cursor 0->700", "marker+ 700", "marker- 200"}));
}

TEST_F(DocumentTest, CursorClampsAtZeroAndReportsMoves)
{
    doc.NewComposition();
    doc.SetCursorPos(50, CompositionDocument::kAbsolute, false);
    // 50 - 100 would be -50, so the cursor stops at 0. The third argument only adds "notify" to
    // the recorded event.
    doc.SetCursorPos(-100, CompositionDocument::kRelative, true);
    EXPECT_EQ(doc.GetCursorPos(), 0);
    // This call and the next two leave the cursor at 0, so they report nothing even though they
    // ask for notification.
    doc.SetCursorPos(-100, CompositionDocument::kRelative, true);
    doc.SetCursorPos(-5, CompositionDocument::kAbsolute, true);
    doc.SetCursorPos(0, CompositionDocument::kAbsolute, true);
    doc.SetCursorPos(2147483000, CompositionDocument::kAbsolute, false);
    // The sum exceeds 2147483647, the largest int, and is held there instead of wrapping to a
    // negative time.
    doc.SetCursorPos(1000, CompositionDocument::kRelative, false);
    EXPECT_EQ(doc.GetCursorPos(), 2147483647);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"cursor 0->50", "cursor 50->0 notify", "cursor 0->2147483000",
                                                         "cursor 2147483000->2147483647"}));
    // Moving the cursor is not a change to the composition.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentTest, LoopPointsGoToTheInformationWithoutModifying)
{
    doc.NewComposition();
    doc.SetLoopPoints(768, 3072);
    EXPECT_EQ(doc.GetInfo().m_loopStart, 768);
    EXPECT_EQ(doc.GetInfo().m_loopEnd, 3072);
    // Loop points are saved with the file, as the round trip above shows, yet setting them does
    // not mark the composition as modified.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(listener.events, std::vector<std::string>{"loop 768..3072"});
}
