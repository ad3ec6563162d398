/*
 * Shows the message for a damaged options file and writes options bytes to disk.
 */
#include "scorekit/options/OptionsMessages.h"

#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

constexpr int kInvalidOptionsFileString = 42121;
constexpr int kCannotSaveOptionsString = 42106;

} // namespace

void ShowInvalidOptionsFile(const std::string& path)
{
    ShowMessage(kInvalidOptionsFileString, MessageIcon::Information, MessageButtons::Ok, {path});
}

bool WriteOptionsFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Cleared so that an earlier, unrelated error is not reported; if the failing call sets
    // nothing, EIO stands in below.
    errno = 0;
    // A bare file name has no parent folder to create; otherwise the write is tried only after the
    // folder step succeeds.
    const bool written =
        (folder.empty() || CreateFolders(folder)) &&
        WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) {
        const std::string reason = std::strerror(errno ? errno : EIO);
        ShowMessage(kCannotSaveOptionsString, MessageIcon::Warning, MessageButtons::Ok, {reason});
    }
    return written;
}
