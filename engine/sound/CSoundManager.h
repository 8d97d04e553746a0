#pragma once

#include "engine/core/IEventListener.h"
#include "engine/sound/IAudioDriver.h"

namespace korvix {

// Plays sounds by cue name in sound groups.
class CSoundManager : public IEventListener
{
public:
	explicit CSoundManager(IAudioDriver* driver);

	IAudioDriver* getAudioDriver() const { return Driver.get(); }

private:
	CSmartPointer<IAudioDriver> Driver;
};

} // namespace korvix
