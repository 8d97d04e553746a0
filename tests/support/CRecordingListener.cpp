/*
 * Writes events down as text in Events and their ids in TypeIds, and picks them out again by id.
 * The text begins with the type id, followed by details for the key, mouse, focus and activation
 * events that describeEvent() knows; other events give the id alone.
 */
#include "tests/support/CRecordingListener.h"

#include "engine/core/SystemEvents.h"

#include <cstdio>

namespace korvix::test {

std::string describeEvent(const CEvent& event)
{
	std::string text = std::to_string(event.getTypeId());
	if (auto* key = dynamic_cast<const CEventSystemKey*>(&event)) {
		const wchar_t character = key->getCharacter();
		// Printable ASCII is shown in quotes and the rest as a number, so a carriage return gives
		// 13 and cannot break the line.
		if (character >= 32 && character < 127)
			text += std::string(" '") + static_cast<char>(character) + "'";
		else
			text += " " + std::to_string(static_cast<int>(character));
		text += " " + std::to_string(key->getKeyCode());
		if (key->isShiftDown())
			text += " shift";
		if (key->isControlDown())
			text += " control";
	} else if (auto* wheel = dynamic_cast<const CEventSystemMouseWheel*>(&event)) {
		char delta[32];
		// The sign is written for both directions and two decimals are kept, so a delta of 1 reads
		// +1.00.
		std::snprintf(delta, sizeof(delta), "%+.2f", wheel->getDelta());
		text += " " + std::to_string(wheel->getX()) + " " + std::to_string(wheel->getY()) + " " + delta;
	} else if (auto* mouse = dynamic_cast<const CEventSystemMouse*>(&event)) {
		text += " " + std::to_string(mouse->getX()) + " " + std::to_string(mouse->getY());
	} else if (auto* focus = dynamic_cast<const CEventSystemFlowFocus*>(&event)) {
		text += focus->isFocused() ? " 1" : " 0";
	} else if (auto* activate = dynamic_cast<const CEventSystemFlowActivate*>(&event)) {
		text += " " + std::to_string(activate->getActive());
	}
	return text;
}

bool CRecordingListener::onEvent(CEvent* event)
{
	const int id = event->getTypeId();
	// Returns before both lists are touched, so a skipped event leaves no gap between them.
	if (!RecordFlow && (id == CEventSystemFlowUpdate::TypeId || id == CEventSystemFlowDraw::TypeId))
		return false;
	// Events and TypeIds must grow together, because eventsOf() matches them by index.
	Events.push_back(describeEvent(*event));
	TypeIds.push_back(id);
	return ConsumeCloseRequest && id == CEventSystemFlowCloseRequest::TypeId;
}

std::vector<std::string> CRecordingListener::eventsOf(std::initializer_list<int> typeIds) const
{
	std::vector<std::string> chosen;
	for (size_t i = 0; i < Events.size(); ++i) {
		// The result keeps the order of recording, not the order of the ids asked for; an id
		// listed twice gives its events twice.
		for (int id : typeIds) {
			if (TypeIds[i] == id)
				chosen.push_back(Events[i]);
		}
	}
	return chosen;
}

} // namespace korvix::test
