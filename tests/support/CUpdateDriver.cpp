/*
 * Keeps listeners sorted by priority and offers each synthetic update to them in turn until one
 * takes it.
 */
#include "engine/core/CScopedEvent.h"
#include "tests/support/CUpdateDriver.h"

#include "engine/core/SystemEvents.h"

#include <algorithm>

namespace korvix::test {

void CUpdateDriver::addListener(IEventListener* listener, int priority)
{
	if (!listener)
		return;
	// upper_bound finds the place after equal priorities: adding 5 to 1, 5, 9 inserts it before
	// the 9.
	auto position = std::upper_bound(Listeners.begin(), Listeners.end(), priority,
		[](int value, const SEntry& entry) { return value < entry.Priority; });
	Listeners.insert(position, {CSmartPointer<IEventListener>(listener), priority});
}

void CUpdateDriver::removeListener(IEventListener* listener)
{
	Listeners.erase(std::remove_if(Listeners.begin(), Listeners.end(),
						[listener](const SEntry& entry) { return entry.Listener == listener; }),
		Listeners.end());
}

void CUpdateDriver::update(int elapsedMs)
{
	// The copy holds references, so listeners may add or remove entries while being called; such
	// changes count from the next update.
	const std::vector<SEntry> snapshot = Listeners;
	CScopedEvent<CEventSystemFlowUpdate> event(elapsedMs);
	for (const auto& entry : snapshot) {
		if ((entry.Listener->getCategoryMask() & event->getCategory()) && entry.Listener->route(ERM_SELF_THEN_DOWN, event.get()))
			break;
	}
}

void CUpdateDriver::run(int totalMs, int stepMs)
{
	if (stepMs <= 0)
		return;
	// run(25, 10) sends 10, 10 and 5.
	for (int passed = 0; passed < totalMs; passed += stepMs)
		update(std::min(stepMs, totalMs - passed));
}

} // namespace korvix::test
