#pragma once

#include "engine/sound/COpenALAudioDriver.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace korvix::test {

// A running OpenAL driver on OpenAL Soft's null backend (plays into nothing,
// in real time), or null when OpenAL cannot be opened: the test then fails.
inline CSmartPointer<COpenALAudioDriver> makeOpenALDriver(io::IFileSystem* fileSystem = nullptr)
{
	// CTest sets it; this is for a direct run of the test program
	setenv("ALSOFT_DRIVERS", "null", 0);
	return CSmartPointer<COpenALAudioDriver>::adopt(
		static_cast<COpenALAudioDriver*>(createOpenALAudioDriver(fileSystem)));
}

// Polls until the condition holds or the time is up; answers the condition.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
	while (!condition()) {
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	return true;
}

inline void sleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

} // namespace korvix::test
