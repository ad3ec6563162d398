/*
 * Maps note names to MIDI numbers for the spin field, with kNoNote standing for an empty text.
 */
#include "NoteEdit.h"

#include "interfaces/fieldkit/NoteNames.h"

#include <algorithm>

CNoteEdit::CNoteEdit(QWidget* parent) : CFieldSpinBox(parent)
{
    SetNoteRange(0, 127);
    SetValue(60);
}

void CNoteEdit::SetNoteRange(int minimum, int maximum) { SetRange(minimum, std::min(maximum, kNoNote)); }

std::optional<double> CNoteEdit::Parse(const QString& text) const
{
    // Empty text is valid only if the range reaches kNoNote; with the default range of 0 to 127 it
    // is refused.
    if (text.trimmed().isEmpty())
        return Maximum() >= kNoNote ? std::optional<double>(kNoNote) : std::nullopt;
    const int note = Name2Note(text.toStdString());
    if (note == kNoNote)
        return std::nullopt;
    return note;
}

QString CNoteEdit::Format(double value) const
{
    return value >= kNoNote ? QString() : QString::fromStdString(Note2Name(static_cast<MidiNote>(value)));
}

bool CNoteEdit::IsAllowedCharacter(QChar c) const
{
    // Characters outside Latin-1 become 0 here and so fail both letter ranges.
    const char ascii = c.toLatin1();
    return c.isDigit() || c == QLatin1Char('#') || c == QLatin1Char(' ') || (ascii >= 'a' && ascii <= 'g') ||
           (ascii >= 'A' && ascii <= 'G');
}
