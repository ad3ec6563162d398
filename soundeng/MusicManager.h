#pragma once
// The accompaniment player's audio engine: two performances (the second plays the tanpura
// channels), each with three audio paths of 16 synthesizer channels, whose tempo follows the
// segments they play scaled by a master tempo factor.

#include "soundeng/MusicSegment.h"
#include "soundeng/Performance.h"
#include "soundeng/SoundEngine.h"

#include <array>
#include <memory>
#include <string>

class CMusicManager {
public:
    static constexpr int kPathsPerPerformance = 3;

    explicit CMusicManager(EngineSettings settings = {});
    ~CMusicManager();
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;

    // Starts the engine; the window is not needed. Negative when the synthesizer cannot be made.
    int Initialize(void* window = nullptr, int = 0, int = 0, void* = nullptr);
    CVLPerformance* GetPerformance() { return m_performances[0].get(); }
    CVLPerformance* GetPerformance2() { return m_performances[1].get(); }
    // Reads a segment from a Standard MIDI File; negative (and `segment` empty) when the file is
    // missing or damaged. Its instruments are made available by CMusicSegment::Download.
    int CreateSegmentFromFile(std::unique_ptr<CMusicSegment>& segment, const std::string& path,
                              int secondPerformance = 0, int = 1, int = 0);
    // Frees what destroyed segments left behind.
    void CollectGarbage();
    void StopAll();
    SoundEngine* Engine() { return m_engine.get(); }

private:
    EngineSettings m_settings;
    std::unique_ptr<SoundEngine> m_engine;
    std::array<std::unique_ptr<CVLPerformance>, 2> m_performances;
};
