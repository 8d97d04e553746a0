#pragma once

#include "game/app/SGameStart.h"

namespace quellbay {

// The scene the program shows first.
constexpr const char* FirstScenePath = "scenes/LogosScene.kscn";

// How the program starts the game application: the application's node classes
// of the one registration table, then the logos. Tests start it the same way.
SGameStart makeGameStart();

} // namespace quellbay
