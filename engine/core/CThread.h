#pragma once

#include "engine/core/CRefCounted.h"

#include <thread>

namespace korvix {

// One operating-system thread. A class that overrides run() joins in its own
// destructor: by the time ~CThread runs, its run() is gone.
class CThread : public virtual CRefCounted
{
public:
	using Function = void (*)(void* argument);

	CThread() = default;
	CThread(Function function, void* argument) : Body(function), Argument(argument) {}
	~CThread() override;

	// false when a thread is already there or none can be made (logged).
	bool start();
	// Waits for the thread to end; nothing when none was started.
	void join();
	bool isStarted() const { return Thread.joinable(); }

protected:
	// The thread's body; by default the function given to the constructor.
	virtual void run();

private:
	std::thread Thread;
	Function Body = nullptr;
	void* Argument = nullptr;
};

} // namespace korvix
