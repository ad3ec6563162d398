// The main window's enabling rules as tables of states, and where the Go commands put the cursor.

#include "composer/frame/CommandIds.h"
#include "composer/frame/CommandState.h"
#include "composer/frame/CursorMoves.h"

#include <QTest>

// The state column and QFETCH look the type up through Qt's metatype system, so this has to stand
// at global scope and ahead of their first use.
Q_DECLARE_METATYPE(CommandState)

namespace {

// A composition of `tracks` tracks, the second selected and empty, the others holding notes.
CommandState Composition(int tracks)
{
    CommandState state;
    state.documentActive = true;
    state.numTracks = tracks;
    // Three tracks select index 1, a single track selects index 0, and no tracks give 0 - 1 = -1,
    // the value the table also uses for "nothing selected".
    state.currentTrack = tracks > 1 ? 1 : tracks - 1;
    // The selected track counts as holding notes; rows about an empty track start from this state
    // and turn the flag over.
    state.currentTrackEmpty = false;
    state.someTrackNotEmpty = true;
    state.engineExists = true;
    return state;
}

// Works on a copy, so one const base state can feed several variants. The change is a plain
// function pointer, which means that a lambda passed here must not capture anything.
CommandState With(CommandState state, void (*change)(CommandState&))
{
    change(state);
    return state;
}

} // namespace

class CommandRulesTest : public QObject {
    Q_OBJECT

private slots:
    void enablingRules_data();
    void enablingRules();
    void windowCommandsAreCheckedWhileTheirWindowIsOpen();
    void cursorMoves_data();
    void cursorMoves();
    void markerMoves();
};

