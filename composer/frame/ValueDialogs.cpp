/*
 * Small dialogs that each ask for a value, plus one that collects search criteria. Each
 * constructor builds its fields and gives them starting values. The time and stretch fields enable
 * or disable OK through their textValidated signal. Results end up in a member of the dialog,
 * except that Find Note writes into the criteria object its caller supplied.
 */
#include "ValueDialogs.h"

#include "interfaces/framework/SharedTypes.h"
#include "widgets/NoteEdit.h"
#include "widgets/NumEdit.h"
#include "widgets/TimeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace {

constexpr int kInvalidTimeString = 42049;
constexpr int kInvalidStretchString = 42054;
// Negating the largest int still fits in an int, so the signed time range can be symmetric.
constexpr int kMaxTicks = std::numeric_limits<int>::max();

// A field with its unit written after it.
QWidget* WithUnit(QWidget* field, const QString& unit)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(new QLabel(unit));
    return row;
}

// Callers pass countFrom 0 with signed times for a length, as Slide does, and 1 with unsigned
// times for a position. An unsigned field starts its range at 0.
CTimeEdit* NewTimeField(int ticksPerMeasure, int countFrom, int signedTimes)
{
    auto* field = new CTimeEdit;
    field->SetFormat(ticksPerMeasure, kTicksPerBeat);
    field->CountFrom(countFrom, signedTimes);
    field->SetTimeRange(signedTimes ? -kMaxTicks : 0, kMaxTicks);
    return field;
}

} // namespace

CSlideDlg::CSlideDlg(QWidget* parent, int ticksPerMeasure)
    : CValidatingDialog(parent, tr("Slide")), m_time(NewTimeField(ticksPerMeasure, 0, 1))
{
    // A shift goes either way, so the field takes a leading minus and lengths down to minus the
    // longest one.
    Fields()->addRow(tr("&Shift by"), WithUnit(m_time, QStringLiteral("mm:bb:ttt")));
    m_time->setToolTip(tr("Measures:Beats:Ticks; a leading - shifts earlier"));
    // An invalid entry leaves m_shift at its last valid value and disables OK until the text is
    // corrected.
    connect(m_time, &CTimeEdit::textValidated, this, [this](bool valid) {
        if (!valid) {
            SetInvalid(Resource(kInvalidTimeString));
            return;
        }
        m_shift = m_time->GetTime();
        SetValid();
    });
    m_time->SetTime(0);
    // Reading the field again on OK makes the result independent of whether textValidated was
    // emitted for the final value.
    connect(this, &QDialog::accepted, this, [this] { m_shift = m_time->GetTime(); });
}

// m_result starts as `time` and follows each valid entry instead of waiting for OK, so it counts
// as the user's choice only when the dialog was accepted.
CGoToTimeDlg::CGoToTimeDlg(QWidget* parent, int ticksPerMeasure, int time)
    : CValidatingDialog(parent, tr("Go to Time")), m_time(NewTimeField(ticksPerMeasure, 1, 0)), m_result(time)
{
    Fields()->addRow(tr("&Go to time"), WithUnit(m_time, QStringLiteral("mm:bb:ttt")));
    connect(m_time, &CTimeEdit::textValidated, this, [this](bool valid) {
        if (!valid) {
            SetInvalid(Resource(kInvalidTimeString));
            return;
        }
        m_result = m_time->GetTime();
        SetValid();
    });
    m_time->SetTime(time);
}

CTimeStretchDlg::CTimeStretchDlg(QWidget* parent) : CValidatingDialog(parent, tr("Time-Stretch")), m_number(new CNumEdit)
{
    Fields()->addRow(tr("&Stretch"), WithUnit(m_number, QStringLiteral("%")));
    m_number->SetStep(10);
    m_number->SetRange(1, 10000);
    m_number->SetDecimals(2);
    connect(m_number, &CNumEdit::textValidated, this, [this] {
        const std::optional<double> typed = m_number->TypedNumber();
        // These limits repeat the ones given to SetRange, and both must change together. An entry
        // of 0.5 or 10001 disables OK, as does one that yields no number.
        if (typed && *typed >= 1.0 && *typed <= 10000.0)
            SetValid();
        else
            SetInvalid(Resource(kInvalidStretchString));
    });
    m_number->SetNumber(100);
    // The result stays a percentage: 150 is kept as 150, unlike the velocity dialog, which
    // converts to a factor.
    connect(this, &QDialog::accepted, this, [this] { m_percentage = static_cast<float>(m_number->GetNumber()); });
}

// No validation is connected, so OK stays enabled throughout and the value is read only when the
// dialog is accepted.
CTrackTransposeDlg::CTrackTransposeDlg(QWidget* parent)
    : CValidatingDialog(parent, tr("Track Transpose")), m_number(new CNumEdit)
{
    Fields()->addRow(tr("&Transpose by"), WithUnit(m_number, tr("seminotes")));
    m_number->SetRange(-24, 24);
    m_number->SetStep(1);
    m_number->SetNumber(1);
    connect(this, &QDialog::accepted, this,
            [this] { m_semitones = static_cast<int>(std::trunc(m_number->GetNumber())); });
}

