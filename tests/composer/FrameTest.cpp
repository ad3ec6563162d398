// The main window's commands on a running composer: their enabling as the composition changes, the
// cursor commands, the track commands and their questions, and the window commands.

#include "RecordingEngine.h"
#include "TestFolders.h"
#include "tests/support/RecordingMessageSink.h"

#include "composer/document/VLApp.h"
#include "composer/document/VLDoc.h"
#include "composer/frame/AboutDlg.h"
#include "composer/frame/CommandIds.h"
#include "composer/frame/MainFrame.h"
#include "composer/sequencer/GridView.h"
#include "composer/sequencer/GridViewFrame.h"
#include "scorekit/model/Note.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {

using Lines = std::vector<std::string>;

// A running composer on a new composition, its messages recorded.
struct Composer {
    // Declared before the application, so the sink exists before the application starts and is
    // destroyed only after it is gone.
    RecordingMessageSink messages;
    CVLApp app{[](bool) { return std::make_unique<RecordingEngine>(); }};

    // Start-up must succeed before a test touches the frame or the document, so a failure aborts
    // the whole run with qFatal. The calls recorded while starting are then dropped, and a test
    // that compares the engine's calls sees only those its own commands caused.
    Composer()
    {
        if (!app.InitInstance({}, false))
            qFatal("the composer did not start");
        Engine().calls.clear();
    }
    ~Composer()
    {
        // Most tests leave the composition changed. Clearing the flag first means the shutdown
        // finds no unsaved changes. The document pointer is checked because it may already be
        // gone.
        if (app.Document())
            app.Document()->SetModifiedFlag(false);
        app.ExitInstance();
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    CVLDoc& Doc() { return *app.Document(); }
    // The cast is unchecked. It holds because the factory given to the application above makes
    // nothing but a RecordingEngine.
    RecordingEngine& Engine() { return static_cast<RecordingEngine&>(app.Engine()); }
    bool Enabled(int id)
    {
        // The enabled state is worked out by UpdateCommands and only stored in the action, so it
        // is refreshed before each reading. A test may therefore change the document directly and
        // ask at once.
        Frame().UpdateCommands();
        return Frame().Action(id)->isEnabled();
    }
    int Cursor() { return Doc().GetCursorPos(); }
    void CursorAt(int time) { Doc().SetCursorPos(time, CompositionDocument::kAbsolute, true); }
    // Gives the selected track one note so that it is not empty.
    void AddNote(int start, int length)
    {
        // A track must be selected, as the pointer is dereferenced unchecked.
        CTrack& track = *Doc().GetCurrentTrack();
        auto part = std::make_unique<CTimedMusPart>(0, 1, track.m_instrument);
        part->AddNote(std::make_unique<CNote>(60, start, length, 100));
        // The part goes straight into the track and not through the document, so the modified flag
        // stays as it was. deletingTheOnlyTrackClearsIt depends on this when it checks that a
        // refused question leaves the document unmodified.
        track.AddMusPart(std::move(part));
    }
};

} // namespace

class FrameTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test. The folders are held in a member so that they
    // last for all the tests and not just for this call.
    void initTestCase() { m_folders = std::make_unique<TestFolders>(); }
    void sixteenTracksDisableNewAndClone();
    void newTrackSoundsAndShowsItsRow();
    void cloneCopiesTheSelectedTrack();
    void deleteAsksFirst();
    void deletingTheOnlyTrackClearsIt();
    void goCommands_data();
    void goCommands();
    void cursorCommandsFollowTheirRules();
    void markerCommands();
    void trackSelectionCommands();
    void windowCommandsAndChecks();
    void sequencerKeysReachTheTrackCommands();
    void helpWithoutItsFileSaysSo();
    void splashClosesWhenClicked();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void FrameTest::sixteenTracksDisableNewAndClone()
{
    Composer c;
    QVERIFY(c.Enabled(cmd::kTrackNew));
    QVERIFY(c.Enabled(cmd::kTrackClone));
    // A new composition has one track, so New runs 14 times here. The sixteenth track is left for
    // Clone, which shows that both commands count towards the same limit.
    while (c.Doc().GetNumTracks() < 15)
        c.Frame().RunCommand(cmd::kTrackNew);
    QVERIFY(c.Enabled(cmd::kTrackClone));
    c.Frame().RunCommand(cmd::kTrackClone);
    QCOMPARE(c.Doc().GetNumTracks(), 16);
    QVERIFY(!c.Enabled(cmd::kTrackNew));
    QVERIFY(!c.Enabled(cmd::kTrackClone));
    // Running a command by its id does not need an enabled menu item, so this checks that the
    // limit also holds when New is run directly.
    c.Frame().RunCommand(cmd::kTrackNew);
    QCOMPARE(c.Doc().GetNumTracks(), 16);
}

