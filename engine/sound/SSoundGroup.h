#pragma once

#include <cstdint>

namespace korvix {

// What a new copy of a cue does when its group is at its limit.
enum ESoundGroupPolicy : int32_t
{
	ESGP_REFUSE = 0,      // the new copy does not play
	ESGP_FADE_OLDEST = 1  // the oldest sounding copy fades out, the new one plays
	// any other value: the new copy plays beyond the limit
};

// Settings of one sound group; callers change the fields in place.
struct SSoundGroup
{
	int32_t Policy = ESGP_REFUSE;
	// used by stopCue when the caller passes 0, and by the fade-oldest policy
	int32_t FadeOutMs = 0;
	// used by playCue when the caller passes 0
	int32_t FadeInMs = 0;
	// most copies that may sound at once; 0 = no limit
	uint32_t Limit = 0;
	// for group -1 the master volume, which scales every cue
	float Volume = 1.0f;
	// copies of the group start paused while set
	bool Paused = false;
};

} // namespace korvix
