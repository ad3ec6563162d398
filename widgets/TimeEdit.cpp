/*
 * Turns ticks into text and back for the base spin box; Parse and Format share the same measure
 * size, beat size and starting count, so one reads what the other writes.
 */
#include "TimeEdit.h"

#include "interfaces/fieldkit/TimeText.h"

#include <limits>

CTimeEdit::CTimeEdit(QWidget* parent) : CFieldSpinBox(parent)
{
    SetRange(0, std::numeric_limits<int>::max());
    SetStep(m_ticksPerBeat);
    // Virtual calls reach the overrides below from here on, which they could not do inside the
    // base constructor.
    Update();
}

void CTimeEdit::SetFormat(int ticksPerMeasure, int ticksPerBeat)
{
    m_ticksPerMeasure = ticksPerMeasure;
    m_ticksPerBeat = ticksPerBeat;
    SetStep(ticksPerBeat > 0 ? ticksPerBeat : 1);
    Update();
}

void CTimeEdit::CountFrom(int countFrom, int signedTimes)
{
    m_countFrom = countFrom;
    m_signed = signedTimes != 0;
    Update();
}

std::optional<double> CTimeEdit::Parse(const QString& text) const
{
    // Unless signed, "-1:1:0" is rejected before Str2Time sees it, even with leading spaces.
    if (!m_signed && text.trimmed().startsWith(QLatin1Char('-')))
        return std::nullopt;
    const std::optional<int> ticks = Str2Time(text.toStdString(), m_ticksPerMeasure, m_ticksPerBeat, m_countFrom);
    if (!ticks)
        return std::nullopt;
    return *ticks;
}

QString CTimeEdit::Format(double value) const
{
    // The cast drops any fraction, so 767.9 shows as 767 ticks.
    return QString::fromStdString(Time2Str(static_cast<int>(value), m_ticksPerMeasure, m_ticksPerBeat, m_countFrom));
}

bool CTimeEdit::IsAllowedCharacter(QChar c) const
{
    return c.isDigit() || c == QLatin1Char(':') || c == QLatin1Char(' ') || (m_signed && c == QLatin1Char('-'));
}
