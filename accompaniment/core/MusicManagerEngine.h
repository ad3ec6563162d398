#pragma once
// The player's engine: the audio engine's music manager with two performances of three audio paths
// each (channel i plays on path i of its performance), the first reporting segment and
// measure-and-beat notifications, and one segment per channel slot.

#include "accompaniment/core/PlayerEngine.h"
#include "soundeng/MusicManager.h"

#include <array>
#include <memory>

class CAudioPath;
class CMusicSegment;

class MusicManagerEngine final : public PlayerEngine {
public:
    // The engine started with `settings`, or null when it or one of its audio paths cannot be made.
    static std::unique_ptr<MusicManagerEngine> Start(EngineSettings settings);
    ~MusicManagerEngine() override;

    // The music manager itself (offline rendering in tests, the output's name).
    CMusicManager& Manager() { return m_manager; }

    int CreateSegment(int slot, const std::string& path, bool secondPerformance) override;
    bool HasSegment(int slot) const override;
    void DestroySegment(int slot) override;
    void CollectGarbage() override;
    int ConnectInstruments(int slot, std::span<const instrumentID> instruments) override;
    int RepeatForever(int slot) override;
    int SetLoopPoints(int slot, int begin, int end) override;
    int Play(int slot, StartAs start) override;
    int Stop(int slot) override;
    int GetSeek(int slot, int& position) override;
    int SetStartPoint(int slot, int position) override;
    void SetPathVolume(int slot, bool secondPerformance, long hundredthsOfDecibel) override;
    void SetMasterTempo(bool secondPerformance, float factor) override;
    void SetMasterVolume(bool secondPerformance, std::int32_t hundredthsOfDecibel) override;
    void StopAll() override;
    bool GetNotification(PlayerNotification& notification) override;

private:
    explicit MusicManagerEngine(EngineSettings settings);
    bool SetUp();
    CMusicSegment* Segment(int slot) const;
    CVLPerformance* Performance(bool second) { return second ? m_manager.GetPerformance2() : m_manager.GetPerformance(); }

    CMusicManager m_manager;
    std::array<std::array<CAudioPath*, kSlots>, 2> m_paths{};
    std::array<std::unique_ptr<CMusicSegment>, kSlots> m_segments;
    std::array<bool, kSlots> m_onSecond{};
};
