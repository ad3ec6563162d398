// The dialogs as a user fills them in: OK disabled with the reason as its tooltip while an entry is
// wrong, the values they hand back, and Track Properties giving everything back on Cancel.

#include "RecordingEngine.h"
#include "TestFolders.h"
#include "tests/support/RecordingMessageSink.h"

#include "composer/document/VLDoc.h"
#include "composer/frame/GeneralOptionsDlg.h"
#include "widgets/MessageBoxSink.h"
#include "composer/frame/TrackPropertiesDlg.h"
#include "composer/frame/ValueDialogs.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/sharedtab/Instruments.h"
#include "scorekit/options/ComposerOptions.h"
#include "widgets/NoteEdit.h"
#include "widgets/NumEdit.h"
#include "widgets/TimeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTest>

namespace {

using Lines = std::vector<std::string>;

// Gives the string table's text for an id, to compare with tooltips. The length is passed
// explicitly, so the text need not end in a zero byte.
QString Text(int id) { return QString::fromUtf8(LoadString(id).data(), static_cast<qsizetype>(LoadString(id).size())); }

// Replaces the text of a field at once, as typing or pasting it would.
void Type(QWidget* field, const QString& text)
{
    // Takes either a line edit or a widget that contains one. The field must be one of the two,
    // since the pointer is used below without a further test.
    QLineEdit* line = qobject_cast<QLineEdit*>(field);
    if (!line)
        line = field->findChild<QLineEdit*>();
    line->selectAll();
    // insert() replaces the selection and passes through the field's validator, which setText()
    // would bypass. The dialog sees the new text in one step, without half-typed stages.
    line->insert(text);
}

// Sends one key at a time, so the box goes through each prefix: "16" is first "1", and "Bansuri"
// is first several incomplete names. Checks after the call concern the final text.
void TypeEdited(QComboBox* box, const QString& text)
{
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

void Choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand for handlers that listen to it.
    emit box->activated(index);
}

} // namespace

