/*
 * Loads a named list of sounds from XML and plays one of them at random per start. The loaded cue
 * serves as a template: play makes a copy that shares the list, clones the chosen sound and is
 * handed to the owning manager. After that, update must be called regularly on the copy, as it
 * advances fades, notices the end of a sound and starts the next one of a looping cue. Volumes
 * pass from cue and groups into EffectiveVolume, and the fade level is applied on top for the
 * current sound alone.
 */
#include "engine/sound/CSoundCue.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CRandom.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/IAudioDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvix {

namespace {

// Overrides the driver's streaming threshold for one load and puts it back
// on every way out.
class CScopedStreamingThreshold
{
public:
	CScopedStreamingThreshold(IAudioDriver* driver, int32_t streamingType) : Driver(driver)
	{
		if (!Driver)
			return;
		Saved = Driver->getStreamingThreshold();
		// The driver streams what is larger than the threshold, so 0 streams everything and the
		// maximum keeps sounds static. Other types leave the driver's own value in force.
		if (streamingType == ESCS_ALWAYS)
			Driver->setStreamingThreshold(0);
		else if (streamingType == ESCS_NEVER)
			Driver->setStreamingThreshold(std::numeric_limits<uint32_t>::max());
	}
	~CScopedStreamingThreshold()
	{
		if (Driver)
			Driver->setStreamingThreshold(Saved);
	}
	CScopedStreamingThreshold(const CScopedStreamingThreshold&) = delete;
	CScopedStreamingThreshold& operator=(const CScopedStreamingThreshold&) = delete;

private:
	IAudioDriver* Driver;
	uint32_t Saved = 0;
};

int32_t addClamped(int32_t a, int64_t b)
{
	// Summed in 64 bits and then limited: 2147483647 + 16 stays 2147483647 instead of wrapping to
	// a negative time.
	const int64_t sum = static_cast<int64_t>(a) + b;
	return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
		std::numeric_limits<int32_t>::max()));
}

} // namespace

CSoundCue::CSoundCue(const NameId& name) : Name(name)
{
	CategoryMask |= EEC_SOUND;
	updateVolume();
}

CSoundCue::~CSoundCue() = default;

// Expects the reader on the cue's element: the attributes are taken before read moves on. It stops
// at the cue's end tag, so the caller can continue with what follows. Sounds that fail to load are
// left out.
void CSoundCue::load(io::IXMLReader* reader, CContentManager* manager, IAudioDriver* driver)
{
	if (!reader)
		return;
	Group = reader->getAttributeValueAsInt(L"GroupID", -1);
	Volume = reader->getAttributeValueAsFloat(L"Vol", 1.0f);
	Loop = reader->getAttributeValue(L"Loop") == L"true";
	const int32_t streamingType = driver ? reader->getAttributeValueAsInt(L"StreamingType", 0) : ESCS_BY_THRESHOLD;

	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT_END && reader->getNodeName() == L"SoundCue")
			break;
		if (type != io::EXML_ELEMENT || reader->getNodeName() != L"Sound")
			continue;
		const std::string fileName = toUtf8(reader->getAttributeValue(L"Filename"));
		ISound* sound = nullptr;
		{
			// only this cue's own sound loads see its streaming type
			CScopedStreamingThreshold threshold(driver, streamingType);
			sound = loadSound(fileName, manager);
		}
		if (sound)
			Sounds.push_back(CSmartPointer<ISound>::adopt(sound));
	}
	updateVolume();
}

// The caller owns the reference returned. Content that is not a sound is dropped here, as nobody
// else would release it.
ISound* CSoundCue::loadSound(const std::string& fileName, CContentManager* manager) const
{
	if (!manager || fileName.empty())
		return nullptr;
	CContent* content = manager->getContent(ECT_SOUND, fileName, true);
	auto* sound = dynamic_cast<ISound*>(content);
	if (!sound && content)
		content->drop();
	return sound;
}

void CSoundCue::addSound(ISound* sound)
{
	if (!sound)
		return;
	// Takes a reference of its own, unlike load, which adopts the one it was given.
	Sounds.emplace_back(sound);
	sound->setVolume(EffectiveVolume);
}

CSoundCue* CSoundCue::play(int32_t fadeInMs)
{
	// checked before mayPlay, whose policy may fade out another copy
	if (!Owner || Sounds.empty() || !Owner->mayPlay(this))
		return nullptr;
	auto copy = CSmartPointer<CSoundCue>::adopt(clone(Owner));
	// the fade is set before the sound starts, so that it starts silent
	if (fadeInMs > 0) {
		copy->FadeDuration = fadeInMs;
		copy->FadeState = ESCF_IN;
		copy->FadeTime = 0;
	}
	if (!copy->pickSound())
		return nullptr;
	// In a paused group the sound is started first and paused at once, so the copy can be resumed
	// with the group.
	if (Owner->getGroup(Group).Paused)
		copy->setPaused(true);
	Owner->addPlaying(copy.get());
	// Lent: the local reference ends here, and the caller must not drop the pointer.
	return copy.get();
}

// The current sound and the fade are not copied, so the copy starts idle, with a reference for the
// caller.
CSoundCue* CSoundCue::clone(CSoundManager* owner) const
{
	auto* copy = new CSoundCue(Name);
	copy->Owner = owner;
	copy->Group = Group;
	copy->Volume = Volume;
	copy->Loop = Loop;
	// the copy shares the template's sounds and clones only the one it plays
	copy->Sounds = Sounds;
	// Needs the owner, group and volume set above.
	copy->updateVolume();
	return copy;
}