void CommandRulesTest::enablingRules_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<CommandState>("state");
    QTest::addColumn<bool>("enabled");
    // A default-constructed state stands for no open composition. Commands expected to be enabled
    // even with it, such as First, To Time and Insert Marker, do not depend on a document.
    const CommandState none;
    const CommandState three = Composition(3);
    const CommandState sixteen = Composition(16);
    const CommandState noTracks = Composition(0);
    const CommandState unselected = With(three, [](CommandState& s) { s.currentTrack = -1; });
    const CommandState emptyTrack = With(three, [](CommandState& s) { s.currentTrackEmpty = true; });
    // Built on emptyTrack, so both flags now say there are no notes. The pair separates Clear,
    // which looks at the selected track, from Clear All, which looks at the whole composition.
    const CommandState allEmpty = With(emptyTrack, [](CommandState& s) { s.someTrackNotEmpty = false; });
    // Composition() leaves the cursor at its default, which the rows using this state take as 0.
    const CommandState atStart = three;
    // The cursor stands exactly on the first of two markers. at500 and at300 copy this state and
    // move only the cursor, to the last marker and to a point between the two.
    const CommandState at100 = With(three, [](CommandState& s) {
        s.cursor = 100;
        s.markers = {100, 500};
    });
    const CommandState at500 = With(at100, [](CommandState& s) { s.cursor = 500; });
    const CommandState at300 = With(at100, [](CommandState& s) { s.cursor = 300; });
    const CommandState firstSelected = With(three, [](CommandState& s) { s.currentTrack = 0; });
    const CommandState lastSelected = With(three, [](CommandState& s) { s.currentTrack = 2; });

    using namespace cmd;
    // New and Clone are on with 3 tracks and off with 16. The table fixes only these two points,
    // not the counts between them.
    QTest::newRow("New with 3 tracks") << kTrackNew << three << true;
    QTest::newRow("New with 16 tracks") << kTrackNew << sixteen << false;
    QTest::newRow("New without a composition") << kTrackNew << none << false;
    QTest::newRow("Clone with 3 tracks") << kTrackClone << three << true;
    QTest::newRow("Clone with 16 tracks") << kTrackClone << sixteen << false;
    QTest::newRow("Clone without a selection") << kTrackClone << unselected << false;
    QTest::newRow("Delete with a selection") << kTrackDelete << three << true;
    QTest::newRow("Delete without a selection") << kTrackDelete << unselected << false;
    QTest::newRow("Properties of an empty track") << kTrackProperties << emptyTrack << true;
    // An empty track turns off the commands that work on its notes, while Properties in the row
    // above stays on because it needs only a selected track.
    QTest::newRow("Transpose an empty track") << kTrackTranspose << emptyTrack << false;
    QTest::newRow("Time Stretch a track with notes") << kTrackTimeStretch << three << true;
    QTest::newRow("Clear an empty track") << kEditClear << emptyTrack << false;
    QTest::newRow("Clear All with notes elsewhere") << kEditClearAll << emptyTrack << true;
    QTest::newRow("Clear All of an empty composition") << kEditClearAll << allEmpty << false;
    QTest::newRow("Next from the first track") << kTrackNext << firstSelected << true;
    QTest::newRow("Next from the last track") << kTrackNext << lastSelected << false;
    // With nothing selected Next still has somewhere to go: -1 + 1 = 0 is a valid index among
    // three tracks, whereas from the last track 2 + 1 = 3 is not.
    QTest::newRow("Next without a selection") << kTrackNext << unselected << true;
    QTest::newRow("Previous from the first track") << kTrackPrevious << firstSelected << false;
    QTest::newRow("Previous from the last track") << kTrackPrevious << lastSelected << true;
    QTest::newRow("First without a composition") << kTrackFirst << none << true;
    QTest::newRow("Import from Library without a library") << kTrackImportFromLibrary << three << false;
    QTest::newRow("Piano Roll without tracks") << kViewPianoRoll << noTracks << false;
    QTest::newRow("Composer without tracks") << kViewComposer << noTracks << false;
    QTest::newRow("Composer with tracks") << kViewComposer << three << true;
    QTest::newRow("File Info without tracks") << kViewFileInfo << noTracks << true;
    QTest::newRow("Sequencer without a composition") << kViewSequencer << none << false;
    QTest::newRow("Start at 0") << kGoStart << atStart << true;
    QTest::newRow("End of an empty selected track") << kGoEnd << emptyTrack << false;
    // At 0 the backward moves are off and the forward ones stay on. This matters because
    // PreviousBoundary() itself does not stop at 0, as cursorMoves shows.
    QTest::newRow("Previous Beat at 0") << kGoPreviousBeat << atStart << false;
    QTest::newRow("Previous Measure at 0") << kGoPreviousMeasure << atStart << false;
    QTest::newRow("Previous Measure at 100") << kGoPreviousMeasure << at100 << true;
    QTest::newRow("Left Slower at 0") << kGoLeftSlower << atStart << false;
    QTest::newRow("Right Faster at 0") << kGoRightFaster << atStart << true;
    QTest::newRow("Next Beat without a composition") << kGoNextBeat << none << false;
    QTest::newRow("To Time without a composition") << kGoToTime << none << true;
    // The search is for a marker strictly after the cursor: from 100 there is 500, from 500 there
    // is none. Previous Marker mirrors this, finding 100 from 300 but nothing from 100.
    QTest::newRow("Next Marker at the first marker") << kGoNextMarker << at100 << true;
    QTest::newRow("Next Marker at the last marker") << kGoNextMarker << at500 << false;
    QTest::newRow("Next Marker without markers") << kGoNextMarker << three << false;
    QTest::newRow("Previous Marker at the first marker") << kGoPreviousMarker << at100 << false;
    QTest::newRow("Previous Marker between markers") << kGoPreviousMarker << at300 << true;
    // Deleting needs a marker at exactly the cursor's time: 500 is in the list, 300 is not.
    QTest::newRow("Delete Marker on a marker") << kDeleteMarker << at500 << true;
    QTest::newRow("Delete Marker between markers") << kDeleteMarker << at300 << false;
    QTest::newRow("Insert Marker without a composition") << kInsertMarker << none << true;
    // The audio commands are expected to be off even in the most favourable state here, with an
    // engine, a selected track and notes.
    QTest::newRow("Export Audio") << kFileExportAudio << three << false;
    QTest::newRow("Track Export Audio") << kTrackExportAudio << three << false;
    QTest::newRow("Audio Options") << kAudioOptions << three << false;
    QTest::newRow("Rewind with notes") << kRewind << three << true;
    // This state differs from the row above only in its two flags about notes, so those alone
    // decide the result.
    QTest::newRow("Rewind of an empty composition") << kRewind << allEmpty << false;
    QTest::newRow("Add Instrument without a composition") << kAddInstrument << none << true;
    QTest::newRow("Save without a composition") << kFileSave << none << false;
}

