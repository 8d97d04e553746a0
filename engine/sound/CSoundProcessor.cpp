/*
 * Makes sounds through the current audio driver and follows that driver as it goes and comes back.
 * Without one, load gives null until a new driver is announced; handleAll empties the sound cache
 * when the driver is destroyed.
 */
#include "engine/sound/CSoundProcessor.h"

#include "engine/core/CLogger.h"
#include "engine/core/SystemEvents.h"
#include "engine/sound/ISound.h"

namespace korvix {

CSoundProcessor::CSoundProcessor(IAudioDriver* driver) : Driver(driver) { CategoryMask |= EEC_DEVICE; }

CContent* CSoundProcessor::load(CContentManager*, irr::io::IReadFile* file, const ContentId& id)
{
	if (!Driver)
		return nullptr;
	ISound* sound = Driver->createSound(file, id);
	if (sound)
		getLogger()->log("Loaded sound", ELL_INFORMATION);
	return sound;
}

bool CSoundProcessor::save(CContentManager*, CContent*, irr::io::IWriteFile*, int32_t) { return false; }

void CSoundProcessor::handleAll(CEvent* event, ContentMap& cache)
{
	if (!event || event->getTypeId() != EVENT_ID_AUDIO_DRIVER_DESTROYED)
		return;
	// the map is emptied before the drops, so that nothing sees a dropped entry
	ContentMap sounds;
	sounds.swap(cache);
	for (auto& entry : sounds) {
		// Each non-null entry of the cache stands for one reference, given back here; a sound that
		// is still held elsewhere lives on.
		if (entry.second)
			entry.second->drop();
	}
}

bool CSoundProcessor::onAudioDriverDestroyed(CEvent*)
{
	Driver = nullptr;
	return false;
}

bool CSoundProcessor::onAudioDriverCreated(CEvent* event)
{
	// An event of another type leaves the present driver in place.
	if (auto* created = dynamic_cast<CEventSystemDeviceAudioDriverCreated*>(event))
		Driver = created->getAudioDriver();
	return false;
}

} // namespace korvix
