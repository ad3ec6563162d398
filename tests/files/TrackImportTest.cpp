// Importing a track from a composition, music-part or taal file into the selected track.

#include "FileTestSupport.h"
#include "RecordingListener.h"
#include "scorekit/document/CompositionDocument.h"

namespace {

// Gives each test a new composition whose first track is selected, empty and on channel 4, with a
// listener that records the notifications. One test calls SetUp again to start over between its
// cases.
class ImportTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        doc.NewComposition();
        doc.GetTrack(0)->m_channel = 4;
        // Clearing the flag after the channel was changed means that IsModified later reports only
        // what the import did.
        doc.SetModifiedFlag(false);
        doc.SetListener(&listener);
    }

    // A music-part file of tracks with the given instruments, each holding one part with one note
    // from 0 to 768 (the first note 60, the second 62, ...).
    std::string PartFile(std::vector<instrumentID> instruments, std::string_view name = "part.vlp")
    {
        CVLFileInfo info;
        TrackList tracks;
        for (const instrumentID instrument : instruments) {
            // tracks.size() is read before the push_back at the end of the loop, so the first
            // track gets channel 1 and note 60, the second channel 2 and note 62. Neither channel
            // equals the selected track's 4, which lets the tests tell whose channel was used.
            auto track = std::make_unique<CTrack>(static_cast<BYTE>(tracks.size() + 1), instrument, "Imported");
            auto part = std::make_unique<CTimedMusPart>(0u, 1u, instrument);
            part->AddNote(std::make_unique<CNote>(static_cast<MidiNote>(60 + 2 * tracks.size()), 0, 768, 100));
            track->AddMusPart(std::move(part));
            tracks.push_back(std::move(track));
        }
        const std::string path = dir / name;
        WriteFile(path, WriteComposition(info, tracks));
        return path;
    }

    const CTrack& Selected() const { return *doc.GetCurrentTrack(); }

    CompositionDocument doc;
    RecordingListener listener;
    TempDir dir;
};

} // namespace

TEST_F(ImportTest, MergesAtTheCursorAndMovesTheCursorPastIt)
{
    doc.SetCursorPos(1536, CompositionDocument::kAbsolute, false);
    // Placing the cursor was itself reported, so that event is dropped before the import.
    listener.Clear();
    ASSERT_TRUE(doc.ImportTrackFromFile(PartFile({12})));
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_EQ(Selected().m_parts.size(), 1u);
    // The part starts at 0 in the file and is shifted by the cursor position.
    EXPECT_EQ(Selected().m_parts[0]->m_startTime, 1536);
    EXPECT_EQ(Selected().m_parts[0]->m_id, 1);
    EXPECT_EQ(Selected().m_parts[0]->m_notes[0]->m_note, 60);
    // The merged notes take over the selected track's channel; the file's channel 1 is not copied.
    EXPECT_EQ(Selected().m_channel, 4);
    // The imported part is 768 ticks long, so the cursor goes from 1536 to 2304, and a second
    // import would continue there.
    EXPECT_EQ(doc.GetCursorPos(), 2304);
    EXPECT_TRUE(doc.IsModified());
    // The order matters: the cursor moves first, then the track is reported as changed.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"cursor 1536->2304 notify", "changed 0"}));
}

TEST_F(ImportTest, SeveralTracksAskFirstAndNoLeavesEverythingAlone)
{
    // The first track has instrument 12 like the selected one, so the question about the number of
    // tracks is the only one asked.
    const std::string path = PartFile({12, 20});
    // The reply has to be set before the import, which asks its question during the call.
    messages.Answer(MessageAnswer::No);
    EXPECT_FALSE(doc.ImportTrackFromFile(path));
    ASSERT_EQ(messages.Ids(), std::vector<int>{42065});
    EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(Selected().IsEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetCursorPos(), 0);

    messages.Clear();
    messages.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(doc.ImportTrackFromFile(path));
    EXPECT_EQ(Selected().GetNumNotes(), 1); // the first track only
    EXPECT_EQ(Selected().m_parts[0]->m_notes[0]->m_note, 60);
}

TEST_F(ImportTest, AnotherInstrumentIsAskedAbout)
{
    struct Case {
        MessageAnswer answer;
        bool imported;
        instrumentID instrumentAfter;
    };
    // No still merges the notes but keeps the track on instrument 12. Cancel is the one answer
    // that drops the import.
    const Case cases[] = {
        {MessageAnswer::Yes, true, 20},
        {MessageAnswer::No, true, 12},
        {MessageAnswer::Cancel, false, 12},
    };
    for (const Case& c : cases) {
        // A new composition is needed for each case: after Yes the track would stay on instrument
        // 20, and importing instrument 20 again would raise no question.
        SetUp();
        messages.Clear();
        // From the second round on the listener is already attached while SetUp runs, so whatever
        // that reported is removed.
        listener.Clear();
        messages.Answer(c.answer);
        EXPECT_EQ(doc.ImportTrackFromFile(PartFile({20})), c.imported);
        ASSERT_EQ(messages.Ids(), std::vector<int>{42066});
        EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(Selected().m_instrument, c.instrumentAfter);
        EXPECT_EQ(Selected().IsEmpty(), !c.imported);
        // The emptiness test comes first because a cancelled import may leave no event to look at.
        const bool changing = !listener.events.empty() && listener.events[0].starts_with("instrument");
        EXPECT_EQ(changing, c.answer == MessageAnswer::Yes);
    }
}

