// The transport bar on a running composer: the input ports from the engine, the apply rules of its
// fields (Enter, spin, focus), tempos reaching the playing performances at once, the output volume,
// positions into the cursor and back, and its keys.

#include "PlaybackSupport.h"

#include "composer/frame/CommandIds.h"
#include "composer/transport/TransportBar.h"
#include "widgets/NumEdit.h"
#include "widgets/TimeEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace playtest;

namespace {

// Types into the transport bar's fields, picks ports and runs commands on a live composer, then
// compares the fields with the audio engine, the playback settings and the document's cursor.
// Values are checked on both sides, because a field can show a number that has not been applied
// yet. The Enter helper stands for a finished input, while tests that type without it check the
// rule for leaving a field. Advance moves playback on between the checks. Tests that depend on
// focus show the frame first.
CTransportBar& Bar(Player& p) { return p.Frame().TransportBar(); }

// A spin box keeps its line edit behind a protected accessor, so it is found as a child object.
QString SelectedText(QAbstractSpinBox* field) { return field->findChild<QLineEdit*>()->selectedText(); }

// Types `text` over the field's text, then presses Enter.
void Enter(QAbstractSpinBox* field, const QString& text)
{
    field->setFocus();
    // With everything selected, the first typed key replaces the old text; otherwise 60 would be
    // inserted into 120.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TransportBarTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the other tests, so the first one starts without an
    // active window.
    void initTestCase() { QApplication::setActiveWindow(nullptr); }
    void noInputPortIsSaidOnceAtStart();
    void inputPortsComeFromTheEngine();
    void changingThePortWhilePlayingStopsPlayback();
    void mainTempoReachesThePlayingPerformanceAtOnce();
    void tanpuraTempoAndSpinsApplyToo();
    void volumeSetsTheOutputGain();
    void positionMovesTheCursorAndFollowsIt();
    void invalidPositionIsRefused();
    void tabGoesRoundTheBar();
    void tempoAndVolumeCommandsFocusTheirFields();

private:
    TestFolders m_folders;
};

void TransportBarTest::noInputPortIsSaidOnceAtStart()
{
    Player p;
    QCOMPARE(p.startupMessages, std::vector<int>{42127});
    QCOMPARE(Bar(p).PortList()->count(), 0);
    QCOMPARE(p.Audio().m_inputAvailable, 0);
    // Gives a delayed second message the chance to appear; without this the check for no further
    // messages would prove little.
    RunMainLoopBriefly();
    QVERIFY(p.messages.Ids().empty());
}

void TransportBarTest::inputPortsComeFromTheEngine()
{
    // The callback adds the ports while the Player is being set up, early enough that the start
    // finds them and has no message to show.
    Player p([](CVLAudio& audio) {
        audio.AddTestInputPort("Keyboard A");
        audio.AddTestInputPort("Keyboard B");
    });
    QVERIFY(p.startupMessages.empty());
    QComboBox* ports = Bar(p).PortList();
    QCOMPARE(ports->count(), 2);
    QVERIFY(ports->itemText(0).contains(QStringLiteral("Keyboard A")));
    QCOMPARE(ports->currentIndex(), 0);
    QCOMPARE(p.Audio().m_inputAvailable, 1);
    // Checked before the name is read, since a failed QVERIFY leaves the test and so avoids using
    // a null port.
    QVERIFY(p.Audio().GetMidiInputPort());
    QVERIFY(QString::fromStdString(p.Audio().GetMidiInputPort()->GetName()).contains(QStringLiteral("Keyboard A")));
}

void TransportBarTest::changingThePortWhilePlayingStopsPlayback()
{
    Player p([](CVLAudio& audio) {
        audio.AddTestInputPort("Keyboard A");
        audio.AddTestInputPort("Keyboard B");
    });
    p.Tracks(1, 16);
    p.Frame().RunCommand(cmd::kPlay);
    p.Advance(0.3);
    QVERIFY(p.Audio().IsPlaying());
    QComboBox* ports = Bar(p).PortList();
    ports->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for choices made by the
    // user, so the test sends it itself.
    emit ports->activated(1);
    // The stop is checked after a little more playing time, so it need not be complete when the
    // signal returns.
    p.Advance(0.1);
    QVERIFY(!p.Audio().IsPlaying());
    QVERIFY(QString::fromStdString(p.Audio().GetMidiInputPort()->GetName()).contains(QStringLiteral("Keyboard B")));
}

void TransportBarTest::mainTempoReachesThePlayingPerformanceAtOnce()
{
    Player p;
    p.Frame().show();
    p.Tracks(1, 32);
    QCOMPARE(Bar(p).MainTempoEdit()->text(), QStringLiteral("120"));
    p.Frame().RunCommand(cmd::kPlay);
    p.Advance(1.0);
    // Taken just before the tempo change, so the distance measured later holds only what was
    // played at the new tempo.
    const int before = p.Cursor();
    Enter(Bar(p).MainTempoEdit(), QStringLiteral("60"));
    QCOMPARE(Bar(p).AppliedMainTempo(), 60.0f);
    // The playback settings must change along with the bar, since the second start below is also
    // expected to play at 60.
    QCOMPARE(p.app.Playback().mainTempo, 60.0f);
    QCOMPARE(SelectedText(Bar(p).MainTempoEdit()), QStringLiteral("60"));
    p.Advance(1.0);
    // One beat a second now.
    QVERIFY2(std::abs(p.Cursor() - before - 768) <= 160, qPrintable(QString::number(p.Cursor() - before)));
    // The next start plays at the new tempo as well.
    p.Frame().RunCommand(cmd::kStop);
    p.Frame().RunCommand(cmd::kPlayFromBeginning);
    p.Advance(1.0);
    // Playing from the beginning makes the cursor itself the distance covered, so no earlier
    // position is subtracted.
    QVERIFY2(std::abs(p.Cursor() - 768) <= 160, qPrintable(QString::number(p.Cursor())));
}

void TransportBarTest::tanpuraTempoAndSpinsApplyToo()
{
    Player p;
    p.Frame().show();
    Enter(Bar(p).TanpuraTempoEdit(), QStringLiteral("90"));
    QCOMPARE(p.app.Playback().tanpuraTempo, 90.0f);
    // An arrow step applies at once: ten beats per minute.
    Bar(p).MainTempoEdit()->stepBy(1);
    QCOMPARE(p.app.Playback().mainTempo, 130.0f);
    // Leaving a field applies what it shows.
    Bar(p).TanpuraTempoEdit()->setFocus();
    Bar(p).TanpuraTempoEdit()->selectAll();
    // No Enter follows, so the field shows 75 while the applied tempo must stay at 90 until the
    // focus moves away.
    QTest::keyClicks(Bar(p).TanpuraTempoEdit(), QStringLiteral("75"));
    QCOMPARE(p.app.Playback().tanpuraTempo, 90.0f);
    Bar(p).VolumeEdit()->setFocus();
    QCOMPARE(p.app.Playback().tanpuraTempo, 75.0f);
}

void TransportBarTest::volumeSetsTheOutputGain()
{
    Player p;
    p.Frame().show();
    QCOMPARE(Bar(p).VolumeEdit()->GetNumber(), 127.0); // the output starts at full gain
    QCOMPARE(p.app.Playback().volume, 127);
    // Zero is a valid volume and has to reach the engine as silence, not be taken for an empty
    // field.
    Enter(Bar(p).VolumeEdit(), QStringLiteral("0"));
    QCOMPARE(p.Audio().GetOutputVolume(), 0);
    QCOMPARE(p.app.Playback().volume, 0);
    Enter(Bar(p).VolumeEdit(), QStringLiteral("127"));
    QCOMPARE(p.Audio().GetOutputVolume(), CVLAudio::kMaxOutputVolume);
    Enter(Bar(p).VolumeEdit(), QStringLiteral("64"));
    // The field's 0 to 127 is scaled to the engine's range and the fraction cut off. Multiplying
    // by 1.0 / 127 can round differently from dividing by 127, so the expression's form matters to
    // an exact comparison.
    QCOMPARE(p.Audio().GetOutputVolume(), static_cast<int>(CVLAudio::kMaxOutputVolume * 64 * (1.0 / 127)));
}

void TransportBarTest::positionMovesTheCursorAndFollowsIt()
{
    Player p;
    p.Frame().show();
    CTimeEdit* position = Bar(p).PositionEdit();
    Enter(position, QStringLiteral("2:01:000"));
    // Measures and beats count from one, so the first beat of measure 2 is four beats in: 4 × 768
    // = 3072.
    QCOMPARE(p.Cursor(), 3072);
    // The cursor's moves show in the field when the bar is to be told.
    p.Doc().SetCursorPos(768, CompositionDocument::kAbsolute, true);
    QCOMPARE(position->text(), QStringLiteral("1:02:000"));
    p.Doc().SetCursorPos(1536, CompositionDocument::kAbsolute, false);
    // The last argument was false, so the field still shows the earlier position although the
    // cursor already stands at 1536.
    QCOMPARE(position->text(), QStringLiteral("1:02:000"));
    // Measures follow the composition's beats per cycle.
    p.Doc().GetInfo().m_beatsPerCycle = 3;
    // 2304 ticks are three beats. With three beats to a cycle that is the start of measure 2; with
    // four it would read 1:04:000.
    p.Doc().SetCursorPos(2304, CompositionDocument::kAbsolute, true);
    QCOMPARE(position->text(), QStringLiteral("2:01:000"));
    // And during playback it follows the play position.
    p.Tracks(1, 16);
    p.Frame().RunCommand(cmd::kPlayFromBeginning);
    p.Advance(1.0);
    QCOMPARE(position->GetTime(), p.Cursor());
}

void TransportBarTest::invalidPositionIsRefused()
{
    Player p;
    p.Frame().show();
    p.Doc().SetCursorPos(768, CompositionDocument::kAbsolute, true);
    Enter(Bar(p).PositionEdit(), QStringLiteral("1:09:000")); // there is no ninth beat
    QCOMPARE(p.messages.Ids(), std::vector<int>{42049});
    QCOMPARE(p.messages.Messages().front().icon, MessageIcon::Warning);
    QCOMPARE(p.Cursor(), 768);
    // Focus stays and the whole text is selected, so the refused entry can be typed over at once.
    QVERIFY(Bar(p).PositionEdit()->hasFocus());
    QCOMPARE(SelectedText(Bar(p).PositionEdit()), QStringLiteral("1:09:000"));
}

void TransportBarTest::tabGoesRoundTheBar()
{
    Player p;
    p.Frame().show();
    // The first field is listed again at the end, so the loop also checks the step from the last
    // field back to the first.
    QWidget* order[] = {Bar(p).MainTempoEdit(), Bar(p).TanpuraTempoEdit(), Bar(p).VolumeEdit(),
                        Bar(p).PositionEdit(), Bar(p).PortList(), Bar(p).MainTempoEdit()};
    order[0]->setFocus();
    for (std::size_t i = 1; i < std::size(order); ++i) {
        // The key goes to whichever widget has the focus now, so each step relies on the one
        // before it having landed correctly.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // QCOMPARE wants both sides to have the same type, hence the cast to QWidget.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Bar(p).PortList()));
}

void TransportBarTest::tempoAndVolumeCommandsFocusTheirFields()
{
    Player p;
    p.Frame().show();
    p.Frame().RunCommand(cmd::kTempo);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Bar(p).MainTempoEdit()));
    // The old value is selected as well, so a number typed right after the command replaces it.
    QCOMPARE(SelectedText(Bar(p).MainTempoEdit()), QStringLiteral("120"));
    p.Frame().RunCommand(cmd::kVolume);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Bar(p).VolumeEdit()));
    QCOMPARE(SelectedText(Bar(p).VolumeEdit()), QStringLiteral("127"));
}

QTEST_MAIN(TransportBarTest)
#include "TransportBarTest.moc"
