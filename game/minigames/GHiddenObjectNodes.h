#pragma once

#include <cstdint>

namespace korvix {
class BaseNode;
class SpawnerNode;
class TextNode;
} // namespace korvix

namespace quellbay {

class GPathMovableNode;

// The parts of a hidden-object scene that both games look up: each one among
// the direct children of the one before, a node of the wrong kind counting as
// missing. All are children of the scene, so they live as long as it does.
struct SHiddenObjectNodes
{
	korvix::BaseNode* Scene = nullptr;
	korvix::BaseNode* Game = nullptr;
	korvix::BaseNode* BgObjects = nullptr;
	korvix::BaseNode* HitObjects = nullptr;
	GPathMovableNode* HintTrail = nullptr;
	korvix::SpawnerNode* FoundSpawner = nullptr;
	korvix::BaseNode* UI = nullptr;
	korvix::TextNode* TimeTargText = nullptr;
	korvix::TextNode* TimeCurrText = nullptr;
	korvix::TextNode* ObjCountText = nullptr;

	// Logs a warning when "HitObjects" is missing or holds nothing to find.
	static SHiddenObjectNodes find(korvix::BaseNode& root);
};

// The direct child of that name; null without the parent or the child.
korvix::BaseNode* hiddenObjectChild(const korvix::BaseNode* parent, const char* name);

// The text node shows the number; nothing without it.
void showCount(korvix::TextNode* text, uint32_t count);
// The text node shows the ms as minutes and seconds; nothing without it.
void showTime(korvix::TextNode* text, int64_t milliseconds);

} // namespace quellbay
