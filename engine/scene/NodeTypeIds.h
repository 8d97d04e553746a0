#pragma once

namespace korvix {

// Type ids of the engine's node classes (BaseNode::getTypeId); the game's
// classes use ids from 1000. Ids are compared, never written to files.
enum ENodeTypeId
{
	ENT_BASE_NODE = 0,
	ENT_TEXT_NODE = 2,
	ENT_SPRITE_NODE = 3,
	ENT_NINE_GRID_SPRITE_NODE = 4,
	ENT_CONTROL_NODE = 5,
	ENT_SCENE_NODE = 6,
	ENT_MESSAGE_BOX_NODE = 7,
	ENT_TAB_SCENE_NODE = 8,
	ENT_BUTTON_NODE = 9,
	ENT_BACK_BUTTON_NODE = 10,
	ENT_CHECK_BOX_NODE = 11,
	ENT_EDIT_NODE = 12,
	ENT_LIST_NODE = 13,
	ENT_BASE_PROGRESS_BAR_NODE = 14,
	ENT_PROGRESS_BAR_NODE = 15,
	ENT_SLIDER_NODE = 16,
	ENT_PARTICLE_SYSTEM_NODE = 17,
	ENT_SOUND_NODE = 18,
	ENT_SPAWNER_NODE = 19,
	ENT_TEMPLATE_COLLECTION_NODE = 20,
	ENT_SCENE_MANAGER = 22,
	ENT_FIRST_GAME_NODE = 1000
};

} // namespace korvix
