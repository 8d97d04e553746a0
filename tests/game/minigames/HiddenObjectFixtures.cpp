/*
 * Finds window pixels on nodes and plays mouse input at them, so that hidden object tests can
 * click what is really hit. Points in a node's own space go through its absolute transform, are
 * cut to whole pixels and then tried against the node's hit test. The resulting pixels feed the
 * event helpers, which send straight into a scene's routing.
 */
#include "tests/game/minigames/HiddenObjectFixtures.h"

#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneNode.h"
#include "game/minigames/GMiniGameScene.h"

#include <gtest/gtest.h>

namespace quellbay::test {

using namespace korvix;

namespace {

irr::core::vector3df windowOf(BaseNode* node, float x, float y)
{
	irr::core::vector3df point(x, y, 0.f);
	node->getAbsoluteTransform().transformVect(point);
	return point;
}

// A null node takes no hit, which lets callers leave out the skipped node.
bool takesHit(BaseNode* node, const irr::core::vector3df& point) { return node && node->findNodeAt(point); }

} // namespace

SPixel pixelOf(BaseNode* node, bool opaque, BaseNode* skipped)
{
	if (!node)
		return {};
	const irr::core::vector3df& bounds = node->getBounds();
	// Samples every second unit from 1, so a width of 10 is tried at 1, 3, 5, 7 and 9. An area
	// thinner than two units can be missed.
	for (float y = 1.f; y < bounds.Y; y += 2.f) {
		for (float x = 1.f; x < bounds.X; x += 2.f) {
			const irr::core::vector3df at = windowOf(node, x, y);
			// The hit test runs on the whole pixel, not the exact point, because a mouse event can
			// carry only whole coordinates.
			const irr::core::vector3df pixel(std::floor(at.X), std::floor(at.Y), 0.f);
			if (takesHit(node, pixel) == opaque && !takesHit(skipped, pixel))
				return {static_cast<int>(pixel.X), static_cast<int>(pixel.Y)};
		}
	}
	return {};
}

SPixel pixelOfBoth(BaseNode* first, BaseNode* second)
{
	// The first node must exist, as its bounds are searched; a null second one just yields no
	// pixel. The step is one unit here, since an overlap can be very narrow.
	const irr::core::vector3df& bounds = first->getBounds();
	for (float y = 1.f; y < bounds.Y; y += 1.f) {
		for (float x = 1.f; x < bounds.X; x += 1.f) {
			const irr::core::vector3df at = windowOf(first, x, y);
			const irr::core::vector3df pixel(std::floor(at.X), std::floor(at.Y), 0.f);
			if (takesHit(first, pixel) && takesHit(second, pixel))
				return {static_cast<int>(pixel.X), static_cast<int>(pixel.Y)};
		}
	}
	return {};
}

SPixel centreOf(BaseNode* node)
{
	const irr::core::vector3df at = windowOf(node, node->getBounds().X / 2.f, node->getBounds().Y / 2.f);
	return {static_cast<int>(at.X), static_cast<int>(at.Y)};
}

bool leftDownAt(SceneNode* scene, SPixel at)
{
	CScopedEvent<CEventSystemMouseLeftDown> event(at.X, at.Y);
	return scene->sendDown(ERM_SELF_THEN_DOWN, event.get());
}

bool pointerMoveTo(SceneNode* scene, SPixel at)
{
	CScopedEvent<CEventSystemMouseMove> event(at.X, at.Y);
	return scene->sendDown(ERM_SELF_THEN_DOWN, event.get());
}

bool startPlay(CMiniGameBed& bed, GMiniGameScene* game)
{
	if (!game)
		return false;
	// 300 ms covers the prompt's delay only if the opening transition has already run.
	if (game->getIntroPhase() < GMiniGameScene::EIP_PROMPT_SHOWN)
		bed.advance(300);
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_SHOWN);
	// This click is spent on dismissing the prompt, so its position does not matter to the search.
	leftDownAt(game, SPixel{1, 1});
	return game->getIntroPhase() == GMiniGameScene::EIP_PLAYING;
}

std::wstring textOf(BaseNode* scene, const char* path)
{
	auto* text = nodeCast<TextNode>(childAt(scene, path));
	return text ? text->getText() : L"<missing>";
}

} // namespace quellbay::test
