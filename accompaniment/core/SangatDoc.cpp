/*
 * Keeps the accompaniment, the channel objects built over its stored channels, the file path and
 * the modified flag in step. New and open both rebuild the channels once the settings have
 * changed. A failed read or write returns before channels, path or flag are touched, so the
 * document still describes its earlier file.
 */
#include "accompaniment/core/SangatDoc.h"

#include <filesystem>

namespace {

std::array<PlayerChannel, CSangatDoc::kChannels> ChannelsOf(AccompanimentDocument& accompaniment)
{
    auto& stored = accompaniment.m_channels;
    return {PlayerChannel(*stored[0]), PlayerChannel(*stored[1]), PlayerChannel(*stored[2])};
}

} // namespace

// The header declares m_accompaniment before m_channels, so the stored channels exist when
// ChannelsOf dereferences them; keep that order.
CSangatDoc::CSangatDoc(const std::string& defaultRootFolder)
    : m_accompaniment(defaultRootFolder), m_channels(ChannelsOf(m_accompaniment))
{
}

void CSangatDoc::BindChannels() { m_channels = ChannelsOf(m_accompaniment); }

void CSangatDoc::OnNewDocument(const std::string& defaultRootFolder)
{
    m_accompaniment.New(defaultRootFolder);
    BindChannels();
    m_pathName.clear();
    m_modified = false;
}

bool CSangatDoc::OnOpenDocument(const std::string& path, const std::string& fallbackRootFolder)
{
    if (!m_accompaniment.Read(path, fallbackRootFolder))
        return false;
    BindChannels();
    m_pathName = path;
    m_modified = false;
    return true;
}

bool CSangatDoc::OnSaveDocument(const std::string& path)
{
    if (!m_accompaniment.Write(path))
        return false;
    m_pathName = path;
    m_modified = false;
    return true;
}

std::string CSangatDoc::GetTitle() const
{
    return m_pathName.empty() ? std::string("Untitled") : std::filesystem::path(m_pathName).stem().string();
}
