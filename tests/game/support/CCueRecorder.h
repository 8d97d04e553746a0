#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundCue.h"

#include <string>
#include <vector>

namespace korvix {
class CSoundManager;
}

namespace quellbay::test {

// Which cues were asked for: the sound manager's playing copies are read after
// every step, and each copy not seen before is one start of its cue.
class CCueRecorder
{
public:
	// Notes the copies that began since the last look.
	void record(korvix::CSoundManager* sounds);
	// The names of the cues started, in order, since the last take.
	std::vector<std::string> take();
	// How often the cue started since the last take, without taking.
	int count(const std::string& name) const;

private:
	// held, so that a finished copy's address is not taken for a new one
	std::vector<korvix::CSmartPointer<korvix::CSoundCue>> Seen;
	std::vector<std::string> Started;
};

} // namespace quellbay::test
