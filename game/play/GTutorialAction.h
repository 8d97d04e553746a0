#pragma once

#include "engine/core/IEventListener.h"
#include "engine/core/NameId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// One thing a tutorial hint waits for, and the filter it puts on the player's
// input while it waits. Its events come only from the tutorial, which hands
// each one to every action of the hint shown.
class GTutorialAction : public korvix::IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	// The hint is shown; target takes the requests and pauses (may be null).
	virtual void activate(korvix::IEventListener* target);
	// Once per tutorial update while the hint is shown.
	virtual void update(int32_t elapsedMs);
	virtual bool isCompleted() const = 0;
	// The hint ends.
	virtual void finish();
	// The attributes of the "Action" element the reader is on.
	virtual void read(korvix::io::IXMLReader* reader);

	// Whether the action can ever complete: a hint of actions that cannot, and
	// without a message box, waits until its kind is switched off.
	virtual bool canComplete() const { return true; }
	// The name of the list the action filters by when that list is empty, so
	// that it refuses every click of its kind; null otherwise.
	virtual const char* missingFilterList() const { return nullptr; }

	// The cue of a refused input.
	static constexpr const char* RefusedCue = "ButtonMissed";

protected:
	// Plays the refused cue; true: the event is eaten.
	static bool refuse();
	// The ";"-separated names of the attribute, trimmed, empty ones dropped.
	static std::vector<korvix::NameId> readNames(korvix::io::IXMLReader* reader, const wchar_t* attribute);
	// The numbers of the attribute, each cut toward zero.
	static std::vector<int32_t> readIndices(korvix::io::IXMLReader* reader, const wchar_t* attribute);
	static bool contains(const std::vector<korvix::NameId>& names, korvix::NameId name);
};

// The action of a "Type" value; null for a type that is not known.
GTutorialAction* createTutorialAction(const std::wstring& type);
// Whether "Type" names an action (the content check asks without making one).
bool isTutorialActionType(const std::wstring& type);

} // namespace quellbay
