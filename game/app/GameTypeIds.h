#pragma once

#include "engine/scene/NodeTypeIds.h"

namespace quellbay {

// Type ids of the game's node and scene classes (the engine's stop below 1000).
enum EGameNodeTypeId
{
	EGT_BASE_SCENE = 1100,
	EGT_LOGOS_SCENE = 1101,
	EGT_INTRO_SCENE = 1102,
	EGT_GAME_PLAY_SCENE = 1120
};

} // namespace quellbay
