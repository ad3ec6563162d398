/*
 * Converts the player's options to and from their file: a header, the flag, then the root folder.
 * Loading and saving each spell out this order separately, so a change to one must be made in the
 * other.
 */
#include "scorekit/options/PlayerOptions.h"

#include "interfaces/framework/Archive.h"
#include "interfaces/preamble/VLFileHeader.h"
#include "scorekit/document/FileIO.h"
#include "scorekit/options/OptionsMessages.h"

PlayerOptions ParsePlayerOptions(std::span<const std::uint8_t> bytes, const std::string& path,
                                 const std::string& defaultRootFolder)
{
    const PlayerOptions defaults(defaultRootFolder);
    CArchive ar = CArchive::ForLoading(bytes);
    CVLFileHeader header;
    try {
        header.Serialize(ar);
        // Thrown inside the try block so that a bad header ends like truncated content, with the
        // message and the defaults.
        if (!header.IsValid())
            throw ArchiveError("not an options file of the suite");
        // A valid header of another version, such as 107, leaves before any value is read and
        // without a message.
        if (header.version != PlayerOptions::kVersion)
            return defaults;
        // Filled as a copy, so a failed read still returns untouched defaults.
        PlayerOptions options = defaults;
        ar >> options.m_optionFlag;
        options.m_defaultRootFolder = ar.ReadString();
        return options;
    } catch (const ArchiveError&) {
        ShowInvalidOptionsFile(path);
        return defaults;
    }
}

PlayerOptions LoadPlayerOptions(const std::string& path, const std::string& defaultRootFolder)
{
    std::string error;
    const auto bytes = ReadWholeFile(path, error);
    if (!bytes)
        return PlayerOptions(defaultRootFolder);
    return ParsePlayerOptions(*bytes, path, defaultRootFolder);
}

std::vector<std::uint8_t> SerializePlayerOptions(const PlayerOptions& options)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar = CArchive::ForStoring(bytes);
    CVLFileHeader header(PlayerOptions::kVersion);
    header.Serialize(ar);
    ar << options.m_optionFlag;
    ar.WriteString(options.m_defaultRootFolder);
    return bytes;
}

bool SavePlayerOptions(const std::string& path, const PlayerOptions& options)
{
    return WriteOptionsFile(path, SerializePlayerOptions(options));
}
