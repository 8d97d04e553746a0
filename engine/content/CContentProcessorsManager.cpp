/*
 * Keeps the list of content processors, looks them up by type code and forwards device events to
 * them. The list is in order of registration, and addProcessor refuses a type that findProcessor
 * already finds, so a lookup has one possible answer. The video device is swapped by the driver
 * events.
 */
#include "engine/content/CContentProcessorsManager.h"

#include "engine/core/CLogger.h"

#include <string>

namespace korvix {

KORVIX_EVENT_MAP(CContentProcessorsManager, IEventListener,
	map.on(CEventSystemDeviceVideoDriverDestroyed::TypeId, &CContentProcessorsManager::onVideoDriverDestroyed);
	map.on(CEventSystemDeviceVideoDriverCreated::TypeId, &CContentProcessorsManager::onVideoDriverCreated))

CContentProcessorsManager::CContentProcessorsManager(video::CVideoDevice* videoDevice) : VideoDevice(videoDevice)
{
	CategoryMask |= EEC_DEVICE;
}

CContentProcessorsManager::~CContentProcessorsManager()
{
	// Released one by one in order of registration, an order that clear() alone does not promise.
	for (auto& processor : Processors)
		processor = nullptr;
	Processors.clear();
}

IContentProcessor* CContentProcessorsManager::findProcessor(ContentTypeCode type) const
{
	for (const auto& processor : Processors) {
		if (processor->getTypeCode() == type)
			return processor.get();
	}
	return nullptr;
}

void CContentProcessorsManager::addProcessor(IContentProcessor* processor)
{
	if (!processor)
		return;
	const ContentTypeCode type = processor->getTypeCode();
	if (findProcessor(type)) {
		const std::string text =
			"IContentProcessor for the type #" + std::to_string(type) + " is already present";
		getLogger()->logWithSource(text.c_str(), "CContentProcessorsManager", ELL_WARNING);
		return;
	}
	Processors.emplace_back(processor);
}

bool CContentProcessorsManager::sendDown(int, CEvent* event)
{
	if (!event)
		return false;
	// Holds this manager until the loop ends, even if a processor releases it.
	CSmartPointer<CContentProcessorsManager> self(this);
	// a processor may register another one while it handles the event
	const auto snapshot = Processors;
	// One added meanwhile is not in the copy and gets its first event next time.
	for (const auto& processor : snapshot) {
		// One shared bit is enough: mask 6 accepts category 2 but not 1.
		if ((processor->getCategoryMask() & event->getCategory()) != 0)
			processor->onEvent(event);
	}
	return false;
}

bool CContentProcessorsManager::onVideoDriverDestroyed(CEventSystemDeviceVideoDriverDestroyed*)
{
	// Until the created event, getVideoDevice() and getVideoDriver() both answer null.
	VideoDevice = nullptr;
	return false;
}

bool CContentProcessorsManager::onVideoDriverCreated(CEventSystemDeviceVideoDriverCreated* event)
{
	VideoDevice = event->getVideoDevice();
	return false;
}

} // namespace korvix
