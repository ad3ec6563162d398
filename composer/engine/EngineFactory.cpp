#include "EngineFactory.h"

#include "composer/engine/SilentEngine.h"

std::unique_ptr<ComposerEngine> CreateComposerEngine(bool)
{
    // The sound engine is not part of this build yet: the composer edits without sound.
    return std::make_unique<SilentEngine>();
}
