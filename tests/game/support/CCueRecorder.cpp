/*
 * Compares the sound manager's playing copies with those already met and logs the name of each new
 * one.
 */
#include "tests/game/support/CCueRecorder.h"

#include "engine/sound/CSoundManager.h"

#include <algorithm>

namespace quellbay::test {

void CCueRecorder::record(korvix::CSoundManager* sounds)
{
	if (!sounds)
		return;
	for (const auto& copy : sounds->getPlayingCues()) {
		// Compared by address, not name: two copies of one cue count as two starts.
		const bool seen = std::any_of(Seen.begin(), Seen.end(),
			[&copy](const korvix::CSmartPointer<korvix::CSoundCue>& old) { return old.get() == copy.get(); });
		if (seen)
			continue;
		Seen.push_back(copy);
		Started.push_back(copy->getName().toString());
	}
}

std::vector<std::string> CCueRecorder::take()
{
	std::vector<std::string> started;
	// Seen stays filled, so a copy still playing is not reported again.
	started.swap(Started);
	return started;
}

int CCueRecorder::count(const std::string& name) const
{
	return static_cast<int>(std::count(Started.begin(), Started.end(), name));
}

} // namespace quellbay::test
