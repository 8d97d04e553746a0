#pragma once

#include "game/level/GGameEvents.h"
#include "game/level/GOneTimeRandomEvent.h"
#include "game/level/GRandomEventAttributes.h"
#include "game/level/GRegularRandomEvent.h"
#include "game/level/GRequestedBuildings.h"

namespace quellbay {

// A random event of either timing that asks the level for a money letter over
// one of the buildings it names, with the ranges of its amount and waiting time.
template <class TTiming>
class GLetterRandomRequest : public TTiming
{
public:
	const GRequestedBuildings& getBuildings() const { return Buildings; }
	const irr::core::vector2df& getMoneyRange() const { return MoneyRange; }
	const irr::core::vector2df& getWaitTimeRange() const { return WaitTimeRange; }

protected:
	void readRequest(korvix::io::IXMLReader* reader) override
	{
		Buildings.read(reader);
		MoneyRange = readFloatRange(reader, L"MoneyRange");
		WaitTimeRange = readFloatRange(reader, L"WaitTimeRange");
	}
	korvix::CEvent* createRequest() const override
	{
		return new GLetterRequestEvent(Buildings.BuildingTypes, Buildings.PlaceNames, MoneyRange, WaitTimeRange);
	}

private:
	GRequestedBuildings Buildings;
	irr::core::vector2df MoneyRange;
	irr::core::vector2df WaitTimeRange;
};

using GOneTimeLetterRequest = GLetterRandomRequest<GOneTimeRandomEvent>;
using GRegularLetterRequest = GLetterRandomRequest<GRegularRandomEvent>;

} // namespace quellbay
