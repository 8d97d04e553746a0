#pragma once

#include <cstdint>
#include <string>

namespace quellbay {

// Switches for tests and headless runs, read from the environment at start-up
// and off when unset:
//   QUELLBAY_RANDOM_SEED=N       seeds the random stream with N instead of the clock
//   QUELLBAY_VIDEO_DRIVER=null   draws with the null driver whatever the profile says
//   QUELLBAY_INPUT_SCRIPT=FILE   plays the input script of the file on a stepped clock
//   QUELLBAY_SHOT_FOLDER=FOLDER  where the script's shots go (none are written without)

// True with the seed when QUELLBAY_RANDOM_SEED holds a whole number.
bool getSeedOverride(uint32_t& seed);
// True when QUELLBAY_VIDEO_DRIVER is "null".
bool isNullVideoDriverForced();
// The file of QUELLBAY_INPUT_SCRIPT; empty when unset.
std::string getInputScriptPath();
// The folder of QUELLBAY_SHOT_FOLDER; empty when unset.
std::string getShotFolder();

} // namespace quellbay
