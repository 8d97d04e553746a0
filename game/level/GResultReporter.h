#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>
#include <string>

namespace quellbay {

// A hook for a service that collects level results; here it only keeps the
// running update time, which nothing reads.
class GResultReporter : public korvix::CRefCounted
{
public:
	bool start() { return true; }
	bool stop() { return true; }
	void reportLevelResult(const std::string& /*levelName*/, const std::wstring& /*result*/) {}

	void addUpdateTime(uint32_t milliseconds) { UpdateTime += milliseconds; }
	uint64_t getUpdateTime() const { return UpdateTime; }

private:
	uint64_t UpdateTime = 0;
};

} // namespace quellbay
