/*
 * Imitates a sound by its state alone. A sound and its clones share one family, which lists the
 * living ones and counts clones made, so a test holding the first sound can find copies made
 * elsewhere.
 */
#include "tests/support/CFakeSound.h"

#include <algorithm>

namespace korvix::test {

// Without a family the sound starts its own; clone() passes its family on.
CFakeSound::CFakeSound(const std::string& name, std::shared_ptr<SFakeSoundFamily> family)
	: ISound(ContentId()), Name(name), Family(family ? std::move(family) : std::make_shared<SFakeSoundFamily>())
{
	Family->Live.push_back(this);
}

CFakeSound::~CFakeSound()
{
	auto& live = Family->Live;
	live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

CFakeSound* CFakeSound::clone()
{
	if (FailClone)
		return nullptr;
	// State and FailClone are not carried over, so a clone of a playing sound has not been played
	// yet.
	auto* copy = new CFakeSound(Name, Family);
	copy->IsClone = true;
	copy->Volume = Volume;
	copy->Looping = Looping;
	copy->Position = Position;
	copy->FailPlay = FailPlay;
	++Family->Clones;
	return copy;
}

bool CFakeSound::play()
{
	// A refused play leaves State and VolumeAtPlay as they were.
	if (FailPlay)
		return false;
	VolumeAtPlay = Volume;
	State = ESS_PLAYING;
	return true;
}

void CFakeSound::setPaused(bool paused)
{
	// A stopped sound ignores this, so unpausing cannot start it.
	if (State != ESS_STOPPED)
		State = paused ? ESS_PAUSED : ESS_PLAYING;
}

void CFakeSound::finish()
{
	if (!Looping)
		State = ESS_STOPPED;
}

// The pointers are bare and hold good only while the clones live.
std::vector<CFakeSound*> CFakeSound::liveClones() const
{
	std::vector<CFakeSound*> clones;
	for (CFakeSound* sound : Family->Live) {
		if (sound->IsClone)
			clones.push_back(sound);
	}
	return clones;
}

CSmartPointer<CFakeSound> makeFakeSound(const std::string& name)
{
	return CSmartPointer<CFakeSound>::adopt(new CFakeSound(name));
}

} // namespace korvix::test
