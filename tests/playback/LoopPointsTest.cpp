// The Set Loop Points dialog (its buttons, checks as typed, changes applied at once, loop points
// dragged elsewhere shown in it) and the Now Playing window with the check mark of its command.

#include "PlaybackSupport.h"

#include "composer/frame/CommandIds.h"
#include "composer/playback/NowPlayingWnd.h"
#include "composer/playback/SetLoopPointsDlg.h"
#include "interfaces/fieldkit/TimeText.h"
#include "widgets/TimeEdit.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

using namespace playtest;

namespace {

using Dlg = CSetLoopPointsDlg;

// Opens the dialog by its command, as a user would. A QVERIFY cannot be used in a function that
// returns a reference, so a dialog that stays closed ends the whole program through qFatal.
CSetLoopPointsDlg& OpenDialog(Player& p)
{
    p.Frame().RunCommand(cmd::kSetLoopPoints);
    CSetLoopPointsDlg* dialog = p.Playback().LoopDialog();
    if (!dialog || !dialog->isVisible())
        qFatal("the Set Loop Points dialog did not open");
    return *dialog;
}

std::pair<int, int> LoopPoints(Player& p) { return {p.Doc().GetInfo().m_loopStart, p.Doc().GetInfo().m_loopEnd}; }

// Selecting all first makes the keys replace the old entry. They arrive one at a time, so the
// dialog also sees every half-typed state on the way.
void Type(CTimeEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

} // namespace

// Each test makes its own Player, so loop points, dialog and window start afresh every time. The
// shared m_folders is built before the first Player and outlives the last.
class LoopPointsTest : public QObject {
    Q_OBJECT

private slots:
    void dialogShowsTheCompositionsLoopPoints();
    // Qt Test pairs this with buttons() by the _data suffix and runs buttons() once for each row.
    void buttons_data();
    void buttons();
    void typedEntriesAreCheckedAndAppliedAtOnce();
    void loopPointsFromAViewShowInTheDialog();
    void okAndCloseOnlyHide();
    void nowPlayingShowsThePositionAndChecksItsCommand();

private:
    TestFolders m_folders;
};

void LoopPointsTest::dialogShowsTheCompositionsLoopPoints()
{
    Player p;
    QVERIFY(p.Enabled(cmd::kSetLoopPoints));
    // Three beats of 768 ticks make a measure of 2304. So 768 shows as 1:02:000, and 2305, one
    // tick into the second measure, as 2:01:001.
    p.Doc().GetInfo().m_beatsPerCycle = 3;
    p.Doc().SetLoopPoints(768, 2304 + 1);
    CSetLoopPointsDlg& dialog = OpenDialog(p);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Loop Points"));
    QCOMPARE(dialog.BeginEdit()->text(), QStringLiteral("1:02:000"));
    QCOMPARE(dialog.EndEdit()->text(), QStringLiteral("2:01:001"));
    QVERIFY(dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.Button(Dlg::kBeginNextBeat)->toolTip(), QStringLiteral("Next Beat"));
    QCOMPARE(dialog.Button(Dlg::kEndToEnd)->toolTip(), QStringLiteral("End"));
    // Showing it changes nothing in the composition.
    QCOMPARE(LoopPoints(p), std::make_pair(768, 2305));
    // The same dialog comes back on the next command.
    p.Frame().RunCommand(cmd::kSetLoopPoints);
    // The addresses are compared: the command must show the existing dialog, not make a second
    // one.
    QCOMPARE(p.Playback().LoopDialog(), &dialog);
}

void LoopPointsTest::buttons_data()
{
    QTest::addColumn<int>("begin");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("newBegin");
    QTest::addColumn<int>("newEnd");
    // Four beats of 768 to the measure; the composition is 16 beats long.
    QTest::newRow("next beat on a begin of 768") << 768 << 6000 << int(Dlg::kBeginNextBeat) << 1536 << 6000;
    // A step goes to the next boundary, not a fixed distance on: 800 lies in the beat from 768 to
    // 1536 and moves 736 ticks.
    QTest::newRow("next beat inside a beat") << 800 << 6000 << int(Dlg::kBeginNextBeat) << 1536 << 6000;
    QTest::newRow("next measure of the begin") << 100 << 6000 << int(Dlg::kBeginNextMeasure) << 3072 << 6000;
    // The next beat would be 1536, past the end at 1000, so neither point moves.
    QTest::newRow("begin past the end is ignored") << 768 << 1000 << int(Dlg::kBeginNextBeat) << 768 << 1000;
    QTest::newRow("previous beat of the begin") << 1536 << 6000 << int(Dlg::kBeginPreviousBeat) << 768 << 6000;
    QTest::newRow("previous measure of the begin") << 3500 << 6000 << int(Dlg::kBeginPreviousMeasure) << 3072 << 6000;
    QTest::newRow("beginning") << 3500 << 6000 << int(Dlg::kBeginToStart) << 0 << 6000;
    // From a point already on a boundary the step goes back a whole measure, 3072 to 0. The end
    // may meet the begin, so this is accepted.
    QTest::newRow("previous measure on an end of 3072") << 0 << 3072 << int(Dlg::kEndPreviousMeasure) << 0 << 0;
    // The same step to 0 would now put the end before the begin at 768.
    QTest::newRow("previous measure below the begin is ignored")
        << 768 << 3072 << int(Dlg::kEndPreviousMeasure) << 768 << 3072;
    QTest::newRow("previous beat of the end") << 0 << 3072 << int(Dlg::kEndPreviousBeat) << 0 << 2304;
    QTest::newRow("next beat of the end") << 0 << 3072 << int(Dlg::kEndNextBeat) << 0 << 3840;
    // 3000 is still inside the first measure, so its close at 3072 is only 72 ticks away.
    QTest::newRow("next measure of the end") << 0 << 3000 << int(Dlg::kEndNextMeasure) << 0 << 3072;
    // The expected end is 12220, a little short of the 12288 ticks that 16 whole beats take.
    QTest::newRow("end") << 0 << 100 << int(Dlg::kEndToEnd) << 0 << 15 * 768 + 700;
}

void LoopPointsTest::buttons()
{
    QFETCH(int, begin);
    QFETCH(int, end);
    QFETCH(int, button);
    QFETCH(int, newBegin);
    QFETCH(int, newEnd);
    Player p;
    p.Tracks(1, 16);
    p.Doc().SetLoopPoints(begin, end);
    CSetLoopPointsDlg& dialog = OpenDialog(p);
    dialog.Button(button)->click();
    QCOMPARE(dialog.BeginEdit()->GetTime(), newBegin);
    QCOMPARE(dialog.EndEdit()->GetTime(), newEnd);
    // The composition must already hold the new points, since OK has not been pressed.
    QCOMPARE(LoopPoints(p), std::make_pair(newBegin, newEnd));
}

void LoopPointsTest::typedEntriesAreCheckedAndAppliedAtOnce()
{
    Player p;
    // Cleared first, so that the check further down sees only what the dialog does.
    p.Doc().SetModifiedFlag(false);
    CSetLoopPointsDlg& dialog = OpenDialog(p);
    Type(dialog.EndEdit(), QStringLiteral("3:01:000"));
    // Measures and beats count from 1, so 3:01:000 is two whole measures in, 2 * 3072 = 6144.
    QCOMPARE(LoopPoints(p), std::make_pair(0, 6144));
    QVERIFY(dialog.OkButton()->isEnabled());
    QVERIFY(dialog.OkButton()->toolTip().isEmpty());
    QVERIFY(!p.Doc().IsModified()); // loop points are not stored data

    // Half-typed: OK is disabled and says why; the composition keeps what was valid.
    Type(dialog.BeginEdit(), QStringLiteral("2:"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.OkButton()->toolTip(),
             QStringLiteral("Invalid time format. Enter time in the format [-]<measures:beats:ticks>"));
    QCOMPARE(LoopPoints(p), std::make_pair(0, 6144));
    // Typed on to 2:01:000, before the end: applied.
    QTest::keyClicks(dialog.BeginEdit(), QStringLiteral("01:000"));
    // The last keys were added to the "2:" already there, without selecting it; 2:01:000 is one
    // measure in, 3072.
    QCOMPARE(LoopPoints(p), std::make_pair(3072, 6144));
    // A begin after the end.
    Type(dialog.BeginEdit(), QStringLiteral("4:01:000"));
    // 4:01:000 is 9216, past the end at 6144, so the entry is well formed but still refused.
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.ErrorText(), QStringLiteral("Loop begin time must be less than loop end time"));
    QCOMPARE(LoopPoints(p), std::make_pair(3072, 6144));
    // Equal loop points are allowed.
    Type(dialog.BeginEdit(), QStringLiteral("3:01:000"));
    QVERIFY(dialog.OkButton()->isEnabled());
    QCOMPARE(LoopPoints(p), std::make_pair(6144, 6144));
}

void LoopPointsTest::loopPointsFromAViewShowInTheDialog()
{
    Player p;
    CSetLoopPointsDlg& dialog = OpenDialog(p);
    // With true as the last argument the dialog takes over the new points, as when they were
    // dragged in a view.
    p.Playback().OnLoopPointsChanged(768, 1536, true);
    QCOMPARE(LoopPoints(p), std::make_pair(768, 1536));
    QCOMPARE(dialog.BeginEdit()->text(), QStringLiteral("1:02:000"));
    QCOMPARE(dialog.EndEdit()->text(), QStringLiteral("1:03:000"));
    // From the dialog itself its fields are left as typed.
    Type(dialog.EndEdit(), QStringLiteral("1:04:0"));
    p.Playback().OnLoopPointsChanged(768, 2304, false);
    // A refresh would have written 2304 as 1:04:000 and disturbed the user in the middle of
    // typing.
    QCOMPARE(dialog.EndEdit()->text(), QStringLiteral("1:04:0"));
}

void LoopPointsTest::okAndCloseOnlyHide()
{
    Player p;
    CSetLoopPointsDlg& dialog = OpenDialog(p);
    dialog.OkButton()->click();
    QVERIFY(!dialog.isVisible());
    // The dialog is hidden, not deleted, so the reference held here stays usable when it is opened
    // again.
    QCOMPARE(p.Playback().LoopDialog(), &dialog);
    OpenDialog(p);
    // The Close button is found by its caption among the dialog's push buttons.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Close"))
            button->click();
    QVERIFY(!dialog.isVisible());
}

void LoopPointsTest::nowPlayingShowsThePositionAndChecksItsCommand()
{
    Player p;
    p.Frame().show();
    p.Frame().UpdateCommands();
    QAction* command = p.Frame().Action(cmd::kPlayPosition);
    QVERIFY(command->isEnabled());
    QVERIFY(!command->isChecked());
    p.Frame().RunCommand(cmd::kPlayPosition);
    CNowPlayingWnd* window = p.Playback().NowPlaying();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Now Playing"));
    QCOMPARE(window->Text(), QStringLiteral("1:01:000"));
    // The test does not call UpdateCommands again, so the check mark has to follow the window by
    // itself.
    QVERIFY(command->isChecked());

    p.Tracks(1, 16);
    p.Frame().RunCommand(cmd::kPlay);
    p.Advance(1.0);
    // Compared with the player's own cursor, not a fixed tick, so the test does not depend on how
    // far one second of playing leads.
    QCOMPARE(window->Position(), p.Cursor());
    QCOMPARE(window->Text(), QString::fromStdString(Time2Str(p.Cursor(), 3072, 768, 1)));

    // Closed through the window, not the command, and the check mark must still go.
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(!command->isChecked());
    p.Frame().RunCommand(cmd::kPlayPosition);
    // Closing kept the window, and the command shows the same one again.
    QCOMPARE(p.Playback().NowPlaying(), window);
    QVERIFY(command->isChecked());
}

// The class is declared in a .cpp file, so the code moc makes for its Q_OBJECT has to be included
// here, after the class.
QTEST_MAIN(LoopPointsTest)
#include "LoopPointsTest.moc"
