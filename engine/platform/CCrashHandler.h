#pragma once

#include <string>

namespace korvix::platform {

// Writes a crash report when the process dies of a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS) and ends it with 128 + the signal.
// The report holds the signal, the faulting address and a backtrace, nothing
// else of the process. It is named <program>.<seconds since 1970>.dmp and lies
// beside the program when that folder takes it, else in the fallback folder
// (made when missing). The handler runs on its own stack, so a stack overflow
// of the installing thread is reported too, and calls async-signal-safe
// functions only; it shows nothing.
class CCrashHandler
{
public:
	// The first call installs; later calls change nothing and answer false.
	// The program path defaults to the running executable.
	static bool install(const std::string& fallbackFolder, const std::string& programPath = std::string());
	static bool isInstalled();

	CCrashHandler() = delete;
};

} // namespace korvix::platform