TEST_F(ImportTest, ChangedInstrumentIsLoadedOnTheImportedTracksChannel)
{
    messages.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(doc.ImportTrackFromFile(PartFile({21})));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "Warning: The instrument of the imported track is \"Pakhawaj\", but the current track is using "
              "\"Harmonium\".\nDo you want to change the current track's instrument to \"Pakhawaj\"?");
    ASSERT_FALSE(listener.events.empty());
    // The channel in the notification is 1, the imported track's, although the selected track is
    // on 4.
    EXPECT_EQ(listener.events[0], "instrument 0: 12->21 on 1");
    // Changing the instrument also changes the mode: instrument 21 makes the track a percussion
    // track.
    EXPECT_EQ(Selected().m_mode, kModePercussion);
}

TEST_F(ImportTest, TaalBecomesAPercussionTrackOnTheSelectedChannel)
{
    WriteFile(dir / "teental.tal", TaalFile("Teental", 4.0f, {BolValues{}, BolValues{}}));
    // A taal is merged only on its own instrument: No stops the import.
    messages.Answer(MessageAnswer::No);
    EXPECT_FALSE(doc.ImportTrackFromFile(dir / "teental.tal"));
    ASSERT_EQ(messages.Ids(), std::vector<int>{42066});
    // The question has no Cancel button here, since No already means that nothing is imported. For
    // a track from a music-part file No would merge the notes anyway.
    EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(Selected().IsEmpty());

    messages.Answer(MessageAnswer::Yes);
    listener.Clear();
    ASSERT_TRUE(doc.ImportTrackFromFile(dir / "teental.tal"));
    // The track made from a taal is given the selected track's channel, so the notification says 4
    // and not 1 as with a music-part file.
    EXPECT_EQ(listener.events[0], "instrument 0: 12->20 on 4");
    EXPECT_EQ(Selected().m_instrument, 20);
    EXPECT_EQ(Selected().m_parts.size(), 2u);
    // Two bols of 768 ticks each move the cursor from 0 to 1536.
    EXPECT_EQ(doc.GetCursorPos(), 1536);
}

TEST_F(ImportTest, BadFilesImportNothing)
{
    StoredBytes wrongMagic;
    wrongMagic.header(100, 0);
    StoredBytes optionsFile;
    optionsFile.header(107).zeros(200);
    StoredBytes damaged;
    damaged.header(100);
    AppendInfo(damaged, InfoValues{});
    // The file announces one track and names its class, but ends before the track's data.
    damaged.u16(1).newClass("CTrack");
    StoredBytes noTracks;
    noTracks.header(100);
    AppendInfo(noTracks, InfoValues{});
    // A track count of 0 is well formed, yet it is reported like damage because there is nothing
    // to import.
    noTracks.u16(0);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int message;
    };
    // Message 42063 is for files turned away at the header, 42038 for files whose header was
    // accepted but whose contents give no track.
    const Case cases[] = {
        {"empty file", {}, 42063},
        {"wrong magic", wrongMagic.get(), 42063},
        {"another kind of file", optionsFile.get(), 42063},
        {"damaged tracks", damaged.get(), 42038},
        {"no track at all", noTracks.get(), 42038},
        {"taal without bols", TaalFile("Empty", 4.0f, {}), 42038},
    };
    for (const Case& c : cases) {
        messages.Clear();
        // The taal case is written under the same .vlp name and still gets past the header check.
        WriteFile(dir / "bad.vlp", c.bytes);
        EXPECT_FALSE(doc.ImportTrackFromFile(dir / "bad.vlp")) << c.what;
        EXPECT_EQ(messages.Ids(), std::vector<int>{c.message}) << c.what;
        EXPECT_TRUE(Selected().IsEmpty()) << c.what;
        EXPECT_FALSE(doc.IsModified()) << c.what;
    }

    messages.Clear();
    EXPECT_FALSE(doc.ImportTrackFromFile(dir / "missing.vlp"));
    // A file that cannot be opened is reported as well, under identifier 0.
    EXPECT_EQ(messages.Ids(), std::vector<int>{0});

    messages.Clear();
    // With no track selected even a good file is refused, and without a message.
    doc.SetCurrentTrack(-1);
    EXPECT_FALSE(doc.ImportTrackFromFile(PartFile({12})));
    EXPECT_TRUE(messages.Messages().empty());
}