void FrameTest::newTrackSoundsAndShowsItsRow()
{
    Composer c;
    c.Frame().RunCommand(cmd::kTrackNew);
    QCOMPARE(c.Doc().GetNumTracks(), 2);
    QCOMPARE(c.Doc().GetCurrentTrackIndex(), 1);
    // The engine's lines give the instrument first and then the channel: instrument 12 is loaded
    // and then selected on channel 1. The comparison covers the order and also rules out further
    // calls.
    QCOMPARE(c.Engine().calls, (Lines{"download 12 1", "program 12 1"}));
    QVERIFY(c.Doc().IsModified());
    QCOMPARE(c.Doc().FindView<CGridView>()->rowCount(), 2);
}

void FrameTest::cloneCopiesTheSelectedTrack()
{
    Composer c;
    c.AddNote(0, 768);
    c.Doc().GetCurrentTrack()->SetName("Lehra");
    c.Frame().RunCommand(cmd::kTrackClone);
    QCOMPARE(c.Doc().GetNumTracks(), 2);
    QCOMPARE(c.Doc().GetTrack(1)->m_name, std::string("Lehra"));
    QCOMPARE(c.Doc().GetTrack(1)->GetNumNotes(), 1);
    // Name and notes are copied but the channel is not: the first track is on channel 0 and its
    // clone gets channel 1.
    QCOMPARE(int(c.Doc().GetTrack(1)->m_channel), 1);
    QVERIFY(c.Doc().IsModified());
    QCOMPARE(c.Doc().FindView<CGridView>()->rowCount(), 2);
}

void FrameTest::deleteAsksFirst()
{
    Composer c;
    c.Frame().RunCommand(cmd::kTrackNew);
    // Drops the load and program calls made by New, so that the comparison at the end holds only
    // what deleting caused.
    c.Engine().calls.clear();
    // The answer has to be set before the command runs, because the question is asked and answered
    // inside RunCommand.
    c.messages.Answer(MessageAnswer::No);
    c.Frame().RunCommand(cmd::kTrackDelete);
    QCOMPARE(c.Doc().GetNumTracks(), 2);
    QCOMPARE(c.messages.Ids(), std::vector<int>{42053});
    QCOMPARE(c.messages.Messages().front().icon, MessageIcon::Question);
    QVERIFY(c.messages.Messages().front().text.find("Harmonium") != std::string::npos);

    c.messages.Answer(MessageAnswer::Yes);
    c.Frame().RunCommand(cmd::kTrackDelete);
    QCOMPARE(c.Doc().GetNumTracks(), 1);
    // One unload is expected although the remaining track uses instrument 12 too: the call is made
    // for the deleted track, whatever the others play.
    QCOMPARE(c.Engine().calls, (Lines{"unload 12"}));
    QCOMPARE(c.Doc().FindView<CGridView>()->rowCount(), 1);
}

