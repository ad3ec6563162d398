#pragma once
// A time field with spin arrows: the text is "measures:beats:ticks" (Time2Str), counted from 1 for a
// position and from 0 for a length; the arrows step one beat. The value is in ticks: the last text
// that read as a time, kept inside the range.

#include "widgets/FieldSpinBox.h"

class CTimeEdit : public CFieldSpinBox {
    Q_OBJECT

public:
    explicit CTimeEdit(QWidget* parent = nullptr);

    // The measure and beat sizes the text counts in; the arrows then step one beat.
    void SetFormat(int ticksPerMeasure, int ticksPerBeat);
    // `countFrom` 1 shows positions, 0 lengths. `signedTimes` nonzero lets a leading minus be typed,
    // for a shift that may go either way; give such a field a range below 0 too.
    void CountFrom(int countFrom, int signedTimes);
    void SetTimeRange(int minimum, int maximum) { SetRange(minimum, maximum); }

    void SetTime(int ticks) { SetValue(ticks); }
    int GetTime() const { return static_cast<int>(Value()); }
    bool IsTimeValid() const { return IsTextValid(); }

    int TicksPerMeasure() const { return m_ticksPerMeasure; }
    int TicksPerBeat() const { return m_ticksPerBeat; }

protected:
    std::optional<double> Parse(const QString& text) const override;
    QString Format(double value) const override;
    bool IsAllowedCharacter(QChar c) const override;

private:
    int m_ticksPerMeasure = 4 * 768;
    int m_ticksPerBeat = 768;
    int m_countFrom = 1;
    bool m_signed = false;
};
