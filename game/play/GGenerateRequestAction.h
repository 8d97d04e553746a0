#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/play/GTutorialAction.h"

namespace korvix {
class CEvent;
}

namespace quellbay {

// What the four request-making actions share: "BuildingTypes" and
// "PlaceNames", and one request posted to the target per update. They are
// always completed, so their hint ends in the update that posts.
class GGenerateRequestAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	void activate(korvix::IEventListener* target) override;
	void update(int32_t elapsedMs) override;
	bool isCompleted() const override { return true; }
	void read(korvix::io::IXMLReader* reader) override;

protected:
	// A new request of the class, over copies of both lists; the caller owns it.
	virtual korvix::CEvent* createRequest(
		std::vector<korvix::NameId> buildingTypes, std::vector<korvix::NameId> placeNames) const = 0;

private:
	std::vector<korvix::NameId> BuildingTypes;
	std::vector<korvix::NameId> PlaceNames;
	korvix::CSmartPointer<korvix::IEventListener> Target;
};

} // namespace quellbay
