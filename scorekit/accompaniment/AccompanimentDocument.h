#pragma once
// An accompaniment of the player: three channels and the settings they share, and its file (".vla").
// The player's document wraps this object.

#include "interfaces/preamble/VLFileHeader.h"
#include "scorekit/accompaniment/AccFileInfo.h"
#include "scorekit/accompaniment/AccompanyChannel.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AccompanimentDocument {
public:
    static constexpr std::uint32_t kVersion = 103;
    static constexpr std::size_t kChannels = 3;
    static constexpr float kMinTempo = 1.0f;
    static constexpr float kMaxTempo = 1000.0f;
    static constexpr std::int32_t kMaxVolume = 127;
    static constexpr int kKeys = 12;
    static constexpr std::int32_t kMaxStepInterval = 1000;
    static constexpr std::int32_t kMaxTempoStep = 1000;

    using ChannelList = std::vector<std::unique_ptr<CAccompanyChannel>>;

    // A new accompaniment (see New).
    explicit AccompanimentDocument(const std::string& defaultRootFolder);

    // Three default channels (melody 12, percussion 20, tanpura 7) and the default settings, with
    // `defaultRootFolder` as the root folder.
    void New(const std::string& defaultRootFolder);

    // Reads the accompaniment file at `path`. A file that cannot be read, has no valid header, is of
    // another version, is damaged, holds settings outside their ranges or does not hold exactly three
    // channels is refused: message 42103 (the system's text when it cannot be opened), false, and this
    // accompaniment stays as it was. A stored root folder that does not exist gives
    // message 42102 and `fallbackRootFolder`. The stop-after count is not in the file and keeps its
    // value.
    bool Read(const std::string& path, const std::string& fallbackRootFolder);
    // The same for the file's bytes; `path` only names the file in the messages.
    bool Parse(std::span<const std::uint8_t> bytes, const std::string& path, const std::string& fallbackRootFolder);

    // Writes the file atomically; on failure shows message 42075 with the path and returns false.
    bool Write(const std::string& path) const;
    std::vector<std::uint8_t> Serialize() const;

    CVLFileHeader m_header;
    std::int32_t m_masterVolume = 64;
    std::string m_rootFolder;       // one subfolder per instrument
    std::int32_t m_stepInterval = 20; // cycles between tempo steps, 0 = never
    std::int32_t m_stopAfter = 0;     // cycles after which playback stops, 0 = never; not stored
    std::int32_t m_tempoStep = 10;    // beats per minute added at each step
    float m_tempo = 120.0f;
    std::uint8_t m_key = 1;           // pitch class, 0 = C
    CAccFileInfo m_fileInfo;
    ChannelList m_channels;
};
