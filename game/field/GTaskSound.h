#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundCue.h"

namespace quellbay {

// The cue played by the application's sound manager; null without one or
// without such a cue.
korvix::CSmartPointer<korvix::CSoundCue> playTaskCue(const char* name);

} // namespace quellbay
