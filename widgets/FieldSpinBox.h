#pragma once
// The common ground of the field edits: a text field with spin arrows whose text stands for one number
// (a time, a note, a plain number). The text may be anything while the user types; every change of it
// is checked and reported, and the value is the last text that read as a valid one, kept inside the
// range. The arrows, the Up/Down keys and the wheel step the value and rewrite the text.

#include <QAbstractSpinBox>

#include <optional>

class CFieldSpinBox : public QAbstractSpinBox {
    Q_OBJECT

public:
    // The range of the value; a valid text outside it counts as its nearest end.
    void SetRange(double minimum, double maximum);
    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }
    // How far one arrow step moves the value (Page Up/Down move ten steps).
    void SetStep(double step) { m_step = step; }
    double Step() const { return m_step; }

    // True when the text as it stands reads as a valid value.
    bool IsTextValid() const { return m_textValid; }
    // Shows the value again in the field's own form, replacing whatever was typed.
    void Update();

    void stepBy(int steps) override;
    // Which way the arrows can step the value now.
    StepEnabled stepEnabled() const override;

signals:
    // After every change of the text, typed or set: whether it reads as a valid value.
    void textValidated(bool valid);
    // The value changed, by typing, stepping or setting.
    void valueChanged(double value);
    // An arrow, key or wheel step changed the value.
    void stepped();

protected:
    explicit CFieldSpinBox(QWidget* parent);

    // The value of `text`, or nothing when it reads as no valid value.
    virtual std::optional<double> Parse(const QString& text) const = 0;
    // The text that shows `value`.
    virtual QString Format(double value) const = 0;
    // Whether `c` may appear in the text at all; others are refused as they are typed.
    virtual bool IsAllowedCharacter(QChar c) const = 0;

    void SetValue(double value);
    double Value() const { return m_value; }
    // Rechecks the text after the derived class changed how it reads or shows values.
    void Recheck();

    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

private:
    void OnTextChanged(const QString& text);
    double Clamped(double value) const;
    void StoreValue(double value);

    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_step = 1.0;
    double m_value = 0.0;
    bool m_textValid = false;
};
