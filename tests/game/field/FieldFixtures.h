#pragma once

#include "engine/core/CEvent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "tests/game/support/CLevelBed.h"

#include <string>
#include <vector>

namespace quellbay::test {

// A building configuration read from its "Properties" rows and the features
// that follow them, as the buildings file writes one.
korvix::CSmartPointer<GBuildingConfiguration> makeBuilding(const std::string& properties,
	const std::string& features = "");
// A level configuration read from its "Properties" rows and the elements
// that follow them.
korvix::CSmartPointer<GLevelConfiguration> makeLevelConfiguration(const std::string& properties,
	const std::string& elements = "");

// The level's running jobs: its tasks on a place (the clouds belong to none).
size_t jobCount(const GGameLevelScene& level);

// The game events a level is handed, noted and passed on.
class CGameEventRecorder : public korvix::IEventListener
{
public:
	CGameEventRecorder() { CategoryMask = korvix::EEC_GAME; }
	bool onEvent(korvix::CEvent* event) override;

	struct SEvent
	{
		int TypeId;
		int AtMs;
		float Amount;
		int FeatureIndex;
		korvix::CSmartPointer<korvix::BaseNode> Building;
	};
	std::vector<SEvent> Events;
	// the bed's scene time, for the notes
	int NowMs = 0;
	std::vector<int> typeIds() const;
};

// The first level loaded, set up and shown, with a recorder of the game
// events its places hand it.
class CFieldBed : public CLevelBed
{
public:
	CFieldBed();
	~CFieldBed();

	// Scene time in 10 ms steps, the recorder's clock following.
	void run(int milliseconds);
	// The place switched to the configuration, owned or not.
	GBuildingNode* placeAs(const std::string& name, const korvix::CSmartPointer<GBuildingConfiguration>& configuration,
		bool owned);

	korvix::CSmartPointer<GGameLevelScene> Level;
	korvix::CSmartPointer<CGameEventRecorder> Recorder;
};

} // namespace quellbay::test