// Apart from the message box test, no dialog runs an event loop of its own. Each is built on the
// stack, its fields are changed directly, and accept(), reject() or a click ends it.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once before the other tests. The folders then stay until the test object is
    // destroyed, so the tests share them.
    void initTestCase() { m_folders = std::make_unique<TestFolders>(); }
    void slideRefusesWhatIsNoTime();
    void goToTimeReturnsTheLastValidTime();
    void timeStretchRange_data();
    void timeStretchRange();
    void transposeAndVelocityValues();
    void findNoteKeepsItsCriteria();
    void trackPropertiesChannelChecks();
    void trackPropertiesKeyPlusChecks();
    void trackPropertiesModeRefillsInstruments();
    void trackPropertiesCancelRestoresEverything();
    void trackPropertiesOkSoundsTheNewInstrument();
    void generalOptionsStoreTheirValues();
    void generalOptionsRefuseBadEntries();
    void messageBoxesShowTheNamedIconAndButtons();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void DialogsTest::slideRefusesWhatIsNoTime()
{
    // 3072 is the length of a measure: four beats of 768 ticks.
    CSlideDlg dialog(nullptr, 3072);
    QVERIFY(dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.TimeField()->text(), QStringLiteral("0:00:000"));
    Type(dialog.TimeField(), QStringLiteral("1:9:000"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.OkButton()->toolTip(), Text(42049));
    // Should the string table have no text for the id, the comparison above would hold between two
    // empty strings; this rules that out.
    QVERIFY(!dialog.OkButton()->toolTip().isEmpty());
    // The measure part is 0 and cannot carry a sign, so the minus has to be taken from the text.
    // One beat back gives -768.
    Type(dialog.TimeField(), QStringLiteral("-0:01:000"));
    QVERIFY(dialog.OkButton()->isEnabled());
    QVERIFY(dialog.OkButton()->toolTip().isEmpty());
    // A real click also tests that the button is connected to accepting the dialog, which calling
    // accept() would skip.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Shift(), -768);
}

void DialogsTest::goToTimeReturnsTheLastValidTime()
{
    CGoToTimeDlg dialog(nullptr, 3 * 768, 2 * 768);
    // Positions count measures and beats from 1, unlike the lengths in the slide dialog. Two beats
    // after the start, in a measure of three, is measure 1, beat 3.
    QCOMPARE(dialog.TimeField()->text(), QStringLiteral("1:03:000"));
    Type(dialog.TimeField(), QStringLiteral("3:01:000"));
    // Cutting off the ticks leaves an incomplete time, so OK goes off although the entry before it
    // was valid.
    Type(dialog.TimeField(), QStringLiteral("3:01:"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    Type(dialog.TimeField(), QStringLiteral("2:02:010"));
    dialog.accept();
    // 2:02:010 is one full measure of 3 * 768 = 2304, one beat of 768 and 10 ticks, 3082 in all.
    QCOMPARE(dialog.Time(), 3 * 768 + 768 + 10);
}

void DialogsTest::timeStretchRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The accepted range is 1 to 10000 with both ends included, and fractions are allowed inside
    // it. An empty field counts as wrong, not as the initial 100.
    QTest::newRow("half a percent") << "0.5" << false;
    QTest::newRow("one percent") << "1" << true;
    QTest::newRow("the largest") << "10000" << true;
    QTest::newRow("beyond the largest") << "10001" << false;
    QTest::newRow("a fraction") << "150.5" << true;
    QTest::newRow("nothing") << "" << false;
}

void DialogsTest::timeStretchRange()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    CTimeStretchDlg dialog(nullptr);
    QCOMPARE(dialog.NumberField()->text(), QStringLiteral("100"));
    Type(dialog.NumberField(), typed);
    QCOMPARE(dialog.OkButton()->isEnabled(), accepted);
    // The tooltip is tied to the button's state: the reason while OK is off, and empty as soon as
    // it is on.
    QCOMPARE(dialog.OkButton()->toolTip(), accepted ? QString() : Text(42054));
    if (accepted) {
        dialog.accept();
        // Percentage() is read only after accept(), and only for accepted rows.
        QCOMPARE(dialog.Percentage(), typed.toFloat());
    }
}

void DialogsTest::transposeAndVelocityValues()
{
    CTrackTransposeDlg transpose(nullptr);
    QCOMPARE(transpose.NumberField()->text(), QStringLiteral("1"));
    transpose.accept();
    QCOMPARE(transpose.Semitones(), 1);
    CTrackTransposeDlg down(nullptr);
    Type(down.NumberField(), QStringLiteral("-30"));
    down.accept();
    // Unlike the time stretch, a value out of range is not refused here but limited: -30 comes
    // back as -24, two octaves down.
    QCOMPARE(down.Semitones(), -24);

    CChangeVelocityDlg velocity(nullptr);
    QCOMPARE(velocity.NumberField()->text(), QStringLiteral("100"));
    Type(velocity.NumberField(), QStringLiteral("150"));
    velocity.accept();
    // The field holds a percentage and the dialog hands back a factor: 150 / 100 = 1.5.
    QCOMPARE(velocity.Factor(), 1.5f);
    CChangeVelocityDlg cancelled(nullptr);
    cancelled.reject();
    // After Cancel the factor is 1, which changes nothing when multiplied, so a caller that
    // applied it would leave the velocities alone.
    QCOMPARE(cancelled.Factor(), 1.0f);
}

void DialogsTest::findNoteKeepsItsCriteria()
{
    // The criteria belong to the caller and outlive both dialogs. The inner block destroys the
    // first dialog, so whatever the second one shows must have come from here.
    FindNoteCriteria criteria;
    {
        CFindNoteDlg dialog(nullptr, &criteria, 3072);
        QCOMPARE(dialog.KeyField()->text(), QStringLiteral("C#5"));
        QCOMPARE(dialog.StartRelation()->currentText(), QString());
        QVERIFY(!dialog.StartTimeField()->isEnabled());
        // Entry 2 is ">=", as the stored relation shows below. Picking a relation opens only the
        // time field that belongs to it; the end time stays disabled.
        Choose(dialog.StartRelation(), 2);
        QVERIFY(dialog.StartTimeField()->isEnabled());
        QVERIFY(!dialog.EndTimeField()->isEnabled());
        Type(dialog.StartTimeField(), QStringLiteral("2:0:0"));
        QVERIFY(!dialog.OkButton()->isEnabled());
        QCOMPARE(dialog.OkButton()->toolTip(), Text(42049));
        Type(dialog.StartTimeField(), QStringLiteral("2:01:000"));
        QVERIFY(dialog.OkButton()->isEnabled());
        Type(dialog.KeyField(), QStringLiteral("G5"));
        dialog.accept();
    }
    QVERIFY(!criteria.notSet);
    QCOMPARE(criteria.startRelation, std::string(">="));
    // The start is a position counted from 1, so 2:01:000 lies one measure after the beginning, at
    // 3072.
    QCOMPARE(criteria.startTime, 3072);
    // Octaves hold 12 keys and C5 is 60, so G5, seven semitones higher, is 67.
    QCOMPARE(criteria.key, 67);
    // A relation nobody picked is stored as an empty string, which marks the end time as not part
    // of the search.
    QCOMPARE(criteria.endRelation, std::string());

    CFindNoteDlg again(nullptr, &criteria, 3072);
    QCOMPARE(again.StartRelation()->currentText(), QStringLiteral(">="));
    QCOMPARE(again.StartTimeField()->text(), QStringLiteral("2:01:000"));
    QCOMPARE(again.KeyField()->text(), QStringLiteral("G5"));
    again.reject();
    QCOMPARE(criteria.key, 67);
}

void DialogsTest::trackPropertiesChannelChecks()
{
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    doc.OnNewDocument();
    RecordingMessageSink messages; // the instrument picture may be missing
    CTrackPropertiesDlg dialog(nullptr, *doc.GetCurrentTrack(), doc);
    TypeEdited(dialog.ChannelBox(), QStringLiteral("16"));
    // An entry that is no channel is reported as -1, so the selected value must be checked before
    // use as a channel number.
    QCOMPARE(dialog.SelectedChannel(), -1);
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.OkButton()->toolTip(), Text(42048));
    TypeEdited(dialog.ChannelBox(), QStringLiteral("7"));
    QCOMPARE(dialog.SelectedChannel(), 7);
    QVERIFY(dialog.OkButton()->isEnabled());
    // The track already has the new channel although OK was not pressed. Edits go straight into
    // the document, which is why Cancel has work to do.
    QCOMPARE(int(doc.GetCurrentTrack()->m_channel), 7);
    QCOMPARE(dialog.m_changed, 1);
    dialog.reject();
}

