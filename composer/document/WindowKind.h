#pragma once
// The four kinds of child window on a composition.

enum class WindowKind { None, FileInfo, Sequencer, PianoRoll, Composer };
