/*
 * Collects the nodes a hidden-object game works with and writes its numbers to the screen. The
 * lookup goes from the root down one level at a time, and since a null parent gives a null child,
 * one missing branch leaves everything under it null instead of stopping the search. Callers must
 * therefore expect null in each field; the two text helpers already do.
 */
#include "game/minigames/GHiddenObjectNodes.h"

#include "engine/core/CLogger.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/SpawnerNode.h"
#include "engine/nodes/TextNode.h"
#include "game/actors/GPathMovableNode.h"

#include <algorithm>
#include <string>

namespace quellbay {

using namespace korvix;

BaseNode* hiddenObjectChild(const BaseNode* parent, const char* name)
{
	return parent ? parent->findChild(NameId(name), 1) : nullptr;
}

SHiddenObjectNodes SHiddenObjectNodes::find(BaseNode& root)
{
	SHiddenObjectNodes nodes;
	nodes.Scene = hiddenObjectChild(&root, "Scene");
	nodes.Game = hiddenObjectChild(nodes.Scene, "Game");
	nodes.HitObjects = hiddenObjectChild(nodes.Game, "HitObjects");
	nodes.BgObjects = hiddenObjectChild(nodes.Game, "BgObjects");
	nodes.HintTrail = nodeCast<GPathMovableNode>(hiddenObjectChild(nodes.BgObjects, "HintTrailNode"));
	nodes.FoundSpawner = nodeCast<SpawnerNode>(hiddenObjectChild(nodes.BgObjects, "FoundNode"));
	nodes.UI = hiddenObjectChild(nodes.Scene, "UI");
	nodes.TimeTargText = nodeCast<TextNode>(hiddenObjectChild(nodes.UI, "TimeTarg"));
	nodes.TimeCurrText = nodeCast<TextNode>(hiddenObjectChild(nodes.UI, "TimeCurr"));
	nodes.ObjCountText = nodeCast<TextNode>(hiddenObjectChild(nodes.UI, "ObjCount"));
	const std::string sceneName = root.getName().toString();
	// Neither case stops the lookup: the caller gets the nodes that were found and has to cope
	// with having no objects itself.
	if (!nodes.HitObjects)
		getLogger()->logWithSource("Hidden-object scene without \"Scene/Game/HitObjects\": nothing can be found",
			sceneName.c_str(), ELL_WARNING);
	else if (nodes.HitObjects->getChildCount() == 0)
		getLogger()->logWithSource("Hidden-object scene with nothing in \"HitObjects\"", sceneName.c_str(), ELL_WARNING);
	return nodes;
}

void showCount(TextNode* text, uint32_t count)
{
	if (text)
		text->setText(std::to_wstring(count));
}

void showTime(TextNode* text, int64_t milliseconds)
{
	// Clamped before narrowing: -5 shows as 0, and 4294967296 as the largest 32-bit value instead
	// of wrapping round to 0.
	if (text)
		text->setText(formatMinutesSeconds(static_cast<uint32_t>(std::clamp<int64_t>(milliseconds, 0, UINT32_MAX))));
}

} // namespace quellbay
