#pragma once
// How the composition document tells its views what changed. The composer's window layer implements
// it; every notification comes after the document's state has changed, except where a name says
// otherwise.

#include "interfaces/framework/SharedTypes.h"

class DocumentListener {
public:
    virtual ~DocumentListener() = default;

    // The selected track changed (-1: none selected).
    virtual void CurrentTrackChanged(int previous, int current) = 0;
    // The cursor moved; with `notify` the transport bar shows the new position too.
    virtual void CursorMoved(int previous, int current, bool notify) = 0;
    virtual void MarkerInserted(int time) = 0;
    virtual void MarkerDeleted(int time) = 0;
    virtual void LoopPointsChanged(int begin, int end) = 0;
    // The track is about to take another instrument: the live performance unloads `from` and
    // downloads `to` on `channel`.
    virtual void TrackInstrumentChanging(int track, instrumentID from, instrumentID to, BYTE channel) = 0;
    // The track's parts or settings changed: views that show it reload it.
    virtual void TrackChanged(int track) = 0;
};
