/*
 * Builds the engine with its two performances and passes calls on to them. Initialize must succeed
 * before segments can be created. Segments keep a reference to the engine and use it in their
 * destructor, so they have to be destroyed before the manager.
 */
#include "soundeng/MusicManager.h"

#include <exception>

CMusicManager::CMusicManager(EngineSettings settings) : m_settings(std::move(settings)) {}

CMusicManager::~CMusicManager()
{
    // The performances go before the engine they belong to.
    for (auto& performance : m_performances)
        performance.reset();
}

int CMusicManager::Initialize(void*, int, int, void*)
{
    // A repeated call succeeds without rebuilding anything, so performance pointers already handed
    // out stay valid.
    if (m_engine)
        return 0;
    try {
        m_engine = std::make_unique<SoundEngine>(m_settings, EngineLayout{2, kPathsPerPerformance});
    } catch (const std::exception&) {
        return -1;
    }
    for (int p = 0; p < 2; ++p) {
        m_performances[static_cast<std::size_t>(p)] = std::make_unique<CVLPerformance>(*m_engine, p);
        m_performances[static_cast<std::size_t>(p)]->FollowSegmentTempo();
    }
    return 0;
}

int CMusicManager::CreateSegmentFromFile(std::unique_ptr<CMusicSegment>& segment, const std::string& path, int,
                                         int, int)
{
    // Dropping the old segment first stops it if it plays, and leaves the caller's pointer empty
    // on failure.
    segment.reset();
    if (!m_engine)
        return -1;
    segment = CMusicSegment::FromFile(*m_engine, path);
    return segment ? 0 : -1;
}

void CMusicManager::CollectGarbage()
{
    if (m_engine)
        m_engine->CollectGarbage();
}

void CMusicManager::StopAll()
{
    for (auto& performance : m_performances)
        if (performance)
            performance->Stop();
}
