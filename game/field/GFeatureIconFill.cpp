/*
 * Splits a feature icon between its empty and full sprites by moving the line where they meet.
 */
#include "game/field/GFeatureIconFill.h"

#include "engine/nodes/SpriteNode.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

void showFeatureIconFill(BaseNode* icon, float fraction)
{
	if (!icon || icon->getChildCount() < 2)
		return;
	auto* empty = nodeCast<SpriteNode>(icon->getChild(0));
	auto* full = nodeCast<SpriteNode>(icon->getChild(1));
	if (!empty || !full)
		return;
	if (fraction <= 0.f) {
		empty->setBounds(irr::core::vector3df(28.f, 26.f, 0.f));
		full->setVisible(false);
	} else {
		// The line moves in whole pixels: 0.5 gives floor(10) + 3 = 13, so the full part is 13 px
		// high, and 0.01 gives 22, leaving 4 px.
		const float d = std::floor((1.f - fraction) * 20.f) + 3.f;
		empty->setBounds(irr::core::vector3df(28.f, d, 0.f));
		full->setVisible(true);
		full->setPosition(irr::core::vector3df(0.f, d, 0.01f));
		full->setBounds(irr::core::vector3df(28.f, 26.f - d, 0.f));
		full->setImagePivotPoint(irr::core::vector2df(0.f, d));
		full->setImageStretchY(3);
	}
	empty->setImageStretchY(3);
}

} // namespace quellbay
