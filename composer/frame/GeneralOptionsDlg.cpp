/*
 * Shows the general options in four groups and writes them back to the caller's ComposerOptions
 * when the dialog is accepted. The constructor loads the fields from the options, and SetTimeScale
 * then fills the duration, which is stored in beats but edited in ticks. The options are held by
 * reference, so they must outlive the dialog. Only accept changes them, and only after the
 * velocity has passed its check.
 */
#include "GeneralOptionsDlg.h"

#include "interfaces/framework/Messages.h"
#include "scorekit/options/ComposerOptions.h"
#include "widgets/NumEdit.h"
#include "widgets/TimeEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

constexpr int kInvalidTimeString = 42049;
constexpr int kRestartString = 42104;

// Hands the new form back through `fields`, so the constructor can reuse one pointer for group
// after group. The box starts without a parent and gets one when its row is added to the dialog's
// form.
QGroupBox* Group(const QString& title, QFormLayout*& fields)
{
    auto* group = new QGroupBox(title);
    fields = new QFormLayout(group);
    return group;
}

} // namespace

CGeneralOptionsDlg::CGeneralOptionsDlg(QWidget* parent, ComposerOptions& options)
    : CValidatingDialog(parent, tr("General Options")),
      m_options(options),
      m_audition(new QCheckBox(tr("Play note when clicked in piano roll view (Enable auditioning)"))),
      m_velocity(new CNumEdit),
      m_duration(new CTimeEdit),
      m_company(new QLineEdit(QString::fromStdString(options.m_defaultCompany))),
      m_copyright(new QLineEdit(QString::fromStdString(options.m_defaultCopyright))),
      m_author(new QLineEdit(QString::fromStdString(options.m_defaultAuthor))),
      m_reverb(new QCheckBox(tr("Use reverb while playing"))),
      m_horizontalZoom(new CNumEdit),
      m_verticalZoom(new CNumEdit)
{
    QFormLayout* fields = nullptr;
    QGroupBox* auditioning = Group(tr("Note Auditioning"), fields);
    fields->addRow(m_audition);
    fields->addRow(tr("Auditioning note &velocity"), m_velocity);
    Fields()->addRow(auditioning);
    QGroupBox* composing = Group(tr("Composing"), fields);
    fields->addRow(tr("Default &duration of a new note"), m_duration);
    fields->addRow(tr("Default Co&mpany Name"), m_company);
    fields->addRow(tr("Default Co&pyright Notice"), m_copyright);
    fields->addRow(tr("Default &Author Name"), m_author);
    Fields()->addRow(composing);
    QGroupBox* audio = Group(tr("Audio"), fields);
    fields->addRow(m_reverb);
    Fields()->addRow(audio);
    QGroupBox* appearance = Group(tr("Appearance"), fields);
    fields->addRow(tr("&Horizontal Zoom"), m_horizontalZoom);
    fields->addRow(tr("V&ertical Zoom"), m_verticalZoom);
    Fields()->addRow(appearance);

    m_horizontalZoom->setToolTip(tr("Pixels/beat in Composer view and Piano Roll view"));
    m_verticalZoom->setToolTip(tr("Width of each piano key in the Piano Roll view"));
    m_velocity->setToolTip(tr("Enter a number between 0 and 127"));
    m_company->setToolTip(tr("This name will initially appear in the \"Company\" field of all new compositions"));
    m_copyright->setToolTip(
        tr("This name will initially appear in the \"Copyright\" field of all new compositions"));
    m_author->setToolTip(tr("This name will initially appear in the \"Author\" field of all new compositions"));
    m_duration->setToolTip(tr("Measures:Beats:Ticks (e.g. 0:02:000 means two beats)"));

    m_audition->setChecked(options.m_audition != 0);
    m_reverb->setChecked(options.m_useReverb != 0);
    // The velocity is checked on OK: the field takes any number meanwhile.
    m_velocity->SetRange(-1e9, 1e9);
    m_velocity->SetNumber(options.m_auditionVelocity);
    m_duration->CountFrom(0, 0);
    m_duration->SetTimeRange(0, std::numeric_limits<int>::max());
    m_horizontalZoom->SetRange(ComposerOptions::kMinHorizontalZoom, ComposerOptions::kMaxHorizontalZoom);
    m_horizontalZoom->SetNumber(options.m_horizontalZoom);
    m_verticalZoom->SetRange(ComposerOptions::kMinVerticalZoom, ComposerOptions::kMaxVerticalZoom);
    m_verticalZoom->SetNumber(options.m_verticalZoom);
    // The duration is judged while it is typed, and the dialog's valid state follows it; the
    // velocity waits for accept.
    connect(m_duration, &CTimeEdit::textValidated, this, [this](bool valid) {
        if (valid)
            SetValid();
        else
            SetInvalid(Resource(kInvalidTimeString));
    });
    // Gives the duration field its format and first value, so the dialog is usable even if the
    // caller never sets a scale. Here a measure is 3072 / 768 = 4 beats.
    SetTimeScale(768, 3072);
}