bool CSoundCue::pickSound()
{
	if (Sounds.empty())
		return false;
	// With three sounds, a random value of 7 picks index 1. The same sound may come up twice in a
	// row.
	const size_t index = Sounds.size() == 1 ? 0 : getRandom()->nextMT() % Sounds.size();
	ISound* sound = Sounds[index]->clone();
	if (!sound)
		return false;
	auto chosen = CSmartPointer<ISound>::adopt(sound);
	// A single sound loops by itself without a gap from update. With several, the clone plays once
	// and update picks again.
	if (Sounds.size() == 1)
		chosen->setLooping(Loop);
	chosen->setVolume(EffectiveVolume * getFadeLevel());
	if (!chosen->play())
		return false;
	// Stored only once playing has begun; after a failure in update the cue therefore counts as
	// stopped.
	CurrentSound = chosen;
	Current = static_cast<int32_t>(index);
	return true;
}

void CSoundCue::update(int32_t elapsedMs)
{
	if (!CurrentSound)
		return;
	// A negative step counts as 0, so time never runs a fade backwards.
	const int64_t elapsed = std::max(elapsedMs, 0);
	switch (FadeState) {
	case ESCF_NONE:
		// The end of a sound is noticed only outside a fade; one that ends during a fade-in is
		// handled by the first update after it.
		if (CurrentSound->getState() == ESS_STOPPED) {
			releaseCurrent();
			if (Loop)
				pickSound();
		}
		break;
	case ESCF_IN:
		FadeTime = addClamped(FadeTime, elapsed);
		if (FadeTime >= FadeDuration) {
			FadeState = ESCF_NONE;
			FadeTime = 0;
		}
		applyCurrentVolume();
		break;
	case ESCF_OUT:
		// A fade-out counts down: 400 ms into one of 1000 ms, FadeTime is 600 and the level 0.6.
		FadeTime = addClamped(FadeTime, -elapsed);
		if (FadeTime > 0) {
			applyCurrentVolume();
		} else {
			FadeState = ESCF_NONE;
			FadeTime = 0;
			CurrentSound->stop();
			releaseCurrent();
		}
		break;
	default:
		break;
	}
}

void CSoundCue::stop(int32_t fadeMs)
{
	if (!CurrentSound)
		return;
	if (fadeMs <= 0) {
		FadeState = ESCF_NONE;
		FadeTime = 0;
		CurrentSound->stop();
		releaseCurrent();
		return;
	}
	// A cue already fading out keeps its running fade; only a stop without fade time cuts it
	// short.
	if (FadeState == ESCF_NONE) {
		FadeDuration = FadeTime = fadeMs;
		FadeState = ESCF_OUT;
	} else if (FadeState == ESCF_IN) {
		// the fade-out starts from the level the fade-in reached
		const double level = FadeDuration <= 0 ? 1.0 : static_cast<double>(FadeTime) / FadeDuration;
		FadeDuration = fadeMs;
		// Stopped 500 ms into a 2000 ms fade-in, the level is 0.25. A 1000 ms fade-out then begins
		// at 250, so it starts at that level and ends after 250 ms.
		FadeTime = static_cast<int32_t>(std::floor(fadeMs * level + 0.5));
		FadeState = ESCF_OUT;
	}
}

int CSoundCue::getState() const
{
	if (!CurrentSound)
		return ESS_STOPPED;
	// A sound that has ended still counts as playing until update releases it, so a looping cue
	// does not appear stopped between two sounds.
	return CurrentSound->getState() == ESS_PAUSED ? ESS_PAUSED : ESS_PLAYING;
}

void CSoundCue::setPaused(bool paused)
{
	if (CurrentSound)
		CurrentSound->setPaused(paused);
}

void CSoundCue::updateVolume()
{
	EffectiveVolume = Volume;
	if (Owner) {
		EffectiveVolume *= Owner->getGroupVolume(-1);
		// Group -1 applies to every owned cue; the test keeps a cue of that group from being
		// scaled twice. Volume 0.8 with both groups at 0.5 gives 0.2.
		if (Group != -1)
			EffectiveVolume *= Owner->getGroupVolume(Group);
	}
	for (auto& sound : Sounds)
		sound->setVolume(EffectiveVolume);
	// through the running fade, so that a volume change keeps its curve
	applyCurrentVolume();
}

float CSoundCue::getFadeLevel() const
{
	if (FadeState == ESCF_NONE)
		return 1.0f;
	// Avoids a division by zero: a fade without length is already complete, full for in and silent
	// for out.
	if (FadeDuration <= 0)
		return FadeState == ESCF_IN ? 1.0f : 0.0f;
	const double level = static_cast<double>(FadeTime) / FadeDuration;
	return static_cast<float>(std::clamp(level, 0.0, 1.0));
}

void CSoundCue::applyCurrentVolume()
{
	if (CurrentSound)
		CurrentSound->setVolume(EffectiveVolume * getFadeLevel());
}

void CSoundCue::releaseCurrent()
{
	Current = -1;
	CurrentSound = nullptr;
}

} // namespace korvix
