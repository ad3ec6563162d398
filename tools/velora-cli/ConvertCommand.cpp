// velora-cli convert: a composition, music-part or taal file written as the composer saves it.

#include "Commands.h"
#include "SuiteFile.h"

#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"

namespace {
constexpr int kSaveFailed = 42075;
}

// The output path is not touched until the input has loaded and been turned into bytes in memory,
// so a failed load leaves an existing output file as it was.
int RunConvert(const ConvertOptions& options)
{
    const auto composition = LoadCompositionOrReport(options.input);
    if (!composition)
        return kExitFileError;
    const auto bytes = WriteComposition(composition->info, composition->tracks);
    // Pointer and size are passed together, so zero bytes in the data do not end it early.
    if (!WriteFileAtomically(options.output, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        ShowMessage(kSaveFailed, MessageIcon::Warning, MessageButtons::Ok, {options.output});
        return kExitFileError;
    }
    return kExitOk;
}
