#pragma once

#include "game/play/GTutorialAction.h"

namespace korvix {
class CEventControlActivated;
class CEventListItemPressed;
} // namespace korvix

namespace quellbay {

// Waits for a click on a building place whose configuration is one of
// "BuildingTypes"; every other control click is refused, list clicks are eaten.
class GBuildingPressAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	bool isCompleted() const override { return Completed; }
	void read(korvix::io::IXMLReader* reader) override;
	const char* missingFilterList() const override { return BuildingTypes.empty() ? "BuildingTypes" : nullptr; }

private:
	bool onControlActivated(korvix::CEventControlActivated* event);
	bool onListItemPressed(korvix::CEventListItemPressed* event);

	std::vector<korvix::NameId> BuildingTypes;
	bool Completed = false;
};

} // namespace quellbay
