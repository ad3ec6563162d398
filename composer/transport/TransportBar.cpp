/*
 * Runs the bar of tempo, volume, position and input port fields, carrying values between them, the
 * audio engine, the stored settings and the open document. Arrow steps reach the Apply methods
 * through signals, while typed values reach them through the event filter, when Enter is pressed
 * or the focus leaves. The position field works both ways: document cursor moves are shown in it,
 * and valid text typed into it moves the cursor, with m_showingPosition keeping the two from
 * feeding each other. Initialize has to run before position edits or port choices take effect.
 */
#include "TransportBar.h"

#include "composer/document/PlaybackSettings.h"
#include "composer/document/VLApp.h"
#include "composer/document/VLDoc.h"
#include "composer/frame/CommandIds.h"
#include "composer/frame/MainFrame.h"
#include "composer/playback/PlaybackController.h"
#include "interfaces/framework/Messages.h"
#include "soundeng/VLAudio.h"
#include "widgets/NumEdit.h"
#include "widgets/TimeEdit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kInvalidTimeString = 42049;
constexpr int kNoInputPortString = 42127;
constexpr int kChangePortWhileCapturingString = 42129;
constexpr double kMinTempo = 1.0;
constexpr double kMaxTempo = 1000.0;
constexpr double kTempoStep = 10.0;
constexpr int kMaxVolume = 127;
constexpr int kVolumeStep = 10;

} // namespace

