/*
 * Evaluates keyed values step by step, the caller keeping the value and index between updates.
 */
#include "game/actors/ParticleKeyTrack.h"

namespace quellbay {

float firstKeyValue(const ParticleKeyTrack& track, float fallback) { return track.empty() ? fallback : track.front().V; }

void stepKeyTrack(const ParticleKeyTrack& track, float age, float& value, int32_t& index)
{
	if (index < 1 || static_cast<size_t>(index) >= track.size())
		return;
	const SParticleKey& next = track[static_cast<size_t>(index)];
	if (next.T <= age) {
		value = next.V;
		++index;
		return;
	}
	const SParticleKey& before = track[static_cast<size_t>(index) - 1];
	const float span = next.T - before.T;
	// Keys (0, 2) and (0.5, 4) at age 0.25 give 2 + 2 / 0.5 * 0.25 = 3.
	value = span > 0.f ? before.V + (next.V - before.V) / span * (age - before.T) : next.V;
}

} // namespace quellbay
