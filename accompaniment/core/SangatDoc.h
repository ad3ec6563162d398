#pragma once
// The player's document: one accompaniment (three channels and the settings they share) with the
// compositions its channels have read, the file it belongs to and whether it changed since.

#include "accompaniment/core/PlayerChannel.h"
#include "scorekit/accompaniment/AccompanimentDocument.h"

#include <array>
#include <string>

class CSangatDoc {
public:
    static constexpr int kChannels = static_cast<int>(AccompanimentDocument::kChannels);

    // A new accompaniment with `defaultRootFolder` as its root folder.
    explicit CSangatDoc(const std::string& defaultRootFolder);
    CSangatDoc(const CSangatDoc&) = delete;
    CSangatDoc& operator=(const CSangatDoc&) = delete;

    // Three default channels and the default settings; no file, unmodified. The stop-after count
    // goes back to 0.
    void OnNewDocument(const std::string& defaultRootFolder);
    // Reads an accompaniment file. A refused file (message shown) leaves the document as it was and
    // returns false. A stored root folder that does not exist becomes `fallbackRootFolder` (after its
    // message). The channels have read no composition yet; the stop-after count stays.
    bool OnOpenDocument(const std::string& path, const std::string& fallbackRootFolder);
    // Writes the file atomically; afterwards it is the document's file and unmodified. False after a
    // message when it cannot be written.
    bool OnSaveDocument(const std::string& path);

    AccompanimentDocument& Settings() { return m_accompaniment; }
    const AccompanimentDocument& Settings() const { return m_accompaniment; }
    PlayerChannel& Channel(int index) { return m_channels[static_cast<std::size_t>(index)]; }
    const PlayerChannel& Channel(int index) const { return m_channels[static_cast<std::size_t>(index)]; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    // The file's full path; empty for an accompaniment never saved.
    const std::string& GetPathName() const { return m_pathName; }
    // The file's name without folder and extension, "Untitled" without a file.
    std::string GetTitle() const;

private:
    void BindChannels();

    AccompanimentDocument m_accompaniment;
    std::array<PlayerChannel, kChannels> m_channels;
    std::string m_pathName;
    bool m_modified = false;
};