void CGeneralOptionsDlg::SetTimeScale(int ticksPerBeat, int ticksPerMeasure)
{
    // A scale of zero or less falls back to 768, which also keeps the division in accept away from
    // zero.
    m_ticksPerBeat = ticksPerBeat > 0 ? ticksPerBeat : 768;
    m_duration->SetFormat(ticksPerMeasure, m_ticksPerBeat);
    // Starts again from the stored option, so a later call replaces a duration the user has typed.
    // Half a beat at 768 ticks gives 384; fractions of a tick are cut off.
    m_duration->SetTime(static_cast<int>(std::trunc(m_ticksPerBeat * m_options.m_defaultNoteBeats)));
}

void CGeneralOptionsDlg::accept()
{
    const std::optional<double> velocity = m_velocity->TypedNumber();
    // The missing number is tested first, because reading an empty optional is undefined. On
    // failure the dialog stays open and no option has been touched yet.
    if (!velocity || *velocity < 0 || *velocity > 127) {
        ShowText(0, "Please enter an integer between 0 and 127.", MessageIcon::Warning);
        m_velocity->setFocus();
        m_velocity->selectAll();
        return;
    }
    // The old values are taken before the options are overwritten, as the comparisons below need
    // both.
    const int startZoom = m_options.m_horizontalZoom;
    const int startRowHeight = m_options.m_verticalZoom;
    const int startReverb = m_options.m_useReverb;
    // The range check above makes the cast fit; it drops a fraction, so 64.5 is stored as 64.
    m_options.m_auditionVelocity = static_cast<std::uint8_t>(*velocity);
    m_options.m_audition = m_audition->isChecked() ? 1 : 0;
    m_options.m_useReverb = m_reverb->isChecked() ? 1 : 0;
    m_options.m_defaultCompany = m_company->text().toStdString();
    m_options.m_defaultCopyright = m_copyright->text().toStdString();
    m_options.m_defaultAuthor = m_author->text().toStdString();
    // Turns ticks back into beats with the scale the field was last given: 384 / 768 = 0.5.
    m_options.m_defaultNoteBeats = static_cast<float>(m_duration->GetTime()) / static_cast<float>(m_ticksPerBeat);
    m_options.m_horizontalZoom = static_cast<int>(m_horizontalZoom->GetNumber());
    m_options.m_verticalZoom = static_cast<int>(m_verticalZoom->GetNumber());
    // The conditional applies to the whole "or", so a change of either zoom gives 1.
    m_changed = m_options.m_horizontalZoom != startZoom || m_options.m_verticalZoom != startRowHeight ? 1 : 0;
    // The new setting is already stored at this point; the message only informs.
    if (m_options.m_useReverb != startReverb)
        ShowMessage(kRestartString, MessageIcon::Information);
    CValidatingDialog::accept();
}
