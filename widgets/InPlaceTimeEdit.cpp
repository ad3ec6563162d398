/*
 * Runs a single edit from construction to self-deletion. Enter, Escape, loss of focus and EndEdit
 * all lead to Finish, which reports the result once, so the owner must not keep the pointer after
 * editEnded.
 */
#include "InPlaceTimeEdit.h"

#include <QKeyEvent>

CInPlaceTimeEdit::CInPlaceTimeEdit(QWidget* parent, const QRect& area, int ticksPerMeasure, int ticksPerBeat,
                                   int countFrom, int ticks)
    : CTimeEdit(parent), m_startTicks(ticks)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setFrame(false);
    SetFormat(ticksPerMeasure, ticksPerBeat);
    CountFrom(countFrom, 0);
    SetTime(ticks);
    setGeometry(area);
    show();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void CInPlaceTimeEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Finish(true);
        return;
    case Qt::Key_Escape:
        Finish(false);
        return;
    default:
        CTimeEdit::keyPressEvent(event);
    }
}

void CInPlaceTimeEdit::focusOutEvent(QFocusEvent* event)
{
    CTimeEdit::focusOutEvent(event);
    Finish(true);
}

void CInPlaceTimeEdit::Finish(bool accepted)
{
    if (m_finished)
        return;
    // Set before the signal and hide, because either can take the focus away and enter Finish
    // again through focusOutEvent.
    m_finished = true;
    emit editEnded(accepted ? GetTime() : m_startTicks, accepted);
    hide();
    // Finish can run inside the editor's own event handlers, so deletion waits for the event loop.
    deleteLater();
}
