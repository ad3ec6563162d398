// The field edits as a dialog uses them: typed text is checked and reported at every change, the value
// is the last valid text kept inside the range, and the arrows step it.

#include "widgets/InPlaceTimeEdit.h"
#include "widgets/NoteEdit.h"
#include "widgets/NumEdit.h"
#include "widgets/TimeEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// Replaces the field's text by `text` at once, as a paste does; the field refuses the whole text when a
// character of it may not be typed.
void Type(QAbstractSpinBox& field, const QString& text)
{
    QLineEdit* line = field.findChild<QLineEdit*>();
    // With everything selected, the insert replaces the old text in one edit, so the field judges
    // the result as a whole. Had the text been cleared first, a refused insert would leave an
    // empty field instead of the old text.
    line->selectAll();
    line->insert(text);
}

// Types `text` key by key after emptying the field.
void TypeKeys(QAbstractSpinBox& field, const QString& text)
{
    // Clearing bypasses the keyboard, and each key is then judged alone, so a refused character is
    // dropped while the ones after it still arrive: "1a2" leaves "12".
    field.findChild<QLineEdit*>()->clear();
    QTest::keyClicks(&field, text);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the rows
// for the test of the same name, which then runs once per row.
class FieldEditsTest : public QObject {
    Q_OBJECT

private slots:
    void timeEditShowsPositionsAndLengths_data();
    void timeEditShowsPositionsAndLengths();
    void timeEditReadsTypedTimes_data();
    void timeEditReadsTypedTimes();
    void timeEditRefusesMinusUnlessSigned();
    void timeEditStepsByBeatsInsideItsRange();
    void inPlaceTimeEditEndsOnceWithEnterOrEscape();
    void numEditKeepsTypedTextAndClampsItsValue();
    void numEditStepsAndShowsDecimals();
    void noteEditReadsAndStepsNotes();
};

void FieldEditsTest::timeEditShowsPositionsAndLengths_data()
{
    QTest::addColumn<int>("countFrom");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::newRow("position 0") << 1 << 0 << "1:01:000";
    QTest::newRow("position of measure 2") << 1 << 3072 << "2:01:000";
    // A measure is 3072 ticks and a beat 768, so 3845 ticks are one measure, one beat and 5 ticks.
    // Counted from 1, that reads 2:02:005.
    QTest::newRow("position with ticks") << 1 << 3072 + 768 + 5 << "2:02:005";
    // Counted from 0, the beat field starts at 0 as well: 1536 / 768 gives beat 02, where a
    // position would show 03.
    QTest::newRow("length of two beats") << 0 << 1536 << "0:02:000";
    QTest::newRow("length of a measure") << 0 << 3072 << "1:00:000";
}

void FieldEditsTest::timeEditShowsPositionsAndLengths()
{
    QFETCH(int, countFrom);
    QFETCH(int, ticks);
    QFETCH(QString, text);
    CTimeEdit edit;
    edit.SetFormat(3072, 768);
    edit.CountFrom(countFrom, 0);
    edit.SetTime(ticks);
    QCOMPARE(edit.text(), text);
    QVERIFY(edit.IsTimeValid());
    QCOMPARE(edit.GetTime(), ticks);
}

void FieldEditsTest::timeEditReadsTypedTimes_data()
{
    QTest::addColumn<int>("countFrom");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("ticks"); // the time afterwards; 100 is the time set before typing
    QTest::newRow("position") << 1 << "2:01:000" << true << 3072;
    // (1 - 1) * 3072 + (2 - 1) * 768 + 5 = 773: leading zeros are optional when typing.
    QTest::newRow("unpadded fields") << 1 << "1:2:5" << true << 773;
    QTest::newRow("length") << 0 << "0:02:000" << true << 1536;
    // A measure of 3072 ticks has four beats, so a position's beat runs from 1 to 4. An invalid
    // text leaves the time at the 100 set before.
    QTest::newRow("beat beyond the measure") << 1 << "1:05:000" << false << 100;
    QTest::newRow("measure 0 as a position") << 1 << "0:01:000" << false << 100;
    // The tick field ends at 767, since 768 ticks are already the next beat.
    QTest::newRow("ticks of a whole beat") << 0 << "0:00:768" << false << 100;
    QTest::newRow("two fields") << 1 << "2:01" << false << 100;
    // The paste is refused whole, so the text of tick 100 remains, which is why the row expects a
    // valid field.
    QTest::newRow("letters are refused: the text stays") << 1 << "1x:01:000" << true << 100;
}

void FieldEditsTest::timeEditReadsTypedTimes()
{
    QFETCH(int, countFrom);
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(int, ticks);
    CTimeEdit edit;
    edit.SetFormat(3072, 768);
    edit.CountFrom(countFrom, 0);
    edit.SetTime(100);
    // The spy starts after SetTime, so it holds only the checks caused by typing.
    QSignalSpy checks(&edit, &CTimeEdit::textValidated);
    Type(edit, typed);
    // A refused text may report no check at all, and last() must not be called on an empty list.
    if (!checks.isEmpty())
        QCOMPARE(checks.last().at(0).toBool(), valid);
    QCOMPARE(edit.IsTimeValid(), valid);
    QCOMPARE(edit.GetTime(), ticks);
}

void FieldEditsTest::timeEditRefusesMinusUnlessSigned()
{
    CTimeEdit position;
    position.SetFormat(3072, 768);
    position.CountFrom(0, 0);
    // Typed key by key, only the minus is lost and the remaining characters still form a time.
    TypeKeys(position, QStringLiteral("-0:01:000"));
    QCOMPARE(position.text(), QStringLiteral("0:01:000"));

    CTimeEdit shift;
    shift.SetFormat(3072, 768);
    shift.CountFrom(0, 1);
    // The lower bound is -max rather than min, because negating the smallest int would overflow.
    shift.SetTimeRange(-std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    Type(shift, QStringLiteral("-0:01:000"));
    QVERIFY(shift.IsTimeValid());
    // The sign applies to the whole time, not to the measure field, which is 0 here and could not
    // carry it.
    QCOMPARE(shift.GetTime(), -768);
    shift.SetTime(-1536);
    QCOMPARE(shift.text(), QStringLiteral("-0:02:000"));
}

void FieldEditsTest::timeEditStepsByBeatsInsideItsRange()
{
    CTimeEdit edit;
    edit.SetFormat(3 * 768, 768);
    edit.CountFrom(1, 0);
    edit.SetTimeRange(0, 3000);
    QSignalSpy steps(&edit, &CTimeEdit::stepped);
    // No time has been set, so the field stands at 0, the lower end of its range, and offers no
    // step down.
    QVERIFY(!(edit.stepEnabled() & QAbstractSpinBox::StepDownEnabled));
    edit.stepBy(1);
    QCOMPARE(edit.GetTime(), 768);
    QCOMPARE(edit.text(), QStringLiteral("1:02:000"));
    edit.stepBy(3);
    // Three beats from 768 would reach 3072, so the step stops at 3000. With measures of 2304
    // ticks the remainder is 696, shown as 2:01:696.
    QCOMPARE(edit.GetTime(), 3000);
    QCOMPARE(edit.text(), QStringLiteral("2:01:696"));
    // One report per stepBy call, however many beats it covers.
    QCOMPARE(steps.count(), 2);
    edit.stepBy(1); // already at the end: nothing moves, nothing is reported
    QCOMPARE(steps.count(), 2);
    QVERIFY(!(edit.stepEnabled() & QAbstractSpinBox::StepUpEnabled));

    // A typed time beyond the range counts as the range's end.
    Type(edit, QStringLiteral("9:01:000"));
    // 9:01:000 is 8 * 2304 = 18432 ticks: the text is well formed and stays valid, and only the
    // value is held at 3000.
    QVERIFY(edit.IsTimeValid());
    QCOMPARE(edit.GetTime(), 3000);
}

void FieldEditsTest::inPlaceTimeEditEndsOnceWithEnterOrEscape()
{
    QWidget view;
    view.resize(300, 100);
    {
        // The last three numbers are the beat length, the count start and the time being edited:
        // 768 ticks counted from 1 show as 1:02:000.
        auto* editor = new CInPlaceTimeEdit(&view, QRect(10, 10, 100, 20), 3072, 768, 1, 768);
        QCOMPARE(editor->text(), QStringLiteral("1:02:000"));
        QSignalSpy ended(editor, &CInPlaceTimeEdit::editEnded);
        // The editor deletes itself after the edit ends, so a QPointer is needed to see it go
        // without touching a dead object.
        QPointer<CInPlaceTimeEdit> alive(editor);
        Type(*editor, QStringLiteral("3:01:000"));
        QTest::keyClick(editor, Qt::Key_Return);
        editor->EndEdit(); // a second end is not reported
        QCOMPARE(ended.count(), 1);
        // 3:01:000 lies two whole measures after the start: 2 * 3072 = 6144.
        QCOMPARE(ended.at(0).at(0).toInt(), 6144);
        QCOMPARE(ended.at(0).at(1).toBool(), true);
        // The deletion is deferred, which is why EndEdit could still be called above. No event
        // loop runs here, so the pending deletion has to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
    }
    {
        auto* editor = new CInPlaceTimeEdit(&view, QRect(10, 10, 100, 20), 3072, 768, 0, 768);
        QSignalSpy ended(editor, &CInPlaceTimeEdit::editEnded);
        Type(*editor, QStringLiteral("2:00:000"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(ended.count(), 1);
        // Escape reports the time the editor was opened with, not the typed 6144, and false for a
        // cancelled edit.
        QCOMPARE(ended.at(0).at(0).toInt(), 768);
        QCOMPARE(ended.at(0).at(1).toBool(), false);
    }
}

void FieldEditsTest::numEditKeepsTypedTextAndClampsItsValue()
{
    CNumEdit edit;
    edit.SetRange(1, 10000);
    edit.SetNumber(100);
    QCOMPARE(edit.text(), QStringLiteral("100"));
    QSignalSpy changes(&edit, &CNumEdit::valueChanged);

    Type(edit, QStringLiteral("10001"));
    QVERIFY(edit.IsNumber());
    QCOMPARE(edit.text(), QStringLiteral("10001")); // the text stays as typed
    QCOMPARE(edit.TypedNumber().value(), 10001.0);
    QCOMPARE(edit.GetNumber(), 10000.0);

    Type(edit, QStringLiteral("2.5"));
    QCOMPARE(edit.GetNumber(), 2.5);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().at(0).toDouble(), 2.5);

    // A lone minus may be typed, as a negative number begins with it, but it is not yet a number.
    Type(edit, QStringLiteral("-"));
    QVERIFY(!edit.IsNumber());
    QVERIFY(!edit.TypedNumber());
    QCOMPARE(edit.GetNumber(), 2.5); // the last number counts

    TypeKeys(edit, QStringLiteral("1a2"));
    QCOMPARE(edit.text(), QStringLiteral("12"));
}

void FieldEditsTest::numEditStepsAndShowsDecimals()
{
    CNumEdit edit;
    edit.SetRange(1.0, 1000.0);
    edit.SetStep(10.0);
    edit.SetDecimals(2);
    edit.SetNumber(95.5);
    // Two decimals are the most shown, not a fixed width: trailing zeros are dropped, so 95.5 is
    // not padded to 95.50.
    QCOMPARE(edit.text(), QStringLiteral("95.5"));
    edit.stepBy(1);
    QCOMPARE(edit.text(), QStringLiteral("105.5"));
    edit.stepBy(-20);
    // 105.5 - 20 * 10 = -94.5, which is held at the lower bound 1.
    QCOMPARE(edit.GetNumber(), 1.0);
    QCOMPARE(edit.text(), QStringLiteral("1"));
}

void FieldEditsTest::noteEditReadsAndStepsNotes()
{
    CNoteEdit edit;
    edit.SetNoteRange(0, 128);
    edit.SetNote(61);
    // The octave is the note divided by 12 and the name comes from the remainder: 61 = 5 * 12 + 1,
    // hence C#5.
    QCOMPARE(edit.text(), QStringLiteral("C#5"));
    QSignalSpy checks(&edit, &CNoteEdit::textValidated);

    Type(edit, QStringLiteral("g10"));
    QVERIFY(edit.IsNoteValid());
    // Small letters are read too, and 10 * 12 + 7 = 127 is the highest note.
    QCOMPARE(edit.GetNote(), 127);

    // The letters of a flat can be typed, but the name is not read as a note, so the last valid
    // note stays.
    Type(edit, QStringLiteral("Db5"));
    QVERIFY(!edit.IsNoteValid());
    QCOMPARE(checks.last().at(0).toBool(), false);
    QCOMPARE(edit.GetNote(), 127);

    // Above the highest note lies "no note", an empty text, where the range reaches 128.
    edit.stepBy(1);
    QCOMPARE(edit.GetNote(), 128);
    QCOMPARE(edit.text(), QString());
    QVERIFY(edit.IsNoteValid());
    edit.SetNoteRange(0, 127);
    // Narrowing the range pulls the current 128 down to 127, and with "no note" out of range an
    // empty text becomes invalid.
    QCOMPARE(edit.GetNote(), 127);
    QVERIFY(!(edit.stepEnabled() & QAbstractSpinBox::StepUpEnabled));
    Type(edit, QString());
    QVERIFY(!edit.IsNoteValid());

    edit.SetNote(59);
    // 59 is B4, so this step crosses into the next octave. It also replaces the invalid empty text
    // by a valid one.
    edit.stepBy(1);
    QCOMPARE(edit.text(), QStringLiteral("C5"));
    QVERIFY(edit.IsNoteValid());

    TypeKeys(edit, QStringLiteral("H5"));
    QCOMPARE(edit.text(), QStringLiteral("5"));
}

QTEST_MAIN(FieldEditsTest)
#include "FieldEditsTest.moc"
