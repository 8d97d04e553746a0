/*
 * Joins a timing class with a request event type, so that one template serves one-time and regular
 * versions of the sell, broken, dirty and cafe requests. The timing class is the base, and this
 * class fills in its two hooks: readRequest stores the building and place lists, and createRequest
 * later builds an event from them.
 */
#pragma once

#include "game/level/GGameEvents.h"
#include "game/level/GOneTimeRandomEvent.h"
#include "game/level/GRegularRandomEvent.h"
#include "game/level/GRequestedBuildings.h"

namespace quellbay {

// A random event of either timing that asks the level to do something to one
// of the buildings it names: TRequest is the request event it posts.
template <class TTiming, class TRequest>
class GBuildingRandomRequest : public TTiming
{
public:
	const GRequestedBuildings& getBuildings() const { return Buildings; }

protected:
	void readRequest(korvix::io::IXMLReader* reader) override { Buildings.read(reader); }
	// The event receives copies of both lists, so a request can be created again and again from
	// the same data. TRequest needs a constructor taking just these two lists;
	// GLetterRequestEvent, which also wants two ranges, would not fit. The new event's reference
	// belongs to the caller.
	korvix::CEvent* createRequest() const override
	{
		return new TRequest(Buildings.BuildingTypes, Buildings.PlaceNames);
	}

private:
	GRequestedBuildings Buildings;
};

using GOneTimeSellBuildingRequest = GBuildingRandomRequest<GOneTimeRandomEvent, GSellBuildingRequestEvent>;
using GRegularSellBuildingRequest = GBuildingRandomRequest<GRegularRandomEvent, GSellBuildingRequestEvent>;
using GOneTimeBrokenBuildingRequest = GBuildingRandomRequest<GOneTimeRandomEvent, GBrokenBuildingRequestEvent>;
using GRegularBrokenBuildingRequest = GBuildingRandomRequest<GRegularRandomEvent, GBrokenBuildingRequestEvent>;
using GOneTimeDirtyBuildingRequest = GBuildingRandomRequest<GOneTimeRandomEvent, GDirtyBuildingRequestEvent>;
using GRegularDirtyBuildingRequest = GBuildingRandomRequest<GRegularRandomEvent, GDirtyBuildingRequestEvent>;
using GOneTimeCafeBuildingRequest = GBuildingRandomRequest<GOneTimeRandomEvent, GCafeBuildingRequestEvent>;
using GRegularCafeBuildingRequest = GBuildingRandomRequest<GRegularRandomEvent, GCafeBuildingRequestEvent>;

} // namespace quellbay
