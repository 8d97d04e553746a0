#include "engine/core/CThread.h"

#include "engine/core/CLogger.h"

#include <system_error>

namespace korvix {

CThread::~CThread() { join(); }

bool CThread::start()
{
	if (Thread.joinable())
		return false;
	try {
		Thread = std::thread([this] { run(); });
	} catch (const std::system_error&) {
		getLogger()->log("Failed to create thread.", ELL_ERROR);
		return false;
	}
	return true;
}

void CThread::join()
{
	if (!Thread.joinable())
		return;
	// a thread cannot wait for itself; it is ending anyway
	if (Thread.get_id() == std::this_thread::get_id())
		Thread.detach();
	else
		Thread.join();
}

void CThread::run()
{
	if (Body)
		Body(Argument);
}

} // namespace korvix