CTransportBar::CTransportBar(CMainFrame& frame, CVLAudio* audio, PlaybackSettings& settings, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_audio(audio), m_settings(settings), m_mainTempo(new CNumEdit(this)),
      m_tanpuraTempo(new CNumEdit(this)), m_volume(new CNumEdit(this)), m_position(new CTimeEdit(this)),
      m_ports(new QComboBox(this))
{
    setObjectName(QStringLiteral("transportBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    const auto add = [this, layout](const QString& label, QWidget* field, int width) {
        auto* text = new QLabel(label, this);
        text->setBuddy(field);
        field->setFixedWidth(width);
        layout->addWidget(text);
        layout->addWidget(field);
        layout->addSpacing(8);
    };
    add(tr("Main Tempo"), m_mainTempo, 70);
    add(tr("Tanpura Tempo"), m_tanpuraTempo, 70);
    add(tr("Volume"), m_volume, 55);
    add(tr("Position"), m_position, 100);
    add(tr("Input port"), m_ports, 180);
    layout->addStretch();
    m_mainTempo->setObjectName(QStringLiteral("mainTempo"));
    m_tanpuraTempo->setObjectName(QStringLiteral("tanpuraTempo"));
    m_volume->setObjectName(QStringLiteral("volume"));
    m_position->setObjectName(QStringLiteral("position"));
    m_ports->setObjectName(QStringLiteral("inputPort"));
    for (CNumEdit* tempo : {m_mainTempo, m_tanpuraTempo})
        tempo->SetDecimals(2);
    // The filter sees each control's events before the control does; eventFilter relies on this to
    // apply typed values and to steer Tab.
    for (QWidget* control : Controls())
        control->installEventFilter(this);

    connect(m_mainTempo, &CFieldSpinBox::stepped, this, &CTransportBar::ApplyMainTempo);
    connect(m_tanpuraTempo, &CFieldSpinBox::stepped, this, &CTransportBar::ApplyTanpuraTempo);
    connect(m_volume, &CFieldSpinBox::stepped, this, &CTransportBar::ApplyVolume);
    connect(m_position, &CFieldSpinBox::stepped, this, &CTransportBar::ApplyPosition);
    connect(m_position, &CFieldSpinBox::textValidated, this, &CTransportBar::OnPositionTyped);
    connect(m_ports, &QComboBox::activated, this, &CTransportBar::OnPortChosen);

    // The bar follows the open composition: its cursor, its measure and its tempo.
    connect(&frame.App(), &CVLApp::documentChanged, this, [this](CVLDoc* doc) {
        // Kept even when null, so that with no composition open the position methods find no
        // document and do nothing.
        m_document = doc;
        if (!doc)
            return;
        // The format is refreshed on each move, before the position is written, so a changed cycle
        // length shows in the new text. Without notify the text stays as it is, which leaves a
        // field being typed in undisturbed.
        connect(doc, &CVLDoc::cursorMoved, this, [this, doc](int, int current, bool notify) {
            const CVLFileInfo& info = doc->GetInfo();
            SetTimeFormat(info.m_beatsPerCycle * info.m_ticksPerBeat, info.m_ticksPerBeat);
            if (notify)
                ShowPosition(current);
        });
        const CVLFileInfo& info = doc->GetInfo();
        // A measure here is one cycle: 16 beats of 768 ticks make 12288 ticks.
        SetTimeFormat(info.m_beatsPerCycle * info.m_ticksPerBeat, info.m_ticksPerBeat);
        ShowPosition(doc->GetCursorPos());
        m_mainTempo->SetNumber(info.m_tempo);
    });
}

// The order is the Tab order, left to right as laid out. The port list is the one entry that is
// not a CFieldSpinBox, so eventFilter excludes it before casting.
std::array<QWidget*, 5> CTransportBar::Controls() const
{
    return {m_mainTempo, m_tanpuraTempo, m_volume, m_position, m_ports};
}

void CTransportBar::BindCommands(const Binder& bind)
{
    // Captures the field pointer by value, so the returned handler stays usable after this method
    // has ended.
    const auto focus = [](CFieldSpinBox* field) {
        return [field] {
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
        };
    };
    bind(cmd::kTempo, focus(m_mainTempo));
    bind(cmd::kVolume, focus(m_volume));
}

// Sets ranges and start values, then fills the port list on the first call only; a later call
// reloads the values but leaves the ports alone. m_initialized is set last, so position and port
// handlers ignore whatever happens during the first set-up.
void CTransportBar::Initialize()
{
    for (CNumEdit* tempo : {m_mainTempo, m_tanpuraTempo}) {
        tempo->SetRange(kMinTempo, kMaxTempo);
        tempo->SetStep(kTempoStep);
    }
    m_mainTempoApplied = m_settings.mainTempo;
    m_mainTempo->SetNumber(m_mainTempoApplied);
    m_tanpuraTempoApplied = m_settings.tanpuraTempo;
    m_tanpuraTempo->SetNumber(m_tanpuraTempoApplied);

    m_volume->SetRange(0, kMaxVolume);
    m_volume->SetStep(kVolumeStep);
    // With audio present the mixer's current level wins and replaces the stored volume; the stored
    // one counts only when there is no audio.
    if (m_audio) {
        const CVolumeOutMaster mixer(*m_audio);
        m_volumeApplied = static_cast<int>(mixer.GetCurrentVolume() * static_cast<double>(kMaxVolume) /
                                           (mixer.GetMaximalVolume() - mixer.GetMinimalVolume()));
    } else {
        m_volumeApplied = m_settings.volume;
    }
    m_settings.volume = m_volumeApplied;
    m_volume->SetNumber(m_volumeApplied);

    // A starting format of four beats to the measure, 3072 ticks, which holds until a document
    // brings its own.
    m_position->SetFormat(4 * 768, 768);
    m_position->CountFrom(1, 0);
    m_position->SetTimeRange(0, std::numeric_limits<int>::max());
    m_showingPosition = true;
    m_position->SetTime(0);
    m_showingPosition = false;

    if (!m_initialized)
        FillPortList();
    m_initialized = true;
}

// Lists the input ports and selects the first one that accepts selection. Without audio the list
// is left empty and no message appears.
void CTransportBar::FillPortList()
{
    m_ports->clear();
    if (!m_audio)
        return;
    m_audio->GetNumPorts(&m_numPorts, 0);
    int listed = 0;
    int selected = -1;
    for (int k = 0; listed < m_numPorts && listed < kMaxPorts; ++k) {
        // The slot is advanced only for input ports, so an output port's record is overwritten by
        // the next one. If ports 0 to 3 alternate output and input, ports 1 and 3 end up in slots
        // 0 and 1. The kMaxPorts bound keeps the slot inside m_portRecords.
        INFOPORT& record = m_portRecords[static_cast<std::size_t>(listed)];
        if (m_audio->PortEnumeration(k, &record) != 0)
            break;
        if (record.portClass != kPortClassInput)
            continue; // the next enumeration takes its place
        m_ports->addItem(QString::fromUtf8(record.name), listed);
        // Testing selected first means that no further port is selected once one has succeeded.
        if (selected < 0 && m_audio->SelectInputPort(&record) >= 0)
            selected = listed;
        ++listed;
    }
    if (selected >= 0) {
        // Does not run OnPortChosen, because activated is emitted only for a choice made by the
        // user.
        m_ports->setCurrentIndex(selected);
        m_audio->m_inputAvailable = 1;
    } else {
        m_audio->m_inputAvailable = 0;
        SayNoInputPort();
    }
}

void CTransportBar::SayNoInputPort()
{
    // Said once the program runs, not in the middle of its start-up (where showing a window already
    // delivers queued calls): the main window is up and the program answers to termination signals.
    QTimer::singleShot(0, this, [this] {
        // Level 0 means no event loop runs in this thread yet, so the call queues itself again.
        // The timer's context object drops the pending call if the bar is destroyed first.
        if (QThread::currentThread()->loopLevel() == 0)
            SayNoInputPort();
        else
            ShowMessage(kNoInputPortString, MessageIcon::Stop);
    });
}

// The flag makes OnPositionTyped ignore text changes caused by this write, which would otherwise
// move the cursor again.
void CTransportBar::ShowPosition(int ticks)
{
    m_showingPosition = true;
    m_position->SetTime(ticks);
    m_showingPosition = false;
}

void CTransportBar::SetTimeFormat(int ticksPerMeasure, int ticksPerBeat)
{
    // Called on each cursor move, so an unchanged format returns early and the field is not
    // rewritten.
    if (ticksPerMeasure == m_position->TicksPerMeasure() && ticksPerBeat == m_position->TicksPerBeat())
        return;
    m_showingPosition = true;
    m_position->SetFormat(ticksPerMeasure, ticksPerBeat);
    m_showingPosition = false;
}

void CTransportBar::ApplyMainTempo()
{
    const auto tempo = static_cast<float>(m_mainTempo->GetNumber());
    // Leaving the field or pressing Enter applies it even if nothing was edited; an unchanged
    // tempo stops here and is not sent to the performance again.
    if (tempo == m_mainTempoApplied)
        return;
    if (m_audio)
        m_audio->GetPerformance(kMainPerformance)->SetTempo(tempo);
    m_mainTempoApplied = tempo;
    m_settings.mainTempo = tempo;
}

void CTransportBar::ApplyTanpuraTempo()
{
    const auto tempo = static_cast<float>(m_tanpuraTempo->GetNumber());
    if (tempo == m_tanpuraTempoApplied)
        return;
    if (m_audio)
        m_audio->GetPerformance(kTanpuraPerformance)->SetTempo(tempo);
    m_tanpuraTempoApplied = tempo;
    m_settings.tanpuraTempo = tempo;
}

void CTransportBar::ApplyVolume()
{
    const int volume = static_cast<int>(m_volume->GetNumber());
    if (m_audio) {
        CVolumeOutMaster mixer(*m_audio);
        const double span = mixer.GetMaximalVolume() - mixer.GetMinimalVolume();
        // Maps 0..127 linearly onto the mixer's range, 0 giving its minimum. Over a range of 0 to
        // 1000, volume 64 gives 503 after truncation.
        mixer.SetCurrentVolume(static_cast<int>(mixer.GetMinimalVolume() + span * volume * (1.0 / kMaxVolume)));
    }
    m_volumeApplied = volume;
    m_settings.volume = volume;
}

void CTransportBar::ApplyPosition()
{
    if (!m_initialized)
        return;
    // Invalid text never reaches the document: after the message the focus returns to the field
    // with the text selected, ready to be retyped.
    if (!m_position->IsTimeValid()) {
        ShowMessage(kInvalidTimeString, MessageIcon::Warning);
        m_position->setFocus(Qt::OtherFocusReason);
        m_position->selectAll();
        return;
    }
    if (m_document)
        m_document->SetCursorPos(m_position->GetTime(), CompositionDocument::kAbsolute, true);
}

// Follows the typing, so half-finished text is passed over silently; the warning is left to
// ApplyPosition.
void CTransportBar::OnPositionTyped(bool valid)
{
    if (!m_initialized || m_showingPosition || !valid)
        return;
    if (m_document)
        m_document->SetCursorPos(m_position->GetTime(), CompositionDocument::kAbsolute, false);
}

void CTransportBar::OnPortChosen(int index)
{
    if (!m_initialized || !m_audio || index < 0 || index >= m_ports->count())
        return;
    if (m_frame.Playback().State() == CPlaybackController::PlayState::Recording) {
        const CVLInputPort* current = m_audio->GetMidiInputPort();
        const std::string name = current ? current->GetName() : std::string();
        if (ShowMessage(kChangePortWhileCapturingString, MessageIcon::Question, MessageButtons::YesNo, {name}) !=
            MessageAnswer::Yes)
            return;
    }
    // Runs for each accepted choice, recording or not, and before the port is changed.
    m_frame.RunCommand(cmd::kStop);
    // The item's data is its slot in m_portRecords, as stored by FillPortList.
    const int record = m_ports->itemData(index).toInt();
    m_audio->SelectInputPort(&m_portRecords[static_cast<std::size_t>(record)]);
}

bool CTransportBar::eventFilter(QObject* watched, QEvent* event)
{
    const std::array<QWidget*, 5> controls = Controls();
    const auto found = std::find(controls.begin(), controls.end(), watched);
    if (found == controls.end())
        return QWidget::eventFilter(watched, event);
    const auto apply = [this](QWidget* field) {
        if (field == m_mainTempo)
            ApplyMainTempo();
        else if (field == m_tanpuraTempo)
            ApplyTanpuraTempo();
        else if (field == m_volume)
            ApplyVolume();
        else if (field == m_position)
            ApplyPosition();
    };
    QWidget* control = *found;
    // The event is not consumed, so the field still does its own focus handling after the value is
    // applied.
    if (event->type() == QEvent::FocusOut && control != m_ports) {
        // Another window or a menu taking the keys for a while does not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            apply(control);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && control != m_ports) {
            auto* field = static_cast<CFieldSpinBox*>(control);
            apply(field);
            // Enter keeps the focus and selects the text, so the next typing replaces the value.
            // Returning true keeps the key from the field.
            field->selectAll();
            return true;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Tab goes round the bar's own fields rather than into the windows below it.
            const auto at = static_cast<std::size_t>(found - controls.begin());
            // Going back one is adding size - 1 modulo size, which avoids a negative unsigned
            // index: from field 0, (0 + 4) % 5 is 4, the port list; Tab from 4 gives 5 % 5, field
            // 0.
            const std::size_t step = key->key() == Qt::Key_Backtab ? controls.size() - 1 : 1;
            QWidget* next = controls[(at + step) % controls.size()];
            // Moving the focus sends the old field a FocusOut with a Tab reason, and that is what
            // applies its value.
            next->setFocus(Qt::TabFocusReason);
            if (auto* field = qobject_cast<CFieldSpinBox*>(next))
                field->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
