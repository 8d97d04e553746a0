#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"

#include <cstdint>
#include <vector>

namespace korvix::test {

// Delivers synthetic update events (14) to listeners in ascending priority, as
// the application does, without an application: timer managers, scene
// managers and their stand-ins.
class CUpdateDriver
{
public:
	// Holds a reference; listeners of equal priority are asked in the order added.
	void addListener(IEventListener* listener, int priority);
	void removeListener(IEventListener* listener);
	// One update of elapsedMs.
	void update(int elapsedMs);
	// Updates of stepMs until totalMs have passed (the last one may be shorter).
	void run(int totalMs, int stepMs);

private:
	struct SEntry
	{
		CSmartPointer<IEventListener> Listener;
		int Priority;
	};
	std::vector<SEntry> Listeners;
};

} // namespace korvix::test