void FrameTest::deletingTheOnlyTrackClearsIt()
{
    Composer c;
    c.AddNote(0, 768);
    c.messages.Answer(MessageAnswer::No);
    c.Frame().RunCommand(cmd::kTrackDelete);
    // The only track gets a different question from the 42053 asked when other tracks remain,
    // since here it is emptied and not removed.
    QCOMPARE(c.messages.Ids(), std::vector<int>{42069});
    QVERIFY(!c.Doc().GetCurrentTrack()->IsEmpty());
    QVERIFY(!c.Doc().IsModified());
    c.messages.Answer(MessageAnswer::Yes);
    c.Frame().RunCommand(cmd::kTrackDelete);
    // The count stays at 1 after Yes, so the composition still has a current track for the code
    // that dereferences it.
    QCOMPARE(c.Doc().GetNumTracks(), 1);
    QVERIFY(c.Doc().GetCurrentTrack()->IsEmpty());
    QVERIFY(c.Doc().IsModified());
}

void FrameTest::goCommands_data()
{
    // The columns must match the QFETCH calls in goCommands by name and type, and each row gives
    // its values in this order.
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    using namespace cmd;
    // A beat is 768 ticks. From exactly on a beat the command moves a whole beat on, 768 to 1536,
    // and does not stay where it is.
    QTest::newRow("Next Beat on a beat") << kGoNextBeat << 768 << 1536;
    // Half a beat is 384 ticks, so the middle between 768 and 1536 is 1152. Tick 1151 goes back to
    // 768, while 1152 itself goes forward.
    QTest::newRow("Nearest Beat below the half") << kGoNearestBeat << 1151 << 768;
    QTest::newRow("Nearest Beat at the half") << kGoNearestBeat << 1152 << 1536;
    QTest::newRow("Previous Beat inside the first") << kGoPreviousBeat << 100 << 0;
    QTest::newRow("Next Measure") << kGoNextMeasure << 3072 << 6144;
    QTest::newRow("Previous Measure") << kGoPreviousMeasure << 3100 << 3072;
    // With four beats a measure is 3072 ticks. The middle of the second one is 3072 + 1536 = 4608,
    // so 4700 goes on to 6144.
    QTest::newRow("Nearest Measure") << kGoNearestMeasure << 4700 << 6144;
    // The slower step is one beat: 500 - 768 would be negative, so the cursor stops at 0.
    QTest::newRow("Left Slower stops at 0") << kGoLeftSlower << 500 << 0;
    // The faster step is 3072 ticks and is not aligned to a measure: 4000 - 3072 = 928, and to the
    // right 10 + 3072 = 3082.
    QTest::newRow("Left Faster") << kGoLeftFaster << 4000 << 928;
    QTest::newRow("Right Slower") << kGoRightSlower << 0 << 768;
    QTest::newRow("Right Faster") << kGoRightFaster << 10 << 3082;
    QTest::newRow("Start") << kGoStart << 5000 << 0;
    // The end is that of the note added in goCommands: 768 + 1536 = 2304.
    QTest::newRow("End") << kGoEnd << 0 << 2304;
}

void FrameTest::goCommands()
{
    QFETCH(int, command);
    QFETCH(int, from);
    QFETCH(int, to);
    Composer c;
    // The End row needs this note, because End is disabled while the selected track is empty. The
    // other rows do not depend on it.
    c.AddNote(768, 1536);
    c.CursorAt(from);
    c.Frame().RunCommand(command);
    QCOMPARE(c.Cursor(), to);
}

void FrameTest::cursorCommandsFollowTheirRules()
{
    Composer c;
    QVERIFY(!c.Enabled(cmd::kGoPreviousMeasure));
    QVERIFY(!c.Enabled(cmd::kGoLeftSlower));
    QVERIFY(!c.Enabled(cmd::kGoEnd)); // the selected track is empty
    // Tick 10 is still inside the first measure, yet Previous Measure is enabled, as it can go
    // back to the start.
    c.CursorAt(10);
    QVERIFY(c.Enabled(cmd::kGoPreviousMeasure));
    // A three-beat taal: a measure is 2304 ticks.
    c.Doc().GetInfo().m_beatsPerCycle = 3;
    c.CursorAt(2000);
    // With four beats the same step from 2000 would land on 3072. Landing on 2304 shows that the
    // measure length follows the composition's current setting.
    c.Frame().RunCommand(cmd::kGoNextMeasure);
    QCOMPARE(c.Cursor(), 2304);
}

