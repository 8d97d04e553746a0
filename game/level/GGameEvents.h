#pragma once

#include "engine/core/CEvent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "engine/scene/BaseNode.h"
#include "game/level/GBuildingConfiguration.h"

#include <cstdint>
#include <vector>
#include <vector2d.h>

namespace quellbay {

// Game events: category "game", type ids 4096 to 4118. The building places
// they name are held, so an event queued until after the update still names a
// live node when the level has been emptied meanwhile. They are held as nodes,
// the place's class lying above this folder: receivers take the place by
// asBuildingNode.

class GGameEvent : public korvix::CEvent
{
	KORVIX_EVENT_TYPE(GGameEvent, 4096, korvix::CEvent)
public:
	GGameEvent() { Category = korvix::EEC_GAME; }
};

// The building place an event is about (may be null).
class GBuildingPayload
{
public:
	explicit GBuildingPayload(korvix::BaseNode* building = nullptr) : Building(building) {}
	korvix::BaseNode* getBuilding() const { return Building.get(); }

private:
	korvix::CSmartPointer<korvix::BaseNode> Building;
};

// Shares the id of GGameEvent, which is never posted itself: a map entry for
// 4096 receives this one.
class GLevelCompletedEvent : public GGameEvent
{
	KORVIX_EVENT_TYPE(GLevelCompletedEvent, 4096, GGameEvent)
public:
	explicit GLevelCompletedEvent(bool completed = true) : Completed(completed) {}
	bool isCompleted() const { return Completed; }

private:
	bool Completed;
};

class GIncomeEvent : public GGameEvent
{
	KORVIX_EVENT_TYPE(GIncomeEvent, 4097, GGameEvent)
};

// Naming the same place twice asks for a refresh of its panel.
class GBuildingSelectionEvent : public GGameEvent
{
	KORVIX_EVENT_TYPE(GBuildingSelectionEvent, 4098, GGameEvent)
public:
	GBuildingSelectionEvent(korvix::BaseNode* selected, korvix::BaseNode* previous)
		: Selected(selected), Previous(previous)
	{
	}
	korvix::BaseNode* getSelected() const { return Selected.get(); }
	korvix::BaseNode* getPrevious() const { return Previous.get(); }

private:
	korvix::CSmartPointer<korvix::BaseNode> Selected;
	korvix::CSmartPointer<korvix::BaseNode> Previous;
};

class GLevelStateChangedEvent : public GGameEvent
{
	KORVIX_EVENT_TYPE(GLevelStateChangedEvent, 4100, GGameEvent)
};

class GConstructionFinishedEvent : public GGameEvent, public GBuildingPayload
{
	KORVIX_EVENT_TYPE(GConstructionFinishedEvent, 4101, GGameEvent)
public:
	GConstructionFinishedEvent(korvix::BaseNode* building, GBuildingConfiguration* configuration)
		: GBuildingPayload(building), Configuration(configuration)
	{
	}
	GBuildingConfiguration* getConfiguration() const { return Configuration.get(); }

private:
	korvix::CSmartPointer<GBuildingConfiguration> Configuration;
};

// The job events that carry only their building.
template <int Id>
class GBuildingJobEvent : public GGameEvent, public GBuildingPayload
{
	KORVIX_EVENT_TYPE(GBuildingJobEvent, Id, GGameEvent)
public:
	explicit GBuildingJobEvent(korvix::BaseNode* building) : GBuildingPayload(building) {}
};

using GRepairFinishedEvent = GBuildingJobEvent<4102>;
using GCleaningFinishedEvent = GBuildingJobEvent<4103>;
using GServiceFinishedEvent = GBuildingJobEvent<4104>;
using GDemolitionFinishedEvent = GBuildingJobEvent<4108>;

// A feature recharged; only the end of a service trip sends the place back
// to operating, else a job running meanwhile would be cut.
class GFeatureReadyEvent : public GGameEvent, public GBuildingPayload
{
	KORVIX_EVENT_TYPE(GFeatureReadyEvent, 4105, GGameEvent)
public:
	explicit GFeatureReadyEvent(korvix::BaseNode* building, bool endsServiceTrip = false)
		: GBuildingPayload(building), EndsServiceTrip(endsServiceTrip)
	{
	}
	bool endsServiceTrip() const { return EndsServiceTrip; }

private:
	bool EndsServiceTrip;
};
class GFeatureIncomeEvent : public GGameEvent, public GBuildingPayload
{
	KORVIX_EVENT_TYPE(GFeatureIncomeEvent, 4106, GGameEvent)
public:
	GFeatureIncomeEvent(korvix::BaseNode* building, float amount) : GBuildingPayload(building), Amount(amount) {}
	float getAmount() const { return Amount; }

private:
	float Amount;
};

class GFeatureStoppedEvent : public GGameEvent, public GBuildingPayload
{
	KORVIX_EVENT_TYPE(GFeatureStoppedEvent, 4107, GGameEvent)
public:
	GFeatureStoppedEvent(korvix::BaseNode* building, int32_t featureIndex)
		: GBuildingPayload(building), FeatureIndex(featureIndex)
	{
	}
	int32_t getFeatureIndex() const { return FeatureIndex; }

private:
	int32_t FeatureIndex;
};

class GResourcesReturnedEvent : public GGameEvent, public GBuildingPayload
{
	KORVIX_EVENT_TYPE(GResourcesReturnedEvent, 4109, GGameEvent)
public:
	GResourcesReturnedEvent(korvix::BaseNode* building, float materials, int32_t workers)
		: GBuildingPayload(building), Materials(materials), Workers(workers)
	{
	}
	float getMaterials() const { return Materials; }
	int32_t getWorkers() const { return Workers; }

private:
	float Materials;
	int32_t Workers;
};

// Base of the requests about one building; an empty list matches any.
class GBuildingRequestEvent : public GGameEvent
{
	KORVIX_EVENT_TYPE(GBuildingRequestEvent, 4110, GGameEvent)
public:
	GBuildingRequestEvent(std::vector<korvix::NameId> buildingTypes, std::vector<korvix::NameId> placeNames)
		: BuildingTypes(std::move(buildingTypes)), PlaceNames(std::move(placeNames))
	{
	}
	const std::vector<korvix::NameId>& getBuildingTypes() const { return BuildingTypes; }
	const std::vector<korvix::NameId>& getPlaceNames() const { return PlaceNames; }

