#pragma once

#include "engine/core/IEventListener.h"

#include <string>
#include <vector>

namespace korvix::test {

// An application listener that writes down every event it is given as a
// short text ("22 10 -5", "32 'A' 65 shift"), and can consume close requests.
class CRecordingListener : public IEventListener
{
public:
	CRecordingListener() { CategoryMask = 0xFFFFFFFFu; }

	bool onEvent(CEvent* event) override;

	// The recorded events of these type ids only.
	std::vector<std::string> eventsOf(std::initializer_list<int> typeIds) const;

	std::vector<std::string> Events;
	std::vector<int> TypeIds;
	bool ConsumeCloseRequest = false;
	// events 14 and 15 of the main loop are left out unless asked for
	bool RecordFlow = false;
};

// The text the recording listener writes for an event.
std::string describeEvent(const CEvent& event);

} // namespace korvix::test
