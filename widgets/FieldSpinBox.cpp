/*
 * Keeps a number and its text in step. Typing and setting both end in OnTextChanged, which parses
 * the text, stores the clamped value and reports validity. SetValue stores first and then rewrites
 * the text, which is parsed in turn, so Format and Parse of a derived class must agree: 2.6 shown
 * without decimals comes back as 3.
 */
#include "FieldSpinBox.h"

#include <QLineEdit>

#include <algorithm>

CFieldSpinBox::CFieldSpinBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, &CFieldSpinBox::OnTextChanged);
}

void CFieldSpinBox::SetRange(double minimum, double maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum collapses the range to one value, since std::clamp requires
    // ordered bounds.
    m_maximum = std::max(minimum, maximum);
    const double clamped = Clamped(m_value);
    if (clamped != m_value)
        SetValue(clamped);
}

void CFieldSpinBox::SetValue(double value)
{
    StoreValue(Clamped(value));
    Update();
}

void CFieldSpinBox::Update()
{
    const QString text = Format(m_value);
    if (lineEdit()->text() == text)
        OnTextChanged(text); // report the check even when nothing changes on screen
    else
        lineEdit()->setText(text);
}

void CFieldSpinBox::Recheck() { OnTextChanged(lineEdit()->text()); }

void CFieldSpinBox::stepBy(int steps)
{
    const double before = m_value;
    SetValue(m_value + steps * m_step);
    selectAll();
    // A step at the end of the range is clamped back to the same value and sends no signal.
    if (m_value != before)
        emit stepped();
}

QAbstractSpinBox::StepEnabled CFieldSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (m_value < m_maximum)
        enabled |= StepUpEnabled;
    if (m_value > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State CFieldSpinBox::validate(QString& input, int&) const
{
    if (!std::all_of(input.cbegin(), input.cend(), [this](QChar c) { return IsAllowedCharacter(c); }))
        return QValidator::Invalid;
    // Intermediate lets a half-typed text stand, while Invalid above refuses the keystroke.
    return Parse(input) ? QValidator::Acceptable : QValidator::Intermediate;
}

void CFieldSpinBox::fixup(QString&) const
{
    // An unreadable text stays as typed so that the user sees what is wrong; the owner of the field
    // has been told and refuses it.
}

void CFieldSpinBox::OnTextChanged(const QString& text)
{
    const std::optional<double> parsed = Parse(text);
    // A text that cannot be read changes only this flag; m_value keeps the last valid number.
    m_textValid = parsed.has_value();
    if (parsed)
        StoreValue(Clamped(*parsed));
    emit textValidated(m_textValid);
}

double CFieldSpinBox::Clamped(double value) const { return std::clamp(value, m_minimum, m_maximum); }

void CFieldSpinBox::StoreValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(value);
}
