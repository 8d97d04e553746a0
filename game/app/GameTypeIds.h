#pragma once

#include "engine/scene/NodeTypeIds.h"

namespace quellbay {

// Type ids of the game's node and scene classes (the engine's stop below 1000).
enum EGameNodeTypeId
{
	EGT_DEBUG_STATS_SCENE = 1000,
	EGT_BASE_SCENE = 1100,
	EGT_LOGOS_SCENE = 1101,
	EGT_INTRO_SCENE = 1102,
	EGT_MAIN_MENU_SCENE = 1103,
	EGT_CREDITS_SCENE = 1114,
	EGT_MAP_SCENE = 1116,
	EGT_GAME_PLAY_SCENE = 1120,
	EGT_LEVEL_COMPLETED_SCENE = 1123,
	EGT_QUIT_CONFIRMATION_SCENE = 1126,
	EGT_ELLIPSE_SECTOR_NODE = 1133,
	EGT_SELECT_GRID_NODE = 1134,
	EGT_RECTANGLE_NODE = 1135,
	EGT_GAME_LEVEL_SCENE = 1138,
	EGT_BUILDING_NODE = 1139
};

} // namespace quellbay
