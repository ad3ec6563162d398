/*
 * Edits a live track through a form. Most handlers write a change to the track at once, set
 * m_changed and call Check, which combines three error bits to decide whether OK is enabled. Name,
 * mute and solo wait for accept. The m_kept snapshot, taken before anything is edited, serves both
 * ways out: accept compares against it to see what the engine must be told, and reject writes it
 * back.
 */
#include "TrackPropertiesDlg.h"

#include "composer/document/VLDoc.h"
#include "composer/engine/ComposerEngine.h"
#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/sharedtab/Instruments.h"
#include "interfaces/sharedtab/TrackModes.h"
#include "scorekit/model/Track.h"
#include "widgets/NumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <cmath>
#include <vector>

namespace {

constexpr int kInvalidInstrumentString = 42030;
constexpr int kKeyNotIntegerString = 42047;
constexpr int kBadChannelString = 42048;
constexpr int kMissingPictureString = 42124;

// FindInstrument's result counts as a hit only inside the instrument table, so a negative index
// means no such name.
bool Found(std::int16_t index) { return index >= 0 && index < numInstruments(); }

} // namespace

// `track` must be the document's current track, because m_trackIndex is read from the document
// here and later names the track in TrackChanged. The m_kept values are positional and must follow
// the field order of Kept.
CTrackPropertiesDlg::CTrackPropertiesDlg(QWidget* parent, CTrack& track, CVLDoc& document)
    : CValidatingDialog(parent, tr("Track Properties")),
      m_track(track),
      m_document(document),
      m_trackIndex(document.GetCurrentTrackIndex()),
      m_kept{track.m_name,      track.m_volume,    track.m_channel, track.m_mode,
             track.m_instrument, track.m_transpose, track.m_mute,    track.m_solo},
      m_selectedChannel(track.m_channel),
      m_name(new QLineEdit(QString::fromStdString(track.m_name))),
      m_channel(new QComboBox),
      m_volume(new CNumEdit),
      m_mode(new QComboBox),
      m_instrument(new QComboBox),
      m_picture(new QLabel),
      m_transpose(new CNumEdit),
      m_mute(new QCheckBox(tr("&Mute"))),
      m_solo(new QCheckBox(tr("&Solo")))
{
    Fields()->addRow(tr("&Name"), m_name);
    Fields()->addRow(tr("&Channel"), m_channel);
    Fields()->addRow(tr("&Volume"), m_volume);
    Fields()->addRow(tr("M&ode"), m_mode);
    Fields()->addRow(tr("&Instrument"), m_instrument);
    Fields()->addRow(QString(), m_picture);
    Fields()->addRow(tr("&Key+"), m_transpose);
    Fields()->addRow(m_mute);
    Fields()->addRow(m_solo);

    // Typed text must not add entries, since an item's index is used as the channel number.
    // Without a completer, Qt leaves the typed text as it is.
    m_channel->setEditable(true);
    m_channel->setInsertPolicy(QComboBox::NoInsert);
    m_channel->setCompleter(nullptr);
    for (int channel = 0; channel < 16; ++channel)
        m_channel->addItem(QString::number(channel));
    m_channel->setCurrentIndex(track.m_channel);
    // The item's index doubles as the mode number, here and in OnModeChosen, so the entries must
    // stay in mode order without gaps.
    for (int mode = kModeMelody; mode <= kModeTanpura; ++mode)
        m_mode->addItem(QString::fromStdString(Mode2Str(mode)));
    m_mode->setCurrentIndex(track.m_mode);
    m_instrument->setEditable(true);
    m_instrument->setInsertPolicy(QComboBox::NoInsert);
    m_instrument->setCompleter(nullptr);
    FillInstruments();
    m_transpose->SetRange(-12, 12);
    m_transpose->SetNumber(track.m_transpose);
    m_volume->SetRange(0, 127);
    m_volume->SetNumber(track.m_volume);
    m_mute->setChecked(track.m_mute != 0);
    m_solo->setChecked(track.m_solo != 0);
    // Only opening the dialog reports a missing picture. Later instrument changes pass false, so
    // typing a name does not raise message boxes.
    ShowPicture(true);

    // The handlers are connected after the fields are filled, so that setting the initial volume
    // cannot run OnVolumeChanged and mark the track as changed. The combo boxes use `activated`
    // and `textEdited`, which Qt emits for user actions only, so refilling a list from code does
    // not run their handlers.
    connect(m_channel, &QComboBox::activated, this, [this](int index) {
        m_selectedChannel = index;
        Check();
    });
    connect(m_channel->lineEdit(), &QLineEdit::textEdited, this, &CTrackPropertiesDlg::OnChannelTyped);
    connect(m_mode, &QComboBox::activated, this, &CTrackPropertiesDlg::OnModeChosen);
    connect(m_instrument, &QComboBox::activated, this, &CTrackPropertiesDlg::OnInstrumentChosen);
    connect(m_instrument->lineEdit(), &QLineEdit::textEdited, this, &CTrackPropertiesDlg::OnInstrumentTyped);
    connect(m_volume, &CNumEdit::valueChanged, this, &CTrackPropertiesDlg::OnVolumeChanged);
    connect(m_transpose, &CNumEdit::textValidated, this, &CTrackPropertiesDlg::OnTransposeChanged);
    Check();
}