void CommandRulesTest::enablingRules()
{
    QFETCH(int, command);
    QFETCH(CommandState, state);
    QFETCH(bool, enabled);
    // Runs once for each row of the table, so a failure is reported under that row's name.
    QCOMPARE(IsCommandEnabled(command, state), enabled);
}

void CommandRulesTest::windowCommandsAreCheckedWhileTheirWindowIsOpen()
{
    CommandState state = Composition(1);
    state.fileInfoOpen = true;
    QVERIFY(IsCommandChecked(cmd::kViewFileInfo, state));
    // Each open flag may check only its own command; the sequencer stays unchecked until its own
    // flag is set below.
    QVERIFY(!IsCommandChecked(cmd::kViewSequencer, state));
    state.sequencerOpen = true;
    QVERIFY(IsCommandChecked(cmd::kViewSequencer, state));
    QVERIFY(!IsCommandChecked(cmd::kViewPianoRoll, state));
    // New is a command without a window, so no open flag may make it appear checked.
    QVERIFY(!IsCommandChecked(cmd::kTrackNew, state));
}

void CommandRulesTest::cursorMoves_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("nearest");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    // On a boundary the nearest one is the cursor itself, but next and previous are strict: from
    // 768 they are 1536 and 0, so repeating a command keeps moving.
    QTest::newRow("on a beat") << 768 << 768 << 768 << 1536 << 0;
    QTest::newRow("just before half a beat") << 1151 << 768 << 768 << 1536 << 768;
    // Exactly half a beat rounds up: 768 + 384 = 1152 goes to 1536, while 1151 in the row above
    // falls back to 768.
    QTest::newRow("half a beat") << 1152 << 768 << 1536 << 1536 << 768;
    QTest::newRow("inside the first beat") << 100 << 768 << 0 << 768 << 0;
    // The previous boundary of 0 is one whole unit below it. The function does not clamp, so its
    // caller has to keep the cursor from going negative.
    QTest::newRow("at 0") << 0 << 768 << 0 << 768 << -768;
    // 3072 is 4 * 768. 5000 lies between 3072 and 6144 and past their middle at 4608, so nearest
    // and next agree.
    QTest::newRow("a measure of 4 beats") << 5000 << 3072 << 6144 << 6144 << 3072;
    QTest::newRow("on a measure") << 6144 << 3072 << 6144 << 9216 << 3072;
}

void CommandRulesTest::cursorMoves()
{
    QFETCH(int, cursor);
    QFETCH(int, unit);
    QFETCH(int, nearest);
    QFETCH(int, next);
    QFETCH(int, previous);
    QCOMPARE(NearestBoundary(cursor, unit), nearest);
    QCOMPARE(NextBoundary(cursor, unit), next);
    QCOMPARE(PreviousBoundary(cursor, unit), previous);
}

void CommandRulesTest::markerMoves()
{
    // Sorted, with 500 held twice, because a composition may keep several markers at the same
    // time.
    const std::vector<int> markers = {100, 500, 500, 900};
    QCOMPARE(NextMarker(markers, 100).value(), 500);
    // Starting from 500 both copies are passed over; otherwise the cursor would be stuck on the
    // duplicate.
    QCOMPARE(NextMarker(markers, 500).value(), 900);
    // No later marker gives an empty optional, not the cursor's own time, so a caller must test
    // the result before using it.
    QVERIFY(!NextMarker(markers, 900));
    QCOMPARE(PreviousMarker(markers, 900).value(), 500);
    // One tick past a marker is enough to find it again, while standing on it at 100 finds nothing
    // earlier.
    QCOMPARE(PreviousMarker(markers, 101).value(), 100);
    QVERIFY(!PreviousMarker(markers, 100));
    QVERIFY(!NextMarker({}, 0));
}

// No application object is created, which suffices because the rules and cursor moves are plain
// functions. A test that builds a widget would need QTEST_MAIN instead.
QTEST_APPLESS_MAIN(CommandRulesTest)
#include "CommandRulesTest.moc"
