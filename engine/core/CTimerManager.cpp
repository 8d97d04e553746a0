#include "engine/core/CTimerManager.h"

#include <algorithm>
#include <cmath>

namespace korvix {

namespace {

constexpr size_t ReservedTimers = 1024;

} // namespace

KORVIX_EVENT_MAP(CTimerManager, IEventListener,
	map.on(CEventSystemFlowUpdate::TypeId, &CTimerManager::onUpdateEvent))

CTimerManager::CTimerManager()
{
	CategoryMask |= EEC_FLOW;
	Timers.reserve(ReservedTimers);
}

CTimerManager::~CTimerManager()
{
	// a timer that has moved to another manager keeps that one
	for (auto* list : {&Timers, &PendingAdditions}) {
		for (auto& entry : *list) {
			if (entry.Timer->Manager == this)
				entry.Timer->Manager = nullptr;
		}
	}
	std::vector<SEntry> timers;
	std::vector<SEntry> additions;
	timers.swap(Timers);
	additions.swap(PendingAdditions);
	PendingRemovals.clear();
}

CTimerManager::SEntry* CTimerManager::findEntry(std::vector<SEntry>& entries, const ITimerListener* timer)
{
	auto found = std::find_if(
		entries.begin(), entries.end(), [timer](const SEntry& entry) { return entry.Timer == timer; });
	return found == entries.end() ? nullptr : &*found;
}

void CTimerManager::addTimer(ITimerListener* timer)
{
	if (!timer)
		return;
	if (timer == Ticking)
		TickingRegisteredAgain = true;
	auto removal = std::find(PendingRemovals.begin(), PendingRemovals.end(), timer);
	if (removal != PendingRemovals.end()) {
		// removed and added again in one update: the entry and its due time stay
		*removal = PendingRemovals.back();
		PendingRemovals.pop_back();
		timer->Manager = this;
		return;
	}
	timer->Manager = this;
	if (findEntry(Timers, timer) || findEntry(PendingAdditions, timer))
		return;
	const uint64_t due = static_cast<uint64_t>(Clock + timer->Interval);
	(UpdateDepth > 0 ? PendingAdditions : Timers).push_back({CSmartPointer<ITimerListener>(timer), due});
}

void CTimerManager::removeTimer(ITimerListener* timer)
{
	if (!timer)
		return;
	// a timer that another manager holds now is not taken from it
	if (timer->Manager == this)
		timer->Manager = nullptr;
	CSmartPointer<ITimerListener> released;
	if (UpdateDepth > 0) {
		if (SEntry* addition = findEntry(PendingAdditions, timer)) {
			released = std::move(addition->Timer);
			PendingAdditions.erase(PendingAdditions.begin() + (addition - PendingAdditions.data()));
		} else if (findEntry(Timers, timer) &&
			std::find(PendingRemovals.begin(), PendingRemovals.end(), timer) == PendingRemovals.end()) {
			PendingRemovals.push_back(timer);
		}
		return;
	}
	if (SEntry* entry = findEntry(Timers, timer)) {
		released = std::move(entry->Timer);
		*entry = std::move(Timers.back());
		Timers.pop_back();
	}
	// the drop comes last: the timer's destructor may call back here
}

void CTimerManager::update(uint32_t elapsedMs)
{
	// a tick may release the manager's last outside reference
	CSmartPointer<CTimerManager> self(this);
	++UpdateDepth;
	if (Enabled)
		fireDueTimers(elapsedMs);
	if (UpdateDepth == 1)
		cleanUp();
	--UpdateDepth;
}

void CTimerManager::fireDueTimers(uint32_t elapsedMs)
{
	Clock += static_cast<double>(TimeScale) * elapsedMs;
	// a negative scale stops the clock at 0
	if (!(Clock > 0.0))
		Clock = 0.0;
	const uint64_t now = static_cast<uint64_t>(std::floor(Clock + 0.5));
	// the list only grows at the end of the update, so the indices hold
	for (size_t i = 0; i < Timers.size(); ++i) {
		CSmartPointer<ITimerListener> timer = Timers[i].Timer;
		if (timer->Manager != this || now < Timers[i].Due)
			continue;
		for (;;) {
			const uint32_t interval = timer->Interval;
			ITimerListener* outerTicking = Ticking;
			const bool outerAgain = TickingRegisteredAgain;
			Ticking = timer.get();
			TickingRegisteredAgain = false;
			const bool keep = timer->onTick(interval);
			const bool registeredAgain = TickingRegisteredAgain;
			Ticking = outerTicking;
			TickingRegisteredAgain = outerAgain;
			// removed, or moved to another manager, in its tick
			if (timer->Manager != this)
				break;
			// registered again in its own tick: it goes on
			if (!keep && !registeredAgain) {
				timer->Manager = nullptr;
				break;
			}
			Timers[i].Due += timer->Interval;
			if (interval == 0 || now < Timers[i].Due)
				break;
		}
	}
}

void CTimerManager::cleanUp()
{
	// entries leave the lists before they are dropped: a timer's destructor
	// may add or remove timers, which then wait in the pending lists again
	do {
		std::vector<CSmartPointer<ITimerListener>> released;
		PendingRemovals.clear();
		for (size_t i = 0; i < Timers.size();) {
			ITimerListener* timer = Timers[i].Timer.get();
			// a count of 1 is the manager's own: the owner has let go
			if (timer->Manager == this && timer->getReferenceCount() > 1) {
				++i;
				continue;
			}
			if (timer->Manager == this)
				timer->Manager = nullptr;
			released.push_back(std::move(Timers[i].Timer));
			Timers[i] = std::move(Timers.back());
			Timers.pop_back();
		}
		std::vector<SEntry> additions;
		additions.swap(PendingAdditions);
		for (auto& addition : additions) {
			if (addition.Timer->Manager == this)
				Timers.push_back(std::move(addition));
		}
	} while (!PendingRemovals.empty() || !PendingAdditions.empty());
}

bool CTimerManager::onUpdateEvent(CEventSystemFlowUpdate* event)
{
	update(static_cast<uint32_t>(event->getElapsedMs()));
	return false;
}

} // namespace korvix
