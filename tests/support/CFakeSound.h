#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/sound/ISound.h"

#include <memory>
#include <string>
#include <vector>

namespace korvix::test {

class CFakeSound;

// The sounds made from one fake sound by cloning; each entry lives while its
// sound lives.
struct SFakeSoundFamily
{
	std::vector<CFakeSound*> Live;
	int Clones = 0;
};

// A sound without a device: state, volume and looping as the cue sets them;
// finish() ends it as the end of its data would.
class CFakeSound : public ISound
{
public:
	explicit CFakeSound(const std::string& name, std::shared_ptr<SFakeSoundFamily> family = nullptr);
	~CFakeSound() override;

	CFakeSound* clone() override;
	int getState() const override { return State; }
	bool play() override;
	void stop() override { State = ESS_STOPPED; }
	void setPaused(bool paused) override;
	float getVolume() const override { return Volume; }
	void setVolume(float gain) override { Volume = gain; }
	bool getLooping() const override { return Looping; }
	void setLooping(bool loop) override { Looping = loop; }
	void setPosition(const irr::core::vector3df& position) override { Position = position; }
	irr::core::vector3df getPosition() const override { return Position; }
	int32_t getPlayPositionMs() const override { return 0; }

	// Ends by itself, unless looping.
	void finish();
	// The clones of this sound that live now.
	std::vector<CFakeSound*> liveClones() const;

	std::string Name;
	std::shared_ptr<SFakeSoundFamily> Family;
	bool IsClone = false;
	int State = ESS_STOPPED;
	float Volume = 1.0f;
	// the volume at the moment play() was called
	float VolumeAtPlay = -1.0f;
	bool Looping = false;
	irr::core::vector3df Position;
	bool FailPlay = false;
	bool FailClone = false;
};

// A new fake sound with a family of its own (reference count 1 in the pointer).
CSmartPointer<CFakeSound> makeFakeSound(const std::string& name);

} // namespace korvix::test
