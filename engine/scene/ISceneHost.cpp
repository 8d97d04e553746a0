/*
 * Keeps one borrowed host pointer for the process in an atomic.
 */
#include "engine/scene/ISceneHost.h"

#include <atomic>

namespace korvix {

namespace {
std::atomic<ISceneHost*> Host{nullptr};
}

ISceneHost* findSceneHost() { return Host.load(); }

void setSceneHost(ISceneHost* host) { Host.store(host); }

void clearSceneHost(ISceneHost* host)
{
	// A failed exchange overwrites this variable, hence the copy.
	ISceneHost* expected = host;
	Host.compare_exchange_strong(expected, nullptr);
}

} // namespace korvix
