#pragma once

#include <string>

namespace korvix {
class CNodeFactory;
} // namespace korvix

namespace quellbay {

// What the program's composition root decides for the game application: the
// node classes registered before the first scene (their table lives above
// this folder) and that first scene.
struct SGameStart
{
	// Called once by init with the process's node factory; may be null.
	void (*RegisterNodeClasses)(korvix::CNodeFactory* factory) = nullptr;
	// The scene file shown first; init fails when it does not load.
	std::string FirstScenePath;
};

} // namespace quellbay