void DialogsTest::trackPropertiesKeyPlusChecks()
{
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    doc.OnNewDocument();
    RecordingMessageSink messages;
    CTrackPropertiesDlg dialog(nullptr, *doc.GetCurrentTrack(), doc);
    // The transposition must be a whole number; a fraction is refused, not rounded, while a
    // negative number is fine.
    Type(dialog.TransposeEdit(), QStringLiteral("2.5"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.OkButton()->toolTip(), Text(42047));
    Type(dialog.TransposeEdit(), QStringLiteral("-3"));
    QVERIFY(dialog.OkButton()->isEnabled());
    dialog.accept();
    QCOMPARE(doc.GetCurrentTrack()->m_transpose, -3);
}

void DialogsTest::trackPropertiesModeRefillsInstruments()
{
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    doc.OnNewDocument();
    RecordingMessageSink messages;
    CTrackPropertiesDlg dialog(nullptr, *doc.GetCurrentTrack(), doc);
    QCOMPARE(dialog.InstrumentBox()->currentText(), QStringLiteral("Harmonium"));
    // The mode constant serves as the index in the mode box, so the order of the box's entries
    // must match the constants.
    Choose(dialog.ModeBox(), kModeTanpura);
    std::vector<std::string> tanpuras;
    GetInstrList(kModeTanpura, tanpuras);
    QCOMPARE(dialog.InstrumentBox()->count(), int(tanpuras.size()));
    // The old instrument does not exist in the new mode. The refilled box therefore takes the
    // first name of its list, and the track receives that instrument's id at once.
    QCOMPARE(dialog.InstrumentBox()->currentText(), QString::fromStdString(tanpuras.front()));
    QCOMPARE(doc.GetCurrentTrack()->m_instrument, instruments()[FindInstrument(tanpuras.front())].id);
    dialog.reject();
}

void DialogsTest::trackPropertiesCancelRestoresEverything()
{
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    doc.OnNewDocument();
    CTrack& track = *doc.GetCurrentTrack();
    // A value set before the dialog opens shows that Cancel restores what the track had and does
    // not merely reset it to 0.
    track.m_transpose = 2;
    RecordingMessageSink messages;
    CTrackPropertiesDlg dialog(nullptr, track, doc);
    // The mode has to come first, because changing it refills the instrument box from which the
    // next step picks a name.
    Choose(dialog.ModeBox(), kModePercussion);
    TypeEdited(dialog.InstrumentBox(), QStringLiteral("Dholak"));
    TypeEdited(dialog.ChannelBox(), QStringLiteral("5"));
    Type(dialog.VolumeEdit(), QStringLiteral("30"));
    Type(dialog.TransposeEdit(), QStringLiteral("-7"));
    dialog.NameEdit()->setText(QStringLiteral("Drums"));
    // These checks prove that the edits did reach the track; without them the restore below could
    // pass with nothing to undo.
    QCOMPARE(int(track.m_instrument), 22);
    QCOMPARE(int(track.m_channel), 5);
    QCOMPARE(int(track.m_volume), 30);
    QCOMPARE(track.m_transpose, -7);
    // Drops the calls made so far, among them those of the new document, so the last check covers
    // what reject() itself sends.
    engine.calls.clear();
    dialog.reject();
    QCOMPARE(int(track.m_mode), 0);
    QCOMPARE(int(track.m_instrument), 12);
    QCOMPARE(int(track.m_channel), 0);
    QCOMPARE(int(track.m_volume), 127);
    QCOMPARE(track.m_transpose, 2);
    QCOMPARE(track.m_name, std::string("Harmonium"));
    // The change mark is taken back too, so a caller that looks at it sees an untouched track.
    QCOMPARE(dialog.m_changed, 0);
    QVERIFY(engine.calls.empty()); // nothing was sent while the dialog was open
}

void DialogsTest::trackPropertiesOkSoundsTheNewInstrument()
{
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    doc.OnNewDocument();
    RecordingMessageSink messages;
    engine.calls.clear();
    CTrackPropertiesDlg dialog(nullptr, *doc.GetCurrentTrack(), doc);
    TypeEdited(dialog.InstrumentBox(), QStringLiteral("Bansur"));
    // An incomplete name is refused, not matched to the instrument that begins with it.
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.OkButton()->toolTip(), Text(42030));
    TypeEdited(dialog.InstrumentBox(), QStringLiteral("Bansuri"));
    QVERIFY(dialog.OkButton()->isEnabled());
    TypeEdited(dialog.ChannelBox(), QStringLiteral("3"));
    // Takes the first check box among the dialog's children, which the check of m_mute below shows
    // to be the mute box. Creating another check box ahead of it would make this test tick the
    // wrong one.
    dialog.findChildren<QCheckBox*>().front()->setChecked(true);
    dialog.accept();
    // The order counts: the old instrument 12 is unloaded, then 17 is downloaded to channel 3, and
    // only then is the program selected. The program call is expected twice.
    QCOMPARE(engine.calls, (Lines{"unload 12", "download 17 3", "program 17 3", "program 17 3"}));
    QCOMPARE(doc.GetCurrentTrack()->m_mute, 1);
    QCOMPARE(dialog.m_changed, 1);
}

