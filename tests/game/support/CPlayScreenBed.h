#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/field/GGameLevelScene.h"
#include "game/play/GGamePlayScene.h"
#include "tests/game/support/CGameBed.h"

#include <string>
#include <vector>

namespace korvix {
class CContent;
class CProfile;
} // namespace korvix

namespace quellbay::test {

// A game bed with what the start-up loading gives a level and its play screen
// (node classes, dictionary, sound pack, the atlases, both template
// collections, the buildings and upgrades configurations) and an active
// player. The play screen comes from "scenes/GamePlayScene.kscn", binds a
// level folder through loadLevel and is opened over a plain stand-in scene,
// as the loading scene opens it.
class CPlayScreenBed : public CGameBed
{
public:
	explicit CPlayScreenBed(const std::string& contentFolder = BuiltAssetsFolder);
	~CPlayScreenBed();

	// A fresh play screen from its scene file; null when it does not load.
	korvix::CSmartPointer<GGamePlayScene> loadPlayScreen();
	// The level scene of a folder ("levels/level2/"); null when it does not load.
	korvix::CSmartPointer<GGameLevelScene> loadLevelScene(const std::string& folder);
	// Loads both, binds the level and opens the play screen over the stand-in,
	// its opening transition run, then (unless asked not to) the objectives
	// dialog it opens closed again; null when a step fails.
	GGamePlayScene* start(const std::string& folder = "levels/level2/", bool closeObjectives = true);
	// The objectives dialog of the start closed again.
	void closeDialog();

	korvix::CProfile* player() const { return Player; }
	GGamePlayScene* playScreen() const { return PlayScreen.get(); }
	korvix::SceneNode* standIn() const { return StandIn.get(); }

private:
	korvix::CProfile* Player = nullptr;
	korvix::CSmartPointer<korvix::SceneNode> StandIn;
	korvix::CSmartPointer<GGamePlayScene> PlayScreen;
	std::vector<korvix::CSmartPointer<korvix::CContent>> Held;
};

} // namespace quellbay::test
