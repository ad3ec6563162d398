#pragma once
// A note field with spin arrows: the text is a note name such as "C#5" (Note2Name), the arrows step
// one semitone. The value is the MIDI note of the last text that named one, kept inside the range.
// A range that reaches 128 offers "no note" (any note, to a search) too: an empty text.

#include "widgets/FieldSpinBox.h"

class CNoteEdit : public CFieldSpinBox {
    Q_OBJECT

public:
    explicit CNoteEdit(QWidget* parent = nullptr);

    // The notes the field may hold, 0 to 128 at most.
    void SetNoteRange(int minimum, int maximum);
    void SetNote(int note) { SetValue(note); }
    int GetNote() const { return static_cast<int>(Value()); }
    bool IsNoteValid() const { return IsTextValid(); }

protected:
    std::optional<double> Parse(const QString& text) const override;
    QString Format(double value) const override;
    bool IsAllowedCharacter(QChar c) const override;
};