	// configurationName: the Name of the place's current configuration;
	// placeName: the place's node name.
	bool matches(korvix::NameId configurationName, korvix::NameId placeName) const;

private:
	std::vector<korvix::NameId> BuildingTypes;
	std::vector<korvix::NameId> PlaceNames;
};

template <int Id>
class GBuildingRequestEventOf : public GBuildingRequestEvent
{
	KORVIX_EVENT_TYPE(GBuildingRequestEventOf, Id, GBuildingRequestEvent)
public:
	using GBuildingRequestEvent::GBuildingRequestEvent;
};

using GSellBuildingRequestEvent = GBuildingRequestEventOf<4111>;
using GBrokenBuildingRequestEvent = GBuildingRequestEventOf<4112>;
using GDirtyBuildingRequestEvent = GBuildingRequestEventOf<4113>;
using GCafeBuildingRequestEvent = GBuildingRequestEventOf<4114>;

class GLetterRequestEvent : public GBuildingRequestEvent
{
	KORVIX_EVENT_TYPE(GLetterRequestEvent, 4115, GBuildingRequestEvent)
public:
	GLetterRequestEvent(std::vector<korvix::NameId> buildingTypes, std::vector<korvix::NameId> placeNames,
		const irr::core::vector2df& moneyRange, const irr::core::vector2df& waitTimeRange)
		: GBuildingRequestEvent(std::move(buildingTypes), std::move(placeNames)), MoneyRange(moneyRange),
		  WaitTimeRange(waitTimeRange)
	{
	}
	// (minimum, maximum) money; (minimum, maximum) ms
	const irr::core::vector2df& getMoneyRange() const { return MoneyRange; }
	const irr::core::vector2df& getWaitTimeRange() const { return WaitTimeRange; }

private:
	irr::core::vector2df MoneyRange;
	irr::core::vector2df WaitTimeRange;
};

class GPauseRequestEvent : public GGameEvent
{
	KORVIX_EVENT_TYPE(GPauseRequestEvent, 4116, GGameEvent)
public:
	explicit GPauseRequestEvent(bool pause) : Pause(pause) {}
	bool isPause() const { return Pause; }

private:
	bool Pause;
};

// The level answers by setting found when it owns a building of one of the Names.
class GOwnedBuildingQueryEvent : public GGameEvent
{
	KORVIX_EVENT_TYPE(GOwnedBuildingQueryEvent, 4117, GGameEvent)
public:
	explicit GOwnedBuildingQueryEvent(std::vector<korvix::NameId> buildingTypes)
		: BuildingTypes(std::move(buildingTypes))
	{
	}
	const std::vector<korvix::NameId>& getBuildingTypes() const { return BuildingTypes; }
	bool isFound() const { return Found; }
	void setFound(bool found) { Found = found; }

private:
	std::vector<korvix::NameId> BuildingTypes;
	bool Found = false;
};

class GWeatherRequestEvent : public GGameEvent
{
	KORVIX_EVENT_TYPE(GWeatherRequestEvent, 4118, GGameEvent)
public:
	GWeatherRequestEvent(int32_t minimumMs, int32_t maximumMs) : MinimumMs(minimumMs), MaximumMs(maximumMs) {}
	int32_t getMinimumDuration() const { return MinimumMs; }
	int32_t getMaximumDuration() const { return MaximumMs; }

private:
	int32_t MinimumMs;
	int32_t MaximumMs;
};

} // namespace quellbay
