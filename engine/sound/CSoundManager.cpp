/*
 * Starts, stops and advances cues by name, with settings per group. playCue finds a registered
 * template and lets it make the playing copy; addPlaying appends copies to Playing, and update or
 * clear takes them off. The group settings feed fades, limits and volumes, with group -1 holding
 * the master volume. Calls into cues can lead back into the manager, so the loops that stop, pause
 * or advance copies walk a copy of the list.
 */
#include "engine/sound/CSoundManager.h"

#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/sound/CSoundCue.h"
#include "engine/sound/SoundEvents.h"

#include <algorithm>

namespace korvix {

KORVIX_EVENT_MAP(CSoundManager, IEventListener,
	map.on(EVENT_ID_AUDIO_DRIVER_DESTROYED, &CSoundManager::onAudioDriverDestroyed);
	map.on(CEventSystemDeviceAudioDriverCreated::TypeId, &CSoundManager::onAudioDriverCreated);
	map.on(CEventSystemFlowUpdate::TypeId, &CSoundManager::onUpdate))

CSoundManager::CSoundManager(IAudioDriver* driver) : Driver(driver) { CategoryMask |= EEC_DEVICE | EEC_FLOW; }

CSoundManager::~CSoundManager() { clear(); }

bool CSoundManager::registerCue(CSoundCue* cue)
{
	if (!cue || Registry.count(cue->getName()) != 0)
		return false;
	Registry.emplace(cue->getName(), cue);
	// The owner goes in before the volume is worked out, since the effective volume draws on the
	// master and group volumes kept by the manager.
	cue->setOwner(this);
	cue->updateVolume();
	return true;
}

CSoundCue* CSoundManager::playCue(const NameId& name, bool onlyIfNotPlaying, int32_t fadeInMs)
{
	if (onlyIfNotPlaying && isCuePlaying(name))
		return nullptr;
	auto found = Registry.find(name);
	if (found == Registry.end())
		return nullptr;
	// the template may leave the registry while it plays (clear from a listener)
	CSmartPointer<CSoundCue> cue = found->second;
	// With a group fade-in of 500, a request of 0 becomes 500, while 200 stays 200 and -1 stays
	// -1.
	if (fadeInMs == 0)
		fadeInMs = getGroup(cue->getGroup()).FadeInMs;
	return cue->play(fadeInMs);
}

void CSoundManager::stopCue(const NameId& name, int32_t fadeOutMs)
{
	// a copy that fades out already is passed over, so that a newer copy of a
	// looping cue does not play on; it is taken only when no other sounds, where
	// a stop at once still cuts its fade short
	CSoundCue* target = nullptr;
	for (auto& copy : Playing) {
		if (copy->getName() != name || copy->getState() == ESS_STOPPED)
			continue;
		if (copy->getFadeState() != ESCF_OUT) {
			target = copy.get();
			// Playing is in starting order, so the first copy that is not fading out is the oldest
			// one.
			break;
		}
		if (!target)
			target = copy.get();
	}
	if (target)
		target->stop(fadeOutMs == 0 ? getGroup(target->getGroup()).FadeOutMs : fadeOutMs);
}

void CSoundManager::stopGroup(int32_t group)
{
	// The copied list holds a reference to each cue, so a stop that changes Playing neither breaks
	// the loop nor frees the cue in hand.
	const auto copies = Playing;
	for (auto& copy : copies) {
		if (group == -1 || copy->getGroup() == group)
			copy->stop(0);
	}
}

void CSoundManager::setGroupPaused(bool paused, int32_t group)
{
	if (group != -1)
		getGroup(group).Paused = paused;
	const auto copies = Playing;
	for (auto& copy : copies) {
		if (group == -1 || copy->getGroup() == group)
			copy->setPaused(paused);
	}
}

void CSoundManager::setGroupVolume(float volume, int32_t group)
{
	getGroup(group).Volume = volume;
	// The three factors multiply: cue 0.8, master 0.5 and group 0.5 give 0.2. A new master volume
	// therefore has to reach every cue, which group -1 does here.
	applyGroupVolume(group);
}

float CSoundManager::getGroupVolume(int32_t group) { return getGroup(group).Volume; }

// A std::map keeps references valid while other groups are added, so mayPlay can hold one group
// across further getGroup calls.
SSoundGroup& CSoundManager::getGroup(int32_t group) { return Groups[group]; }

bool CSoundManager::isCuePlaying(const NameId& name) const
{
	return std::any_of(Playing.begin(), Playing.end(), [&](const auto& copy) { return copy->getName() == name; });
}

bool CSoundManager::mayPlay(CSoundCue* cue)
{
	if (!cue)
		return false;
	const SSoundGroup& group = getGroup(cue->getGroup());
	// A group at exactly 0 starts nothing, whatever its limit. The master volume is not asked
	// here, unless the cue itself is in group -1, the default of a new cue.
	if (group.Volume == 0.0f)
		return false;
	if (group.Limit == 0)
		return true;
	uint32_t count = 0;
	CSoundCue* oldest = nullptr;
	for (auto& copy : Playing) {
		if (copy->getState() == ESS_STOPPED || copy->getFadeState() == ESCF_OUT || copy->getGroup() != cue->getGroup())
			continue;
		if (!oldest)
			oldest = copy.get();
		++count;
	}
	// Example with a limit of 2 and three copies, the first fading out: count is 2 and the second
	// copy is the oldest. ESGP_REFUSE turns the new cue away; ESGP_FADE_OLDEST stops the second
	// with the group's fade-out and admits the new one, so more than two may sound until the fades
	// end.
	if (count < group.Limit)
		return true;
	if (group.Policy == ESGP_REFUSE)
		return false;
	if (group.Policy == ESGP_FADE_OLDEST && oldest)
		oldest->stop(getGroup(oldest->getGroup()).FadeOutMs);
	return true;
}

void CSoundManager::addPlaying(CSoundCue* copy)
{
	if (copy)
		Playing.emplace_back(copy);
}

void CSoundManager::applyGroupVolume(int32_t group)
{
	for (auto& entry : Registry) {
		if (group == -1 || entry.second->getGroup() == group)
			entry.second->updateVolume();
	}
	for (auto& copy : Playing) {
		if (group == -1 || copy->getGroup() == group)
			copy->updateVolume();
	}
}

bool CSoundManager::update(int32_t elapsedMs)
{
	// the finished event may reach code that plays, stops or clears: walk a
	// snapshot and keep this manager alive until the walk is done
	CSmartPointer<CSoundManager> self(this);
	std::vector<CSmartPointer<CSoundCue>> nested;
	// An update reached from within this one finds the flag set and fills its own vector, because
	// refilling UpdateSnapshot would pull the elements from under the outer loop. Only the call
	// that took the member clears the flag.
	const bool reuse = !UpdateSnapshotInUse;
	std::vector<CSmartPointer<CSoundCue>>& copies = reuse ? UpdateSnapshot : nested;
	UpdateSnapshotInUse = true;
	copies.assign(Playing.begin(), Playing.end());
	for (auto& copy : copies) {
		// A copy taken off the list during this walk, by a nested update or by clear, is still in
		// the snapshot; it must not be advanced or reported as finished again.
		if (!isPlaying(copy.get()))
			continue;
		copy->update(elapsedMs);
		if (copy->getState() != ESS_STOPPED)
			continue;
		CScopedEvent<CEventSoundFinished> finished(copy.get());
		// The event goes out while the copy is still listed, so code it reaches still gets true
		// from isCuePlaying for this name.
		copy->onEvent(finished.get());
		removePlaying(copy.get());
	}
	// the references go now, the capacity stays
	copies.clear();
	if (reuse)
		UpdateSnapshotInUse = false;
	return false;
}

void CSoundManager::clear()
{
	// emptied first, so that nothing reached from a destructor sees a half list
	std::map<NameId, CSmartPointer<CSoundCue>> registry;
	registry.swap(Registry);
	std::vector<CSmartPointer<CSoundCue>> playing;
	playing.swap(Playing);
	for (auto& entry : registry) {
		// A cue registered with another manager since then carries that one as its owner, which
		// must stay.
		if (entry.second->getOwner() == this)
			entry.second->setOwner(nullptr);
	}
	for (auto& copy : playing) {
		if (copy->getOwner() == this)
			copy->setOwner(nullptr);
	}
}

bool CSoundManager::onUpdate(CEventSystemFlowUpdate* event)
{
	update(event->getElapsedMs());
	return false;
}

bool CSoundManager::onAudioDriverCreated(CEventSystemDeviceAudioDriverCreated* event)
{
	Driver = event->getAudioDriver();
	return false;
}

bool CSoundManager::onAudioDriverDestroyed(CEvent*)
{
	Driver = nullptr;
	return false;
}

bool CSoundManager::isPlaying(const CSoundCue* copy) const
{
	// Compared by address, as several copies can share one name.
	return std::any_of(Playing.begin(), Playing.end(), [&](const auto& entry) { return entry.get() == copy; });
}

void CSoundManager::removePlaying(const CSoundCue* copy)
{
	auto found = std::find_if(Playing.begin(), Playing.end(), [&](const auto& entry) { return entry.get() == copy; });
	if (found != Playing.end())
		Playing.erase(found);
}

} // namespace korvix
