/*
 * Gives each subcommand a plain struct of options and shares three exit statuses that tell a file
 * failure from wrong usage.
 */
#pragma once
// The subcommands of velora-cli. Each returns the process exit status.

#include <optional>
#include <string>

inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;

struct InfoOptions {
    std::string path;
    bool json = false;
};
int RunInfo(const InfoOptions& options);

struct ConvertOptions {
    std::string input;
    std::string output;
};
int RunConvert(const ConvertOptions& options);

struct ExportMidiOptions {
    std::string input;
    std::string output;
    // Counts from 0; empty means every track.
    std::optional<int> track;
};
int RunExportMidi(const ExportMidiOptions& options);
