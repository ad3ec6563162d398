#pragma once
// The engine the composer plays through.

#include "composer/engine/ComposerEngine.h"

#include <memory>

// The composer's engine, made with the reverb setting; null when it cannot be made.
std::unique_ptr<ComposerEngine> CreateComposerEngine(bool useReverb);
