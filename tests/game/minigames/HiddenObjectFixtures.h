#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/scene/BaseNode.h"
#include "tests/game/minigames/MiniGameFixtures.h"

#include <string>

namespace quellbay {
class GMiniGameScene;
}

namespace quellbay::test {

// A window pixel, as the mouse reports it.
struct SPixel
{
	int X = -1;
	int Y = -1;
	bool found() const { return X >= 0; }
};

// A pixel inside the node's bounds where the node's subtree takes the hit
// (opaque) or does not (transparent), and which no node of skipped takes;
// none when there is no such pixel.
SPixel pixelOf(korvix::BaseNode* node, bool opaque, korvix::BaseNode* skipped = nullptr);
// A pixel where both nodes take the hit.
SPixel pixelOfBoth(korvix::BaseNode* first, korvix::BaseNode* second);
// The centre of the node's bounds in window pixels.
SPixel centreOf(korvix::BaseNode* node);

// A left press or a pointer move as the scene's event routing gets it.
bool leftDownAt(korvix::SceneNode* scene, SPixel at);
bool pointerMoveTo(korvix::SceneNode* scene, SPixel at);

// Played to the prompt and past it: the next click searches.
bool startPlay(CMiniGameBed& bed, GMiniGameScene* game);

std::wstring textOf(korvix::BaseNode* scene, const char* path);

} // namespace quellbay::test