void FrameTest::markerCommands()
{
    Composer c;
    QVERIFY(!c.Enabled(cmd::kGoNextMarker));
    c.CursorAt(100);
    c.Frame().RunCommand(cmd::kInsertMarker);
    c.CursorAt(500);
    c.Frame().RunCommand(cmd::kInsertMarker);
    // The cursor stands on the marker just inserted at 500. That allows deleting it, but it does
    // not count as the next marker.
    QVERIFY(c.Enabled(cmd::kDeleteMarker));
    QVERIFY(!c.Enabled(cmd::kGoNextMarker));
    c.Frame().RunCommand(cmd::kGoPreviousMarker);
    QCOMPARE(c.Cursor(), 100);
    // The marker under the cursor is not a previous one either, so at 100 there is nothing to go
    // back to.
    QVERIFY(!c.Enabled(cmd::kGoPreviousMarker));
    c.Frame().RunCommand(cmd::kGoNextMarker);
    QCOMPARE(c.Cursor(), 500);
    c.Frame().RunCommand(cmd::kDeleteMarker);
    QCOMPARE(c.Doc().Core().GetMarkerTimes(), std::vector<int>{100});
    // The marker at 100 is still there, but Delete needs one at the cursor.
    QVERIFY(!c.Enabled(cmd::kDeleteMarker));
    QVERIFY(c.Doc().IsModified());
}

void FrameTest::trackSelectionCommands()
{
    Composer c;
    c.Frame().RunCommand(cmd::kTrackNew);
    c.Frame().RunCommand(cmd::kTrackNew);
    QCOMPARE(c.Doc().GetCurrentTrackIndex(), 2);
    // The newest track is selected and is the last, so Next is disabled. The selection does not
    // wrap round at either end.
    QVERIFY(!c.Enabled(cmd::kTrackNext));
    c.Frame().RunCommand(cmd::kTrackFirst);
    QCOMPARE(c.Doc().GetCurrentTrackIndex(), 0);
    QVERIFY(!c.Enabled(cmd::kTrackPrevious));
    c.Frame().RunCommand(cmd::kTrackNext);
    QCOMPARE(c.Doc().GetCurrentTrackIndex(), 1);
    c.Frame().RunCommand(cmd::kTrackLast);
    QCOMPARE(c.Doc().GetCurrentTrackIndex(), 2);
    c.Frame().RunCommand(cmd::kTrackPrevious);
    QCOMPARE(c.Doc().GetCurrentTrackIndex(), 1);
    // The table was never told directly: its current row follows the selection kept by the
    // document.
    QCOMPARE(c.Doc().FindView<CGridView>()->currentRow(), 1);
}

