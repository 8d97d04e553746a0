/*
 * Checks how a timer manager advances its clock and ticks its timers. update() adds the elapsed
 * milliseconds times the time scale to the clock; a timer ticks once for each interval that has
 * passed since it was added, and an onTick that answers false ends it. The manager holds one
 * reference on a registered timer, and the timer knows its manager. Many tests use Action to add,
 * remove, move or drop timers, or the manager itself, in the middle of an update, and then check
 * tick counts, reference counts and the link back to the manager.
 */
#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"

#include <functional>
#include <gtest/gtest.h>

namespace korvix::test {
namespace {

// A timer that writes down its ticks and runs an action in each.
class CTestTimer : public ITimerListener
{
public:
	explicit CTestTimer(uint32_t interval, bool* destroyed = nullptr) : Destroyed(destroyed)
	{
		setInterval(interval);
	}
	~CTestTimer() override
	{
		if (Destroyed)
			*Destroyed = true;
	}

	// The manager passes the timer's interval, not the time that went by. Without an Action the
	// answer is true and the timer goes on.
	bool onTick(uint32_t milliseconds) override
	{
		Ticks.push_back(milliseconds);
		return Action ? Action(*this) : true;
	}

	std::vector<uint32_t> Ticks;
	std::function<bool(CTestTimer&)> Action;
	bool* Destroyed;
};

using TimerPointer = CSmartPointer<CTestTimer>;
using ManagerPointer = CSmartPointer<CTimerManager>;

TimerPointer makeTimer(uint32_t interval, bool* destroyed = nullptr)
{
	// The pointer adopts the creator's reference, so a count of 1 means that only the test holds
	// the timer, and 2 that a manager does too.
	return TimerPointer::adopt(new CTestTimer(interval, destroyed));
}

ManagerPointer makeManager() { return ManagerPointer::adopt(new CTimerManager()); }

// One row: Before moves the clock, then the timer is added, then the tick count after each entry
// of Updates is compared with the entry of Ticks at the same index. The two lists therefore need
// the same length.
struct SClockCase
{
	const char* Name;
	float TimeScale;
	bool Enabled;
	// updates before the timer is added
	std::vector<uint32_t> Before;
	uint32_t Interval;
	bool AnswersFalse;
	std::vector<uint32_t> Updates;
	// the timer's tick count after each of Updates
	std::vector<size_t> Ticks;
	size_t TimersLeft;
};

TEST(CTimerManagerTest, DueTimesFollowTheClock)
{
	// With interval 30, an update of 100 reaches the due times 30, 60 and 90, and 20 more reaches
	// 120. The start time is cut to whole milliseconds but the clock is rounded when compared:
	// added at 29.6, the timer is due at 29 + 30 = 59, and a clock of 59.2 reaches that. At
	// 270000000 ms neighbouring floats are 32 apart, so a float clock would lose steps of 10; two
	// updates of 4000000000 would wrap a 32-bit one.
	const std::vector<SClockCase> cases = {
		{"whole intervals fire, the rest is carried", 1.f, true, {}, 30, false, {100, 20}, {3, 4}, 1},
		{"interval 0 fires once per update", 1.f, true, {}, 0, false, {10, 10, 0}, {1, 2, 3}, 1},
		{"half time scale", 0.5f, true, {}, 10, false, {20, 18}, {1, 1}, 1},
		{"double time scale", 2.f, true, {}, 30, false, {15}, {1}, 1},
		{"time scale 0 stops the clock", 0.f, true, {}, 10, false, {100}, {0}, 1},
		{"a clock at 29.6 counts as 30", 0.296f, true, {}, 30, false, {100}, {1}, 1},
		{"added at 29.6 with interval 30: due at 59", 0.296f, true, {100}, 30, false, {100}, {1}, 1},
		{"disabled: nothing fires", 1.f, false, {}, 10, false, {100}, {0}, 1},
		{"answering false ends the timer", 1.f, true, {}, 10, true, {100, 100}, {1, 1}, 0},
		{"75 hours in, 10 ms still count", 1.f, true, {270000000}, 10, false, {10, 10}, {1, 2}, 1},
		{"past 2^32 ms", 1.f, true, {4000000000u, 4000000000u}, 10, false, {10}, {1}, 1},
	};
	for (const SClockCase& row : cases) {
		SCOPED_TRACE(row.Name);
		ManagerPointer manager = makeManager();
		manager->setTimeScale(row.TimeScale);
		manager->setEnabled(row.Enabled);
		for (uint32_t elapsed : row.Before)
			manager->update(elapsed);
		TimerPointer timer = makeTimer(row.Interval);
		if (row.AnswersFalse)
			timer->Action = [](CTestTimer&) { return false; };
		manager->addTimer(timer.get());
		for (size_t i = 0; i < row.Updates.size(); ++i) {
			manager->update(row.Updates[i]);
			EXPECT_EQ(timer->Ticks.size(), row.Ticks[i]) << "after update " << i;
		}
		for (uint32_t ms : timer->Ticks)
			EXPECT_EQ(ms, row.Interval);
		EXPECT_EQ(manager->getTimerCount(), row.TimersLeft);
		// A timer that ended by answering false must also have lost its link to the manager.
		EXPECT_EQ(timer->getTimerManager(), row.TimersLeft ? manager.get() : nullptr);
	}
}

TEST(CTimerManagerTest, IntervalChangedInATickIsReadAgain)
{
	ManagerPointer manager = makeManager();
	TimerPointer timer = makeTimer(10);
	timer->Action = [](CTestTimer& self) {
		// The tick at 10 still reports the old interval. The next due time is the last one plus
		// the new interval: 10 + 40 = 50, then 90, then 130, which the clock at 100 does not
		// reach.
		self.setInterval(40);
		return true;
	};
	manager->addTimer(timer.get());
	manager->update(100); // due at 10, then 50, then 90
	EXPECT_EQ(timer->Ticks, (std::vector<uint32_t>{10, 40, 40}));
}

TEST(CTimerManagerTest, UpdateEventAdvancesTheManagerAndGoesOn)
{
	ManagerPointer manager = makeManager();
	TimerPointer timer = makeTimer(30);
	manager->addTimer(timer.get());
	// The answer is false because the manager only reads the time from the event and does not
	// consume it.
	EXPECT_FALSE(CScopedEvent<CEventSystemFlowUpdate>(30).routeTo(manager.get(), ERM_SELF));
	EXPECT_EQ(timer->Ticks.size(), 1u);
	EXPECT_DOUBLE_EQ(manager->getTime(), 30.0);
}

TEST(CTimerManagerTest, TimerAddedTwiceIsRegisteredOnce)
{
	ManagerPointer manager = makeManager();
	TimerPointer timer = makeTimer(10);
	manager->addTimer(timer.get());
	manager->addTimer(timer.get());
	EXPECT_EQ(manager->getTimerCount(), 1u);
	// One reference is the test's and one the manager's; a repeated add that grabbed again would
	// make it 3.
	EXPECT_EQ(timer->getReferenceCount(), 2);
	manager->update(10);
	EXPECT_EQ(timer->Ticks.size(), 1u);
	manager->removeTimer(timer.get());
	EXPECT_EQ(manager->getTimerCount(), 0u);
	EXPECT_EQ(timer->getReferenceCount(), 1);
	EXPECT_EQ(timer->getTimerManager(), nullptr);
}

TEST(CTimerManagerTest, TimerAddedDuringAnUpdateStartsInTheNext)
{
	ManagerPointer manager = makeManager();
	TimerPointer late = makeTimer(30);
	TimerPointer adder = makeTimer(10);
	adder->Action = [&](CTestTimer&) {
		manager->addTimer(late.get());
		return false;
	};
	manager->addTimer(adder.get());
	manager->update(40); // the clock is at 40 when the late timer comes: due at 70
	EXPECT_TRUE(late->Ticks.empty());
	// The adder ended itself by answering false, so the one timer left is the late one.
	EXPECT_EQ(manager->getTimerCount(), 1u);
	// 40 + 29 = 69 is one short of the due time; the last millisecond reaches it.
	manager->update(29);
	EXPECT_TRUE(late->Ticks.empty());
	manager->update(1);
	EXPECT_EQ(late->Ticks.size(), 1u);
}

TEST(CTimerManagerTest, RemovedAndAddedAgainDuringAnUpdateKeepsItsDueTime)
{
	ManagerPointer manager = makeManager();
	TimerPointer other = makeTimer(30);
	TimerPointer mover = makeTimer(10);
	// The removal and the add within one tick cancel out: other keeps the start it had at time 0
	// and a single reference from the manager.
	mover->Action = [&](CTestTimer&) {
		manager->removeTimer(other.get());
		manager->addTimer(other.get());
		return false;
	};
	manager->addTimer(other.get());
	manager->addTimer(mover.get());
	manager->update(10);
	EXPECT_EQ(manager->getTimerCount(), 1u);
	EXPECT_EQ(other->getReferenceCount(), 2);
	manager->update(20); // still due at 30, not at 40
	EXPECT_EQ(other->Ticks.size(), 1u);
}

TEST(CTimerManagerTest, TimerRemovingItselfInItsTickStops)
{
	ManagerPointer manager = makeManager();
	TimerPointer timer = makeTimer(10);
	// The removal outweighs the answer true: the due times 20, 30, 40 and 50, which the same
	// update would also reach, are not run.
	timer->Action = [&](CTestTimer& self) {
		manager->removeTimer(&self);
		return true;
	};
	manager->addTimer(timer.get());
	manager->update(50);
	EXPECT_EQ(timer->Ticks.size(), 1u);
	EXPECT_EQ(manager->getTimerCount(), 0u);
	EXPECT_EQ(timer->getReferenceCount(), 1);
}

TEST(CTimerManagerTest, TimerRegisteredAgainInItsOwnTickStaysRegistered)
{
	// a state whose next state is itself: it ends (false) and starts again
	const std::vector<std::pair<const char*, bool>> cases = {{"removed and added", true}, {"added only", false}};
	for (const auto& [name, removeFirst] : cases) {
		SCOPED_TRACE(name);
		ManagerPointer manager = makeManager();
		TimerPointer timer = makeTimer(10);
		// The add made in the tick must outlast the false answered after it, or a state that
		// restarts itself would be lost. The init capture is needed because C++17 does not let a
		// lambda capture a structured binding.
		timer->Action = [&, removeFirst = removeFirst](CTestTimer& self) {
			if (removeFirst)
				manager->removeTimer(&self);
			manager->addTimer(&self);
			return false;
		};
		manager->addTimer(timer.get());
		manager->update(10);
		manager->update(10);
		manager->update(10);
		EXPECT_EQ(timer->Ticks.size(), 3u);
		EXPECT_EQ(manager->getTimerCount(), 1u);
		EXPECT_EQ(timer->getTimerManager(), manager.get());
		EXPECT_EQ(timer->getReferenceCount(), 2);
	}
}

TEST(CTimerManagerTest, TimerWhoseOwnerLetGoIsReleasedAtTheEndOfTheUpdate)
{
	ManagerPointer manager = makeManager();
	bool destroyed = false;
	CTestTimer* timer = new CTestTimer(1000, &destroyed);
	manager->addTimer(timer);
	// From here the manager holds the only reference, so the raw pointer is valid just until the
	// update releases the timer.
	timer->drop();
	EXPECT_FALSE(destroyed);
	manager->update(10); // not due, released all the same
	EXPECT_TRUE(destroyed);
	EXPECT_EQ(manager->getTimerCount(), 0u);
}

TEST(CTimerManagerTest, TimerMovedToAnotherManagerDuringAnUpdateRunsThereOnly)
{
	ManagerPointer first = makeManager();
	ManagerPointer second = makeManager();
	TimerPointer moved = makeTimer(10);
	TimerPointer mover = makeTimer(10);
	// Both timers are due in this update, and mover was added first, so moved leaves before its
	// own tick comes.
	mover->Action = [&](CTestTimer&) {
		moved->setTimerManager(second.get());
		return false;
	};
	first->addTimer(mover.get());
	first->addTimer(moved.get());
	first->update(10);
	EXPECT_TRUE(moved->Ticks.empty());
	EXPECT_EQ(first->getTimerCount(), 0u);
	EXPECT_EQ(moved->getTimerManager(), second.get());
	// The second manager's clock still stood at 0 when the timer came, so it is due at 10 there.
	second->update(10);
	EXPECT_EQ(moved->Ticks.size(), 1u);

	// the first manager going away leaves the moved timer with the second
	first = nullptr;
	EXPECT_EQ(moved->getTimerManager(), second.get());
}

TEST(CTimerManagerTest, TimerRemovedAndReleasedDuringAnUpdateIsNotCalled)
{
	ManagerPointer manager = makeManager();
	bool destroyed = false;
	CTestTimer* victim = new CTestTimer(10, &destroyed);
	TimerPointer killer = makeTimer(10);
	// victim is due in the same update, and its last reference outside the manager goes while the
	// walk is under way. The check for null keeps the killer's later ticks, at 20 and 30, from
	// touching it again.
	killer->Action = [&](CTestTimer&) {
		if (victim) {
			manager->removeTimer(victim);
			victim->drop();
			victim = nullptr;
		}
		return true;
	};
	manager->addTimer(killer.get());
	manager->addTimer(victim);
	manager->update(30);
	EXPECT_TRUE(destroyed);
	EXPECT_EQ(killer->Ticks.size(), 3u);
	EXPECT_EQ(manager->getTimerCount(), 1u);
}

TEST(CTimerManagerTest, TimerAddedAndRemovedDuringAnUpdateIsNeverRegistered)
{
	ManagerPointer manager = makeManager();
	TimerPointer passing = makeTimer(10);
	TimerPointer juggler = makeTimer(10);
	// Added and removed within one tick, passing must end with neither a reference from the
	// manager nor a link to it.
	juggler->Action = [&](CTestTimer&) {
		manager->addTimer(passing.get());
		manager->removeTimer(passing.get());
		return false;
	};
	manager->addTimer(juggler.get());
	manager->update(10);
	EXPECT_EQ(manager->getTimerCount(), 0u);
	EXPECT_EQ(passing->getReferenceCount(), 1);
	EXPECT_EQ(passing->getTimerManager(), nullptr);
}

TEST(CTimerManagerTest, ManagerReleasedInATickLastsUntilTheUpdateEnds)
{
	// A raw pointer, since the tick gives up the only outside reference. update() has to keep the
	// manager alive until the ticks at 10, 20 and 30 are done.
	CTimerManager* manager = new CTimerManager();
	TimerPointer timer = makeTimer(10);
	timer->Action = [&](CTestTimer&) {
		if (manager)
			manager->drop();
		manager = nullptr;
		return true;
	};
	manager->addTimer(timer.get());
	manager->update(30); // the drop in the first tick must not end the walk
	EXPECT_EQ(timer->Ticks.size(), 3u);
	EXPECT_EQ(timer->getTimerManager(), nullptr);
	EXPECT_EQ(timer->getReferenceCount(), 1);
}

TEST(CTimerManagerTest, DestroyedManagerLetsGoOfItsTimers)
{
	ManagerPointer manager = makeManager();
	TimerPointer registered = makeTimer(10);
	TimerPointer pending = makeTimer(10);
	registered->Action = [&](CTestTimer&) {
		manager->addTimer(pending.get());
		return true;
	};
	manager->addTimer(registered.get());
	manager->update(10);
	// pending came in during the last update and has not ticked yet. The manager must let go of it
	// just as it does of the other timer, or the link back would dangle.
	manager = nullptr;
	EXPECT_EQ(registered->getTimerManager(), nullptr);
	EXPECT_EQ(pending->getTimerManager(), nullptr);
	EXPECT_EQ(registered->getReferenceCount(), 1);
	EXPECT_EQ(pending->getReferenceCount(), 1);
}

TEST(CTimerManagerTest, SetTimerManagerJoinsAndLeaves)
{
	ManagerPointer manager = makeManager();
	TimerPointer timer = makeTimer(10);
	// Joining from the timer's side registers it as addTimer does, and null undoes that along with
	// the manager's reference.
	timer->setTimerManager(manager.get());
	EXPECT_EQ(manager->getTimerCount(), 1u);
	timer->setTimerManager(nullptr);
	EXPECT_EQ(manager->getTimerCount(), 0u);
	EXPECT_EQ(timer->getReferenceCount(), 1);
}

} // namespace
} // namespace korvix::test
