/*
 * Lets the user edit the two loop points in a window that can stay open beside the composition. A
 * change to a field, by typing or by a button, ends in Check, which sends the pair by
 * loopPointsChanged if it is valid and otherwise disables OK with the reason. Values from outside
 * come in through ShowFor and SetLoopFields, which clear m_ready so that Check stays silent while
 * the fields are filled.
 */
#include "SetLoopPointsDlg.h"

#include "composer/document/VLDoc.h"
#include "composer/frame/CursorMoves.h"
#include "interfaces/framework/StringTable.h"
#include "widgets/TimeEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kInvalidTimeString = 42049;
constexpr int kBeginAfterEndString = 42083;

// The text is a string_view, which need not end in a null character, so its length is passed on.
QString Resource(int id)
{
    const std::string_view text = LoadString(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CSetLoopPointsDlg::CSetLoopPointsDlg(QWidget* parent, std::function<const CVLDoc*()> activeDocument)
    : QDialog(parent), m_activeDocument(std::move(activeDocument)), m_begin(new CTimeEdit(this)),
      m_end(new CTimeEdit(this)), m_ok(new QPushButton(tr("OK"), this))
{
    setWindowTitle(tr("Set Loop Points"));
    setObjectName(QStringLiteral("setLoopPoints"));
    setModal(false);
    for (CTimeEdit* field : {m_begin, m_end}) {
        // Only negative times are out of range; the composition's length sets no upper limit.
        field->SetTimeRange(0, std::numeric_limits<int>::max());
        field->setMinimumWidth(110);
        connect(field, &CTimeEdit::textValidated, this, &CSetLoopPointsDlg::Check);
    }
    auto* grid = new QGridLayout;
    auto* beginButtons = new QHBoxLayout;
    auto* endButtons = new QHBoxLayout;
    auto* beginLabel = new QLabel(tr("Loop &Begin"), this);
    beginLabel->setBuddy(m_begin);
    auto* endLabel = new QLabel(tr("Loop &End"), this);
    endLabel->setBuddy(m_end);
    grid->addWidget(beginLabel, 0, 0);
    grid->addWidget(m_begin, 0, 1);
    grid->addLayout(beginButtons, 0, 2);
    grid->addWidget(endLabel, 1, 0);
    grid->addWidget(m_end, 1, 1);
    grid->addLayout(endButtons, 1, 2);
    AddButton(kBeginToStart, "start", tr("Beginning"), beginButtons);
    AddButton(kBeginPreviousMeasure, "previous-measure", tr("Previous Measure"), beginButtons);
    AddButton(kBeginPreviousBeat, "previous-beat", tr("Previous Beat"), beginButtons);
    AddButton(kBeginNextBeat, "next-beat", tr("Next Beat"), beginButtons);
    AddButton(kBeginNextMeasure, "next-measure", tr("Next Measure"), beginButtons);
    AddButton(kEndPreviousMeasure, "previous-measure", tr("Previous Measure"), endButtons);
    AddButton(kEndPreviousBeat, "previous-beat", tr("Previous Beat"), endButtons);
    AddButton(kEndNextBeat, "next-beat", tr("Next Beat"), endButtons);
    AddButton(kEndNextMeasure, "next-measure", tr("Next Measure"), endButtons);
    AddButton(kEndToEnd, "end", tr("End"), endButtons);

    auto* close = new QPushButton(tr("Close"), this);
    m_ok->setDefault(true);
    // OK has nothing left to apply, since Check has already sent each valid pair. Close does the
    // same, also while the entries are invalid; the composition then keeps the pair it had.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::hide);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void CSetLoopPointsDlg::AddButton(int id, const char* icon, const QString& tooltip, QLayout* row)
{
    auto* button = new QToolButton(this);
    button->setIcon(QIcon(QStringLiteral(":/composer/%1.svg").arg(QString::fromLatin1(icon))));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [this, id] { OnButton(id); });
    row->addWidget(button);
    m_buttons[id] = button;
}

// Gives null for an id that AddButton never registered.
QAbstractButton* CSetLoopPointsDlg::Button(int id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

void CSetLoopPointsDlg::ShowFor(const CVLDoc& doc)
{
    const CVLFileInfo& info = doc.Core().GetInfo();
    // Cleared before SetFormat too, so that a change of format over old values sends nothing. The
    // format comes first because the times are then shown in this composition's measures.
    m_ready = false;
    for (CTimeEdit* field : {m_begin, m_end})
        field->SetFormat(info.m_beatsPerCycle * info.m_ticksPerBeat, info.m_ticksPerBeat);
    SetLoopFields(info.m_loopStart, info.m_loopEnd);
    show();
    raise();
    activateWindow();
}

void CSetLoopPointsDlg::SetLoopFields(int begin, int end)
{
    // Filling both fields passes through pairs that were never entered: none of them is sent.
    m_ready = false;
    m_begin->SetTime(begin);
    m_end->SetTime(end);
    m_ready = true;
    // Check was held back during the filling, so OK and its tooltip are set here. Equal times
    // count as valid: 768 and 768 pass, 769 and 768 do not.
    const bool valid = m_begin->IsTimeValid() && m_end->IsTimeValid() && m_begin->GetTime() <= m_end->GetTime();
    m_errorText = valid ? QString() : Resource(kBeginAfterEndString);
    m_ok->setEnabled(valid);
    m_ok->setToolTip(m_errorText);
}

void CSetLoopPointsDlg::OnButton(int id)
{
    // Asked again at each press, since the active composition may have changed or been closed;
    // without one the press is ignored.
    const CVLDoc* doc = m_activeDocument();
    if (!doc)
        return;
    const CVLFileInfo& info = doc->Core().GetInfo();
    const int beat = info.m_ticksPerBeat;
    const int measure = info.m_beatsPerCycle * beat;
    const int begin = m_begin->GetTime();
    const int end = m_end->GetTime();
    // A move that would carry the begin past the end is dropped, not cut short: with the end at
    // 500, a next beat at 768 leaves the begin where it was. Landing exactly on the end is
    // allowed.
    const auto moveBegin = [this, end](int value) {
        if (value <= end)
            m_begin->SetTime(value);
    };
    // The same rule seen from the end, which may not go before the begin.
    const auto moveEnd = [this, begin](int value) {
        if (value >= begin)
            m_end->SetTime(value);
    };
    switch (id) {
    case kBeginToStart:
        // Needs no test against the end, as no time in the allowed range lies before 0.
        m_begin->SetTime(0);
        break;
    case kBeginPreviousMeasure:
        moveBegin(PreviousBoundary(begin, measure));
        break;
    case kBeginPreviousBeat:
        moveBegin(PreviousBoundary(begin, beat));
        break;
    case kBeginNextBeat:
        moveBegin(NextBoundary(begin, beat));
        break;
    case kBeginNextMeasure:
        moveBegin(NextBoundary(begin, measure));
        break;
    case kEndPreviousMeasure:
        moveEnd(PreviousBoundary(end, measure));
        break;
    case kEndPreviousBeat:
        moveEnd(PreviousBoundary(end, beat));
        break;
    case kEndNextBeat:
        moveEnd(NextBoundary(end, beat));
        break;
    case kEndNextMeasure:
        moveEnd(NextBoundary(end, measure));
        break;
    case kEndToEnd:
        m_end->SetTime(doc->Core().GetCompositionLength());
        break;
    default:
        break;
    }
}

void CSetLoopPointsDlg::Check()
{
    if (!m_ready)
        return;
    // The times are compared only when both entries are valid, so a malformed entry gets its own
    // message.
    if (!m_begin->IsTimeValid() || !m_end->IsTimeValid())
        m_errorText = Resource(kInvalidTimeString);
    else if (m_begin->GetTime() > m_end->GetTime())
        m_errorText = Resource(kBeginAfterEndString);
    else
        m_errorText.clear();
    m_ok->setEnabled(m_errorText.isEmpty());
    m_ok->setToolTip(m_errorText);
    if (m_errorText.isEmpty())
        emit loopPointsChanged(m_begin->GetTime(), m_end->GetTime());
}
