#pragma once

#include "game/play/GTutorialAction.h"

namespace korvix {
class CEventControlActivated;
class CEventListItemPressed;
} // namespace korvix

namespace quellbay {

// Waits for a click on one of the controls named in "Controls"; other control
// clicks are refused, list clicks are eaten.
class GControlPressAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	bool isCompleted() const override { return Completed; }
	void read(korvix::io::IXMLReader* reader) override;
	const char* missingFilterList() const override { return Controls.empty() ? "Controls" : nullptr; }
	const std::vector<korvix::NameId>& getControls() const { return Controls; }

private:
	bool onControlActivated(korvix::CEventControlActivated* event);
	bool onListItemPressed(korvix::CEventListItemPressed* event);

	std::vector<korvix::NameId> Controls;
	bool Completed = false;
};

} // namespace quellbay
