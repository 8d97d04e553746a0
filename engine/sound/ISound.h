#pragma once

#include "engine/content/CContent.h"

#include <cstdint>
#include <vector3d.h>

namespace korvix {

enum ESoundState
{
	ESS_STOPPED = 0,
	ESS_PAUSED = 1,
	ESS_PLAYING = 2
};

// One playable sound with an OpenAL source: content of type "isnd".
class ISound : public CContent
{
public:
	explicit ISound(const ContentId& id) : CContent(id) {}

	ContentTypeCode getTypeCode() const override { return ECT_SOUND; }
	// A sound of the same kind with the same volume, position and looping
	// (reference count 1), or null.
	ISound* clone() override = 0;

	virtual int getState() const = 0;
	virtual bool play() = 0;
	virtual void stop() = 0;
	virtual void setPaused(bool paused) = 0;
	virtual float getVolume() const = 0;
	virtual void setVolume(float gain) = 0;
	virtual bool getLooping() const = 0;
	virtual void setLooping(bool loop) = 0;
	virtual void setPosition(const irr::core::vector3df& position) = 0;
	virtual irr::core::vector3df getPosition() const = 0;
	// Milliseconds into the sound, truncated; 0 without a source.
	virtual int32_t getPlayPositionMs() const = 0;
};

} // namespace korvix
