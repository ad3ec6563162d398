/*
 * Turns the notifications it overrides into short texts and appends them to a public vector in
 * order of arrival, so a test can compare a whole sequence with a list of strings. The overrides
 * format their arguments and hand the text to one private helper; Clear drops what the preparing
 * steps caused before the step under test.
 */
#pragma once
// A DocumentListener that writes down what the document reported, one short text per notification.

#include "scorekit/document/DocumentListener.h"

#include <string>
#include <vector>

class RecordingListener final : public DocumentListener {
public:
    void CurrentTrackChanged(int previous, int current) override
    {
        Add("track " + std::to_string(previous) + "->" + std::to_string(current));
    }
    void CursorMoved(int previous, int current, bool notify) override
    {
        // The suffix appears only when notify is true.
        Add("cursor " + std::to_string(previous) + "->" + std::to_string(current) + (notify ? " notify" : ""));
    }
    void MarkerInserted(int time) override { Add("marker+ " + std::to_string(time)); }
    void MarkerDeleted(int time) override { Add("marker- " + std::to_string(time)); }
    void LoopPointsChanged(int begin, int end) override
    {
        Add("loop " + std::to_string(begin) + ".." + std::to_string(end));
    }
    void TrackInstrumentChanging(int track, instrumentID from, instrumentID to, BYTE channel) override
    {
        // std::to_string prints the channel as a number, where streaming a byte-sized type would
        // print a character.
        Add("instrument " + std::to_string(track) + ": " + std::to_string(from) + "->" + std::to_string(to) +
            " on " + std::to_string(channel));
    }
    void TrackChanged(int track) override { Add("changed " + std::to_string(track)); }

    void Clear() { events.clear(); }

    std::vector<std::string> events;

private:
    void Add(std::string event) { events.push_back(std::move(event)); }
};
