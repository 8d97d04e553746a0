/*
 * Plays a state whose run ends in one of three ways: at once, by a tick or by an interruption.
 * RunningCount is the shared guard: it is 1 only during a timed run, and goes back to 0 before
 * endRun, so a nested stop() or finish() ends nothing twice.
 */
#include "tests/support/CTestState.h"

#include "engine/core/CTimerManager.h"
#include "engine/scene/SceneEvents.h"

namespace korvix::test {

CTestState::CTestState(NameId name, uint32_t durationMs, std::vector<std::string>* log)
	: State(name), Duration(durationMs), Log(log)
{
	setInterval(durationMs);
}

CTestState::~CTestState() = default;

void CTestState::record(const std::string& what)
{
	if (Log)
		Log->push_back(what + " " + Name.toString());
}

void CTestState::start(CTimerManager* timerManager, NameId parameter)
{
	// Holds a reference for the whole call, since a receiver of the event or endRun may release
	// the state.
	CSmartPointer<CTestState> self(this);
	++StartCount;
	StartedWith = timerManager;
	record("start");
	Parameter = parameter.isEmpty() ? Name : parameter;
	sendToNode<CEventStateEntered>(this, Parameter);
	if (timerManager) {
		RunningCount = 1;
		setTimerManager(timerManager);
		return;
	}
	RunningCount = 0;
	record("end");
	endRun(false);
}

void CTestState::stop(bool)
{
	++StopCount;
	// A stop with nothing running is still counted, but is not logged.
	if (RunningCount == 0)
		return;
	CSmartPointer<CTestState> self(this);
	RunningCount = 0;
	setTimerManager(nullptr);
	record("stop");
	endRun(true);
}

void CTestState::finish()
{
	if (RunningCount == 0)
		return;
	CSmartPointer<CTestState> self(this);
	RunningCount = 0;
	setTimerManager(nullptr);
	record("end");
	endRun(false);
}

bool CTestState::onTick(uint32_t)
{
	finish();
	return false;
}

State* CTestState::clone(BaseNode*, INodeOwner*) const
{
	// The copy shares the log but starts with its own zero counts.
	auto* copy = new CTestState(Name, Duration, Log);
	copy->setNextState(NextState);
	return copy;
}

} // namespace korvix::test