void FrameTest::windowCommandsAndChecks()
{
    Composer c;
    QVERIFY(c.Enabled(cmd::kViewFileInfo));
    // The Enabled call just above has refreshed the commands, so these checks can be read straight
    // from the actions.
    QVERIFY(c.Frame().Action(cmd::kViewFileInfo)->isChecked());
    QVERIFY(c.Frame().Action(cmd::kViewSequencer)->isChecked());
    QVERIFY(!c.Frame().Action(cmd::kViewPianoRoll)->isChecked());
    // The piano roll and composer windows do not exist yet: their commands open nothing.
    QVERIFY(c.Enabled(cmd::kViewPianoRoll));
    c.Frame().RunCommand(cmd::kViewPianoRoll);
    QCOMPARE(c.Frame().MdiArea()->subWindowList().size(), 2);

    // Closing the sequencer clears its check; its command opens it again.
    for (QMdiSubWindow* window : c.Frame().MdiArea()->subWindowList())
        if (qobject_cast<CGridViewFrame*>(window))
            delete window;
    // The window was deleted behind the frame's back, so the commands are refreshed before the
    // check is read.
    c.Frame().UpdateCommands();
    QVERIFY(!c.Frame().Action(cmd::kViewSequencer)->isChecked());
    c.Frame().RunCommand(cmd::kViewSequencer);
    QVERIFY(c.Frame().Action(cmd::kViewSequencer)->isChecked());
    // Reopening must also attach a new table to the document, otherwise the view would not be
    // found here.
    QVERIFY(c.Doc().FindView<CGridView>());

    // Playback is not built yet, Export Audio never: disabled. Rewind and FF carry no action.
    QVERIFY(!c.Enabled(cmd::kPlay));
    QVERIFY(!c.Enabled(cmd::kFileExportAudio));
    QVERIFY(!c.Enabled(cmd::kRewind)); // the composition is empty
    c.AddNote(0, 768);
    QVERIFY(c.Enabled(cmd::kRewind));
    QVERIFY(c.Enabled(cmd::kAddInstrument));
}

void FrameTest::sequencerKeysReachTheTrackCommands()
{
    Composer c;
    c.Frame().RunCommand(cmd::kTrackNew);
    // subWindowList gives the windows in the order they were created: file information first,
    // sequencer second. The cast yields null for another kind of window, which the next line
    // catches.
    auto* sequencer = qobject_cast<CGridViewFrame*>(c.Frame().MdiArea()->subWindowList().at(1));
    QVERIFY(sequencer);
    // What Edit Delete acts on depends on the active window, so the sequencer is activated first.
    c.Frame().MdiArea()->setActiveSubWindow(sequencer);
    QVERIFY(c.Enabled(cmd::kEditDelete));
    c.messages.Answer(MessageAnswer::Yes);
    c.Frame().RunCommand(cmd::kEditDelete);
    QCOMPARE(c.Doc().GetNumTracks(), 1);
    // This is the same question the track command asks, which shows that the key ends in that
    // command and not in a separate deletion.
    QCOMPARE(c.messages.Ids(), std::vector<int>{42053});
    // Elsewhere Delete has nothing to delete yet.
    c.Frame().MdiArea()->setActiveSubWindow(c.Frame().MdiArea()->subWindowList().at(0));
    QVERIFY(!c.Enabled(cmd::kEditDelete));
}

void FrameTest::helpWithoutItsFileSaysSo()
{
    Composer c;
    // A data folder without the help pages (the build stages them).
    const QTemporaryDir noHelp;
    // The variable belongs to the whole process, so its value is kept and put back for the tests
    // that follow.
    const QByteArray data = qgetenv("VELORA_DATA_DIR");
    qputenv("VELORA_DATA_DIR", noHelp.path().toLocal8Bit());
    c.Frame().RunCommand(cmd::kHelpTopics);
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would skip it.
    qputenv("VELORA_DATA_DIR", data);
    QCOMPARE(c.messages.Ids(), std::vector<int>{42125});
}

void FrameTest::splashClosesWhenClicked()
{
    QVERIFY(CAboutDlg::VersionText().startsWith(QStringLiteral("Version ")));
    QVERIFY(CAboutDlg::VersionText().contains(QRegularExpression(QStringLiteral("\\d+\\.\\d+"))));
    // The dialog has no parent and nobody here deletes it. QPointer turns null when the object is
    // destroyed, so it can be tested safely afterwards.
    QPointer<CAboutDlg> splash = new CAboutDlg(nullptr);
    splash->ShowAsSplash(4000);
    QVERIFY(splash->isVisible());
    QTest::mouseClick(splash, Qt::LeftButton);
    // A deletion put off with deleteLater waits for the event loop, and none is running in this
    // function. Delivering the pending events here carries it out, without which the pointer would
    // still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
}

// Supplies main and runs the private slots as tests. The moc file is included below because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
