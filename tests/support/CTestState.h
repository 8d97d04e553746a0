#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/State.h"

#include <string>
#include <vector>

namespace korvix::test {

// A state that runs for a while: started with a timer manager, it ends by
// itself after its duration (68, not interrupted); without one it ends at
// once. finish() ends a running one by itself; stop() interrupts it. Starts,
// stops and ends are written to the log, when one is given.
class CTestState : public State, public ITimerListener
{
public:
	CTestState(NameId name, uint32_t durationMs, std::vector<std::string>* log = nullptr);
	~CTestState() override;

	void start(CTimerManager* timerManager, NameId parameter) override;
	void stop(bool jumpToEnd) override;
	State* clone(BaseNode* node, INodeOwner* owner) const override;
	bool onTick(uint32_t milliseconds) override;
	void finish();

	int StartCount = 0;
	int StopCount = 0;
	CTimerManager* StartedWith = nullptr;

private:
	void record(const std::string& what);

	uint32_t Duration;
	std::vector<std::string>* Log;
};

} // namespace korvix::test
