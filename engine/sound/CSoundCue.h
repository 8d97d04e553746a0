#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/core/NameId.h"
#include "engine/sound/ISound.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvix {

class CContentManager;
class CSoundManager;
class IAudioDriver;
namespace io {
class IXMLReader;
}

enum ESoundCueFade : int32_t
{
	ESCF_NONE = 0,
	ESCF_IN = 1,
	ESCF_OUT = 2
};

// "StreamingType" of a cue in a sound pack.
enum ESoundCueStreaming : int32_t
{
	ESCS_BY_THRESHOLD = 0, // the driver's threshold decides per sound
	ESCS_ALWAYS = 1,
	ESCS_NEVER = 2
};

// A named, playable set of sounds in a sound group. Registered cues are
// templates that never sound; every play makes a copy, which plays one of the
// template's sounds through a clone of its own, fades, and with the loop flag
// moves on to another sound when one ends.
class CSoundCue : public IEventListener
{
public:
	explicit CSoundCue(const NameId& name);
	~CSoundCue() override;

	// Reads the current "SoundCue" element and its "Sound" children, up to its
	// end tag. The sound files load through the content manager (none without
	// one), relative to its current folder. "StreamingType" overrides the
	// driver's streaming threshold (the application's driver; may be null)
	// for this cue's own sounds.
	void load(io::IXMLReader* reader, CContentManager* manager, IAudioDriver* driver);

	// On a registered cue: a new playing copy, owned by the manager's playing
	// list (borrowed), or null.
	CSoundCue* play(int32_t fadeInMs);
	// A copy that is not playing yet (reference count 1).
	CSoundCue* clone(CSoundManager* owner) const;
	bool pickSound();
	void update(int32_t elapsedMs);
	// At once for fadeMs <= 0, else a fade-out over fadeMs.
	void stop(int32_t fadeMs);
	// 0 without a current sound, 1 when it is paused, else 2.
	int getState() const;
	void setPaused(bool paused);
	// Effective volume = cue volume x master volume x group volume.
	void updateVolume();

	void addSound(ISound* sound);
	void setOwner(CSoundManager* owner) { Owner = owner; }
	CSoundManager* getOwner() const { return Owner; }
	const NameId& getName() const { return Name; }
	int32_t getGroup() const { return Group; }
	void setGroup(int32_t group) { Group = group; }
	float getVolume() const { return Volume; }
	void setVolume(float volume) { Volume = volume; }
	float getEffectiveVolume() const { return EffectiveVolume; }
	bool getLoop() const { return Loop; }
	void setLoop(bool loop) { Loop = loop; }
	int32_t getFadeState() const { return FadeState; }
	int32_t getFadeTime() const { return FadeTime; }
	int32_t getFadeDuration() const { return FadeDuration; }
	size_t getSoundCount() const { return Sounds.size(); }
	// Borrowed: the template's sounds, and the copy's own clone that sounds now.
	ISound* getSound(size_t index) const { return index < Sounds.size() ? Sounds[index].get() : nullptr; }
	ISound* getCurrentSound() const { return CurrentSound.get(); }
	int32_t getCurrentIndex() const { return Current; }

private:
	ISound* loadSound(const std::string& fileName, CContentManager* manager) const;
	// The share of the effective volume that the running fade lets through.
	float getFadeLevel() const;
	void applyCurrentVolume();
	void releaseCurrent();

	CSoundManager* Owner = nullptr;
	NameId Name;
	int32_t Group = -1;
	float Volume = 1.0f;
	float EffectiveVolume = 1.0f;
	bool Loop = false;
	int32_t FadeState = ESCF_NONE;
	// fading in: milliseconds elapsed; fading out: milliseconds remaining
	int32_t FadeTime = 0;
	int32_t FadeDuration = 0;
	std::vector<CSmartPointer<ISound>> Sounds;
	int32_t Current = -1;
	CSmartPointer<ISound> CurrentSound;
};

} // namespace korvix
