/*
 * Plays a shared buffer through an OpenAL source of its own, made on the first play. Until then
 * volume, looping and position live only in the fields, and play writes them to the new source;
 * after that the setters update both.
 */
#include "engine/sound/CStaticSound.h"

#include <AL/al.h>

namespace korvix {

CStaticSound::CStaticSound(const ContentId& id, CSoundBuffer* buffer) : ISound(id), Buffer(buffer) {}

CStaticSound::~CStaticSound()
{
	if (Source) {
		alSourceStop(Source);
		// OpenAL refuses to delete a buffer that is attached to a source, so it is detached before
		// the Buffer member lets go of its reference.
		alSourcei(Source, AL_BUFFER, 0);
		alDeleteSources(1, &Source);
	}
}

CStaticSound* CStaticSound::clone()
{
	// The copy shares the buffer but gets no source, so it starts out stopped even when this sound
	// is playing.
	auto* copy = new CStaticSound(Id, Buffer.get());
	copy->Volume = Volume;
	copy->Position = Position;
	copy->Looping = Looping;
	return copy;
}

int CStaticSound::getState() const
{
	if (!Source)
		return ESS_STOPPED;
	ALint state = AL_STOPPED;
	alGetSourcei(Source, AL_SOURCE_STATE, &state);
	if (state == AL_PLAYING)
		return ESS_PLAYING;
	if (state == AL_PAUSED)
		return ESS_PAUSED;
	// A source that was never started is in the state AL_INITIAL and counts as stopped too.
	return ESS_STOPPED;
}

bool CStaticSound::play()
{
	if (!Source) {
		// the name stays 0 when OpenAL cannot make one
		alGenSources(1, &Source);
		if (Source) {
			// without an OpenAL buffer (unsupported format) the sound plays silence
			if (Buffer && Buffer->getName())
				alSourcei(Source, AL_BUFFER, ALint(Buffer->getName()));
			alSourcef(Source, AL_GAIN, Volume);
			alSourcei(Source, AL_LOOPING, Looping ? AL_TRUE : AL_FALSE);
			alSource3f(Source, AL_POSITION, Position.X, Position.Y, Position.Z);
		}
	}
	if (!Source)
		return false;
	// On a source that is already playing this starts again from the beginning; on a paused one it
	// goes on from where it paused.
	alSourcePlay(Source);
	return true;
}

void CStaticSound::stop()
{
	if (Source)
		alSourceStop(Source);
}

void CStaticSound::setPaused(bool paused)
{
	if (!Source)
		return;
	if (paused) {
		alSourcePause(Source);
		return;
	}
	// resume only what was paused: a finished sound is not started again
	ALint state = AL_STOPPED;
	alGetSourcei(Source, AL_SOURCE_STATE, &state);
	if (state == AL_PAUSED)
		alSourcePlay(Source);
}

void CStaticSound::setVolume(float gain)
{
	Volume = gain;
	if (Source)
		alSourcef(Source, AL_GAIN, Volume);
}

void CStaticSound::setLooping(bool loop)
{
	Looping = loop;
	if (Source)
		alSourcei(Source, AL_LOOPING, Looping ? AL_TRUE : AL_FALSE);
}

void CStaticSound::setPosition(const irr::core::vector3df& position)
{
	Position = position;
	if (Source)
		alSource3f(Source, AL_POSITION, Position.X, Position.Y, Position.Z);
}

int32_t CStaticSound::getPlayPositionMs() const
{
	if (!Source)
		return 0;
	ALfloat seconds = 0.0f;
	alGetSourcef(Source, AL_SEC_OFFSET, &seconds);
	// The fraction of a millisecond is cut off, not rounded: 1.2345 seconds gives 1234.
	return int32_t(double(seconds) * 1000.0);
}

} // namespace korvix
