/*
 * Builds the audio engine and wraps it for the composer, turning any std::exception on the way
 * into null.
 */
#include "EngineFactory.h"

#include "composer/engine/VLAudioEngine.h"
#include "soundeng/VLAudio.h"

#include <exception>

std::unique_ptr<ComposerEngine> CreateComposerEngine(bool useReverb)
{
    try {
        return std::make_unique<VLAudioEngine>(std::make_unique<CVLAudio>(useReverb ? 1 : 0));
    } catch (const std::exception&) {
        return nullptr;
    }
}
