#pragma once
// A note field with spin arrows: the text is a note name such as "C#5" (Note2Name), the arrows step
// one semitone. The value is the MIDI note of the last text that named one, kept inside the range.

#include "widgets/FieldSpinBox.h"

class CNoteEdit : public CFieldSpinBox {
    Q_OBJECT

public:
    explicit CNoteEdit(QWidget* parent = nullptr);

    // The notes the field may hold. Callers pass 0 to 128, the last being the "no note" number,
    // which has no name: the field never goes beyond 127.
    void SetNoteRange(int minimum, int maximum);
    void SetNote(int note) { SetValue(note); }
    int GetNote() const { return static_cast<int>(Value()); }
    bool IsNoteValid() const { return IsTextValid(); }

protected:
    std::optional<double> Parse(const QString& text) const override;
    QString Format(double value) const override;
    bool IsAllowedCharacter(QChar c) const override;
};
