#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/core/NameId.h"
#include "engine/sound/IAudioDriver.h"
#include "engine/sound/SSoundGroup.h"

#include <cstdint>
#include <map>
#include <vector>

namespace korvix {

class CEventSystemDeviceAudioDriverCreated;
class CEventSystemFlowUpdate;
class CSoundCue;

// Plays sounds by cue name in sound groups. Keeps the registered cues (the
// templates), the copies that play now in the order they were started, and
// the group settings. Advanced by the update event; main thread only.
class CSoundManager : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	explicit CSoundManager(IAudioDriver* driver);
	~CSoundManager() override;

	// False when a cue of that name is registered already (the first stays).
	bool registerCue(CSoundCue* cue);
	// A new copy of the registered cue, owned by the playing list (borrowed;
	// keep a reference to hold it beyond this call), or null. fadeInMs 0 means
	// the group's fade-in, a negative value no fade.
	CSoundCue* playCue(const NameId& name, bool onlyIfNotPlaying, int32_t fadeInMs);
	// Stops the oldest sounding copy of that name that is not fading out yet.
	// fadeOutMs 0 means the group's fade-out, a negative value at once.
	void stopCue(const NameId& name, int32_t fadeOutMs);
	// At once, every copy of the group; -1: of every group.
	void stopGroup(int32_t group);
	// Group -1 pauses or resumes every copy and remembers nothing; any other
	// group also keeps the flag for the copies started later.
	void setGroupPaused(bool paused, int32_t group);
	// Group -1 is the master volume.
	void setGroupVolume(float volume, int32_t group);
	float getGroupVolume(int32_t group);
	// Made with the defaults on first use.
	SSoundGroup& getGroup(int32_t group);
	// Also true for a copy that is paused, fading out or ended since the last update.
	bool isCuePlaying(const NameId& name) const;
	// Whether a new copy of the cue may start; may fade out the group's oldest copy.
	bool mayPlay(CSoundCue* cue);
	void addPlaying(CSoundCue* copy);
	// Volumes of the registered cues and playing copies of the group; -1: all.
	void applyGroupVolume(int32_t group);
	// Advances the copies; those that have ended get the sound-finished event
	// and leave the list.
	bool update(int32_t elapsedMs);
	// Every cue and copy loses its owner and the manager's reference.
	void clear();

	IAudioDriver* getAudioDriver() const { return Driver.get(); }
	// Borrowed, in the order they were started.
	const std::vector<CSmartPointer<CSoundCue>>& getPlayingCues() const { return Playing; }

private:
	bool onUpdate(CEventSystemFlowUpdate* event);
	bool onAudioDriverCreated(CEventSystemDeviceAudioDriverCreated* event);
	bool onAudioDriverDestroyed(CEvent* event);
	bool isPlaying(const CSoundCue* copy) const;
	void removePlaying(const CSoundCue* copy);

	CSmartPointer<IAudioDriver> Driver;
	std::map<int32_t, SSoundGroup> Groups;
	std::map<NameId, CSmartPointer<CSoundCue>> Registry;
	std::vector<CSmartPointer<CSoundCue>> Playing;
	// update's snapshot of Playing, kept (empty) from update to update; an
	// update nested in one under way takes a snapshot of its own
	std::vector<CSmartPointer<CSoundCue>> UpdateSnapshot;
	bool UpdateSnapshotInUse = false;
};

} // namespace korvix