// Lists the instruments of the track's current mode. Each item carries its instrument id as data,
// so the handlers do not depend on list positions. If the track's instrument is not in the list,
// findText gives -1 and nothing is selected.
void CTrackPropertiesDlg::FillInstruments()
{
    std::vector<std::string> names;
    GetInstrList(m_track.m_mode, names);
    m_instrument->clear();
    for (const std::string& name : names) {
        const std::int16_t index = FindInstrument(name);
        m_instrument->addItem(QString::fromStdString(name), instruments()[static_cast<std::size_t>(index)].id);
    }
    m_instrument->setCurrentIndex(m_instrument->findText(QString::fromStdString(GetInstrumentName(m_track.m_instrument))));
}

// Builds the path from the instrument's name: one named Flute would load images/Flute_small.png. A
// file that cannot be loaded gives a null pixmap, and the label then shows no picture.
void CTrackPropertiesDlg::ShowPicture(bool reportMissing)
{
    const QString path = QString::fromStdString(BundledDataDir()) + QStringLiteral("images/") +
                         QString::fromStdString(GetInstrumentName(m_track.m_instrument)) +
                         QStringLiteral("_small.png");
    const QPixmap picture(path);
    m_picture->setPixmap(picture);
    if (picture.isNull() && reportMissing)
        ShowMessage(kMissingPictureString, MessageIcon::Warning, MessageButtons::Ok, {path.toStdString()});
}

// Recomputes the channel and transposition bits from the current entries and stores valid values
// in the track. The instrument bit is only read here, because the instrument and mode handlers
// maintain it. Each later test overwrites `error`, so with bits 1 and 4 set (5 in all) the tooltip
// gives the transposition message.
void CTrackPropertiesDlg::Check()
{
    QString error;
    if (m_selectedChannel < 0 || m_selectedChannel > 15) {
        m_errorBits |= kBadChannel;
        error = Resource(kBadChannelString);
    } else {
        m_errorBits &= ~kBadChannel;
        // Comparing first keeps a mere recheck from setting m_changed.
        if (m_track.m_channel != m_selectedChannel) {
            m_track.SetChannel(static_cast<BYTE>(m_selectedChannel));
            m_changed = 1;
        }
    }
    if (m_errorBits & kBadInstrument)
        error = Resource(kInvalidInstrumentString);
    const std::optional<double> transpose = m_transpose->TypedNumber();
    // Only whole numbers pass: -3 equals its truncation, while 2.5 truncates to 2 and is rejected,
    // as is an entry that yields no number.
    if (transpose && *transpose == std::trunc(*transpose)) {
        m_errorBits &= ~kBadTransposition;
        const int semitones = static_cast<int>(m_transpose->GetNumber());
        if (m_track.m_transpose != semitones) {
            m_track.m_transpose = semitones;
            m_changed = 1;
        }
    } else {
        m_errorBits |= kBadTransposition;
        error = Resource(kKeyNotIntegerString);
    }
    if (m_errorBits == 0)
        SetValid();
    else
        SetInvalid(error);
}

void CTrackPropertiesDlg::OnChannelTyped(const QString& text)
{
    // The leading digits name the channel; a text without them names none.
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    bool isNumber = false;
    const int channel = text.left(digits).toInt(&isNumber);
    // "5ab" selects channel 5. "16", a text without leading digits and a number too large for int
    // all become -1, which Check reports.
    m_selectedChannel = isNumber && channel >= 0 && channel <= 15 ? channel : -1;
    Check();
}