CChangeVelocityDlg::CChangeVelocityDlg(QWidget* parent)
    : CValidatingDialog(parent, tr("Change Velocity")), m_number(new CNumEdit)
{
    Fields()->addRow(tr("&New Velocity"), WithUnit(m_number, QStringLiteral("%")));
    m_number->SetRange(0, 12700);
    m_number->SetStep(10);
    m_number->SetDecimals(2);
    m_number->SetNumber(100);
    // Turns the percentage into a factor: the initial 100 gives 1, 150 gives 1.5 and the upper
    // limit of 12700 gives 127.
    connect(this, &QDialog::accepted, this, [this] { m_factor = static_cast<float>(m_number->GetNumber() * 0.01); });
}

// `criteria` may be null. Otherwise it must outlive the dialog, because accept writes through the
// stored pointer.
CFindNoteDlg::CFindNoteDlg(QWidget* parent, FindNoteCriteria* criteria, int ticksPerMeasure)
    : CValidatingDialog(parent, tr("Find Note")),
      m_criteria(criteria),
      m_name(new QLineEdit),
      m_key(new CNoteEdit),
      m_velocity(new CNumEdit),
      m_startRelation(new QComboBox),
      m_startTime(NewTimeField(ticksPerMeasure, 1, 0)),
      m_endRelation(new QComboBox),
      m_endTime(NewTimeField(ticksPerMeasure, 1, 0)),
      m_wrap(new QCheckBox(tr("&Wrap Search")))
{
    // Starts from the previous search if there was one. A null pointer or criteria still marked
    // notSet gives the defaults of FindNoteCriteria.
    const FindNoteCriteria start = criteria && !criteria->notSet ? *criteria : FindNoteCriteria();
    // Only the captions change. The buttons keep their roles, so Find still runs accept and Close
    // still runs reject.
    OkButton()->setText(tr("&Find"));
    Buttons()->button(QDialogButtonBox::Cancel)->setText(tr("&Close"));

    const auto timeRow = [](QComboBox* relation, CTimeEdit* time) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(relation);
        layout->addWidget(time, 1);
        return row;
    };
    Fields()->addRow(tr("Note &Name"), m_name);
    Fields()->addRow(tr("Midi &Key"), m_key);
    Fields()->addRow(tr("&Velocity"), m_velocity);
    Fields()->addRow(tr("&Start Time"), timeRow(m_startRelation, m_startTime));
    Fields()->addRow(tr("&End Time"), timeRow(m_endRelation, m_endTime));
    Fields()->addRow(m_wrap);

    m_name->setText(QString::fromStdString(start.name));
    m_key->SetNoteRange(0, 128);
    m_key->SetStep(1);
    m_key->SetNote(start.key);
    m_velocity->SetRange(0, 127);
    m_velocity->SetNumber(start.velocity);
    for (QComboBox* relation : {m_startRelation, m_endRelation})
        for (const char* text : kRelations)
            relation->addItem(QString::fromLatin1(text));
    // The relation is stored as text and looked up again here. A text that is not in kRelations
    // gives -1, which leaves nothing selected and the time field disabled.
    m_startRelation->setCurrentIndex(m_startRelation->findText(QString::fromStdString(start.startRelation)));
    m_endRelation->setCurrentIndex(m_endRelation->findText(QString::fromStdString(start.endRelation)));
    m_startTime->SetTime(start.startTime);
    m_endTime->SetTime(start.endTime);
    m_wrap->setChecked(start.wrap);

    connect(m_startRelation, &QComboBox::currentIndexChanged, this, &CFindNoteDlg::EnableTimes);
    connect(m_endRelation, &QComboBox::currentIndexChanged, this, &CFindNoteDlg::EnableTimes);
    connect(m_startTime, &CTimeEdit::textValidated, this, &CFindNoteDlg::CheckTimes);
    connect(m_endTime, &CTimeEdit::textValidated, this, &CFindNoteDlg::CheckTimes);
    // The relations were selected before the connections were made, so the initial enabling has to
    // be done by hand.
    EnableTimes();
}

// A time can be entered only with a relation from the second entry onward: index 0 and the empty
// selection, -1, both disable the field.
void CFindNoteDlg::EnableTimes()
{
    m_startTime->setEnabled(m_startRelation->currentIndex() >= 1);
    m_endTime->setEnabled(m_endRelation->currentIndex() >= 1);
}

// An edit in either field tests both, so correcting one time does not enable OK while the other is
// still wrong.
void CFindNoteDlg::CheckTimes()
{
    if (m_startTime->IsTimeValid() && m_endTime->IsTimeValid())
        SetValid();
    else
        SetInvalid(Resource(kInvalidTimeString));
}

void CFindNoteDlg::accept()
{
    // Without a criteria object the dialog simply closes and the entries are dropped.
    if (m_criteria) {
        m_criteria->startTime = m_startTime->GetTime();
        m_criteria->endTime = m_endTime->GetTime();
        m_criteria->key = m_key->GetNote();
        m_criteria->velocity = static_cast<int>(m_velocity->GetNumber());
        m_criteria->wrap = m_wrap->isChecked();
        m_criteria->name = m_name->text().toStdString();
        // From now on these criteria count as set, so a dialog opened on them later shows these
        // entries instead of the defaults.
        m_criteria->notSet = false;
        m_criteria->endRelation = m_endRelation->currentText().toStdString();
        m_criteria->startRelation = m_startRelation->currentText().toStdString();
    }
    CValidatingDialog::accept();
}
