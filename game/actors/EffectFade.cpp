/*
 * Counts an effect's life down and shows its last second as fading alpha. An effect's tick calls
 * spendEffectLife, which either detaches the node or passes the life left on to be turned into a
 * tint alpha.
 */
#include "game/actors/EffectFade.h"

#include "game/actors/ActorLifetime.h"

#include <cmath>

namespace quellbay {

uint32_t roundedAlphaShare(int32_t part, int32_t whole)
{
	if (whole <= 0)
		return 0;
	const double share = std::floor(static_cast<double>(part) / whole * 255.0 + 0.5);
	// Both bounds are tested before the cast, as a negative double has no defined unsigned value.
	// 500 of 1000 gives floor(128.0) = 128.
	if (!(share > 0.0))
		return 0;
	return share >= 255.0 ? 255u : static_cast<uint32_t>(share);
}

void setTintAlpha(korvix::BaseNode& node, uint32_t alpha)
{
	irr::video::SColor tint = node.getTintColor();
	tint.setAlpha(alpha);
	node.setTintColor(tint);
}

void fadeInLastSecond(korvix::BaseNode& node, int32_t lifeLeftMs)
{
	if (lifeLeftMs < 1000)
		setTintAlpha(node, roundedAlphaShare(lifeLeftMs, 1000));
}

bool spendEffectLife(korvix::BaseNode& node, int32_t& lifeLeftMs, uint32_t milliseconds)
{
	lifeLeftMs -= static_cast<int32_t>(milliseconds);
	if (lifeLeftMs <= 0) {
		detachSelf(node);
		return false;
	}
	fadeInLastSecond(node, lifeLeftMs);
	return true;
}

} // namespace quellbay
