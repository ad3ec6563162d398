#pragma once
// Makes the composer's pictures available under ":/composer/" (they live in a static library, whose
// resources are registered only when asked for).

void InitComposerResources();
