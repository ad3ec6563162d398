#pragma once
// MIDI input: the ports of the desktop's MIDI system (RtMidi: the ALSA sequencer or JACK), plus
// test ports that tests feed by hand, and the capture of what one selected port receives. A machine
// without a MIDI system simply has no ports.

#include "soundeng/EngineTypes.h"

#include <readerwriterqueue/readerwriterqueue.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class RtMidiIn;

// One input port.
class CVLInputPort {
public:
    CVLInputPort(std::string name, int index, bool test) : m_name(std::move(name)), m_index(index), m_test(test) {}
    const std::string& GetName() const { return m_name; }
    int Index() const { return m_index; }
    bool IsTest() const { return m_test; }

private:
    std::string m_name;
    int m_index;
    bool m_test;
};

// The capture buffer: messages received before its start time are not kept.
class CCaptureBuffer {
public:
    void SetStartTime(std::int64_t referenceTime) { m_startTime = referenceTime; }
    std::int64_t GetStartTime() const { return m_startTime; }

private:
    std::int64_t m_startTime = 0;
};

class MidiInputHub;

// A port that a test feeds: what it sends counts as received when it is the selected port.
class TestMidiInput {
public:
    TestMidiInput(MidiInputHub& hub, int number) : m_hub(hub), m_number(number) {}
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int64_t referenceTime);

private:
    MidiInputHub& m_hub;
    int m_number; // among the test ports
};

class MidiInputHub {
public:
    // `now` gives the reference time of the desktop's ports' messages.
    explicit MidiInputHub(std::function<std::int64_t()> now);
    ~MidiInputHub();
    MidiInputHub(const MidiInputHub&) = delete;
    MidiInputHub& operator=(const MidiInputHub&) = delete;

    int CountPorts();
    // 0 and the record filled while port `index` exists, nonzero after the last.
    int Describe(int index, INFOPORT& port);
    // Makes the port the capture source; negative when it cannot be opened.
    int Select(const INFOPORT& port);
    CVLInputPort* Selected() { return m_selected.get(); }
    // Negative without a selected port or when it cannot be opened.
    int StartCapture();
    int StopCapture();
    bool IsCapturing() const { return m_captureIndex.load() >= 0; }
    // The messages received between StartCapture and StopCapture, in order of reception.
    const std::vector<MIDI_IN_MESSAGE>& Received();
    CCaptureBuffer& Buffer() { return m_buffer; }

    TestMidiInput* AddTestPort(const std::string& name);

private:
    friend class TestMidiInput;
    struct PortEntry {
        std::string name;
        int systemIndex; // RtMidi's port number
    };
    void Refresh();
    void Receive(int portIndex, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                 std::int64_t referenceTime);
    void Drain();
    static void OnSystemMessage(double, std::vector<unsigned char>* message, void* user);

    std::function<std::int64_t()> m_now;
    std::unique_ptr<RtMidiIn> m_system;
    bool m_systemTried = false;
    std::vector<PortEntry> m_ports;
    std::vector<std::unique_ptr<TestMidiInput>> m_testPorts;
    std::vector<std::string> m_testNames;
    std::unique_ptr<CVLInputPort> m_selected;
    // The port whose messages are kept, -1 while nothing is captured. The desktop port's messages
    // arrive on RtMidi's thread; they pass through the lock-free queue.
    std::atomic<int> m_captureIndex{-1};
    bool m_systemOpen = false;
    moodycamel::ReaderWriterQueue<MIDI_IN_MESSAGE> m_queue{1024};
    std::vector<MIDI_IN_MESSAGE> m_received;
    CCaptureBuffer m_buffer;
};
