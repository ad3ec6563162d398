/*
 * Derives what the controls allow from the document and the play state, keeping no state of its
 * own, so the answers hold only until either changes.
 */
#include "accompaniment/core/ControlRules.h"

#include "accompaniment/core/SangatDoc.h"

ChannelControlRules ChannelControls(const CSangatDoc& document, int index)
{
    const CAccompanyChannel& settings = document.Channel(index).Settings();
    const bool enabled = settings.m_enabled != 0;
    const bool selectFile = settings.m_useSelectedFile != 0;
    // Stays -1 when no channel is a tanpura, which matches no channel index. With tanpuras on
    // channels 1 and 2 it becomes 1, even if that channel is disabled.
    int firstTanpura = -1;
    for (int i = 0; i < CSangatDoc::kChannels && firstTanpura < 0; ++i)
        if (document.Channel(i).IsTanpura())
            firstTanpura = i;
    return {.lists = enabled && !selectFile,
            .fileBox = enabled && selectFile,
            .others = enabled,
            .tempoVisible = selectFile || index == firstTanpura};
}

std::string PlayButtonAction(PlayerTransport::PlayState state)
{
    switch (state) {
    case PlayerTransport::PlayState::Playing:
        return "Pause";
    case PlayerTransport::PlayState::Paused:
        return "Resume";
    case PlayerTransport::PlayState::Stopped:
        break;
    }
    return "Play";
}
