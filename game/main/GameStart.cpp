/*
 * Bundles the node class registration and the first scene path for the application's start.
 */
#include "game/main/GameStart.h"

#include "game/frontend/GameNodeClasses.h"

namespace quellbay {

SGameStart makeGameStart()
{
	SGameStart start;
	// Only the function's address is stored; nothing is registered here.
	start.RegisterNodeClasses = &registerApplicationNodeClasses;
	start.FirstScenePath = FirstScenePath;
	return start;
}

} // namespace quellbay
