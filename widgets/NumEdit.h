#pragma once
// A decimal number field with spin arrows. Any text of digits with one point and a leading minus may
// be typed; it is valid when it reads as a number. The value is the last valid number, kept inside the
// range, as the spin arrows step it.

#include "widgets/FieldSpinBox.h"

class CNumEdit : public CFieldSpinBox {
    Q_OBJECT

public:
    explicit CNumEdit(QWidget* parent = nullptr);

    // Digits shown after the point at most (trailing zeros are dropped); 0 shows whole numbers.
    void SetDecimals(int decimals);
    void SetNumber(double value) { SetValue(value); }
    double GetNumber() const { return Value(); }
    // True when the text reads as a number (inside the range or not).
    bool IsNumber() const { return IsTextValid(); }
    // The text read as a number with no clamping, or nothing for a text that is no number.
    std::optional<double> TypedNumber() const;

protected:
    std::optional<double> Parse(const QString& text) const override;
    QString Format(double value) const override;
    bool IsAllowedCharacter(QChar c) const override;

private:
    int m_decimals = 0;
};
