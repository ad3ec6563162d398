/*
 * Lists desktop and test input ports under one index range, desktop ports first, and records the
 * channel messages of the selected one. Callers Select a port, then bracket a recording with
 * StartCapture and StopCapture. Desktop messages enter through OnSystemMessage and test messages
 * through Send; both reach Receive, which splits and queues them, and Drain later moves them to
 * m_received. The threads share the queue and m_captureIndex, which names the captured port.
 */
#include "soundeng/MidiInput.h"

#include <RtMidi.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int32_t kKindSystem = 0;
constexpr std::int32_t kKindTest = 1;

void IgnoreRtMidiError(RtMidiError::Type, const std::string&, void*) {}

} // namespace

void TestMidiInput::Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int64_t referenceTime)
{
    // Test ports are numbered after the desktop's: with two desktop ports, test port 1 sends as
    // index 3.
    m_hub.Receive(static_cast<int>(m_hub.m_ports.size()) + m_number, status, data1, data2, referenceTime);
}

MidiInputHub::MidiInputHub(std::function<std::int64_t()> now) : m_now(std::move(now)) {}

MidiInputHub::~MidiInputHub()
{
    // m_queue is declared after m_system and so destroyed before it; closing the port here ends
    // the callbacks while the queue still exists.
    if (m_system && m_systemOpen)
        m_system->closePort();
}

void MidiInputHub::Refresh()
{
    if (!m_systemTried) {
        m_systemTried = true;
        try {
            // The constructor runs before the error callback is installed, so its failure arrives
            // as an exception.
            m_system = std::make_unique<RtMidiIn>(RtMidi::UNSPECIFIED, "Velora");
            m_system->setErrorCallback(&IgnoreRtMidiError, nullptr);
        } catch (const std::exception&) {
            m_system.reset(); // no MIDI system on this machine: no ports of it
        }
    }
    std::vector<PortEntry> ports;
    if (m_system) {
        const unsigned count = m_system->getPortCount();
        for (unsigned i = 0; i < count; ++i)
            ports.push_back({m_system->getPortName(i), static_cast<int>(i)});
    }
    m_ports = std::move(ports);
}

int MidiInputHub::CountPorts()
{
    Refresh();
    return static_cast<int>(m_ports.size() + m_testPorts.size());
}

int MidiInputHub::Describe(int index, INFOPORT& port)
{
    // Otherwise uses the list as last refreshed, so indices stay put between CountPorts and the
    // Describe calls that follow it.
    if (!m_systemTried)
        Refresh();
    if (index < 0 || index >= static_cast<int>(m_ports.size() + m_testPorts.size()))
        return 1;
    port = INFOPORT{};
    const bool test = index >= static_cast<int>(m_ports.size());
    const std::string& name = test ? m_testNames[static_cast<std::size_t>(index) - m_ports.size()]
                                   : m_ports[static_cast<std::size_t>(index)].name;
    std::strncpy(port.name, name.c_str(), sizeof port.name - 1);
    port.portClass = kPortClassInput;
    port.portIndex = index;
    port.portKind = test ? kKindTest : kKindSystem;
    return 0;
}

int MidiInputHub::Select(const INFOPORT& port)
{
    INFOPORT current;
    // The kind must match too, because a changed number of desktop ports shifts the test ports'
    // indices. A mismatch returns before a running capture is touched.
    if (Describe(port.portIndex, current) != 0 || current.portKind != port.portKind)
        return -1;
    if (IsCapturing())
        StopCapture();
    if (port.portKind == kKindSystem) {
        // Opening proves that the port can be used; it is opened again for each capture.
        try {
            m_system->openPort(static_cast<unsigned>(m_ports[static_cast<std::size_t>(port.portIndex)].systemIndex),
                               "Velora capture");
            m_system->closePort();
        } catch (const std::exception&) {
            return -1;
        }
    }
    // Replaces the previous object, so pointers obtained from Selected before this call dangle.
    m_selected = std::make_unique<CVLInputPort>(current.name, port.portIndex, port.portKind == kKindTest);
    return 0;
}

int MidiInputHub::StartCapture()
{
    if (!m_selected)
        return -1;
    if (IsCapturing())
        return 0;
    // Empties the queue into the list and then clears the list, so leftovers of an earlier capture
    // do not enter this one.
    Drain();
    m_received.clear();
    if (!m_selected->IsTest()) {
        const int index = m_selected->Index();
        if (!m_system || index >= static_cast<int>(m_ports.size()))
            return -1;
        try {
            m_system->ignoreTypes(true, true, true);
            m_system->setCallback(&MidiInputHub::OnSystemMessage, this);
            m_system->openPort(static_cast<unsigned>(m_ports[static_cast<std::size_t>(index)].systemIndex),
                               "Velora capture");
            m_systemOpen = true;
        } catch (const std::exception&) {
            return -1;
        }
    }
    m_captureIndex.store(m_selected->Index());
    return 0;
}

int MidiInputHub::StopCapture()
{
    if (!IsCapturing())
        return -1;
    if (m_systemOpen) {
        m_system->closePort();
        m_system->cancelCallback();
        m_systemOpen = false;
    }
    m_captureIndex.store(-1);
    // Collects what was queued before the port closed.
    Drain();
    return 0;
}

const std::vector<MIDI_IN_MESSAGE>& MidiInputHub::Received()
{
    Drain();
    return m_received;
}

TestMidiInput* MidiInputHub::AddTestPort(const std::string& name)
{
    if (!m_systemTried)
        Refresh();
    m_testPorts.push_back(std::make_unique<TestMidiInput>(*this, static_cast<int>(m_testPorts.size())));
    m_testNames.push_back(name);
    return m_testPorts.back().get();
}

void MidiInputHub::Receive(int portIndex, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                           std::int64_t referenceTime)
{
    // Drops data bytes and system messages (0xF0 and up). A status of 0x93 passes and is split
    // into kind 0x90 and channel 3.
    if (m_captureIndex.load() != portIndex || status < 0x80 || status >= 0xF0)
        return;
    MIDI_IN_MESSAGE message;
    message.referenceTime = referenceTime;
    message.status = status & 0xF0;
    message.channel = status & 0x0F;
    message.data1 = data1 & 0x7F;
    message.data2 = data2 & 0x7F;
    m_queue.enqueue(message);
}

void MidiInputHub::OnSystemMessage(double, std::vector<unsigned char>* message, void* user)
{
    auto* hub = static_cast<MidiInputHub*>(user);
    if (!message || message->empty())
        return;
    const std::uint8_t status = (*message)[0];
    // Shorter messages, such as a two-byte program change, get zero for the bytes they lack.
    const std::uint8_t data1 = message->size() > 1 ? (*message)[1] : 0;
    const std::uint8_t data2 = message->size() > 2 ? (*message)[2] : 0;
    hub->Receive(hub->m_captureIndex.load(), status, data1, data2, hub->m_now());
}

void MidiInputHub::Drain()
{
    // The start time is compared when messages are drained, not when they arrive, so changing it
    // also affects those still queued.
    MIDI_IN_MESSAGE message;
    while (m_queue.try_dequeue(message))
        if (message.referenceTime >= m_buffer.GetStartTime())
            m_received.push_back(message);
}
