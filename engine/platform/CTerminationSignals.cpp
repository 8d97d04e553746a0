#include "engine/platform/CTerminationSignals.h"

namespace korvix::platform {

namespace {

// written by the handler only; read and cleared by the main thread
volatile std::sig_atomic_t Requested = 0;

extern "C" void noteTerminationSignal(int) { Requested = 1; }

} // namespace

CTerminationSignals::CTerminationSignals()
{
	struct sigaction action = {};
	action.sa_handler = &noteTerminationSignal;
	sigemptyset(&action.sa_mask);
	// system calls go on: the loop sees the request at its next pass
	action.sa_flags = SA_RESTART;
	sigaction(SIGTERM, &action, &PreviousTerminate);
	sigaction(SIGINT, &action, &PreviousInterrupt);
}

CTerminationSignals::~CTerminationSignals()
{
	sigaction(SIGTERM, &PreviousTerminate, nullptr);
	sigaction(SIGINT, &PreviousInterrupt, nullptr);
}

bool CTerminationSignals::takeRequest()
{
	if (Requested == 0)
		return false;
	Requested = 0;
	return true;
}

} // namespace korvix::platform
