// MIDI input: the port list (the machine's ports plus test ports), selection, capture between start
// and stop, and the conversion of reference times to music times.

#include "EngineTestSupport.h"

#include "soundeng/VLAudio.h"
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace enginetest;

namespace {

class MidiInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineSettings settings = OfflineSettings();
        settings.instruments.fallbackSoundFonts.clear(); // no sound needed
        m_audio = std::make_unique<CVLAudio>(0, settings);
    }

    // Lists the ports as the transport bar does and selects the first test port.
    TestMidiInput* SelectTestPort()
    {
        TestMidiInput* input = m_audio->AddTestInputPort("Keyboard");
        int count = 0;
        EXPECT_EQ(m_audio->GetNumPorts(&count, 0), 0);
        INFOPORT port;
        EXPECT_EQ(m_audio->PortEnumeration(count - 1, &port), 0);
        EXPECT_EQ(m_audio->SelectInputPort(&port), 0);
        return input;
    }

    RecordingMessageSink m_sink; // the engine says once that it has no sample set
    std::unique_ptr<CVLAudio> m_audio;
};

} // namespace

TEST_F(MidiInputTest, PortsAreListedAsInputsAndTheEnumerationEnds)
{
    int systemPorts = -1;
    ASSERT_EQ(m_audio->GetNumPorts(&systemPorts, 0), 0);
    EXPECT_GE(systemPorts, 0); // none on a machine without a MIDI system, and no crash
    m_audio->AddTestInputPort("Keyboard");
    int count = 0;
    m_audio->GetNumPorts(&count, 0);
    EXPECT_EQ(count, systemPorts + 1);
    INFOPORT port;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(m_audio->PortEnumeration(i, &port), 0);
        EXPECT_EQ(port.portClass, kPortClassInput);
        EXPECT_GT(std::strlen(port.name), 0u);
    }
    EXPECT_STREQ(port.name, "Keyboard");
    EXPECT_NE(m_audio->PortEnumeration(count, &port), 0);
    INFOPORT bogus;
    bogus.portIndex = 99;
    EXPECT_LT(m_audio->SelectInputPort(&bogus), 0);
    EXPECT_EQ(m_audio->GetMidiInputPort(), nullptr);
    EXPECT_LT(m_audio->StartMidiCapture(), 0); // nothing selected
}

TEST_F(MidiInputTest, CaptureKeepsTheChannelMessagesBetweenStartAndStopInOrder)
{
    TestMidiInput* input = SelectTestPort();
    ASSERT_NE(m_audio->GetMidiInputPort(), nullptr);
    EXPECT_EQ(m_audio->GetMidiInputPort()->GetName(), "Keyboard");
    input->Send(0x90, 50, 90, 5); // before the capture
    ASSERT_EQ(m_audio->StartMidiCapture(), 0);
    input->Send(0x93, 60, 100, 1000);
    input->Send(0xF8, 0, 0, 1500); // clock: not a channel message
    input->Send(0xB3, 64, 127, 1800);
    input->Send(0x83, 60, 0, 2000);
    ASSERT_EQ(m_audio->StopMidiCapture(), 0);
    input->Send(0x90, 61, 90, 3000); // after
    EXPECT_LT(m_audio->StopMidiCapture(), 0);

    const std::vector<MIDI_IN_MESSAGE>& received = m_audio->GetRxMidi();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].status, 0x90);
    EXPECT_EQ(received[0].channel, 3);
    EXPECT_EQ(received[0].data1, 60);
    EXPECT_EQ(received[0].data2, 100);
    EXPECT_EQ(received[0].referenceTime, 1000);
    EXPECT_EQ(received[1].status, 0xB0);
    EXPECT_EQ(received[2].status, 0x80);
    EXPECT_EQ(received[2].referenceTime, 2000);

    // The capture buffer's start time drops what came earlier.
    m_audio->GetCaptureBuffer()->SetStartTime(5000);
    ASSERT_EQ(m_audio->StartMidiCapture(), 0);
    input->Send(0x90, 62, 80, 4000);
    input->Send(0x90, 63, 80, 6000);
    m_audio->StopMidiCapture();
    ASSERT_EQ(m_audio->GetRxMidi().size(), 1u);
    EXPECT_EQ(m_audio->GetRxMidi()[0].data1, 63);
}

TEST_F(MidiInputTest, ReferenceTimesConvertToMusicTimesAtThePerformanceTempo)
{
    CVLPerformance& main = *m_audio->GetPerformance(kMainPerformance);
    main.SetTempo(90.0f);
    RenderFrames(*m_audio, 44100);
    const std::int64_t now = main.GetReferenceTime();
    EXPECT_EQ(now, 10'013'605); // 44160 frames rendered: whole blocks
    const std::int64_t musicNow = main.ReferenceToMusicTime(now);
    // One second is one and a half beats at 90 beats per minute.
    EXPECT_EQ(main.ReferenceToMusicTime(now + kReferenceTimePerSecond) - musicNow, 1152);
    EXPECT_NEAR(static_cast<double>(main.MusicToReferenceTime(musicNow + 1152) - main.MusicToReferenceTime(musicNow)),
                1e7, 2.0);
    EXPECT_EQ(main.GetMusicTime(), musicNow);

    // Notes played half a second apart on the keyboard come 576 ticks apart.
    TestMidiInput* input = SelectTestPort();
    const std::int64_t origin = main.GetReferenceTime();
    m_audio->StartMidiCapture();
    input->Send(0x90, 60, 100, origin + 2'000'000);
    input->Send(0x90, 62, 100, origin + 7'000'000);
    m_audio->StopMidiCapture();
    const auto& received = m_audio->GetRxMidi();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(main.ReferenceToMusicTime(received[1].referenceTime) - main.ReferenceToMusicTime(received[0].referenceTime),
              576);
}