void CTrackPropertiesDlg::OnModeChosen(int index)
{
    // Choosing the current mode again must not reset the instrument to the first of the list.
    if (index < 0 || index == m_track.m_mode)
        return;
    m_track.SetMode(index);
    m_changed = 1;
    // FillInstruments reads the mode from the track, so it has to follow SetMode.
    FillInstruments();
    // The first instrument of the new mode replaces whatever FillInstruments selected. Selecting
    // it from code does not emit `activated`, so it is applied by hand below. With an empty list
    // the track keeps its instrument.
    m_instrument->setCurrentIndex(0);
    m_errorBits &= ~kBadInstrument;
    if (m_instrument->count() > 0)
        ApplyInstrument(static_cast<instrumentID>(m_instrument->itemData(0).toInt()));
    Check();
}

void CTrackPropertiesDlg::OnInstrumentChosen(int index)
{
    if (index < 0)
        return;
    m_errorBits &= ~kBadInstrument;
    ApplyInstrument(static_cast<instrumentID>(m_instrument->itemData(index).toInt()));
    Check();
}

// Runs at each edit of the text. While the name is incomplete the error bit is set and the track
// keeps the last instrument that was found.
void CTrackPropertiesDlg::OnInstrumentTyped(const QString& text)
{
    const std::int16_t index = FindInstrument(text.toStdString());
    if (!Found(index)) {
        m_errorBits |= kBadInstrument;
    } else {
        m_errorBits &= ~kBadInstrument;
        ApplyInstrument(instruments()[static_cast<std::size_t>(index)].id);
    }
    Check();
}

// Shared by the list, typing and mode handlers. Returning early for the same instrument avoids a
// false m_changed and a needless picture load and document notification.
void CTrackPropertiesDlg::ApplyInstrument(instrumentID instrument)
{
    if (instrument == m_track.m_instrument)
        return;
    m_track.SetInstrument(instrument);
    m_changed = 1;
    ShowPicture(false);
    m_document.TrackChanged(m_trackIndex);
}

void CTrackPropertiesDlg::OnVolumeChanged()
{
    m_track.m_volume = static_cast<BYTE>(m_volume->GetNumber());
    m_changed = 1;
}

void CTrackPropertiesDlg::OnTransposeChanged()
{
    if (m_transpose->IsNumber()) {
        m_track.m_transpose = static_cast<int>(m_transpose->GetNumber());
        m_changed = 1;
    }
    // Check also runs when the entry is no number, so that OK is disabled then.
    Check();
}

// Stores the entries that had no handler, reads the two number fields once more, and then brings
// the engine in line with the final choice.
void CTrackPropertiesDlg::accept()
{
    m_track.m_mute = m_mute->isChecked() ? 1 : 0;
    m_track.m_solo = m_solo->isChecked() ? 1 : 0;
    m_track.m_volume = static_cast<BYTE>(m_volume->GetNumber());
    m_track.m_transpose = static_cast<int>(m_transpose->GetNumber());
    const std::string name = m_name->text().toStdString();
    if (name != m_track.m_name) {
        m_track.SetName(name);
        m_changed = 1;
    }
    ComposerEngine& engine = m_document.Engine();
    // Comparing with the instrument from before the dialog opened means that trying several in a
    // row still costs one unload and one download.
    if (m_track.m_instrument != m_kept.instrument) {
        engine.UnloadInstrument(m_kept.instrument);
        engine.DownloadInstrument(m_track.m_instrument, m_track.m_channel);
        engine.SendProgChange(m_track.m_instrument, m_track.m_channel);
    }
    // A program change applies to one channel, so a track moved to another channel has to send its
    // instrument there.
    if (m_track.m_channel != m_kept.channel)
        engine.SendProgChange(m_track.m_instrument, m_track.m_channel);
    CValidatingDialog::accept();
}

// Qt also calls this for Escape and for closing the window. The engine needs no undoing, as the
// dialog calls it only in accept.
void CTrackPropertiesDlg::reject()
{
    m_track.SetName(m_kept.name);
    m_track.m_volume = m_kept.volume;
    m_track.SetChannel(m_kept.channel);
    m_track.SetMode(m_kept.mode);
    m_track.m_transpose = m_kept.transpose;
    m_track.m_mute = m_kept.mute;
    m_track.m_solo = m_kept.solo;
    m_track.SetInstrument(m_kept.instrument);
    // The caller reads this to mark the composition modified, which a cancelled dialog must not
    // cause.
    m_changed = 0;
    CValidatingDialog::reject();
}