void DialogsTest::generalOptionsStoreTheirValues()
{
    ComposerOptions options("parts");
    RecordingMessageSink messages;
    CGeneralOptionsDlg dialog(nullptr, options);
    // The default of 1.0 beat appears as a length, 0:01:000, with measures and beats counted from
    // 0.
    QCOMPARE(dialog.DurationEdit()->text(), QStringLiteral("0:01:000"));
    Type(dialog.DurationEdit(), QStringLiteral("0:02:000"));
    dialog.ReverbBox()->setChecked(true);
    Type(dialog.HorizontalZoomEdit(), QStringLiteral("80"));
    dialog.accept();
    QCOMPARE(options.m_defaultNoteBeats, 2.0f);
    QCOMPARE(options.m_useReverb, 1);
    QCOMPARE(options.m_horizontalZoom, 80);
    QCOMPARE(dialog.m_changed, 1);
    // Three settings changed, yet a single message appears for all of them.
    QCOMPARE(messages.Ids(), std::vector<int>{42104});
    QCOMPARE(messages.Messages().front().icon, MessageIcon::Information);

    // Nothing that needs a restart or a rescale: no message, no change reported.
    messages.Clear();
    CGeneralOptionsDlg again(nullptr, options);
    // Measures now have three beats. A stored length of 2 beats still reads 0:02:000 because it is
    // shorter than one measure.
    again.SetTimeScale(768, 3 * 768);
    QCOMPARE(again.DurationEdit()->text(), QStringLiteral("0:02:000"));
    again.accept();
    QCOMPARE(again.m_changed, 0);
    QVERIFY(messages.Ids().empty());
}

