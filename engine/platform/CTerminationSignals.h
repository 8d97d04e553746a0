#pragma once

#include <csignal>

namespace korvix::platform {

// SIGTERM and SIGINT as a request to close, for as long as the object lives:
// the handler only notes the signal, the main loop asks for it between
// frames. The handlers in place before come back with the object's end.
// With a window SDL catches the two itself, unless a handler is in place.
class CTerminationSignals
{
public:
	CTerminationSignals();
	~CTerminationSignals();
	CTerminationSignals(const CTerminationSignals&) = delete;
	CTerminationSignals& operator=(const CTerminationSignals&) = delete;

	// Whether a signal came since the last call; clears the request.
	static bool takeRequest();

private:
	struct sigaction PreviousTerminate;
	struct sigaction PreviousInterrupt;
};

} // namespace korvix::platform
