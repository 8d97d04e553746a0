#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quellbay {

// A value over a particle's life: keys of (t 0 = birth .. 1 = death, value).
struct SParticleKey
{
	float T = 0.f;
	float V = 0.f;
};
using ParticleKeyTrack = std::vector<SParticleKey>;

// The first key's value; the fallback for an empty track.
float firstKeyValue(const ParticleKeyTrack& track, float fallback);

// One update of a tracked value whose next key is at index: a key reached
// is taken and passed (one key per update at most), otherwise the value is
// interpolated between the key before and that key. Two keys at one moment
// give the later value. Past the last key the value stays.
void stepKeyTrack(const ParticleKeyTrack& track, float age, float& value, int32_t& index);

} // namespace quellbay
