#pragma once
// A time field laid over a value in a view to edit it where it is shown. Enter, or the focus moving
// away, ends the edit taking the last valid time; Escape ends it keeping the old one. The editor
// reports the end once and then deletes itself.

#include "widgets/TimeEdit.h"

class CInPlaceTimeEdit : public CTimeEdit {
    Q_OBJECT

public:
    // Places the editor over `area` of `parent`, showing `ticks`, with the focus and all text selected.
    CInPlaceTimeEdit(QWidget* parent, const QRect& area, int ticksPerMeasure, int ticksPerBeat, int countFrom,
                     int ticks);

    // Ends the edit as if confirmed (a click elsewhere in the view does this).
    void EndEdit() { Finish(true); }

signals:
    // `accepted` is false after Escape; `ticks` is then the time the editor started with.
    void editEnded(int ticks, bool accepted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Finish(bool accepted);

    int m_startTicks;
    bool m_finished = false;
};
