/*
 * Creates, loads and saves the player's accompaniment settings. Loading runs from Read through
 * Parse, which fills a separate document, checks it and only then moves it over this one. Saving
 * runs from Write through Serialize, whose field order must match the reads in Parse step by step.
 */
#include "scorekit/accompaniment/AccompanimentDocument.h"

#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"
#include "scorekit/document/FileIO.h"

#include <string_view>

namespace {

constexpr int kNotAnAccompanimentString = 42103;
constexpr int kMissingFolderString = 42102;
constexpr int kCannotSaveString = 42075;

// The smallest stored channel with its 2-byte class tag: 2 + 1 + 8 + 1 + 4 bytes, a one-byte path
// and the flag.
constexpr std::size_t kMinTaggedChannelBytes = 2 + 2 + 1 + 8 + 1 + 4 + 1 + 1;

// New uses these for each fresh document, including the temporary one in Parse.
AccompanimentDocument::ChannelList DefaultChannels()
{
    AccompanimentDocument::ChannelList channels;
    channels.push_back(std::make_unique<CAccompanyChannel>(kModeMelody, 12));
    channels.push_back(std::make_unique<CAccompanyChannel>(kModePercussion, 20));
    channels.push_back(std::make_unique<CAccompanyChannel>(kModeTanpura, 7));
    return channels;
}

// Settings the player's controls cannot show or would misuse.
void CheckSettings(const AccompanimentDocument& doc)
{
    using Doc = AccompanimentDocument;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(doc.m_tempo >= Doc::kMinTempo && doc.m_tempo <= Doc::kMaxTempo))
        throw ArchiveError("tempo out of range");
    if (doc.m_masterVolume < 0 || doc.m_masterVolume > Doc::kMaxVolume)
        throw ArchiveError("master volume out of range");
    // The key is unsigned, so only the upper end needs a test: 11 passes and 12 is refused.
    if (doc.m_key >= Doc::kKeys)
        throw ArchiveError("key out of range");
    if (doc.m_stepInterval < 0 || doc.m_stepInterval > Doc::kMaxStepInterval)
        throw ArchiveError("step interval out of range");
    // Negative steps are allowed: -10 passes and lowers the tempo at each step.
    if (doc.m_tempoStep < -Doc::kMaxTempoStep || doc.m_tempoStep > Doc::kMaxTempoStep)
        throw ArchiveError("tempo step out of range");
}

} // namespace

AccompanimentDocument::AccompanimentDocument(const std::string& defaultRootFolder) { New(defaultRootFolder); }

// Sets every stored field as well as the stop-after count, so nothing of an earlier accompaniment
// remains. The constructor relies on this to give a complete document.
void AccompanimentDocument::New(const std::string& defaultRootFolder)
{
    m_header = CVLFileHeader(kVersion);
    m_channels = DefaultChannels();
    m_stepInterval = 20;
    m_stopAfter = 0;
    m_tempoStep = 10;
    m_tempo = 120.0f;
    m_masterVolume = 64;
    m_key = 1;
    m_rootFolder = defaultRootFolder;
    m_fileInfo = CAccFileInfo();
}

bool AccompanimentDocument::Parse(std::span<const std::uint8_t> bytes, const std::string& path,
                                  const std::string& fallbackRootFolder)
{
    // All reading goes into this temporary, so a throw halfway leaves the current accompaniment
    // untouched.
    AccompanimentDocument read(fallbackRootFolder);
    try {
        CArchive ar = CArchive::ForLoading(bytes);
        read.m_header.Serialize(ar);
        // Tested before anything else is read, since the reads below assume the layout of this
        // version.
        if (!read.m_header.IsValid() || read.m_header.version != kVersion)
            throw ArchiveError("not an accompaniment file");
        read.m_fileInfo.Serialize(ar);
        ar >> read.m_tempo >> read.m_masterVolume;
        read.m_rootFolder = ar.ReadString();
        ar >> read.m_key >> read.m_stepInterval >> read.m_tempoStep;
        const std::size_t count = ar.ReadCount(kMinTaggedChannelBytes);
        if (count != kChannels)
            throw ArchiveError("an accompaniment has three channels");
        // The constructor has already put three default channels here; without clearing them the
        // document would end up with six.
        read.m_channels.clear();
        for (std::size_t i = 0; i < count; ++i)
            read.m_channels.push_back(ar.ReadObject<CAccompanyChannel>());
        // Runs inside the try block, so a setting out of range is reported with the same message
        // as a damaged file.
        CheckSettings(read);
    } catch (const ArchiveError&) {
        ShowMessage(kNotAnAccompanimentString, MessageIcon::Warning, MessageButtons::Ok, {path});
        return false;
    }
    // A missing folder does not refuse the file. The message is shown before the replacement,
    // while m_rootFolder still holds the stored name.
    if (!DirectoryExists(read.m_rootFolder)) {
        ShowMessage(kMissingFolderString, MessageIcon::Warning, MessageButtons::Ok, {read.m_rootFolder});
        read.m_rootFolder = fallbackRootFolder;
    }
    // The temporary has the default count of 0, so the current one is copied over before the move
    // replaces every field.
    read.m_stopAfter = m_stopAfter;
    *this = std::move(read);
    return true;
}

bool AccompanimentDocument::Read(const std::string& path, const std::string& fallbackRootFolder)
{
    std::string error;
    const auto bytes = ReadWholeFile(path, error);
    if (!bytes) {
        ShowText(0, error);
        return false;
    }
    return Parse(*bytes, path, fallbackRootFolder);
}

std::vector<std::uint8_t> AccompanimentDocument::Serialize() const
{
    std::vector<std::uint8_t> bytes;
    CArchive ar = CArchive::ForStoring(bytes);
    // A fresh header is written instead of m_header, so the file carries kVersion whatever the
    // member holds.
    CVLFileHeader header(kVersion);
    header.Serialize(ar);
    CAccFileInfo fileInfo = m_fileInfo; // serializing takes a mutable object
    fileInfo.Serialize(ar);
    ar << m_tempo << m_masterVolume;
    ar.WriteString(m_rootFolder);
    ar << m_key << m_stepInterval << m_tempoStep;
    ar.WriteCount(m_channels.size());
    for (const auto& channel : m_channels)
        ar.WriteObject(channel.get());
    return bytes;
}

bool AccompanimentDocument::Write(const std::string& path) const
{
    // The bytes are complete in memory before the file is written.
    const std::vector<std::uint8_t> bytes = Serialize();
    if (WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return true;
    ShowMessage(kCannotSaveString, MessageIcon::Warning, MessageButtons::Ok, {path});
    return false;
}