void DialogsTest::generalOptionsRefuseBadEntries()
{
    ComposerOptions options("parts");
    RecordingMessageSink messages;
    CGeneralOptionsDlg dialog(nullptr, options);
    Type(dialog.DurationEdit(), QStringLiteral("0:02"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.OkButton()->toolTip(), Text(42049));
    Type(dialog.DurationEdit(), QStringLiteral("0:03:000"));
    Type(dialog.VelocityEdit(), QStringLiteral("200"));
    // Calls accept() directly with OK enabled: the velocity is checked only at this point, not
    // while it is being typed like the duration.
    dialog.accept();
    // A dialog's result starts out as Rejected, so this value means that accept() returned without
    // closing it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected)); // still open
    QCOMPARE(messages.Ids(), std::vector<int>{0});
    QCOMPARE(int(options.m_auditionVelocity), 64);
    // The duration of 3 beats was valid, yet it is not stored either. One bad entry keeps the
    // whole set of options unchanged.
    QCOMPARE(options.m_defaultNoteBeats, 1.0f);
}

void DialogsTest::messageBoxesShowTheNamedIconAndButtons()
{
    MessageBoxSink sink(QStringLiteral("Velora"));
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString defaultText;
    // Looks at the box once it is up, then answers with Enter.
    const auto answerWithEnter = [&] {
        // ShowMessage() blocks in the box's own event loop, where this timer then fires. It must
        // be armed before each call, and the captured locals stay alive because the call returns
        // only after the answer.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            icon = box->icon();
            buttons = box->standardButtons();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    answerWithEnter();
    // Enter presses the default button, so the answer No shows that a Yes/No question defaults to
    // the choice that does nothing.
    QCOMPARE(ShowMessage(42053, MessageIcon::Question, MessageButtons::YesNo, {"Tabla"}), MessageAnswer::No);
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    answerWithEnter();
    QCOMPARE(ShowMessage(42104, MessageIcon::Information), MessageAnswer::Ok);
    QCOMPARE(icon, QMessageBox::Information);
    answerWithEnter();
    ShowMessage(42121, MessageIcon::Stop, MessageButtons::YesNoCancel, {"x"});
    // Stop has no icon of the same name in Qt and is shown as Critical.
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

// Creates a QApplication first, which the widgets and the modal box need.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
