// Merging a track from another file into the selected track.

#include "scorekit/document/CompositionDocument.h"

#include "interfaces/framework/Messages.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/sharedtab/Instruments.h"
#include "scorekit/document/FileIO.h"
#include "scorekit/taal/Taal.h"

namespace {

constexpr int kNotValidFileString = 42038;
constexpr int kNotImportableString = 42063;
constexpr int kSeveralTracksString = 42065;
constexpr int kOtherInstrumentString = 42066;
constexpr int kChangeInstrumentString = 42067;

} // namespace

// A file of the wrong kind gets message 42063, one that fails while its contents are read gets
// 42038. A track must be selected, because a taal's track is built for the selected track's
// channel; ImportTrackFromFile checks that first.
std::unique_ptr<CTrack> CompositionDocument::ReadImportedTrack(std::span<const std::uint8_t> bytes,
                                                               const std::string& path, bool& fromTaal) const
{
    CArchive ar = CArchive::ForLoading(bytes);
    CVLFileHeader header;
    try {
        header.Serialize(ar);
    } catch (const ArchiveError&) {
        header.magic = 0; // too short for a header
    }
    fromTaal = header.version == kTaalFileVersion;
    if (!header.IsValid() || !(fromTaal || IsCompositionVersion(header.version))) {
        ShowMessage(kNotImportableString, MessageIcon::Warning, MessageButtons::Ok, {path});
        return nullptr;
    }
    try {
        if (fromTaal) {
            CTaal taal;
            taal.Serialize(ar);
            return std::make_unique<CTrack>(taal, GetCurrentTrack()->m_channel);
        }
        CVLFileInfo info;
        info.Serialize(ar);
        // The count stored in the information record decides whether to ask, before any track is
        // read. Answering No returns null without a further message.
        if (info.m_numTracks > 1 &&
            ShowMessage(kSeveralTracksString, MessageIcon::Warning, MessageButtons::YesNo) == MessageAnswer::No)
            return nullptr;
        // The whole list is read although only its first track is used, so damage in a later track
        // also stops the import.
        TrackList tracks = ReadTrackList(ar);
        // Thrown to reach the handler below, so an empty list is reported like a damaged file.
        if (tracks.empty())
            throw ArchiveError("no track to import");
        return std::move(tracks.front());
    } catch (const ArchiveError&) {
        ShowMessage(kNotValidFileString, MessageIcon::Warning, MessageButtons::Ok, {path});
        return nullptr;
    }
}

// Runs between reading the file and merging, so a refusal leaves the selected track as it was.
// Equal instruments need no question.
bool CompositionDocument::AgreeOnInstrument(const CTrack& imported, bool fromTaal)
{
    CTrack& target = *GetCurrentTrack();
    if (imported.m_instrument == target.m_instrument)
        return true;
    const std::string importedName = GetInstrumentName(imported.m_instrument);
    const std::string question = FormatMessage(kOtherInstrumentString, {importedName, GetInstrumentName(target.m_instrument)}) +
                                 FormatMessage(kChangeInstrumentString, {importedName});
    // A taal's track is only worth merging on its own instrument; a composition's may keep ours.
    const MessageAnswer answer = ShowText(kOtherInstrumentString, question, MessageIcon::Warning,
                                          fromTaal ? MessageButtons::YesNo : MessageButtons::YesNoCancel);
    // A taal's question has no Cancel button, so No ends the import. For a composition, No passes
    // both tests and the merge goes ahead with the target's instrument kept.
    if (answer == MessageAnswer::Cancel || (fromTaal && answer == MessageAnswer::No))
        return false;
    if (answer == MessageAnswer::Yes) {
        // Sent before SetInstrument, while the target still holds the old instrument that is
        // passed as `from`.
        if (m_listener)
            m_listener->TrackInstrumentChanging(m_currentTrack, target.m_instrument, imported.m_instrument,
                                                imported.m_channel);
        target.SetInstrument(imported.m_instrument);
        if (m_listener)
            m_listener->TrackChanged(m_currentTrack);
    }
    return true;
}

bool CompositionDocument::ImportTrackFromFile(const std::string& path)
{
    CTrack* target = GetCurrentTrack();
    if (!target)
        return false;
    std::string error;
    const auto bytes = ReadWholeFile(path, error);
    if (!bytes) {
        ShowText(0, error);
        return false;
    }
    bool fromTaal = false;
    const std::unique_ptr<CTrack> imported = ReadImportedTrack(*bytes, path, fromTaal);
    if (!imported || !AgreeOnInstrument(*imported, fromTaal))
        return false;

    // The merge must come before the cursor moves, since m_cursor is where the imported track
    // goes. With the cursor at 1536 and a last event time of 768, the track is merged at 1536 and
    // the cursor ends at 2304.
    target->MergeTrack(imported.get(), m_cursor);
    m_modified = true;
    // To the end of what was merged: the old cursor plus the imported track's length.
    SetCursorPos(imported->GetLastEventTime(), kRelative, true);
    if (m_listener)
        m_listener->TrackChanged(m_currentTrack);
    return true;
}
