#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundBuffer.h"
#include "engine/sound/ISound.h"

namespace korvix {

// A sound played from a buffer decoded once and shared by all its copies.
// Used on the main thread only. The content manager keeps the loaded sound and
// hands out clones of it.
class CStaticSound : public ISound
{
public:
	CStaticSound(const ContentId& id, CSoundBuffer* buffer);
	~CStaticSound() override;

	CStaticSound* clone() override;
	int getState() const override;
	bool play() override;
	void stop() override;
	void setPaused(bool paused) override;
	float getVolume() const override { return Volume; }
	void setVolume(float gain) override;
	bool getLooping() const override { return Looping; }
	void setLooping(bool loop) override;
	void setPosition(const irr::core::vector3df& position) override;
	irr::core::vector3df getPosition() const override { return Position; }
	int32_t getPlayPositionMs() const override;

	CSoundBuffer* getBuffer() const { return Buffer.get(); }

private:
	unsigned int Source = 0;
	CSmartPointer<CSoundBuffer> Buffer;
	float Volume = 1.0f;
	bool Looping = false;
	irr::core::vector3df Position;
};

} // namespace korvix
